/*
 * Keeps the learner's tries, typed passages, unlocked characters and settings in one SQLite file
 * reached through a StoreConnection. open() sorts out the file first: one it may not write, or one
 * from a newer schema, is opened read-only; a damaged or foreign one is moved aside; otherwise
 * openFile() turns on the write-ahead log, makes or migrates the schema under the write lock, and
 * then prepares the shared Statements. The try and passage writes need those Statements, so they
 * fail with a WriteProblem on a closed or read-only store. Each of them runs in one BEGIN
 * IMMEDIATE transaction that is rolled back on any failure, with noteFailure() recording why.
 * Reads go straight to the connection and return empty results when none is open.
 */
#include "store.h"

#include "connection.h"
#include "schema.h"
#include "storefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tutor::training {

using namespace sqlstore;

namespace {

// A try waits no longer for the write lock once the store is open: one that cannot
// be written now waits in memory and is written later (see StoreThread).
constexpr int kWriteWaitMs = 1000;

} // namespace

// The prepared queries the write paths reuse. They exist only on a store opened for writing, so
// their presence is what lets append(), mergeAll() and appendPassage() write.
struct Store::Statements
{
    explicit Statements(QSqlDatabase &db)
        : begin(db)
        , commit(db)
        , rollback(db)
        , insertTry(db)
        , insertUnlocked(db)
        , insertPassage(db)
    {}

