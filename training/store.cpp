#include "store.h"

#include "exchange.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace tutor::training {

namespace {

Q_LOGGING_CATEGORY(lcStore, "tutor.store")

constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteFull = 13;
// SQLite's result codes that say the bytes are not a sound database, as a read-only
// connection sees them. Read-only is refused a file left in the middle of a write
// with its rollback journal beside it: only a writer could put it right, which
// changes it. Any other error (busy, no permission, out of memory) says nothing about
// the file, which is then left alone.
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFormat = 24;
constexpr int kSqliteNotADatabase = 26;

// Long enough for another copy of the program to finish a transaction, a checkpoint
// or making the file.
constexpr int kBusyTimeoutMs = 5000;
// A try waits no longer for the write lock once the store is open: one that cannot
// be written now waits in memory and is written later (see StoreThread).
constexpr int kWriteWaitMs = 1000;

// The statements of each "-- step N" of schema.sql: element i brings version i to i + 1.
QList<QStringList> readSteps()
{
    QFile file(u":/training/schema.sql"_s);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("schema.sql is missing from the resources");
    static const QRegularExpression stepLine(u"^-- step (\\d+)\\s*$"_s);
    QStringList bodies;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const auto step = stepLine.match(line);
        if (step.hasMatch()) {
            if (step.captured(1).toInt() != bodies.size() + 1)
                qFatal("schema.sql: the steps must be numbered 1, 2, 3 and so on");
            bodies.append(QString());
        } else if (!bodies.isEmpty()) {
            bodies.last() += line.left(line.indexOf(u"--"_s)) + u'\n';
        }
    }
    QList<QStringList> steps;
    for (const QString &body : std::as_const(bodies)) {
        QStringList statements;
        for (const QString &s : body.split(u';'))
            if (!s.trimmed().isEmpty())
                statements.append(s.trimmed());
        steps.append(statements);
    }
    if (steps.isEmpty())
        qFatal("schema.sql has no steps");
    return steps;
}

const QList<QStringList> &steps()
{
    static const QList<QStringList> all = readSteps();
    return all;
}

QString newConnectionName()
{
    static std::atomic<quint64> count{0};
    return u"tutor-store-"_s + QString::number(++count);
}

int primaryCode(const QSqlError &e)
{
    return e.nativeErrorCode().toInt() & 0xff;
}

bool run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qCWarning(lcStore) << sql << q.lastError().text();
    return false;
}

// The first column of the first row; an invalid variant when the query fails.
QVariant single(QSqlDatabase &db, const QString &sql, QSqlError *error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql) && q.next())
        return q.value(0);
    if (error)
        *error = q.lastError();
    return {};
}

// The tables and their columns as a line each, to tell a store with the tables its
// version should have from one whose tables were dropped or changed. Only the
// structure counts, not the text of the CREATE statements, so a comment edited in
// schema.sql does not make every learner's file look damaged.
QStringList schemaOf(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList lines;
    if (!q.exec(u"SELECT m.type, m.name, p.name, p.type, p.\"notnull\", p.pk FROM sqlite_master AS m "
                u"LEFT JOIN pragma_table_info(m.name) AS p WHERE m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                u"ORDER BY m.type, m.name, p.cid"_s)) {
        lines.append(u"unreadable: "_s + q.lastError().text());
        return lines;
    }
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < 6; ++i)
            fields.append(q.value(i).toString());
        lines.append(fields.join(u' '));
    }
    return lines;
}

} // namespace

