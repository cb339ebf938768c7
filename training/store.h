#pragma once

// The learner's store: every try and typed passage in one SQLite file, opened, made
// or migrated, read and written on the thread that opened it.

#include "passagerecord.h"
#include "tryrecord.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

namespace tutor::training {

class StoreConnection;

// Why the store cannot take a try now.
enum class WriteProblem {
    None,
    Full,     // the disk (or the file's limit) is full
    ReadOnly, // the file or its folder may not be written
    Busy,     // another program holds the file's write lock
    Closed,   // no store is open
    Other,
};

struct OpenResult
{
    // What the learner is to be told of the open.
    enum class Condition {
        Fine,            // nothing to tell
        NotWritable,     // the file may not be written: open for reading only
        Newer,           // a newer version's file: open for reading only
        SetAsideForeign, // another program's file, set aside; a new store made
        SetAsideDamaged, // a damaged file, set aside; a new store made
        CannotOpen,      // no store could be opened or made at the path
    };
    Condition condition = Condition::Fine;
    // The path the store was opened at.
    QString path;
    // False when no store could be opened or made at the path: train without saving.
    bool ok = false;
    // Open for reading only: the history is shown, tries are not written to it.
    bool readOnly = false;
    bool newer = false; // written by a newer version of this program
    // Tries of an earlier session that could not be written then, added now.
    int recovered = 0;
    // True when the store was made by this open, so there is nothing to load.
    bool fresh = false;
    // The file found at the path when it was not a store of ours (damaged, another
    // program's, or from a newer version of this one), under the name it was moved to.
    QString setAsideAs;
};

// The learner's tries in one SQLite file (the schema and its legend are in schema.sql).
// Every call is synchronous on the thread that opened the store; several stores may be
// open at once, on one file or many, in one process or several.
class Store
{
public:
    // Our files carry this in PRAGMA application_id ("BRVK").
    static constexpr qint32 kApplicationId = 0x4252564B;

    Store();
    ~Store();
    Q_DISABLE_COPY_MOVE(Store)

    static QString defaultPath();
    // The schema version this program writes: the number of migration steps.
    static int schemaVersion();

    OpenResult open(const QString &path);
    void close();
    bool isOpen() const;

    bool isReadOnly() const { return m_readOnly; }

    // Writes the try and the characters it unlocked in one transaction. A try that
    // reading would skip (see valid()) is refused. On failure lastProblem() says why.
    bool append(const Try &t, const QList<char32_t> &unlockedNow = {});
    WriteProblem lastProblem() const { return m_problem; }
    // How long a write waits for another program's write lock before it fails.
    void setBusyTimeout(int ms);
    // Caps the file at this many pages (SQLite's max_page_count, for this connection):
    // a full disk, for tests. Returns the cap now in force.
    qint64 setMaxPages(qint64 pages);
    // Adds the tries not in the log yet, all in one transaction: one with the same
    // shownAt and character as a try in the log is there already, and of tries alike
    // in the list the first is taken. They go in in the order of shownAt (the list's
    // order where equal), and each character not unlocked yet is unlocked at the first
    // of them. added, when given, receives how many were written. Nothing is written
    // when a try is not valid() or a write fails. unlockedBy, when given, holds for
    // each try the characters it unlocked, unlocked at its time too.
    bool merge(const std::vector<Try> &tries, int *added = nullptr,
               const std::vector<QList<char32_t>> *unlockedBy = nullptr);

    // The log in order from the row after sinceId, at most limit tries (all when
    // negative). lastId, when given, receives the id of the last row read, skipped
    // rows included, to read on from.
    std::vector<Try> tries(qint64 sinceId = 0, int limit = -1, qint64 *lastId = nullptr) const;
    // The count tries made last (by shownAt, then the log's order), oldest first.
    std::vector<Try> lastTries(int count) const;
    // The whole log in the order of shownAt (then of the log), handed over in pages:
    // tries imported from another copy may stand in the log after later ones.
    // Stops after a page once *stop is set.
    void readInTimeOrder(const std::function<void(const std::vector<Try> &)> &page, int pageSize = 10000,
                         const std::atomic<bool> *stop = nullptr) const;
    // Rows in the log, unreadable ones included.
    qint64 tryCount() const;

    // Writes a typed passage in one transaction. One that problemOf() finds wrong is
    // refused. On failure lastProblem() says why.
    bool appendPassage(const TypedPassage &p);
    // Adds the passages not in the store yet, all in one transaction: one with the
    // same startedAt and passage name as one in the store is there already, and of
    // passages alike in the list the first is taken. added, when given, receives how
    // many were written. Nothing is written when one is not valid or a write fails.
    bool mergePassages(const std::vector<TypedPassage> &passages, int *added = nullptr);
    // merge() and mergePassages() in one transaction: both written, or neither.
    bool mergeAll(const std::vector<Try> &tries, const std::vector<TypedPassage> &passages, int *added = nullptr,
                  int *passagesAdded = nullptr, const std::vector<QList<char32_t>> *unlockedBy = nullptr);
    // Every passage in the order they were typed (startedAt, then the store's order);
    // rows that are not what the store writes are passed over.
    std::vector<TypedPassage> passages() const;
    // Each unlocked character with the time it was unlocked, in that order.
    QList<QPair<char32_t, qint64>> unlocked() const;

    // Values come back as SQLite keeps them (integer, real, text or blob): convert
    // with toInt(), toBool() and so on. An invalid value removes the setting.
    QVariant setting(const QString &key, const QVariant &fallback = {}) const;
    bool setSetting(const QString &key, const QVariant &value);
    QVariantMap settings() const;

    // What a stored try must be: one problemOf() finds nothing wrong with, so that
    // every try kept can be exported and read back.
    static bool valid(const Try &t);
    static bool valid(const TypedPassage &p);

private:
    struct Statements;

    bool openFile(const QString &path, OpenResult &result);
    bool openReadOnly(const QString &path, OpenResult &result);
    void noteFailure(const QSqlQuery &q);
    // The tries, and the passages, not in the store yet, written within a transaction
    // begun; a failure is noted.
    bool mergeTriesIn(const std::vector<Try> &tries, const std::vector<QList<char32_t>> *unlockedBy, int *written);
    bool mergePassagesIn(const std::vector<TypedPassage> &passages, int *written);

    std::unique_ptr<StoreConnection> m_connection;
    bool m_readOnly = false;
    WriteProblem m_problem = WriteProblem::None;
    // Prepared on m_connection, so declared after it: they go first.
    std::unique_ptr<Statements> m_statements;
};

} // namespace tutor::training

Q_DECLARE_METATYPE(tutor::training::OpenResult)