    // The && chain stops at the first query that fails to prepare, and openFile() then refuses the
    // store. Every statement is prepared before any write needs it.
    bool prepare()
    {
        // Immediate: take the write lock at the start, so that a second program
        // writing the same file makes this one wait rather than fail.
        return begin.prepare(u"BEGIN IMMEDIATE"_s) && commit.prepare(u"COMMIT"_s) && rollback.prepare(u"ROLLBACK"_s) &&
               insertTry.prepare(u"INSERT INTO tries (shown_at, character, keys, gaps, right, slip, focus) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s) &&
               insertUnlocked.prepare(u"INSERT OR IGNORE INTO unlocked (character, at) VALUES (?, ?)"_s) &&
               insertPassage.prepare(u"INSERT INTO passages (started_at, passage, shown, typed, pauses, composing, "
                                     u"choosing, keys, removed, elapsed, test, deduction) "
                                     u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    }

    // The positional placeholders are bound by index: in append() and mergeTriesIn() for tries,
    // and by bindPassage() for passages.
    QSqlQuery begin;
    QSqlQuery commit;
    QSqlQuery rollback;
    QSqlQuery insertTry;
    QSqlQuery insertUnlocked;
    QSqlQuery insertPassage;
};

Store::Store() = default;

// close() resets the statements before the connection they were prepared on.
Store::~Store()
{
    close();
}

// The folder is made by open(), not here.
QString Store::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/progress.sqlite"_s;
}

// The constant in the header must match the one sqlstore uses, or files this class writes would be
// taken as foreign.
static_assert(Store::kApplicationId == sqlstore::kApplicationId);

int Store::schemaVersion()
{
    return latestVersion();
}

bool Store::valid(const Try &t)
{
    return problemOf(t) == TryProblem::None;
}

bool Store::valid(const TypedPassage &p)
{
    return problemOf(p) == PassageProblem::None;
}

// Logs the error and maps its primary SQLite code onto a WriteProblem for lastProblem(). Busy and
// Locked both become Busy, and any other code becomes Other.
void Store::noteFailure(const QSqlQuery &q)
{
    qCWarning(lcStore) << q.lastError().text();
    switch (primaryCode(q.lastError())) {
    case kSqliteFull: m_problem = WriteProblem::Full; break;
    case kSqliteReadOnly: m_problem = WriteProblem::ReadOnly; break;
    case kSqliteBusy:
    case kSqliteLocked: m_problem = WriteProblem::Busy; break;
    default: m_problem = WriteProblem::Other; break;
    }
}

qint64 Store::setMaxPages(qint64 pages)
{
    if (!m_connection)
        return 0;
    return single(m_connection->db(), u"PRAGMA max_page_count = "_s + QString::number(std::max<qint64>(1, pages)))
        .toLongLong();
}

// Does nothing when closed. A negative wait is raised to 0.
void Store::setBusyTimeout(int ms)
{
    if (m_connection)
        run(m_connection->db(), u"PRAGMA busy_timeout = "_s + QString::number(std::max(0, ms)));
}

// Clearing m_readOnly as well as both pointers makes isOpen() false afterwards.
void Store::close()
{
    m_statements.reset();
    m_connection.reset();
    m_readOnly = false;
}

// A read-only store has no Statements, so m_readOnly has to count as open too.
bool Store::isOpen() const
{
    return m_statements != nullptr || m_readOnly;
}

// Each branch returns an OpenResult whose condition says what the learner is told. Only the
// set-aside branches fall through to openFile(), which then makes a new store at the same path.
OpenResult Store::open(const QString &path)
{
    close();
    OpenResult result;
    result.path = path;
    // mkpath also returns true when the folder already exists.
    const bool folder = QDir().mkpath(QFileInfo(path).absolutePath());
    // A store this process may read but not write is shown as it is: not damaged,
    // nothing to set aside.
    if (folder && QFileInfo::exists(path) && !writable(path)) {
        if (!openReadOnly(path, result))
            result.condition = OpenResult::Condition::CannotOpen;
        return result;
    }
    if (!folder) {
        result.condition = OpenResult::Condition::CannotOpen;
        return result;
    }
    QString why;
    // inspect() classifies the file before anything is written to it.
    const Found found = inspect(path, &why);
    if (found == Found::Newer) {
        if (!openReadOnly(path, result))
            result.condition = OpenResult::Condition::CannotOpen;
        return result;
    }
    if (found == Found::Unreadable) {
        qCWarning(lcStore) << path << why;
        result.condition = OpenResult::Condition::CannotOpen;
        return result;
    }
    // The file is moved aside under a new name. If the move fails, an empty name comes back, and
    // the store is not opened, so the file is never overwritten.
    if (found == Found::Damaged || found == Found::Foreign) {
        result.setAsideAs = setAside(path, found == Found::Damaged ? u"damaged"_s : u"foreign"_s);
        if (result.setAsideAs.isEmpty()) {
            result.condition = OpenResult::Condition::CannotOpen;
            return result;
        }
        result.condition =
            found == Found::Damaged ? OpenResult::Condition::SetAsideDamaged : OpenResult::Condition::SetAsideForeign;
    }
    // close() drops whatever connection openFile() left half-made.
    if (!openFile(path, result)) {
        close();
        result.condition = OpenResult::Condition::CannotOpen;
    }
    return result;
}

// Tries the plain path first and then an immutable URI. It gives up on a file whose application id
// is not ours.
bool Store::openReadOnly(const QString &path, OpenResult &result)
{
    // Read-only, SQLite still needs the -shm beside a file in write-ahead mode, or
    // to make it; in a folder it may not write in, the file is read as it stands.
    const QString busy = u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs);
    // The path is made into a percent-encoded file URL so that it stays a valid URI once the query
    // is appended.
    const QStringList names{path, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?immutable=1"_s};
    const QStringList options{u"QSQLITE_OPEN_READONLY;"_s + busy, u"QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;"_s + busy};
    for (qsizetype i = 0; i < names.size(); ++i) {
        m_connection = std::make_unique<StoreConnection>(names[i], options[i]);
        QSqlDatabase &db = m_connection->db();
        if (!db.open()) {
            qCWarning(lcStore) << path << db.lastError().text();
            continue;
        }
        QSqlError error;
        const QVariant id = single(db, u"PRAGMA application_id"_s, &error);
        const QVariant version = single(db, u"PRAGMA user_version"_s, &error);
        const QVariant count = single(db, u"SELECT count(*) FROM tries"_s, &error);
        // All three reads must succeed. The count also proves that a tries table exists.
        if (!id.isValid() || !version.isValid() || !count.isValid()) {
            qCWarning(lcStore) << path << error.text();
            continue;
        }
        // A file with another application id ends the loop at once, without trying the immutable
        // form. The connection is then reset and false is returned.
        if (id.toLongLong() != kApplicationId)
            break;
        m_readOnly = true;
        result.ok = true;
        result.readOnly = true;
        // The store is newer when its user_version exceeds the number of migration steps this
        // program knows.
        result.newer = version.toInt() > schemaVersion();
        result.condition = result.newer ? OpenResult::Condition::Newer : OpenResult::Condition::NotWritable;
        return true;
    }
    m_connection.reset();
    return false;
}

// Opens for writing, sets up the journal, then makes or migrates the schema under the write lock.
// Only after that does it prepare the Statements.
bool Store::openFile(const QString &path, OpenResult &result)
{
    m_connection =
        std::make_unique<StoreConnection>(path, u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs));
    QSqlDatabase &db = m_connection->db();
    if (!db.open()) {
        qCWarning(lcStore) << path << db.lastError().text();
        return false;
    }
    // The write-ahead log keeps every committed try when the program is killed, and
    // NORMAL leaves out the sync at each commit that only a power cut would need.
    // Two programs making the file at the same moment both ask for the log; SQLite
    // turns one away at once instead of letting it wait its busy timeout, so wait here.
    QSqlError error;
    QVariant mode;
    QElapsedTimer waited;
    waited.start();
    while (!(mode = single(db, u"PRAGMA journal_mode = WAL"_s, &error)).isValid() &&
           primaryCode(error) == kSqliteBusy && !waited.hasExpired(kBusyTimeoutMs))
        QThread::msleep(10);
    if (mode.toString() != u"wal") {
        qCWarning(lcStore) << path << "no write-ahead log:" << mode << error.text();
        return false;
    }
    if (!run(db, u"PRAGMA synchronous = NORMAL"_s))
        return false;