// A database connection of its own name, gone with the object.
class StoreConnection
{
public:
    StoreConnection(const QString &path, const QString &options)
        : m_name(newConnectionName())
    {
        m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(options);
    }
    ~StoreConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Q_DISABLE_COPY_MOVE(StoreConnection)

    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

namespace {

// What a migration from an empty database up to version makes.
QStringList expectedSchema(int version)
{
    StoreConnection memory(u":memory:"_s, QString());
    if (!memory.db().open())
        return {u"no memory database"_s};
    for (int v = 0; v < version; ++v)
        for (const QString &statement : steps().at(v))
            if (!run(memory.db(), statement))
                return {u"schema.sql fails"_s};
    return schemaOf(memory.db());
}

enum class Found {
    Nothing,    // no file, an empty file or an empty database: ours to fill
    Ours,       // a store of ours, of this version or an older one
    Damaged,    // not a database, or failing its check
    Foreign,    // another program's database
    Newer,      // a store of a newer version of this program
    Unreadable, // could not be looked at now (locked, no permission): leave it be
};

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
    if (id.toLongLong() == Store::kApplicationId) {
        if (version.toInt() > Store::schemaVersion())
            return Found::Newer;
        return schemaOf(look.db()) == expectedSchema(version.toInt()) ? Found::Ours : Found::Damaged;
    }
    return id.toLongLong() == 0 && objects.toLongLong() == 0 ? Found::Nothing : Found::Foreign;
}

// Moves the file, and the -wal, -shm and -journal that belong to it, to a name of
// its own beside it. Returns the new name of the file, or an empty string.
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
// folder (SQLite's -wal and -shm beside it).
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

QString readOnlyMessage(const QString &path, bool newer)
{
    const QString why = newer ? u"練習紀錄檔由較新版本的本程式寫成"_s
                              : u"練習紀錄檔 %1 不能寫入（沒有寫入權限）"_s.arg(QDir::toNativeSeparators(path));
    return why + u"，只供閱讀：以往的紀錄照常顯示，今次的練習不會存入。"_s;
}

QString cannotOpen(const QString &path)
{
    return u"未能開啟或建立練習紀錄檔 %1，今次的練習不會儲存。"_s.arg(QDir::toNativeSeparators(path));
}

QString setAsideMessage(Found found, const QString &name)
{
    switch (found) {
    case Found::Foreign: return u"練習紀錄檔並非本程式的檔案，已另存為 %1，訓練改用新的紀錄。"_s.arg(name);
    default: return u"練習紀錄檔已損壞，已另存為 %1，訓練改用新的紀錄。"_s.arg(name);
    }
}

bool isScalarValue(qint64 c)
{
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

std::optional<qint64> integer(const QVariant &v)
{
    if (v.isNull() || v.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return v.toLongLong();
}

std::optional<QString> text(const QVariant &v)
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// SQLite keeps a null QString as NULL, which the NOT NULL columns refuse.
QString notNull(const QString &s)
{
    return s.isNull() ? QString(u""_s) : s;
}

QString gapsText(const QList<int> &gaps)
{
    QString out;
    for (int g : gaps) {
        if (!out.isEmpty())
            out += u',';
        out += QString::number(g);
    }
    return out;
}

const QString kTryColumns = u"id, shown_at, character, keys, gaps, right, slip, focus"_s;

// A row of kTryColumns, or nothing when a value is not what the store writes.
std::optional<Try> readTry(const QSqlQuery &q)
{
    const auto shownAt = integer(q.value(1));
    const auto character = integer(q.value(2));
    const auto keys = text(q.value(3));
    const auto gaps = text(q.value(4));
    const auto right = integer(q.value(5));
    const auto slip = integer(q.value(6));
    const auto focus = text(q.value(7));
    if (!shownAt || !character || !keys || !gaps || !right || !slip || !focus)
        return std::nullopt;
    if (!isScalarValue(*character) || (*right != 0 && *right != 1) || *slip < 0 ||
        *slip > std::numeric_limits<int>::max())
        return std::nullopt;
    Try t;
    t.shownAt = *shownAt;
    t.character = char32_t(*character);
    t.keys = *keys;
    if (!gaps->isEmpty()) {
        for (const QString &g : gaps->split(u',')) {
            bool ok = false;
            t.gaps.append(g.toInt(&ok));
            if (!ok)
                return std::nullopt;
        }
    }
    t.right = *right == 1;
    t.slip = Slip(int(*slip));
    t.focus = *focus;
    if (!Store::valid(t))
        return std::nullopt;
    return t;
}

} // namespace

struct Store::Statements
{
    explicit Statements(QSqlDatabase &db)
        : begin(db)
        , commit(db)
        , rollback(db)
        , insertTry(db)
        , insertUnlocked(db)
    {}

    bool prepare()
    {
        // Immediate: take the write lock at the start, so that a second program
        // writing the same file makes this one wait rather than fail.
        return begin.prepare(u"BEGIN IMMEDIATE"_s) && commit.prepare(u"COMMIT"_s) && rollback.prepare(u"ROLLBACK"_s) &&
               insertTry.prepare(u"INSERT INTO tries (shown_at, character, keys, gaps, right, slip, focus) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s) &&
               insertUnlocked.prepare(u"INSERT OR IGNORE INTO unlocked (character, at) VALUES (?, ?)"_s);
    }

    QSqlQuery begin;
    QSqlQuery commit;
    QSqlQuery rollback;
    QSqlQuery insertTry;
    QSqlQuery insertUnlocked;
};

Store::Store() = default;

Store::~Store()
{
    close();
}

QString Store::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/progress.sqlite"_s;
}

int Store::schemaVersion()
{
    return int(steps().size());
}

bool Store::valid(const Try &t)
{
    return problemOf(t).isEmpty();
}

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

void Store::setBusyTimeout(int ms)
{
    if (m_connection)
        run(m_connection->db(), u"PRAGMA busy_timeout = "_s + QString::number(std::max(0, ms)));
}

void Store::close()
{
    m_statements.reset();
    m_connection.reset();
    m_readOnly = false;
}

bool Store::isOpen() const
{
    return m_statements != nullptr || m_readOnly;
}

OpenResult Store::open(const QString &path)
{
    close();
    OpenResult result;
    const bool folder = QDir().mkpath(QFileInfo(path).absolutePath());
    // A store this process may read but not write is shown as it is: not damaged,
    // nothing to set aside.
    if (folder && QFileInfo::exists(path) && !writable(path)) {
        if (!openReadOnly(path, result))
            result.message = cannotOpen(path);
        return result;
    }
    if (!folder) {
        result.message = cannotOpen(path);
        return result;
    }
    QString why;
    const Found found = inspect(path, &why);
    if (found == Found::Newer) {
        if (!openReadOnly(path, result))
            result.message = cannotOpen(path);
        return result;
    }
    if (found == Found::Unreadable) {
        qCWarning(lcStore) << path << why;
        result.message = cannotOpen(path);
        return result;
    }
    if (found == Found::Damaged || found == Found::Foreign) {
        result.setAsideAs = setAside(path, found == Found::Damaged ? u"damaged"_s : u"foreign"_s);
        if (result.setAsideAs.isEmpty()) {
            result.message = cannotOpen(path);
            return result;
        }
        result.message = setAsideMessage(found, QFileInfo(result.setAsideAs).fileName());
    }
    if (!openFile(path, result)) {
        close();
        result.message = cannotOpen(path);
    }
    return result;
}

bool Store::openReadOnly(const QString &path, OpenResult &result)
{
    // Read-only, SQLite still needs the -shm beside a file in write-ahead mode, or
    // to make it; in a folder it may not write in, the file is read as it stands.
    const QString busy = u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs);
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
        if (!id.isValid() || !version.isValid() || !count.isValid()) {
            qCWarning(lcStore) << path << error.text();
            continue;
        }
        if (id.toLongLong() != kApplicationId)
            break;
        m_readOnly = true;
        result.ok = true;
        result.readOnly = true;
        result.newer = version.toInt() > schemaVersion();
        result.message = readOnlyMessage(path, result.newer);
        return true;
    }
    m_connection.reset();
    return false;
}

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
    const qint64 id = single(db, u"PRAGMA application_id"_s).toLongLong();
    const int version = single(db, u"PRAGMA user_version"_s).toInt();
    const qint64 objects = single(db, u"SELECT count(*) FROM sqlite_master"_s).toLongLong();
    int from = -1;
    if (id == 0 && objects == 0)
        from = 0;
    else if (id == kApplicationId && version <= schemaVersion())
        from = version;
    bool done = from >= 0;
    for (int v = std::max(from, 0); done && v < schemaVersion(); ++v)
        for (const QString &statement : steps().at(v))
            done = done && run(db, statement);
    done = done && single(db, u"PRAGMA application_id"_s).toLongLong() == kApplicationId &&
           single(db, u"PRAGMA user_version"_s).toInt() == schemaVersion() && run(db, u"COMMIT"_s);
    if (!done) {
        run(db, u"ROLLBACK"_s);
        return false;
    }
    result.fresh = from == 0;

    m_statements = std::make_unique<Statements>(db);
    if (!m_statements->prepare()) {
        qCWarning(lcStore) << m_statements->insertTry.lastError().text();
        return false;
    }
    setBusyTimeout(kWriteWaitMs);
    result.ok = true;
    return true;
}

