#include "exchange.h"

#include "recordrules.h"
#include "store.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace tutor::training {

namespace {

Q_LOGGING_CATEGORY(lcExchange, "tutor.exchange")

constexpr QByteArrayView kHeader = "shown_at,character,keys,gaps,right,slip,focus";
// The file of tries not yet in the store has one more: the characters each unlocked.
constexpr QByteArrayView kUnsavedHeader = "shown_at,character,keys,gaps,right,slip,focus,unlocked";
// After the tries and an empty line, in every file alike.
constexpr QByteArrayView kPassageHeader =
    "started_at,passage,shown,typed,pauses,composing,choosing,keys,removed,elapsed,test,deduction";
// The most columns a line has: a passage's.
constexpr int kColumns = 12;
constexpr int kLastSlip = int(Slip::Other);
using records::daysFromCivil;
using records::kMsPerDay;
// The shortest row there can be: 1970-01-01T00:00:00.000Z,X,A,0,1,0, and its line end.
constexpr qsizetype kShortestRow = 36;

// Back from days since 1970-01-01 to the date (Howard Hinnant's algorithm, exact for
// every year written here).
struct Civil
{
    int year, month, day;
};

constexpr Civil civilFromDays(qint64 z)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = int(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return {int(yoe + era * 400) + (m <= 2), m, d};
}

constexpr bool leapYear(int y)
{
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

constexpr int daysInMonth(int y, int m)
{
    constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[std::size_t(m - 1)];
}

// The digits of s as a number no greater than max; nothing when s is empty, holds
// anything but digits (a sign included) or is greater.
std::optional<qint64> number(QByteArrayView s, qint64 max)
{
    if (s.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// 2026-12-13T19:03:05.123Z, strictly: every field of its width, a real date.
std::optional<qint64> parseTime(QByteArrayView s)
{
    constexpr QByteArrayView shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (s.size() != shape.size())
        return std::nullopt;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool digit = s[i] >= '0' && s[i] <= '9';
        if (shape[i] == 'd' ? !digit : s[i] != shape[i])
            return std::nullopt;
    }
    const auto field = [s](qsizetype at, qsizetype width) {
        int value = 0;
        for (qsizetype i = at; i < at + width; ++i)
            value = value * 10 + (s[i] - '0');
        return value;
    };
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2), ms = field(20, 3);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return daysFromCivil(year, month, day) * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + ms;
}

void appendDigits(QByteArray &out, qint64 value, int width)
{
    char digits[20];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = char('0' + value % 10);
    out.append(digits, width);
}

void appendTime(QByteArray &out, qint64 ms)
{
    const qint64 days = ms >= 0 ? ms / kMsPerDay : (ms + 1) / kMsPerDay - 1;
    qint64 inDay = ms - days * kMsPerDay;
    const Civil date = civilFromDays(days);
    appendDigits(out, date.year, 4);
    out += '-';
    appendDigits(out, date.month, 2);
    out += '-';
    appendDigits(out, date.day, 2);
    out += 'T';
    appendDigits(out, inDay / 3'600'000, 2);
    out += ':';
    appendDigits(out, inDay / 60'000 % 60, 2);
    out += ':';
    appendDigits(out, inDay / 1000 % 60, 2);
    out += '.';
    appendDigits(out, inDay % 1000, 3);
    out += 'Z';
}

void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

void appendField(QByteArray &out, QByteArrayView field)
{
    if (std::none_of(field.begin(), field.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The UTF-8 of a scalar value.
struct Utf8
{
    std::array<char, 4> bytes{};
    qsizetype size = 0;
    QByteArrayView view() const { return {bytes.data(), size}; }
};

Utf8 utf8(char32_t c)
{
    Utf8 u;
    const auto put = [&u](unsigned value) { u.bytes[std::size_t(u.size++)] = char(value); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return u;
}

// Where the first byte is that does not belong to well-formed UTF-8 (no overlong
// forms, no surrogates, nothing past U+10FFFF), or -1. A sequence cut short by the
// end of the bytes is no fault here: the file's last line is then cut short too,
// which is what the reader says.
qsizetype firstBadUtf8(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if (i + k >= size)
                return -1;
            const unsigned char next = b[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return i;
        }
        i += length;
    }
    return -1;
}

// The one scalar value of well-formed UTF-8, or nothing when there are none or more.
std::optional<char32_t> singleCharacter(QByteArrayView s)
{
    if (s.isEmpty())
        return std::nullopt;
    const auto first = static_cast<unsigned char>(s[0]);
    const qsizetype length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    if (s.size() != length)
        return std::nullopt;
    if (length == 1)
        return char32_t(first);
    char32_t c = first & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return c;
}

ExchangeResult failure(int line, const CsvFault &fault)
{
    ExchangeResult r;
    r.line = line;
    r.fault = fault;
    return r;
}

ExchangeResult failure(int line, CsvFault::Kind kind)
{
    return failure(line, CsvFault{.kind = kind});
}

// Reads a file's records, a line at a time (a quoted field may hold line ends, and
// so go on over several lines). Field values stay valid until the next record.
class Reader
{
public:
    // Reads from the byte at from, which begins the line numbered line.
    Reader(QByteArrayView bytes, qsizetype from, int line)
        : m_bytes(bytes)
        , m_limit(bytes.size())
        , m_pos(from)
        , m_line(line)
    {
        const qsizetype bad = firstBadUtf8(bytes);
        if (bad >= 0) {
            m_limit = bad;
            m_badLine = int(std::count(bytes.begin(), bytes.begin() + bad, '\n')) + 1;
        }
    }

    bool atEnd() const { return m_pos == m_bytes.size(); }
    const std::array<QByteArrayView, kColumns> &fields() const { return m_fields; }
    int fieldCount() const { return m_count; }

    // The next record's fields, the first kColumns of them kept; None when read,
    // else what is wrong, with errorLine() set. Never called at the end.
    CsvFault::Kind next()
    {
        m_recordLine = m_line;
        m_count = 0;
        for (;;) {
            const qsizetype start = m_pos;
            QByteArrayView value;
            if (m_pos < m_limit && m_bytes[m_pos] == '"') {
                if (const CsvFault::Kind problem = quoted(&value); problem != CsvFault::Kind::None)
                    return problem;
            } else {
                while (m_pos < m_limit && !isSpecial(m_bytes[m_pos]))
                    ++m_pos;
                if (m_pos < m_limit && m_bytes[m_pos] == '"')
                    return fail(m_line, CsvFault::Kind::QuoteInField);
                value = m_bytes.sliced(start, m_pos - start);
            }
            if (m_count < kColumns)
                m_fields[std::size_t(m_count)] = value;
            ++m_count;
            if (m_pos >= m_limit)
                return cutShort();
            const char c = m_bytes[m_pos++];
            if (c == ',')
                continue;
            if (c == '\r') {
                if (m_pos >= m_limit)
                    return cutShort();
                if (m_bytes[m_pos] != '\n')
                    return fail(m_line, CsvFault::Kind::CrWithoutLf);
                ++m_pos;
            }
            ++m_line;
            return CsvFault::Kind::None;
        }
    }

    int errorLine() const { return m_errorLine; }
    int recordLine() const { return m_recordLine; }

    // The next line's bytes without its line end, and whether it has one.
    QByteArrayView peekLine(bool *ended) const
    {
        const qsizetype end = m_bytes.indexOf('\n', m_pos);
        *ended = end >= 0;
        QByteArrayView line = m_bytes.sliced(m_pos, (end < 0 ? m_bytes.size() : end) - m_pos);
        if (*ended && line.endsWith('\r'))
            line.chop(1);
        return line;
    }
    // Past the next line, which has a line end.
    void skipLine()
    {
        m_pos = m_bytes.indexOf('\n', m_pos) + 1;
        ++m_line;
    }

private:
    static bool isSpecial(char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

    CsvFault::Kind fail(int line, CsvFault::Kind what)
    {
        m_errorLine = line;
        return what;
    }

    // At the reading's limit within a record: either the file goes on in bytes that
    // are not UTF-8, or it ends without the record's line end.
    CsvFault::Kind cutShort()
    {
        return m_limit < m_bytes.size() ? fail(m_badLine, CsvFault::Kind::NotUtf8)
                                        : fail(m_line, CsvFault::Kind::LastLineCut);
    }

    // A field in double quotes, at the opening one; ends past the closing one.
    CsvFault::Kind quoted(QByteArrayView *value)
    {
        const int openedOn = m_line;
        ++m_pos;
        QByteArray &unquoted = m_unquoted[std::size_t(std::min(m_count, kColumns))];
        unquoted.clear();
        bool doubled = false;
        const qsizetype start = m_pos;
        for (;;) {
            const qsizetype end = m_bytes.sliced(0, m_limit).indexOf('"', m_pos);
            if (end < 0) {
                m_line += int(std::count(m_bytes.begin() + m_pos, m_bytes.begin() + m_limit, '\n'));
                return m_limit < m_bytes.size() ? fail(m_badLine, CsvFault::Kind::NotUtf8)
                                                : fail(openedOn, CsvFault::Kind::QuoteNotClosed);
            }
            m_line += int(std::count(m_bytes.begin() + m_pos, m_bytes.begin() + end, '\n'));
            if (end + 1 < m_limit && m_bytes[end + 1] == '"') {
                // A doubled quote: one quote of the value.
                unquoted += m_bytes.sliced(m_pos, end + 1 - m_pos);
                doubled = true;
                m_pos = end + 2;
                continue;
            }
            if (doubled) {
                unquoted += m_bytes.sliced(m_pos, end - m_pos);
                *value = unquoted;
            } else {
                *value = m_bytes.sliced(start, end - start);
            }
            m_pos = end + 1;
            if (m_pos < m_limit && m_bytes[m_pos] != ',' && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
                return fail(m_line, CsvFault::Kind::TextAfterQuote);
            return CsvFault::Kind::None;
        }
    }

    QByteArrayView m_bytes;
    // Where reading stops: the end, or the first byte that is not UTF-8.
    qsizetype m_limit;
    qsizetype m_pos;
    int m_line;
    int m_badLine = 0;
    int m_recordLine = 0;
    int m_errorLine = 0;
    int m_count = 0;
    std::array<QByteArrayView, kColumns> m_fields;
    // The values of quoted fields with doubled quotes, one for each column kept and
    // one for any column after them.
    std::array<QByteArray, kColumns + 1> m_unquoted;
};

// The try of a record's fields, or what is wrong with them.
std::optional<Try> tryOf(const std::array<QByteArrayView, kColumns> &f, CsvFault *what)
{
    Try t;
    const auto shownAt = parseTime(f[0]);
    if (!shownAt) {
        *what = {.kind = CsvFault::Kind::TimeNotValid};
        return std::nullopt;
    }
    t.shownAt = *shownAt;
    const auto character = singleCharacter(f[1]);
    if (!character) {
        *what = {.kind = CsvFault::Kind::NotOneCharacter};
        return std::nullopt;
    }
    t.character = *character;
    t.keys = QString::fromUtf8(f[2]);
    const QByteArrayView gaps = f[3];
    for (qsizetype from = 0; !gaps.isEmpty() && from <= gaps.size();) {
        qsizetype space = gaps.indexOf(' ', from);
        if (space < 0)
            space = gaps.size();
        const auto gap = number(gaps.sliced(from, space - from), std::numeric_limits<int>::max());
        if (!gap) {
            *what = {.kind = CsvFault::Kind::GapNotANumber};
            return std::nullopt;
        }
        t.gaps.append(int(*gap));
        from = space + 1;
    }
    if (f[4] != "0" && f[4] != "1") {
        *what = {.kind = CsvFault::Kind::RightNotOneOrZero};
        return std::nullopt;
    }
    t.right = f[4] == "1";
    const auto slip = number(f[5], kLastSlip);
    if (!slip) {
        *what = {.kind = CsvFault::Kind::SlipNotANumber};
        return std::nullopt;
    }
    t.slip = Slip(int(*slip));
    t.focus = QString::fromUtf8(f[6]);
    if (const TryProblem problem = problemOf(t); problem != TryProblem::None) {
        *what = {.kind = CsvFault::Kind::Try, .problem = problem};
        return std::nullopt;
    }
    return t;
}

// The characters of a field, one after another; nothing when one is not a Unicode
// scalar value.
std::optional<QList<char32_t>> charactersOf(QByteArrayView field)
{
    QList<char32_t> out;
    for (const char32_t c : QString::fromUtf8(field).toUcs4()) {
        if (c == 0 || c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out.append(c);
    }
    return out;
}

// The words of a field separated by one space each (two spaces make an empty word).
// An empty field has none.
QList<QByteArrayView> spaced(QByteArrayView field)
{
    QList<QByteArrayView> out;
    for (qsizetype from = 0; !field.isEmpty() && from <= field.size();) {
        qsizetype space = field.indexOf(' ', from);
        if (space < 0)
            space = field.size();
        out.append(field.sliced(from, space - from));
        from = space + 1;
    }
    return out;
}

// The figures of a field, separated by one space, each no greater than max; nothing
// when one is not a number.
std::optional<QList<qint64>> figures(QByteArrayView field, qint64 max)
{
    QList<qint64> out;
    for (const QByteArrayView word : spaced(field)) {
        const auto figure = number(word, max);
        if (!figure)
            return std::nullopt;
        out.append(*figure);
    }
    return out;
}

// The passage of a record's fields, or what is wrong with them.
std::optional<TypedPassage> passageOf(const std::array<QByteArrayView, kColumns> &f, CsvFault *what)
{
    TypedPassage p;
    const auto startedAt = parseTime(f[0]);
    if (!startedAt) {
        *what = {.kind = CsvFault::Kind::StartedAtNotValid};
        return std::nullopt;
    }
    p.startedAt = *startedAt;
    p.passage = QString::fromUtf8(f[1]);
    p.shown = QString::fromUtf8(f[2]);
    for (const char32_t c : QString::fromUtf8(f[3]).toUcs4())
        p.typed.emplace_back().character = c;
    const std::array<QByteArrayView, 3> times{f[4], f[5], f[6]};
    const std::array<int TypedCharacter::*, 3> members{&TypedCharacter::pause, &TypedCharacter::composing,
                                                       &TypedCharacter::choosing};
    constexpr std::array<QStringView, 3> timeColumns{u"pauses", u"composing", u"choosing"};
    for (std::size_t k = 0; k < times.size(); ++k) {
        const auto read = figures(times[k], std::numeric_limits<int>::max());
        if (!read) {
            *what = {.kind = CsvFault::Kind::NumberNotValid, .column = timeColumns[k].toString()};
            return std::nullopt;
        }
        if (std::size_t(read->size()) != p.typed.size()) {
            *what = {.kind = CsvFault::Kind::NotOnePerCharacter, .column = timeColumns[k].toString()};
            return std::nullopt;
        }
        for (std::size_t i = 0; i < p.typed.size(); ++i)
            p.typed[i].*members[k] = int((*read)[qsizetype(i)]);
    }
    const QList<QByteArrayView> keys = spaced(f[7]);
    if (std::size_t(keys.size()) != p.typed.size()) {
        *what = {.kind = CsvFault::Kind::NotOnePerCharacter, .column = QStringLiteral("keys")};
        return std::nullopt;
    }
    for (std::size_t i = 0; i < p.typed.size(); ++i) {
        const QByteArrayView word = keys[qsizetype(i)];
        // Between two spaces: not a word of keys, nor the - of none.
        if (word.isEmpty()) {
            *what = {.kind = CsvFault::Kind::Passage, .passageProblem = PassageProblem::KeyNotAToZ};
            return std::nullopt;
        }
        if (word != "-")
            p.typed[i].keys = QString::fromUtf8(word);
    }
    struct Count
    {
        QByteArrayView field;
        QStringView column;
        qint64 max;
    };
    const std::array<Count, 4> counts{Count{f[8], u"removed", std::numeric_limits<int>::max()},
                                      Count{f[9], u"elapsed", std::numeric_limits<qint64>::max()},
                                      Count{f[10], u"test", std::numeric_limits<int>::max()},
                                      Count{f[11], u"deduction", std::numeric_limits<int>::max()}};
    std::array<qint64, 4> values{};
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const auto value = number(counts[k].field, counts[k].max);
        if (!value) {
            *what = {.kind = CsvFault::Kind::NumberNotValid, .column = counts[k].column.toString()};
            return std::nullopt;
        }
        values[k] = *value;
    }
    p.removed = int(values[0]);
    p.elapsed = values[1];
    p.testSeconds = int(values[2]);
    p.deduction = int(values[3]);
    if (const PassageProblem problem = problemOf(p); problem != PassageProblem::None) {
        *what = {.kind = CsvFault::Kind::Passage, .passageProblem = problem};
        return std::nullopt;
    }
    return p;
}

// After an empty line: the passages' column names, or a stray empty line.
enum class AfterEmpty { Passages, ColumnNamesWrong, LastLineCut, EmptyLine };

AfterEmpty afterEmpty(QByteArrayView next, bool ended)
{
    if (next == kPassageHeader)
        return ended ? AfterEmpty::Passages : AfterEmpty::LastLineCut;
    if (!ended && !next.isEmpty() && kPassageHeader.startsWith(next))
        return AfterEmpty::LastLineCut;
    // Names, but not these: said as wrong names rather than as a stray empty line.
    const QByteArrayView firstName = kPassageHeader.first(kPassageHeader.indexOf(','));
    if (next.size() >= firstName.size() && next.first(firstName.size()).compare(firstName, Qt::CaseInsensitive) == 0)
        return AfterEmpty::ColumnNamesWrong;
    return AfterEmpty::EmptyLine;
}

ExchangeResult parse(const QByteArray &bytes, QByteArrayView header, qint64 notAfter, std::vector<Try> *out,
                     std::vector<QList<char32_t>> *unlocked, std::vector<TypedPassage> *passagesOut)
{
    out->clear();
    if (unlocked)
        unlocked->clear();
    if (passagesOut)
        passagesOut->clear();
    if (bytes.isEmpty())
        return failure(0, CsvFault::Kind::Empty);
    // Lines and tries are counted in int; no log of a lifetime comes near.
    if (bytes.size() >= std::numeric_limits<int>::max())
        return failure(0, CsvFault::Kind::TooLarge);
    const int columns = int(header.count(',')) + 1;
    QByteArrayView text = bytes;
    // Written by some spreadsheets before the first line.
    constexpr QByteArrayView byteOrderMark = "\xEF\xBB\xBF";
    const qsizetype skipped = text.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    text = text.sliced(skipped);
    qsizetype firstEnd = text.indexOf('\n');
    QByteArrayView first = text.sliced(0, firstEnd < 0 ? text.size() : firstEnd);
    if (first.endsWith('\r'))
        first.chop(1);
    if (first != header)
        return failure(1, {.kind = CsvFault::Kind::WrongColumnNames, .columns = QString::fromLatin1(header)});
    if (firstEnd < 0)
        return failure(1, CsvFault::Kind::LastLineCut);

    Reader reader(bytes, skipped + firstEnd + 1, 2);
    std::vector<Try> tries;
    std::vector<QList<char32_t>> unlocks;
    // One line a try in a file of our own: room for them all at once, but no more
    // than the bytes could hold, whatever they are.
    const qsizetype lines = std::count(text.begin() + firstEnd + 1, text.end(), '\n');
    tries.reserve(std::size_t(std::min(lines, bytes.size() / kShortestRow)));
    std::vector<TypedPassage> passages;
    bool inPassages = false;
    while (!reader.atEnd()) {
        if (const CsvFault::Kind problem = reader.next(); problem != CsvFault::Kind::None)
            return failure(reader.errorLine(), problem);
        const int at = reader.recordLine();
        if (reader.fieldCount() == 1 && reader.fields()[0].isEmpty()) {
            bool ended = false;
            const QByteArrayView next = inPassages ? QByteArrayView() : reader.peekLine(&ended);
            switch (inPassages ? AfterEmpty::EmptyLine : afterEmpty(next, ended)) {
            case AfterEmpty::Passages:
                reader.skipLine();
                inPassages = true;
                continue;
            case AfterEmpty::ColumnNamesWrong:
                return failure(at + 1, {.kind = CsvFault::Kind::PassageColumnNames,
                                        .columns = QString::fromLatin1(kPassageHeader)});
            case AfterEmpty::LastLineCut: return failure(at + 1, CsvFault::Kind::LastLineCut);
            case AfterEmpty::EmptyLine: return failure(at, CsvFault::Kind::EmptyLine);
            }
        }
        const int expected = inPassages ? kColumns : columns;
        if (reader.fieldCount() != expected)
            return failure(at,
                           {.kind = CsvFault::Kind::ColumnCount, .expected = expected, .found = reader.fieldCount()});
        CsvFault what;
        if (inPassages) {
            auto p = passageOf(reader.fields(), &what);
            if (!p)
                return failure(at, what);
            if (p->startedAt > notAfter)
                return failure(at, CsvFault::Kind::PassageFromTheFuture);
            passages.push_back(std::move(*p));
            continue;
        }
        auto t = tryOf(reader.fields(), &what);
        if (!t)
            return failure(at, what);
        // A try from the future would make its character never due again.
        if (t->shownAt > notAfter)
            return failure(at, CsvFault::Kind::FromTheFuture);
        if (unlocked) {
            const auto characters = charactersOf(reader.fields()[7]);
            if (!characters)
                return failure(at, CsvFault::Kind::UnlockedNotCharacters);
            unlocks.push_back(*characters);
        }
        tries.push_back(std::move(*t));
    }
    ExchangeResult r;
    r.ok = true;
    r.tries = int(tries.size());
    r.passages = int(passages.size());
    *out = std::move(tries);
    if (unlocked)
        *unlocked = std::move(unlocks);
    if (passagesOut)
        *passagesOut = std::move(passages);
    return r;
}

// The figures of one of a passage's times, a character at a time.
void appendTimes(QByteArray &out, const TypedPassage &p, int TypedCharacter::*time)
{
    for (std::size_t i = 0; i < p.typed.size(); ++i) {
        if (i > 0)
            out += ' ';
        appendNumber(out, p.typed[i].*time);
    }
    out += ',';
}

void appendPassage(QByteArray &out, const TypedPassage &p)
{
    appendTime(out, p.startedAt);
    out += ',';
    out += p.passage.toLatin1();
    out += ',';
    appendField(out, p.shown.toUtf8());
    out += ',';
    appendField(out, p.typedText().toUtf8());
    out += ',';
    appendTimes(out, p, &TypedCharacter::pause);
    appendTimes(out, p, &TypedCharacter::composing);
    appendTimes(out, p, &TypedCharacter::choosing);
    for (std::size_t i = 0; i < p.typed.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += p.typed[i].keys.isEmpty() ? QByteArray("-") : p.typed[i].keys.toLatin1();
    }
    out += ',';
    appendNumber(out, p.removed);
    out += ',';
    appendNumber(out, p.elapsed);
    out += ',';
    appendNumber(out, p.testSeconds);
    out += ',';
    appendNumber(out, p.deduction);
    out += '\n';
}

ExchangeResult write(const std::vector<Try> &tries, const std::vector<QList<char32_t>> *unlocked,
                     const std::vector<TypedPassage> &passages, QByteArray *out)
{
    out->clear();
    QByteArray bytes;
    const QByteArrayView header = unlocked ? kUnsavedHeader : kHeader;
    // A try is some 50 bytes.
    bytes.reserve(qsizetype(header.size()) + 1 + qsizetype(tries.size()) * 56);
    bytes += header;
    bytes += '\n';
    for (std::size_t i = 0; i < tries.size(); ++i) {
        const Try &t = tries[i];
        if (const TryProblem problem = problemOf(t); problem != TryProblem::None)
            return failure(0, {.kind = CsvFault::Kind::TryNotWritable, .place = int(i + 1), .problem = problem});
        appendTime(bytes, t.shownAt);
        bytes += ',';
        appendField(bytes, utf8(t.character).view());
        bytes += ',';
        bytes += t.keys.toLatin1();
        bytes += ',';
        for (qsizetype g = 0; g < t.gaps.size(); ++g) {
            if (g > 0)
                bytes += ' ';
            appendNumber(bytes, t.gaps[g]);
        }
        bytes += t.right ? ",1," : ",0,";
        appendNumber(bytes, int(t.slip));
        bytes += ',';
        appendField(bytes, t.focus.toUtf8());
        if (unlocked) {
            bytes += ',';
            QByteArray characters;
            for (const char32_t c : i < unlocked->size() ? (*unlocked)[i] : QList<char32_t>())
                characters += utf8(c).view();
            appendField(bytes, characters);
        }
        bytes += '\n';
    }
    // No section where there are no passages: such a file is the tries' alone, as
    // before there were passages.
    if (!passages.empty()) {
        bytes += '\n';
        bytes += kPassageHeader;
        bytes += '\n';
    }
    for (std::size_t i = 0; i < passages.size(); ++i) {
        if (const PassageProblem problem = problemOf(passages[i]); problem != PassageProblem::None)
            return failure(
                0, {.kind = CsvFault::Kind::PassageNotWritable, .place = int(i + 1), .passageProblem = problem});
        appendPassage(bytes, passages[i]);
    }
    ExchangeResult r;
    r.ok = true;
    r.tries = int(tries.size());
    r.passages = int(passages.size());
    *out = std::move(bytes);
    return r;
}

} // namespace

ExchangeResult parseTries(const QByteArray &bytes, std::vector<Try> *out, qint64 notAfter,
                          std::vector<TypedPassage> *passages)
{
    return parse(bytes, kHeader, notAfter, out, nullptr, passages);
}

ExchangeResult writeTries(const std::vector<Try> &tries, QByteArray *out, const std::vector<TypedPassage> &passages)
{
    return write(tries, nullptr, passages, out);
}

ExchangeResult parseUnsaved(const QByteArray &bytes, std::vector<Try> *tries, std::vector<QList<char32_t>> *unlocked,
                            std::vector<TypedPassage> *passages)
{
    return parse(bytes, kUnsavedHeader, std::numeric_limits<qint64>::max(), tries, unlocked, passages);
}

ExchangeResult writeUnsaved(const std::vector<Try> &tries, const std::vector<QList<char32_t>> &unlocked,
                            QByteArray *out, const std::vector<TypedPassage> &passages)
{
    return write(tries, &unlocked, passages, out);
}

ExchangeResult exportTries(const Store &store, const QString &path)
{
    std::vector<Try> tries;
    tries.reserve(std::size_t(std::max<qint64>(0, store.tryCount())));
    store.readInTimeOrder(
        [&tries](const std::vector<Try> &page) { tries.insert(tries.end(), page.begin(), page.end()); });
    QByteArray bytes;
    ExchangeResult r = writeTries(tries, &bytes, store.passages());
    r.file = path;
    if (!r.ok)
        return r;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcExchange) << path << file.errorString();
        r.ok = false;
        r.tries = 0;
        r.passages = 0;
        r.fault = {.kind = CsvFault::Kind::CannotWrite, .error = file.errorString()};
    }
    return r;
}

ExchangeResult readTries(const QString &path, std::vector<Try> *out, qint64 now, std::vector<TypedPassage> *passages)
{
    out->clear();
    if (passages)
        passages->clear();
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        ExchangeResult r = failure(0, {.kind = CsvFault::Kind::CannotRead, .error = file.errorString()});
        r.file = path;
        return r;
    }
    ExchangeResult r = parseTries(bytes, out, now + kMsPerDay, passages);
    r.file = path;
    return r;
}

ExchangeResult importTries(Store &store, const QString &path, qint64 now)
{
    std::vector<Try> tries;
    std::vector<TypedPassage> passages;
    ExchangeResult r = readTries(path, &tries, now, &passages);
    if (!r.ok)
        return r;
    if (!store.isOpen() || store.isReadOnly()) {
        r.ok = false;
        r.fault.kind = store.isReadOnly() ? CsvFault::Kind::ImportStoreReadOnly : CsvFault::Kind::ImportStoreClosed;
        return r;
    }
    if (!store.mergeAll(tries, passages, &r.added, &r.passagesAdded)) {
        r.ok = false;
        r.added = 0;
        r.passagesAdded = 0;
        r.fault.kind = CsvFault::Kind::ImportNotWritten;
    }
    return r;
}

ExchangeResult importTries(Store &store, const QString &path)
{
    return importTries(store, path, QDateTime::currentMSecsSinceEpoch());
}

} // namespace tutor::training