    // Another copy of the program may be making or migrating the same file: decide
    // what to do only once holding the write lock.
    if (!run(db, u"BEGIN IMMEDIATE"_s))
        return false;
    // These reads happen after BEGIN IMMEDIATE, so no other program can change the file between
    // the check and the migration.
    const qint64 id = single(db, u"PRAGMA application_id"_s).toLongLong();
    const int version = single(db, u"PRAGMA user_version"_s).toInt();
    const qint64 objects = single(db, u"SELECT count(*) FROM sqlite_master"_s).toLongLong();
    // from = -1 means the file is refused. An empty file with id 0 starts at step 0. Our file at
    // or below this schema starts at its own version. Anything else, such as an object already
    // present with id 0, is rolled back.
    int from = -1;
    if (id == 0 && objects == 0)
        from = 0;
    else if (id == kApplicationId && version <= schemaVersion())
        from = version;
    bool done = from >= 0;
    // Step v takes the schema from version v to v+1. For example, version 2 with schemaVersion() 4
    // runs steps().at(2) and then steps().at(3), and stops at the first failing statement.
    for (int v = std::max(from, 0); done && v < schemaVersion(); ++v)
        for (const QString &statement : steps().at(v))
            done = done && run(db, statement);
    // Checks that the steps themselves set the application id and the version before committing.
    done = done && single(db, u"PRAGMA application_id"_s).toLongLong() == kApplicationId &&
           single(db, u"PRAGMA user_version"_s).toInt() == schemaVersion() && run(db, u"COMMIT"_s);
    if (!done) {
        run(db, u"ROLLBACK"_s);
        return false;
    }
    // Only a file that started empty counts as fresh.
    result.fresh = from == 0;

    // Prepared only now, because the statements need the tables the migration made.
    m_statements = std::make_unique<Statements>(db);
    if (!m_statements->prepare()) {
        qCWarning(lcStore) << m_statements->insertTry.lastError().text();
        return false;
    }
    // kBusyTimeoutMs applied while opening; from here on writes wait only kWriteWaitMs.
    setBusyTimeout(kWriteWaitMs);
    result.ok = true;
    return true;
}

// m_problem is reset first, so after success lastProblem() reports None.
bool Store::append(const Try &t, const QList<char32_t> &unlockedNow)
{
    m_problem = WriteProblem::None;
    if (!m_statements) {
        m_problem = m_readOnly ? WriteProblem::ReadOnly : WriteProblem::Closed;
        return false;
    }
    // Validation happens before BEGIN, so a refused try takes no lock.
    if (!valid(t) || !std::all_of(unlockedNow.begin(), unlockedNow.end(), isScalarValue)) {
        qCWarning(lcStore) << "refused a try at" << quint32(t.character) << t.keys;
        m_problem = WriteProblem::Other;
        return false;
    }
    Statements &s = *m_statements;
    if (!s.begin.exec()) {
        noteFailure(s.begin);
        return false;
    }
    // Remembers which query failed, so that noteFailure() reads the right error and the one
    // rollback below covers every step.
    QSqlQuery *failed = nullptr;
    s.insertTry.bindValue(0, t.shownAt);
    s.insertTry.bindValue(1, qint64(t.character));
    s.insertTry.bindValue(2, notNull(t.keys));
    s.insertTry.bindValue(3, notNull(gapsText(t.gaps)));
    s.insertTry.bindValue(4, t.right ? 1 : 0);
    s.insertTry.bindValue(5, int(t.slip));
    s.insertTry.bindValue(6, notNull(t.focus));
    if (!s.insertTry.exec())
        failed = &s.insertTry;
    // Stops at the first failure. INSERT OR IGNORE keeps the time of a character that was unlocked
    // earlier.
    for (char32_t c : unlockedNow) {
        if (failed)
            break;
        s.insertUnlocked.bindValue(0, qint64(c));
        s.insertUnlocked.bindValue(1, t.shownAt);
        if (!s.insertUnlocked.exec())
            failed = &s.insertUnlocked;
    }
    if (!failed && !s.commit.exec())
        failed = &s.commit;
    if (!failed)
        return true;
    noteFailure(*failed);
    // After a failed COMMIT the transaction may still be open; without this every
    // later BEGIN would fail too.
    s.rollback.exec();
    return false;
}

