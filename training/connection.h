#pragma once

// The store's way to SQLite: a connection of its own name, the statements run on it,
// SQLite's result codes the store tells apart, and the codecs of a try's row and a
// passage's.

#include "passagerecord.h"
#include "tryrecord.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>

namespace tutor::training {

namespace sqlstore {

Q_DECLARE_LOGGING_CATEGORY(lcStore)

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

QString newConnectionName();
int primaryCode(const QSqlError &e);
// Runs a statement; a failure is logged.
bool run(QSqlDatabase &db, const QString &sql);
// The first column of the first row; an invalid variant when the query fails.
QVariant single(QSqlDatabase &db, const QString &sql, QSqlError *error = nullptr);

// The columns a try is read with, in the order readTry() takes them.
QString tryColumns();
// A row of tryColumns(), or nothing when a value is not what the store writes.
std::optional<Try> readTry(const QSqlQuery &q);
// The same of a typed passage.
QString passageColumns();
std::optional<TypedPassage> readPassage(const QSqlQuery &q);
// Binds a passage to the statement that inserts it, in the order of passageColumns()
// after the id.
void bindPassage(QSqlQuery &q, const TypedPassage &p);
bool isScalarValue(qint64 c);
std::optional<qint64> integer(const QVariant &v);
// SQLite keeps a null QString as NULL, which the NOT NULL columns refuse.
QString notNull(const QString &s);
QString gapsText(const QList<int> &gaps);

} // namespace sqlstore

// A database connection of its own name, gone with the object.
class StoreConnection
{
public:
    StoreConnection(const QString &path, const QString &options)
        : m_name(sqlstore::newConnectionName())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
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

} // namespace tutor::training
