#pragma once

// The file at the store's path, looked at before it is opened: ours, another
// program's, damaged, from a newer version, or one this process may not write; and a
// file that is not ours set aside under a name of its own, every byte kept.

#include <QString>

namespace tutor::training::sqlstore {

enum class Found {
    Nothing,    // no file, an empty file or an empty database: ours to fill
    Ours,       // a store of ours, of this version or an older one
    Damaged,    // not a database, or failing its check
    Foreign,    // another program's database
    Newer,      // a store of a newer version of this program
    Unreadable, // could not be looked at now (locked, no permission): leave it be
};

// Looks at the file read-only; *why says what went wrong where it is Unreadable.
Found inspect(const QString &path, QString *why);
// Moves the file, and the -wal, -shm and -journal that belong to it, to a name of
// its own beside it. Returns the new name of the file, or an empty string.
QString setAside(const QString &path, const QString &kind);
// folder (SQLite's -wal and -shm beside it).
bool writable(const QString &path);

} // namespace tutor::training::sqlstore