// Tries alone: an empty passage list makes mergePassagesIn() return true at once.
bool Store::merge(const std::vector<Try> &tries, int *added, const std::vector<QList<char32_t>> *unlockedBy)
{
    return mergeAll(tries, {}, added, nullptr, unlockedBy);
}

bool Store::mergePassages(const std::vector<TypedPassage> &passages, int *added)
{
    return mergeAll({}, passages, nullptr, added);
}

// The counts are zeroed first and set only after COMMIT, so a caller sees 0 on any failure.
bool Store::mergeAll(const std::vector<Try> &tries, const std::vector<TypedPassage> &passages, int *added,
                     int *passagesAdded, const std::vector<QList<char32_t>> *unlockedBy)
{
    if (added)
        *added = 0;
    if (passagesAdded)
        *passagesAdded = 0;
    m_problem = WriteProblem::None;
    if (!m_statements) {
        m_problem = m_readOnly ? WriteProblem::ReadOnly : WriteProblem::Closed;
        return false;
    }
    const auto validPassage = [](const TypedPassage &p) { return valid(p); };
    if (!std::all_of(tries.begin(), tries.end(), [](const Try &t) { return valid(t); }) ||
        !std::all_of(passages.begin(), passages.end(), validPassage)) {
        qCWarning(lcStore) << "refused tries or passages to merge";
        m_problem = WriteProblem::Other;
        return false;
    }
    Statements &s = *m_statements;
    if (!s.begin.exec()) {
        noteFailure(s.begin);
        return false;
    }
    int triesWritten = 0;
    int passagesWritten = 0;
    // The && skips the passages once the tries fail, and both kinds are rolled back together.
    bool done = mergeTriesIn(tries, unlockedBy, &triesWritten) && mergePassagesIn(passages, &passagesWritten);
    if (done && !s.commit.exec()) {
        noteFailure(s.commit);
        done = false;
    }
    if (!done) {
        s.rollback.exec();
        return false;
    }
    if (added)
        *added = triesWritten;
    if (passagesAdded)
        *passagesAdded = passagesWritten;
    return true;
}