bool Store::append(const Try &t, const QList<char32_t> &unlockedNow)
{
    m_problem = WriteProblem::None;
    if (!m_statements) {
        m_problem = m_readOnly ? WriteProblem::ReadOnly : WriteProblem::Closed;
        return false;
    }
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

bool Store::merge(const std::vector<Try> &tries, int *added, const std::vector<QList<char32_t>> *unlockedBy)
{
    if (added)
        *added = 0;
    m_problem = WriteProblem::None;
    if (!m_statements) {
        m_problem = m_readOnly ? WriteProblem::ReadOnly : WriteProblem::Closed;
        return false;
    }
    if (!std::all_of(tries.begin(), tries.end(), valid)) {
        qCWarning(lcStore) << "refused tries to merge";
        return false;
    }
    std::vector<const Try *> inOrder;
    inOrder.reserve(tries.size());
    for (const Try &t : tries)
        inOrder.push_back(&t);
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const Try *a, const Try *b) { return a->shownAt < b->shownAt; });

    Statements &s = *m_statements;
    if (!s.begin.exec()) {
        noteFailure(s.begin);
        return false;
    }
    // Read under the write lock: a try another program commits meanwhile is then
    // either seen here or waits for this transaction.
    QSet<QPair<qint64, quint32>> present;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    QSqlQuery *failed = nullptr;
    if (q.exec(u"SELECT shown_at, character FROM tries"_s)) {
        present.reserve(qsizetype(tries.size()) + 1024);
        while (q.next())
            present.insert({q.value(0).toLongLong(), quint32(q.value(1).toLongLong())});
    } else {
        failed = &q;
    }
    QSet<char32_t> unlocking;
    int written = 0;
    for (const Try *t : inOrder) {
        if (failed)
            break;
        const QPair<qint64, quint32> key{t->shownAt, quint32(t->character)};
        if (present.contains(key))
            continue;
        present.insert(key);
        s.insertTry.bindValue(0, t->shownAt);
        s.insertTry.bindValue(1, qint64(t->character));
        s.insertTry.bindValue(2, notNull(t->keys));
        s.insertTry.bindValue(3, notNull(gapsText(t->gaps)));
        s.insertTry.bindValue(4, t->right ? 1 : 0);
        s.insertTry.bindValue(5, int(t->slip));
        s.insertTry.bindValue(6, notNull(t->focus));
        if (!s.insertTry.exec()) {
            failed = &s.insertTry;
            break;
        }
        ++written;
        // The first try of each character is the earliest: one unlocked before it
        // keeps its own time.
        QList<char32_t> unlocks;
        if (!unlocking.contains(t->character))
            unlocks.append(t->character);
        if (unlockedBy && std::size_t(t - tries.data()) < unlockedBy->size())
            unlocks += (*unlockedBy)[std::size_t(t - tries.data())];
        for (const char32_t c : std::as_const(unlocks)) {
            if (failed || !isScalarValue(c) || unlocking.contains(c))
                continue;
            unlocking.insert(c);
            s.insertUnlocked.bindValue(0, qint64(c));
            s.insertUnlocked.bindValue(1, t->shownAt);
            if (!s.insertUnlocked.exec())
                failed = &s.insertUnlocked;
        }
    }
    if (!failed && !s.commit.exec())
        failed = &s.commit;
    if (!failed) {
        if (added)
            *added = written;
        return true;
    }
    noteFailure(*failed);
    s.rollback.exec();
    return false;
}

