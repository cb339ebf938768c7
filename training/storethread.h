#pragma once

// The window's way to the store: the store on a thread of its own, and the tries and
// passages it could not take yet, kept until it can.

#include "exchange.h"
#include "store.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace tutor::training {

// How saving goes, as the window tells the learner.
struct SaveState
{
    // Tries and typed passages kept in memory that are not in the store yet: written
    // as soon as the store takes them, else to the side file when the program closes.
    int waiting = 0;
    // Why the last write failed; None once every one is written.
    WriteProblem problem = WriteProblem::None;
};

// The window's way to the store: the store lives on a thread of its own, so that
// saving a try never holds up a keystroke. Calls are queued to that thread in order;
// results come back as signals on the thread that made the StoreThread.
//
// No try or passage is dropped: one the store cannot take (a full disk, a file that
// may not be written, another program holding the write lock) waits in memory, in
// order, and is tried again every few seconds; saveStateChanged() says so. When the
// StoreThread goes, it gives the store about a second, then writes what still waits
// to the side file beside the store (sideFile()), which the next open() adds to the
// store.
class StoreThread final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StoreThread)

public:
    explicit StoreThread(QObject *parent = nullptr);
    // Writes what is still waiting within about a second, and the rest to the side
    // file, then closes the store.
    ~StoreThread() override;

    // The file beside a store that holds the tries and passages not yet written to
    // it (see parseUnsaved() in exchange.h).
    static QString sideFile(const QString &storePath);

    // Opens the store, then adds to it the tries and passages of its side file, if any.
    void open(const QString &path);
    // Blocks until the last open() is done: for tests and the command line.
    OpenResult waitOpened();

    // Each try is committed in its own transaction on the store's thread, with the
    // characters it unlocked.
    void append(const Try &t, const QList<char32_t> &unlockedNow = {});
    // A typed passage, in its own transaction, in turn with the tries.
    void appendPassage(const TypedPassage &p);
    void setSetting(const QString &key, const QVariant &value);
    // The last lastCount tries (all when negative) in the order they were made, the
    // unlocked characters and the settings, by loaded().
    void load(int lastCount);
    // Blocks until everything queued so far has been tried.
    void flush();
    // Hands the whole log, in pages of tries in the order of their times, to `page`
    // on the store's thread, then calls `done` on this object's thread. What `page`
    // touches belongs to the store's thread until `done`. Tries appended after this
    // call are not in it.
    void readLog(std::function<void(const std::vector<Try> &)> page, std::function<void()> done);
    // Every typed passage, in the order they were typed, then those still waiting, to
    // `done` on this object's thread. Passages appended after this call are not in it.
    void readPassages(std::function<void(const std::vector<TypedPassage> &)> done);
    // The whole log into a CSV file, or the tries of one added to the store (see
    // exchange.h), by exchanged().
    void exportTo(const QString &path);
    void importFrom(const QString &path);
    // Runs `work` on the store's thread, with the store (open or not), in the order of
    // the calls before it: for tests and benchmarks.
    void withStore(std::function<void(Store &)> work);
    // How often a waiting try is tried again, in ms.
    void setRetryInterval(int ms);

    SaveState saveState() const;

signals:
    void opened(const tutor::training::OpenResult &result);
    void loaded(const std::vector<tutor::training::Try> &lastTries, const QList<QPair<char32_t, qint64>> &unlocked,
                const QVariantMap &settings);
    void exchanged(const tutor::training::ExchangeResult &result, bool import);
    // Whenever the count of waiting tries or the reason changes.
    void saveStateChanged(const tutor::training::SaveState &state);

private:
    struct Waiting
    {
        quint64 number = 0;
        // A try, with the characters it unlocked, or a typed passage.
        std::variant<Try, TypedPassage> record;
        QList<char32_t> unlocked;
    };
    // On m_thread.
    void drain();
    void mergeSideFile(OpenResult &result);
    void publish(WriteProblem problem);
    // Writes what still waits to the side file, once; either thread.
    void keepWaiting();

    QThread m_thread;
    // Lives on m_thread: queued calls run there.
    QObject *m_worker = nullptr;
    // Touched only on m_thread.
    std::unique_ptr<Store> m_store;
    OpenResult m_lastOpen;
    QString m_path;
    bool m_retryPlanned = false;
    int m_retryMs = 3000;
    quint64 m_appended = 0;
    std::atomic<bool> m_stop{false};

    // Shared by both threads, under m_lock.
    mutable QMutex m_lock;
    std::deque<Waiting> m_waiting;
    QString m_sideFile;
    SaveState m_state;
    bool m_closing = false;
};

} // namespace tutor::training

Q_DECLARE_METATYPE(tutor::training::SaveState)
