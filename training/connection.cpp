#include "connection.h"

#include <atomic>
#include <limits>

using namespace Qt::StringLiterals;

namespace tutor::training::sqlstore {

Q_LOGGING_CATEGORY(lcStore, "tutor.store")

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

QVariant single(QSqlDatabase &db, const QString &sql, QSqlError *error)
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

QString tryColumns()
{
    return u"id, shown_at, character, keys, gaps, right, slip, focus"_s;
}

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
    if (problemOf(t) != TryProblem::None)
        return std::nullopt;
    return t;
}

} // namespace tutor::training::sqlstore
