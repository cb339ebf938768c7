/*
 * Helpers the SQLite store runs on: unique connection names, the primary result code of an error,
 * one-shot statements, and the codecs between table rows and Try or TypedPassage values. Rows are
 * read by column position, so each reader depends on its columns string putting the id first and
 * the other fields in the order it reads them. Readers accept only exact value types and ranges,
 * then pass the built record through problemOf. Any failure gives nothing rather than a partial
 * record. Lists kept per try or per typed character are stored as comma-joined text.
 */
#include "connection.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace tutor::training::sqlstore {

Q_LOGGING_CATEGORY(lcStore, "tutor.store")

QString newConnectionName()
{
    // The atomic counter keeps names distinct across threads, so each StoreConnection can remove
    // its own connection without touching another's.
    static std::atomic<quint64> count{0};
    return u"tutor-store-"_s + QString::number(++count);
}

int primaryCode(const QSqlError &e)
{
    // Extended result codes carry the primary code in their low byte: 261 & 0xff is 5, which
    // matches kSqliteBusy. A native code that is not a number reads as 0.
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

// Fails both when exec fails and when there is no row. In the second case the error written is the
// query's last error, which may hold no error at all.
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
    // Zero, the surrogate range and anything past U+10FFFF are refused. For example, 0x41 passes
    // and 0xD800 fails.
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

std::optional<qint64> integer(const QVariant &v)
{
    // Only a value already typed as a 64-bit integer counts. Text or a real gives nothing, even
    // where it would convert.
    if (v.isNull() || v.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return v.toLongLong();
}

std::optional<QString> text(const QVariant &v)
{
    // Likewise, only a value typed as a string counts.
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

QString notNull(const QString &s)
{
    return s.isNull() ? QString(u""_s) : s;
}

// Gaps are joined by commas with no spaces, so {120, 85} gives "120,85". An empty list gives an
// empty string, which readTry reads back as no gaps.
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
    // Column 0 is the id, which readTry skips. The rest must stay in the order of the indexes
    // readTry reads, 1 to 7.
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
    // Any NULL or wrongly typed column refuses the whole row.
    if (!shownAt || !character || !keys || !gaps || !right || !slip || !focus)
        return std::nullopt;
    // The slip is range-checked before the narrowing to int and Slip, so a stored value past int's
    // range cannot wrap.
    if (!isScalarValue(*character) || (*right != 0 && *right != 1) || *slip < 0 ||
        *slip > std::numeric_limits<int>::max())
        return std::nullopt;
    Try t;
    t.shownAt = *shownAt;
    t.character = char32_t(*character);
    t.keys = *keys;
    // An empty text means no gaps. Otherwise every comma part must parse as an int, so "12,,3"
    // fails on its empty part.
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
    // The same record check that the CSV reader applies, so a row the store would not write is not
    // read either.
    if (problemOf(t) != TryProblem::None)
        return std::nullopt;
    return t;
}

QString passageColumns()
{
    // Column 0 is the id. bindPassage's positions 0 to 11 map to the columns after it, and
    // readPassage reads indexes 1 to 12.
    return u"id, started_at, passage, shown, typed, pauses, composing, choosing, keys, removed, elapsed, test, "
           u"deduction"_s;
}

namespace {

// A figure per typed character, comma separated.
QString perCharacter(const TypedPassage &p, const std::function<QString(const TypedCharacter &)> &of)
{
    QStringList out;
    for (const TypedCharacter &c : p.typed)
        out << of(c);
    return out.join(u',');
}

// The figures of a comma-separated list, exactly count of them.
std::optional<QList<int>> figures(const QString &text, std::size_t count)
{
    // The count must match exactly: "3,4" with a count of 2 gives {3, 4}, and with a count of 3
    // gives nothing.
    const QStringList parts = text.split(u',');
    if (std::size_t(parts.size()) != count)
        return std::nullopt;
    QList<int> out;
    for (const QString &part : parts) {
        bool ok = false;
        out.append(part.toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    return out;
}

} // namespace

void bindPassage(QSqlQuery &q, const TypedPassage &p)
{
    const auto number = [](int n) { return QString::number(n); };
    q.bindValue(0, p.startedAt);
    q.bindValue(1, notNull(p.passage));
    q.bindValue(2, notNull(p.shown));
    q.bindValue(3, notNull(p.typedText()));
    // Each per-character column holds one comma-joined figure per typed character, in the typed
    // order.
    q.bindValue(4, notNull(perCharacter(p, [&](const TypedCharacter &c) { return number(c.pause); })));
    q.bindValue(5, notNull(perCharacter(p, [&](const TypedCharacter &c) { return number(c.composing); })));
    q.bindValue(6, notNull(perCharacter(p, [&](const TypedCharacter &c) { return number(c.choosing); })));
    q.bindValue(7, notNull(perCharacter(p, [](const TypedCharacter &c) { return c.keys; })));
    q.bindValue(8, p.removed);
    q.bindValue(9, p.elapsed);
    q.bindValue(10, p.testSeconds);
    q.bindValue(11, p.deduction);
}

std::optional<TypedPassage> readPassage(const QSqlQuery &q)
{
    const auto startedAt = integer(q.value(1));
    const auto passage = text(q.value(2));
    const auto shown = text(q.value(3));
    const auto typed = text(q.value(4));
    const auto pauses = text(q.value(5));
    const auto composing = text(q.value(6));
    const auto choosing = text(q.value(7));
    const auto keys = text(q.value(8));
    const auto removed = integer(q.value(9));
    const auto elapsed = integer(q.value(10));
    const auto test = integer(q.value(11));
    const auto deduction = integer(q.value(12));
    if (!startedAt || !passage || !shown || !typed || !pauses || !composing || !choosing || !keys || !removed ||
        !elapsed || !test || !deduction)
        return std::nullopt;
    // Removed, test and deduction are narrowed to int below, so they are range-checked first.
    // Elapsed stays 64-bit.
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    for (const qint64 v : {*removed, *test, *deduction})
        if (v < intMin || v > intMax)
            return std::nullopt;
    TypedPassage p;
    p.startedAt = *startedAt;
    p.passage = *passage;
    p.shown = *shown;
    // The typed text fixes the number of characters. Each of the four per-character columns must
    // then hold exactly that many entries.
    for (const char32_t c : typed->toUcs4())
        p.typed.emplace_back().character = c;
    const auto pausesRead = figures(*pauses, p.typed.size());
    const auto composingRead = figures(*composing, p.typed.size());
    const auto choosingRead = figures(*choosing, p.typed.size());
    // Keys are text and are not parsed as numbers. Only their count is checked.
    const QStringList keysRead = keys->split(u',');
    if (!pausesRead || !composingRead || !choosingRead || std::size_t(keysRead.size()) != p.typed.size())
        return std::nullopt;
    for (std::size_t i = 0; i < p.typed.size(); ++i) {
        const auto at = qsizetype(i);
        p.typed[i].pause = (*pausesRead)[at];
        p.typed[i].composing = (*composingRead)[at];
        p.typed[i].choosing = (*choosingRead)[at];
        p.typed[i].keys = keysRead[at];
    }
    p.removed = int(*removed);
    p.elapsed = *elapsed;
    p.testSeconds = int(*test);
    p.deduction = int(*deduction);
    // Any fault problemOf finds drops the whole passage.
    if (problemOf(p) != PassageProblem::None)
        return std::nullopt;
    return p;
}

} // namespace tutor::training::sqlstore
