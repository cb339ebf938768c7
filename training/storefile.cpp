#include "storefile.h"

#include "connection.h"
#include "schema.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tutor::training::sqlstore {

// Looks at the file read-only: one that is not ours must keep every byte, and a
// read-write connection would checkpoint another program's write-ahead log on close.
Found inspect(const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Found::Nothing;
    // A file of no bytes holds nothing. Leave it in place: after a kill while our
    // store was being made, its tables can still be in the -wal beside it.
    if (info.size() == 0)
        return Found::Nothing;
    // Only through SQLite, under its locks: another copy of the program may be
    // writing the file's first page this moment. (SQLite itself refuses any file of
    // one byte or more without its header.)
    StoreConnection look(path, u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs));
    // One read transaction for all that follows, so that all of it sees the file at
    // one moment: the id from before another program's first commit and the tables
    // from after it would look like another program's file. Closing the connection
    // ends it.
    if (!look.db().open() || !run(look.db(), u"BEGIN"_s)) {
        *why = look.db().lastError().text();
        return Found::Unreadable;
    }
    QSqlError error;
    const QVariant check = single(look.db(), u"PRAGMA quick_check"_s, &error);
    if (!check.isValid()) {
        *why = error.text();
        const int code = primaryCode(error);
        const bool unsound =
            code == kSqliteReadOnly || code == kSqliteCorrupt || code == kSqliteNotADatabase || code == kSqliteFormat;
        return unsound ? Found::Damaged : Found::Unreadable;
    }
    if (check.toString() != u"ok")
        return Found::Damaged;
    const QVariant id = single(look.db(), u"PRAGMA application_id"_s, &error);
    const QVariant version = single(look.db(), u"PRAGMA user_version"_s, &error);
    const QVariant objects = single(look.db(), u"SELECT count(*) FROM sqlite_master"_s, &error);
    if (!id.isValid() || !version.isValid() || !objects.isValid()) {
        *why = error.text();
        return Found::Unreadable;
    }
    if (id.toLongLong() == kApplicationId) {
        if (version.toInt() > latestVersion())
            return Found::Newer;
        return schemaOf(look.db()) == expectedSchema(version.toInt()) ? Found::Ours : Found::Damaged;
    }
    return id.toLongLong() == 0 && objects.toLongLong() == 0 ? Found::Nothing : Found::Foreign;
}

QString setAside(const QString &path, const QString &kind)
{
    static const QStringList companions{u"-wal"_s, u"-shm"_s, u"-journal"_s};
    const QString base = path + u'.' + kind + u'-' + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString target = base;
    const auto taken = [&](const QString &name) {
        if (QFileInfo::exists(name))
            return true;
        for (const QString &c : companions)
            if (QFileInfo::exists(name + c))
                return true;
        return false;
    };
    for (int n = 2; taken(target); ++n)
        target = base + u'-' + QString::number(n);
    // The companions go first: were we stopped half way, a -wal left without its file
    // would be deleted by SQLite at the next open, with the tries still in it.
    for (const QString &c : companions)
        if (QFileInfo::exists(path + c) && !QFile::rename(path + c, target + c))
            qCWarning(lcStore) << "could not move" << path + c << "to" << target + c;
    if (!QFile::rename(path, target)) {
        qCWarning(lcStore) << "could not move" << path << "to" << target;
        return {};
    }
    return target;
}

// Whether this process may write the file (where there is one) and make files in its
bool writable(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable())
        return false;
    for (const QString &name : QStringList{path, path + u"-wal"_s, path + u"-shm"_s}) {
        const QFileInfo f(name);
        if (f.exists() && !f.isWritable())
            return false;
    }
    return true;
}

} // namespace tutor::training::sqlstore
