#pragma once

#include "exchange.h"
#include "tryrecord.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace tutor::training {

class StoreConnection;

struct OpenResult
{
    // False when no store could be opened or made at the path: train without saving.
    bool ok = false;
    // True when the store was made by this open, so there is nothing to load.
    bool fresh = false;
    // The file found at the path when it was not a store of ours (damaged, another
    // program's, or from a newer version of this one), under the name it was moved to.
    QString setAsideAs;
    // For the learner, when something went wrong or a file was set aside.
    QString message;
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

    // Writes the try and the characters it unlocked in one transaction. A try that
    // reading would skip (see valid()) is refused.
    bool append(const Try &t, const QList<char32_t> &unlockedNow = {});
    // Adds the tries not in the log yet, all in one transaction: one with the same
    // shownAt and character as a try in the log is there already, and of tries alike
    // in the list the first is taken. They go in in the order of shownAt (the list's
    // order where equal), and each character not unlocked yet is unlocked at the first
    // of them. added, when given, receives how many were written. Nothing is written
    // when a try is not valid() or a write fails.
    bool merge(const std::vector<Try> &tries, int *added = nullptr);

    // The log in order from the row after sinceId, at most limit tries (all when
    // negative). lastId, when given, receives the id of the last row read, skipped
    // rows included, to read on from.
    std::vector<Try> tries(qint64 sinceId = 0, int limit = -1, qint64 *lastId = nullptr) const;
    // The most recent count tries, oldest first.
    std::vector<Try> lastTries(int count) const;
    // The whole log in the order of shownAt (then of the log), handed over in pages:
    // tries imported from another copy may stand in the log after later ones.
    void readInTimeOrder(const std::function<void(const std::vector<Try> &)> &page, int pageSize = 10000) const;
    // Rows in the log, unreadable ones included.
    qint64 tryCount() const;
    // Each unlocked character with the time it was unlocked, in that order.
    QList<QPair<char32_t, qint64>> unlocked() const;

    // Values come back as SQLite keeps them (integer, real, text or blob): convert
    // with toInt(), toBool() and so on. An invalid value removes the setting.
    QVariant setting(const QString &key, const QVariant &fallback = {}) const;
    bool setSetting(const QString &key, const QVariant &value);
    QVariantMap settings() const;

    // What a stored try must be: a character that is a Unicode scalar value, keys of
    // A-Z only, a slip that is not negative.
    static bool valid(const Try &t);

private:
    struct Statements;

    bool openFile(const QString &path, OpenResult &result);

    std::unique_ptr<StoreConnection> m_connection;
    // Prepared on m_connection, so declared after it: they go first.
    std::unique_ptr<Statements> m_statements;
};

// The window's way to the store: the store lives on a thread of its own, so that
// saving a try never holds up a keystroke. Calls are queued to that thread in order;
// results come back as signals on the thread that made the StoreThread.
class StoreThread final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StoreThread)

public:
    explicit StoreThread(QObject *parent = nullptr);
    // Writes what is still queued, then closes the store.
    ~StoreThread() override;

    void open(const QString &path);
    // Blocks until the last open() is done: for tests and the command line.
    OpenResult waitOpened();

    // Each try is committed in its own transaction on the store's thread.
    void append(const Try &t, const QList<char32_t> &unlockedNow = {});
    void setSetting(const QString &key, const QVariant &value);
    // The last lastCount tries (all when negative), the unlocked characters and the
    // settings, by loaded().
    void load(int lastCount);
    // Blocks until everything queued so far is written.
    void flush();
    // Hands the whole log, in pages of tries in the order of their times, to `page` on the store's thread,
    // then says logRead() here. What `page` touches belongs to the store's thread until
    // then. Tries appended after this call are not in it.
    void readLog(std::function<void(const std::vector<Try> &)> page);
    // The whole log into a CSV file, or the tries of one added to the store (see
    // exchange.h), by exchanged().
    void exportTo(const QString &path);
    void importFrom(const QString &path);

signals:
    void opened(const tutor::training::OpenResult &result);
    void loaded(const std::vector<tutor::training::Try> &lastTries, const QList<QPair<char32_t, qint64>> &unlocked,
                const QVariantMap &settings);
    void exchanged(const tutor::training::ExchangeResult &result, bool import);
    void logRead();

private:
    QThread m_thread;
    // Lives on m_thread: queued calls run there.
    QObject *m_worker = nullptr;
    // Touched only on m_thread.
    std::unique_ptr<Store> m_store;
    OpenResult m_lastOpen;
};

} // namespace tutor::training

Q_DECLARE_METATYPE(tutor::training::OpenResult)
