#include "storethread.h"

#include "connection.h"
#include "exchange.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tutor::training {

using namespace sqlstore;

namespace {

// What the program's closing waits for the store's thread, before what is still
// waiting goes to the side file from here.
constexpr unsigned long kClosingWaitMs = 1200;
// What the last try at the store waits for its write lock as the program closes.
constexpr int kClosingBusyMs = 300;

QMutex &sideFileLock()
{
    static QMutex lock;
    return lock;
}

// Adds the tries and passages to the side file (made where there is none), under
// sideFileLock().
bool addToSideFile(const QString &file, std::vector<Try> tries, std::vector<QList<char32_t>> unlocked,
                   std::vector<TypedPassage> passages)
{
    QMutexLocker locked(&sideFileLock());
    if (QFileInfo::exists(file)) {
        QFile old(file);
        std::vector<Try> before;
        std::vector<QList<char32_t>> beforeUnlocked;
        std::vector<TypedPassage> beforePassages;
        if (!old.open(QIODevice::ReadOnly) ||
            !parseUnsaved(old.readAll(), &before, &beforeUnlocked, &beforePassages).ok) {
            qCWarning(lcStore) << file << "cannot be read: it is left as it is, and the tries go beside it";
            return addToSideFile(file + u'.' + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss-zzz"_s),
                                 std::move(tries), std::move(unlocked), std::move(passages));
        }
        before.insert(before.end(), tries.begin(), tries.end());
        beforeUnlocked.insert(beforeUnlocked.end(), unlocked.begin(), unlocked.end());
        beforePassages.insert(beforePassages.end(), passages.begin(), passages.end());
        tries = std::move(before);
        unlocked = std::move(beforeUnlocked);
        passages = std::move(beforePassages);
    }
    QByteArray bytes;
    if (!writeUnsaved(tries, unlocked, &bytes, passages).ok)
        return false;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    qCWarning(lcStore) << file << out.errorString();
    return false;
}

} // namespace

StoreThread::StoreThread(QObject *parent)
    : QObject(parent)
    , m_worker(new QObject)
{
    qRegisterMetaType<OpenResult>();
    qRegisterMetaType<ExchangeResult>();
    qRegisterMetaType<SaveState>();
    m_thread.setObjectName(u"store"_s);
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

StoreThread::~StoreThread()
{
    {
        QMutexLocker locked(&m_lock);
        m_closing = true;
    }
    m_stop = true;
    // Queued calls run in order, so this runs after every append still queued: one
    // more try at the store (a try waits for the write lock about a second at most),
    // then the side file.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            // A store that has just failed is not waited for again: what waits goes
            // straight to the side file.
            if (saveState().problem == WriteProblem::None) {
                if (m_store)
                    m_store->setBusyTimeout(kClosingBusyMs);
                drain();
            }
            keepWaiting();
            m_store.reset();
            m_thread.quit();
        },
        Qt::QueuedConnection);
    if (!m_thread.wait(kClosingWaitMs)) {
        // The store's thread is held up (a long import, a slow disk): what waits
        // goes to the side file now, and the rest, if any, when it is done.
        qCWarning(lcStore) << "the store is slow to close: the tries not written go to" << m_sideFile;
        keepWaiting();
        m_thread.wait();
    }
    delete m_worker;
}

QString StoreThread::sideFile(const QString &storePath)
{
    const QFileInfo store(storePath);
    return store.absoluteDir().filePath(store.completeBaseName() + u".unsaved.csv"_s);
}

void StoreThread::open(const QString &path)
{
    {
        QMutexLocker locked(&m_lock);
        m_sideFile = sideFile(path);
    }
    QMetaObject::invokeMethod(
        m_worker,
        [this, path] {
            if (!m_store)
                m_store = std::make_unique<Store>();
            m_path = path;
            m_lastOpen = m_store->open(path);
            if (m_lastOpen.ok && !m_lastOpen.readOnly)
                mergeSideFile(m_lastOpen);
            QMetaObject::invokeMethod(
                this, [this, r = m_lastOpen] { emit opened(r); }, Qt::QueuedConnection);
            drain();
        },
        Qt::QueuedConnection);
}