bool Store::mergeTriesIn(const std::vector<Try> &tries, const std::vector<QList<char32_t>> *unlockedBy, int *written)
{
    if (tries.empty())
        return true;
    // Sorts pointers rather than copies. stable_sort keeps the list order among equal shownAt, so
    // the first of the alike tries in the list is the one written.
    std::vector<const Try *> inOrder;
    inOrder.reserve(tries.size());
    for (const Try &t : tries)
        inOrder.push_back(&t);
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const Try *a, const Try *b) { return a->shownAt < b->shownAt; });

    Statements &s = *m_statements;
    // Read under the write lock: a try another program commits meanwhile is then
    // either seen here or waits for this transaction.
    QSet<QPair<qint64, quint32>> present;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT shown_at, character FROM tries"_s)) {
        noteFailure(q);
        return false;
    }
    // Reserves for the incoming tries plus some headroom; the set still grows past that as the
    // rows are read.
    present.reserve(qsizetype(tries.size()) + 1024);
    while (q.next())
        present.insert({q.value(0).toLongLong(), quint32(q.value(1).toLongLong())});
    QSet<char32_t> unlocking;
    for (const Try *t : inOrder) {
        const QPair<qint64, quint32> key{t->shownAt, quint32(t->character)};
        if (present.contains(key))
            continue;
        // Adding the key now makes later tries alike in the list get skipped.
        present.insert(key);
        s.insertTry.bindValue(0, t->shownAt);
        s.insertTry.bindValue(1, qint64(t->character));
        s.insertTry.bindValue(2, notNull(t->keys));
        s.insertTry.bindValue(3, notNull(gapsText(t->gaps)));
        s.insertTry.bindValue(4, t->right ? 1 : 0);
        s.insertTry.bindValue(5, int(t->slip));
        s.insertTry.bindValue(6, notNull(t->focus));
        if (!s.insertTry.exec()) {
            noteFailure(s.insertTry);
            return false;
        }
        ++*written;
        // The first try of each character is the earliest: one unlocked before it
        // keeps its own time.
        QList<char32_t> unlocks;
        // unlocking is local to this call, so the first try of each character written here unlocks
        // it. A character already in the unlocked table keeps its stored row, because the insert
        // ignores duplicates.
        if (!unlocking.contains(t->character))
            unlocks.append(t->character);
        // inOrder points into tries, so the pointer difference is the try's index in the caller's
        // list. For example, the try at tries[3] reads (*unlockedBy)[3]. An unlockedBy shorter
        // than the list is allowed.
        if (unlockedBy && std::size_t(t - tries.data()) < unlockedBy->size())
            unlocks += (*unlockedBy)[std::size_t(t - tries.data())];
        for (const char32_t c : std::as_const(unlocks)) {
            // Characters that are not Unicode scalar values are passed over without failing the
            // merge.
            if (!isScalarValue(c) || unlocking.contains(c))
                continue;
            unlocking.insert(c);
            s.insertUnlocked.bindValue(0, qint64(c));
            s.insertUnlocked.bindValue(1, t->shownAt);
            if (!s.insertUnlocked.exec()) {
                noteFailure(s.insertUnlocked);
                return false;
            }
        }
    }
    return true;
}

bool Store::mergePassagesIn(const std::vector<TypedPassage> &passages, int *written)
{
    if (passages.empty())
        return true;
    std::vector<const TypedPassage *> inOrder;
    inOrder.reserve(passages.size());
    for (const TypedPassage &p : passages)
        inOrder.push_back(&p);
    // As for tries: ordered by startedAt, with the list order kept among equals, so the first
    // passage of a duplicate pair wins.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const TypedPassage *a, const TypedPassage *b) { return a->startedAt < b->startedAt; });

    Statements &s = *m_statements;
    QSet<QPair<qint64, QString>> present;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT started_at, passage FROM passages"_s)) {
        noteFailure(q);
        return false;
    }
    while (q.next())
        present.insert({q.value(0).toLongLong(), q.value(1).toString()});
    for (const TypedPassage *p : inOrder) {
        const QPair<qint64, QString> key{p->startedAt, p->passage};
        if (present.contains(key))
            continue;
        present.insert(key);
        bindPassage(s.insertPassage, *p);
        if (!s.insertPassage.exec()) {
            noteFailure(s.insertPassage);
            return false;
        }
        ++*written;
    }
    return true;
}

// Reads rows with an id above sinceId, in id order.
std::vector<Try> Store::tries(qint64 sinceId, int limit, qint64 *lastId) const
{
    std::vector<Try> out;
    if (!m_connection)
        return out;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    q.prepare(u"SELECT "_s + tryColumns() + u" FROM tries WHERE id > ? ORDER BY id LIMIT ?"_s);
    q.addBindValue(sinceId);
    // SQLite takes LIMIT -1 as no limit, so every negative limit means all rows.
    q.addBindValue(limit < 0 ? -1 : limit);
    if (!q.exec())
        qCWarning(lcStore) << q.lastError().text();
    // With no rows read, lastId stays at sinceId, so reading on from it repeats nothing.
    if (lastId)
        *lastId = sinceId;
    while (q.next()) {
        // Updated before readTry, so a row readTry rejects still advances lastId. The first column
        // is taken as the id.
        if (lastId)
            *lastId = q.value(0).toLongLong();
        if (auto t = readTry(q))
            out.push_back(std::move(*t));
    }
    return out;
}

// The inner query picks the newest count rows and the outer one puts them back oldest first. For
// example, count 3 over shownAt 1 to 10 gives 8, 9, 10.
std::vector<Try> Store::lastTries(int count) const
{
    std::vector<Try> out;
    if (!m_connection || count <= 0)
        return out;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    q.prepare(u"SELECT * FROM (SELECT "_s + tryColumns() +
              u" FROM tries ORDER BY shown_at DESC, id DESC LIMIT ?) ORDER BY shown_at, id"_s);
    q.addBindValue(count);
    if (!q.exec())
        qCWarning(lcStore) << q.lastError().text();
    while (q.next())
        if (auto t = readTry(q))
            out.push_back(std::move(*t));
    return out;
}

