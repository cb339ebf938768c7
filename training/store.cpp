#include "store.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace tutor::training {

namespace {

Q_LOGGING_CATEGORY(lcStore, "tutor.store")

constexpr int kSqliteBusy = 5;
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

QString cannotOpen(const QString &path)
{
    return u"未能開啟或建立練習紀錄檔 %1，今次的練習不會儲存。"_s.arg(QDir::toNativeSeparators(path));
}

QString setAsideMessage(Found found, const QString &name)
{
    switch (found) {
    case Found::Foreign: return u"練習紀錄檔並非本程式的檔案，已另存為 %1，訓練改用新的紀錄。"_s.arg(name);
    case Found::Newer: return u"練習紀錄檔由較新版本的本程式建立，已另存為 %1，訓練改用新的紀錄。"_s.arg(name);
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
    if (!isScalarValue(t.character) || int(t.slip) < 0)
        return false;
    for (QChar k : t.keys)
        if (k < u'A' || k > u'Z')
            return false;
    return true;
}

void Store::close()
{
    m_statements.reset();
    m_connection.reset();
}

bool Store::isOpen() const
{
    return m_statements != nullptr;
}

OpenResult Store::open(const QString &path)
{
    close();
    OpenResult result;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.message = cannotOpen(path);
        return result;
    }
    QString why;
    const Found found = inspect(path, &why);
    if (found == Found::Unreadable) {
        qCWarning(lcStore) << path << why;
        result.message = cannotOpen(path);
        return result;
    }
    if (found == Found::Damaged || found == Found::Foreign || found == Found::Newer) {
        result.setAsideAs = setAside(path, found == Found::Damaged   ? u"damaged"_s
                                           : found == Found::Foreign ? u"foreign"_s
                                                                     : u"newer"_s);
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
    result.ok = true;
    return true;
}

bool Store::append(const Try &t, const QList<char32_t> &unlockedNow)
{
    if (!m_statements)
        return false;
    if (!valid(t) || !std::all_of(unlockedNow.begin(), unlockedNow.end(), isScalarValue)) {
        qCWarning(lcStore) << "refused a try at" << quint32(t.character) << t.keys;
        return false;
    }
    Statements &s = *m_statements;
    if (!s.begin.exec()) {
        qCWarning(lcStore) << s.begin.lastError().text();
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
    qCWarning(lcStore) << failed->lastError().text();
    // After a failed COMMIT the transaction may still be open; without this every
    // later BEGIN would fail too.
    s.rollback.exec();
    return false;
}

bool Store::merge(const std::vector<Try> &tries, int *added)
{
    if (added)
        *added = 0;
    if (!m_statements)
        return false;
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
        qCWarning(lcStore) << s.begin.lastError().text();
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
        if (!unlocking.contains(t->character)) {
            unlocking.insert(t->character);
            s.insertUnlocked.bindValue(0, qint64(t->character));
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
    qCWarning(lcStore) << failed->lastError().text();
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
    q.prepare(u"SELECT * FROM (SELECT "_s + kTryColumns + u" FROM tries ORDER BY id DESC LIMIT ?) ORDER BY id"_s);
    q.addBindValue(count);
    if (!q.exec())
        qCWarning(lcStore) << q.lastError().text();
    while (q.next())
        if (auto t = readTry(q))
            out.push_back(std::move(*t));
    return out;
}

void Store::readInTimeOrder(const std::function<void(const std::vector<Try> &)> &page, int pageSize) const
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

StoreThread::StoreThread(QObject *parent)
    : QObject(parent)
    , m_worker(new QObject)
{
    qRegisterMetaType<OpenResult>();
    qRegisterMetaType<ExchangeResult>();
    m_thread.setObjectName(u"store"_s);
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

StoreThread::~StoreThread()
{
    // Queued calls run in order, so this runs after every append still waiting.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_store.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void StoreThread::open(const QString &path)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, path] {
            if (!m_store)
                m_store = std::make_unique<Store>();
            m_lastOpen = m_store->open(path);
            QMetaObject::invokeMethod(
                this, [this, r = m_lastOpen] { emit opened(r); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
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
            if (m_store)
                m_store->append(t, unlockedNow);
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
                last = lastCount < 0 ? m_store->tries() : m_store->lastTries(lastCount);
                unlocked = m_store->unlocked();
                settings = m_store->settings();
            }
            QMetaObject::invokeMethod(
                this, [this, last, unlocked, settings] { emit loaded(last, unlocked, settings); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StoreThread::readLog(std::function<void(const std::vector<Try> &)> page)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, page = std::move(page)] {
            if (m_store && m_store->isOpen())
                m_store->readInTimeOrder(page);
            QMetaObject::invokeMethod(
                this, [this] { emit logRead(); }, Qt::QueuedConnection);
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
            const ExchangeResult r = importTries(m_store ? *m_store : closed, path);
            QMetaObject::invokeMethod(
                this, [this, r] { emit exchanged(r, true); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace tutor::training