std::vector<Try> Store::tries(qint64 sinceId, int limit, qint64 *lastId) const
{
    std::vector<Try> out;
    if (!m_connection)
        return out;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    q.prepare(u"SELECT "_s + kTryColumns + u" FROM tries WHERE id > ? ORDER BY id LIMIT ?"_s);
    q.addBindValue(sinceId);
    q.addBindValue(limit < 0 ? -1 : limit);
    if (!q.exec())
        qCWarning(lcStore) << q.lastError().text();
    if (lastId)
        *lastId = sinceId;
    while (q.next()) {
        if (lastId)
            *lastId = q.value(0).toLongLong();
        if (auto t = readTry(q))
            out.push_back(std::move(*t));
    }
    return out;
}

std::vector<Try> Store::lastTries(int count) const
{
    std::vector<Try> out;
    if (!m_connection || count <= 0)
        return out;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    q.prepare(u"SELECT * FROM (SELECT "_s + kTryColumns +
              u" FROM tries ORDER BY shown_at DESC, id DESC LIMIT ?) ORDER BY shown_at, id"_s);
    q.addBindValue(count);
    if (!q.exec())
        qCWarning(lcStore) << q.lastError().text();
    while (q.next())
        if (auto t = readTry(q))
            out.push_back(std::move(*t));
    return out;
}