void StoreThread::mergeSideFile(OpenResult &result)
{
    const QString side = sideFile(m_path);
    if (!QFileInfo::exists(side))
        return;
    // Taken away first, so that another copy of the program that closes meanwhile
    // makes a new one rather than adding to this.
    const QString taken = side + u".merging-"_s + QString::number(QCoreApplication::applicationPid());
    {
        QMutexLocker locked(&sideFileLock());
        QFile::remove(taken);
        if (!QFile::rename(side, taken)) {
            qCWarning(lcStore) << "could not take" << side;
            return;
        }
    }
    QFile file(taken);
    std::vector<Try> tries;
    std::vector<QList<char32_t>> unlocked;
    std::vector<TypedPassage> passages;
    const bool read = file.open(QIODevice::ReadOnly);
    const ExchangeResult parsed = parseUnsaved(read ? file.readAll() : QByteArray(), &tries, &unlocked, &passages);
    file.close();
    int added = 0;
    int passagesAdded = 0;
    if (parsed.ok && m_store->mergeAll(tries, passages, &added, &passagesAdded, &unlocked)) {
        QFile::remove(taken);
        result.recovered = added + passagesAdded;
        return;
    }
    if (!parsed.ok) {
        // Not ours to understand: kept beside, never lost.
        qCWarning(lcStore) << side << "line" << parsed.line << "fault" << int(parsed.fault.kind);
        QMutexLocker locked(&sideFileLock());
        QFile::rename(taken, side + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s));
        return;
    }
    // The store would not take them now: back to the side file, for the next start.
    if (addToSideFile(side, tries, unlocked, passages))
        QFile::remove(taken);
}

OpenResult StoreThread::waitOpened()
{
    OpenResult r;
    QMetaObject::invokeMethod(
        m_worker, [this] { return m_lastOpen; }, Qt::BlockingQueuedConnection, &r);
    return r;
}

void StoreThread::append(const Try &t, const QList<char32_t> &unlockedNow)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, t, unlockedNow] {
            {
                QMutexLocker locked(&m_lock);
                m_waiting.push_back({++m_appended, t, unlockedNow});
            }
            // While a retry is planned, the store has just failed: the try waits its turn.
            if (m_retryPlanned)
                publish(m_state.problem);
            else
                drain();
        },
        Qt::QueuedConnection);
}

void StoreThread::appendPassage(const TypedPassage &p)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, p] {
            {
                QMutexLocker locked(&m_lock);
                m_waiting.push_back({++m_appended, p, {}});
            }
            if (m_retryPlanned)
                publish(m_state.problem);
            else
                drain();
        },
        Qt::QueuedConnection);
}

void StoreThread::drain()
{
    WriteProblem problem = WriteProblem::None;
    for (;;) {
        Waiting next;
        {
            QMutexLocker locked(&m_lock);
            if (m_waiting.empty())
                break;
            next = m_waiting.front();
        }
        if (!m_store || !m_store->isOpen() || m_store->isReadOnly()) {
            problem = m_store && m_store->isReadOnly() ? WriteProblem::ReadOnly : WriteProblem::Closed;
            break;
        }
        const Try *t = std::get_if<Try>(&next.record);
        const TypedPassage *p = std::get_if<TypedPassage>(&next.record);
        const bool written = t ? m_store->append(*t, next.unlocked) : m_store->appendPassage(*p);
        if (!written && (t ? Store::valid(*t) : Store::valid(*p))) {
            problem = m_store->lastProblem();
            break;
        }
        if (!written)
            qCWarning(lcStore) << "left out a record the store cannot hold, problem"
                               << (t ? int(problemOf(*t)) : int(problemOf(*p)));
        QMutexLocker locked(&m_lock);
        // The closing may have taken it to the side file meanwhile.
        if (!m_waiting.empty() && m_waiting.front().number == next.number)
            m_waiting.pop_front();
    }
    publish(problem);
    bool closing = false;
    bool waiting = false;
    {
        QMutexLocker locked(&m_lock);
        closing = m_closing;
        waiting = !m_waiting.empty();
    }
    // A store that cannot be written at all is not tried again: what waits goes to
    // the side file at the end.
    if (waiting && !closing && !m_retryPlanned && problem != WriteProblem::Closed && m_store &&
        !m_store->isReadOnly()) {
        m_retryPlanned = true;
        QTimer::singleShot(m_retryMs, m_worker, [this] {
            m_retryPlanned = false;
            drain();
        });
    }
}

void StoreThread::publish(WriteProblem problem)
{
    SaveState state;
    {
        QMutexLocker locked(&m_lock);
        state.waiting = int(m_waiting.size());
        state.problem = state.waiting > 0 ? problem : WriteProblem::None;
        if (state.waiting == m_state.waiting && state.problem == m_state.problem)
            return;
        m_state = state;
    }
    QMetaObject::invokeMethod(
        this, [this, state] { emit saveStateChanged(state); }, Qt::QueuedConnection);
}

SaveState StoreThread::saveState() const
{
    QMutexLocker locked(&m_lock);
    return m_state;
}