// Hands over full pages of pageSize tries, then a final partial page.
void Store::readInTimeOrder(const std::function<void(const std::vector<Try> &)> &page, int pageSize,
                            const std::atomic<bool> *stop) const
{
    if (!m_connection)
        return;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT "_s + tryColumns() + u" FROM tries ORDER BY shown_at, id"_s))
        qCWarning(lcStore) << q.lastError().text();
    std::vector<Try> tries;
    tries.reserve(std::size_t(std::max(1, pageSize)));
    while (q.next()) {
        if (auto t = readTry(q))
            tries.push_back(std::move(*t));
        if (int(tries.size()) >= pageSize) {
            page(tries);
            tries.clear();
            // stop is checked only after a page is handed over, so a caller always gets whole
            // pages.
            if (stop && *stop)
                return;
        }
    }
    if (!tries.empty())
        page(tries);
}

// Same pattern as append(): reset the problem, refuse a closed, read-only or invalid passage
// before taking the lock, and roll back on any failure.
bool Store::appendPassage(const TypedPassage &p)
{
    m_problem = WriteProblem::None;
    if (!m_statements) {
        m_problem = m_readOnly ? WriteProblem::ReadOnly : WriteProblem::Closed;
        return false;
    }
    if (!valid(p)) {
        qCWarning(lcStore) << "refused a passage" << p.passage << "problem" << int(problemOf(p));
        m_problem = WriteProblem::Other;
        return false;
    }
    Statements &s = *m_statements;
    if (!s.begin.exec()) {
        noteFailure(s.begin);
        return false;
    }
    bindPassage(s.insertPassage, p);
    QSqlQuery *failed = nullptr;
    if (!s.insertPassage.exec())
        failed = &s.insertPassage;
    else if (!s.commit.exec())
        failed = &s.commit;
    if (!failed)
        return true;
    noteFailure(*failed);
    s.rollback.exec();
    return false;
}

// Rows readPassage() cannot turn into a passage are passed over.
std::vector<TypedPassage> Store::passages() const
{
    std::vector<TypedPassage> out;
    if (!m_connection)
        return out;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT "_s + passageColumns() + u" FROM passages ORDER BY started_at, id"_s))
        qCWarning(lcStore) << q.lastError().text();
    while (q.next())
        if (auto p = readPassage(q))
            out.push_back(std::move(*p));
    return out;
}

// Counts every row, including rows that tries() would skip.
qint64 Store::tryCount() const
{
    return m_connection ? single(m_connection->db(), u"SELECT count(*) FROM tries"_s).toLongLong() : 0;
}

QList<QPair<char32_t, qint64>> Store::unlocked() const
{
    QList<QPair<char32_t, qint64>> out;
    if (!m_connection)
        return out;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT character, at FROM unlocked ORDER BY at, character"_s))
        qCWarning(lcStore) << q.lastError().text();
    while (q.next()) {
        const auto character = integer(q.value(0));
        const auto at = integer(q.value(1));
        // Drops rows whose columns are not integers or whose character is not a scalar value.
        if (character && at && isScalarValue(*character))
            out.append({char32_t(*character), *at});
    }
    return out;
}

// The fallback is returned when no store is open, the query fails, or the key has no row.
QVariant Store::setting(const QString &key, const QVariant &fallback) const
{
    if (!m_connection)
        return fallback;
    QSqlQuery q(m_connection->db());
    q.prepare(u"SELECT value FROM settings WHERE key = ?"_s);
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0) : fallback;
}

// An empty key is refused. A valid value replaces any row with that key, and an invalid one
// deletes the row.
bool Store::setSetting(const QString &key, const QVariant &value)
{
    if (!m_connection || key.isEmpty())
        return false;
    QSqlQuery q(m_connection->db());
    if (value.isValid()) {
        q.prepare(u"INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"_s);
        q.addBindValue(key);
        q.addBindValue(value);
    } else {
        q.prepare(u"DELETE FROM settings WHERE key = ?"_s);
        q.addBindValue(key);
    }
    if (q.exec())
        return true;
    qCWarning(lcStore) << q.lastError().text();
    return false;
}

QVariantMap Store::settings() const
{
    QVariantMap out;
    if (!m_connection)
        return out;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT key, value FROM settings"_s))
        qCWarning(lcStore) << q.lastError().text();
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1));
    return out;
}

} // namespace tutor::training