void Store::readInTimeOrder(const std::function<void(const std::vector<Try> &)> &page, int pageSize,
                            const std::atomic<bool> *stop) const
{
    if (!m_connection)
        return;
    QSqlQuery q(m_connection->db());
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT "_s + kTryColumns + u" FROM tries ORDER BY shown_at, id"_s))
        qCWarning(lcStore) << q.lastError().text();
    std::vector<Try> tries;
    tries.reserve(std::size_t(std::max(1, pageSize)));
    while (q.next()) {
        if (auto t = readTry(q))
            tries.push_back(std::move(*t));
        if (int(tries.size()) >= pageSize) {
            page(tries);
            tries.clear();
            if (stop && *stop)
                return;
        }
    }
    if (!tries.empty())
        page(tries);
}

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
        if (character && at && isScalarValue(*character))
            out.append({char32_t(*character), *at});
    }
    return out;
}

QVariant Store::setting(const QString &key, const QVariant &fallback) const
{
    if (!m_connection)
        return fallback;
    QSqlQuery q(m_connection->db());
    q.prepare(u"SELECT value FROM settings WHERE key = ?"_s);
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0) : fallback;
}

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

// Adds the tries to the side file (made where there is none), under sideFileLock().
bool addToSideFile(const QString &file, std::vector<Try> tries, std::vector<QList<char32_t>> unlocked)
{
    QMutexLocker locked(&sideFileLock());
    if (QFileInfo::exists(file)) {
        QFile old(file);
        std::vector<Try> before;
        std::vector<QList<char32_t>> beforeUnlocked;
        if (!old.open(QIODevice::ReadOnly) || !parseUnsaved(old.readAll(), &before, &beforeUnlocked).ok) {
            qCWarning(lcStore) << file << "cannot be read: it is left as it is, and the tries go beside it";
            return addToSideFile(file + u'.' + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss-zzz"_s),
                                 std::move(tries), std::move(unlocked));
        }
        before.insert(before.end(), tries.begin(), tries.end());
        beforeUnlocked.insert(beforeUnlocked.end(), unlocked.begin(), unlocked.end());
        tries = std::move(before);
        unlocked = std::move(beforeUnlocked);
    }
    QByteArray bytes;
    if (!writeUnsaved(tries, unlocked, &bytes).ok)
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
    const bool read = file.open(QIODevice::ReadOnly);
    const ExchangeResult parsed = parseUnsaved(read ? file.readAll() : QByteArray(), &tries, &unlocked);
    file.close();
    int added = 0;
    if (parsed.ok && m_store->merge(tries, &added, &unlocked)) {
        QFile::remove(taken);
        result.recovered = added;
        return;
    }
    if (!parsed.ok) {
        // Not ours to understand: kept beside, never lost.
        qCWarning(lcStore) << side << parsed.message();
        QMutexLocker locked(&sideFileLock());
        QFile::rename(taken, side + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s));
        return;
    }
    // The store would not take them now: back to the side file, for the next start.
    if (addToSideFile(side, tries, unlocked))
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
        const bool written = m_store->append(next.t, next.unlocked);
        if (!written && Store::valid(next.t)) {
            problem = m_store->lastProblem();
            break;
        }
        if (!written)
            qCWarning(lcStore) << "a try the log cannot hold is left out:" << problemOf(next.t);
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
    QString file;
    {
        QMutexLocker locked(&m_lock);
        file = m_sideFile;
        for (const Waiting &w : m_waiting) {
            tries.push_back(w.t);
            unlocked.push_back(w.unlocked);
        }
        m_waiting.clear();
    }
    if (tries.empty())
        return;
    if (file.isEmpty() || !addToSideFile(file, tries, unlocked))
        qCCritical(lcStore) << tries.size() << "tries could be written neither to the store nor to" << file;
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
                last.push_back(w.t);
                for (const char32_t c : w.unlocked)
                    unlocked.append({c, w.t.shownAt});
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
                    waiting.push_back(w.t);
            }
            if (!waiting.empty())
                page(waiting);
            QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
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
                r.what = u"練習紀錄檔未開啟，沒有匯出"_s;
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