void StoreThread::keepWaiting()
{
    std::vector<Try> tries;
    std::vector<QList<char32_t>> unlocked;
    std::vector<TypedPassage> passages;
    QString file;
    {
        QMutexLocker locked(&m_lock);
        file = m_sideFile;
        for (const Waiting &w : m_waiting) {
            if (const Try *t = std::get_if<Try>(&w.record)) {
                tries.push_back(*t);
                unlocked.push_back(w.unlocked);
            } else {
                passages.push_back(std::get<TypedPassage>(w.record));
            }
        }
        m_waiting.clear();
    }
    if (tries.empty() && passages.empty())
        return;
    if (file.isEmpty() || !addToSideFile(file, tries, unlocked, passages))
        qCCritical(lcStore) << tries.size() << "tries and" << passages.size()
                            << "passages could be written neither to the store nor to" << file;
}

void StoreThread::setRetryInterval(int ms)
{
    QMetaObject::invokeMethod(
        m_worker, [this, ms] { m_retryMs = std::max(1, ms); }, Qt::QueuedConnection);
}

void StoreThread::withStore(std::function<void(Store &)> work)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, work = std::move(work)] {
            if (!m_store)
                m_store = std::make_unique<Store>();
            work(*m_store);
        },
        Qt::QueuedConnection);
}

void StoreThread::setSetting(const QString &key, const QVariant &value)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, key, value] {
            if (m_store)
                m_store->setSetting(key, value);
        },
        Qt::QueuedConnection);
}

void StoreThread::load(int lastCount)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, lastCount] {
            std::vector<Try> last;
            QList<QPair<char32_t, qint64>> unlocked;
            QVariantMap settings;
            if (m_store && m_store->isOpen()) {
                if (lastCount < 0)
                    m_store->readInTimeOrder(
                        [&last](const std::vector<Try> &page) { last.insert(last.end(), page.begin(), page.end()); });
                else
                    last = m_store->lastTries(lastCount);
                unlocked = m_store->unlocked();
                settings = m_store->settings();
            }
            // Tries not written yet are the learner's all the same, and the latest.
            QMutexLocker locked(&m_lock);
            for (const Waiting &w : m_waiting) {
                const Try *t = std::get_if<Try>(&w.record);
                if (!t)
                    continue;
                last.push_back(*t);
                for (const char32_t c : w.unlocked)
                    unlocked.append({c, t->shownAt});
            }
            locked.unlock();
            QMetaObject::invokeMethod(
                this, [this, last, unlocked, settings] { emit loaded(last, unlocked, settings); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StoreThread::readLog(std::function<void(const std::vector<Try> &)> page, std::function<void()> done)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, page = std::move(page), done = std::move(done)] {
            if (m_store && m_store->isOpen())
                m_store->readInTimeOrder(page, 10000, &m_stop);
            // Tries not written yet count as the learner's all the same.
            std::vector<Try> waiting;
            {
                QMutexLocker locked(&m_lock);
                for (const Waiting &w : m_waiting)
                    if (const Try *t = std::get_if<Try>(&w.record))
                        waiting.push_back(*t);
            }
            if (!waiting.empty())
                page(waiting);
            QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StoreThread::readPassages(std::function<void(const std::vector<TypedPassage> &)> done)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, done = std::move(done)] {
            std::vector<TypedPassage> passages;
            if (m_store && m_store->isOpen())
                passages = m_store->passages();
            // Those not written yet are the learner's all the same, and the latest.
            {
                QMutexLocker locked(&m_lock);
                for (const Waiting &w : m_waiting)
                    if (const TypedPassage *p = std::get_if<TypedPassage>(&w.record))
                        passages.push_back(*p);
            }
            QMetaObject::invokeMethod(
                this, [done, passages = std::move(passages)] { done(passages); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StoreThread::flush()
{
    QMetaObject::invokeMethod(
        m_worker, [] {}, Qt::BlockingQueuedConnection);
}

void StoreThread::exportTo(const QString &path)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, path] {
            ExchangeResult r;
            if (m_store && m_store->isOpen()) {
                r = exportTries(*m_store, path);
            } else {
                // Not the column names alone: that would look like a log with no tries.
                r.file = path;
                r.fault.kind = CsvFault::Kind::ExportStoreClosed;
            }
            QMetaObject::invokeMethod(
                this, [this, r] { emit exchanged(r, false); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StoreThread::importFrom(const QString &path)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, path] {
            Store closed;
            const ExchangeResult r =
                importTries(m_store ? *m_store : closed, path, QDateTime::currentMSecsSinceEpoch());
            QMetaObject::invokeMethod(
                this, [this, r] { emit exchanged(r, true); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace tutor::training
