// Writes the trainer's deck (decktable.h) as C++ source: the characters a Hong
// Kong learner meets first, in order: those of the primary grades (Unihan's
// kGradeLevel), then the most used of the rest (kFrequency), then those the
// conversion charts and drill pages show. Each with the Quick codes the input
// methods take (the Cangjie 5 table of rime-data-quick5), the dictionary's Cangjie
// code (kCangjie) and the Cantonese readings (kCantonese). A character the input
// methods have no code for is left out. The same input gives the same bytes.
//
//   decktable UNIHAN_FIELDS QUICK5_DICT SPELLINGS OUT.cpp
//
// UNIHAN_FIELDS holds the kGradeLevel, kFrequency and kCantonese lines of Unihan.

#include "codes.h"
#include "quick5table.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <vector>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "decktable: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path + u": cannot be read"_s);
    return file.readAll();
}

struct Facts
{
    int grade = 0;
    int frequency = 0;
    QByteArray cantonese;
    QStringList cangjie5; // lower case, the table's order
};

char32_t firstPoint(const QString &s, bool *alone)
{
    const QList<uint> points = s.toUcs4();
    *alone = points.size() == 1;
    return points.isEmpty() ? 0 : char32_t(points.front());
}

void readUnihan(const QString &path, std::map<char32_t, Facts> &facts)
{
    int lineNumber = 0;
    for (const QByteArray &line : readAll(path).split('\n')) {
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split('\t');
        bool ok = false;
        const uint c = f.size() == 3 && f[0].startsWith("U+") ? f[0].mid(2).toUInt(&ok, 16) : 0;
        if (!ok || c > 0x10FFFF)
            fail(u"%1:%2: \"U+XXXX<tab>FIELD<tab>VALUE\" expected"_s.arg(path).arg(lineNumber));
        Facts &x = facts[char32_t(c)];
        if (f[1] == "kGradeLevel")
            x.grade = f[2].toInt();
        else if (f[1] == "kFrequency")
            x.frequency = f[2].toInt();
        else if (f[1] == "kCantonese")
            x.cantonese = f[2];
    }
}

void readQuick5(const QString &path, std::map<char32_t, Facts> &facts)
{
    const std::map<char32_t, QStringList> codes = tutor::training::tool::quick5Codes(readAll(path));
    if (codes.empty())
        fail(path + u": no codes"_s);
    for (const auto &[c, list] : codes)
        facts[c].cangjie5 << list;
}

QString quickOf(const QString &cangjie)
{
    return cangjie.size() > 1 ? cangjie.left(1) + cangjie.right(1) : cangjie;
}

QStringList upper(const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        out << code.toUpper();
    return out;
}

// Where the input methods take several codes, the one the dictionary agrees with,
// else the table's first. Codes of X stand for forms hard to take apart; the plain
// code is taught.
QString taughtCode(const QStringList &codes, const std::optional<CangjieCode> &dictionary)
{
    QStringList plain;
    for (const QString &code : codes)
        if (!code.startsWith(u'X') || (dictionary && dictionary->text().startsWith(u'X')))
            plain << code;
    if (plain.isEmpty())
        plain = codes;
    for (const QString &code : plain)
        if (dictionary && quickOf(code) == dictionary->quick())
            return code;
    return plain.front();
}

QString cString(const QString &s)
{
    QString out = u"\""_s;
    for (const QChar c : s) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        fail(u"usage: decktable UNIHAN_FIELDS QUICK5_DICT SPELLINGS OUT.cpp"_s);

    std::map<char32_t, Facts> facts;
    readUnihan(args[1], facts);
    readQuick5(args[2], facts);

    // The characters the charts and the drill's spellings show, in code point order.
    std::set<char32_t> shown;
    for (const ChartEntryOf &e : chartEntries())
        shown.insert(e.character);
    for (const QByteArray &line : readAll(args[3]).split('\n')) {
        if (line.isEmpty() || line.startsWith('#') || line.startsWith("shape "))
            continue;
        bool alone = false;
        const char32_t c = firstPoint(QString::fromUtf8(line.split(' ').front()), &alone);
        if (alone)
            shown.insert(c);
    }

    // Grades first, then frequency, then the rest the tutor shows.
    std::vector<std::tuple<int, int, char32_t>> order;
    for (const auto &[c, x] : facts) {
        if (x.cangjie5.isEmpty())
            continue;
        // Within a grade the most used come first, those without a frequency last.
        const int used = x.frequency > 0 ? x.frequency : 9;
        if (x.grade > 0)
            order.emplace_back(0, x.grade * 10 + used, c);
        else if (x.frequency > 0)
            order.emplace_back(1, x.frequency, c);
        else if (shown.count(c))
            order.emplace_back(2, 0, c);
    }
    std::sort(order.begin(), order.end());

    QString out;
    out += u"// Generated by decktable from Unihan and rime-data-quick5: do not edit.\n"
           u"#include \"decktable.h\"\n\nnamespace tutor::training::decktable {\n\nextern const Row kRows[] = {\n"_s;
    for (const auto &[group, rank, c] : order) {
        Q_UNUSED(group)
        Q_UNUSED(rank)
        const Facts &x = facts.at(c);
        const std::optional<CangjieCode> dictionary = cangjieCode(c);
        const QString dictionaryCode = dictionary ? dictionary->text() : QString();
        const QStringList codes = upper(x.cangjie5);
        const QString taught = taughtCode(codes, dictionary);
        QStringList accepted{quickOf(taught)};
        for (const QString &code : codes)
            if (!accepted.contains(quickOf(code)))
                accepted << quickOf(code);
        if (dictionary && !accepted.contains(dictionary->quick()))
            accepted << dictionary->quick();
        const QString acceptedText = accepted.join(u' ');
        if (acceptedText.size() > 11)
            fail(u"U+%1: too many codes"_s.arg(uint(c), 4, 16, QChar(u'0')));
        out += u"    {0x%1, %2, %3, %4, %5, %6, %7, %8},\n"_s.arg(uint(c), 4, 16, QChar(u'0'))
                   .arg(cString(quickOf(taught)), cString(acceptedText), cString(taught), cString(dictionaryCode))
                   .arg(x.grade)
                   .arg(x.frequency)
                   .arg(cString(QString::fromUtf8(x.cantonese)));
    }
    out += u"};\n\nextern const std::uint32_t kRowCount = %1;\n\n"_s.arg(order.size());

    // Every character whose Quick code in the input methods is not the dictionary's,
    // in code point order.
    out += u"extern const Differing kDiffering[] = {\n"_s;
    std::size_t differing = 0;
    for (const auto &[c, x] : facts) {
        const std::optional<CangjieCode> dictionary = cangjieCode(c);
        if (x.cangjie5.isEmpty() || !dictionary)
            continue;
        const QString quick = quickOf(taughtCode(upper(x.cangjie5), dictionary));
        if (quick == dictionary->quick())
            continue;
        out += u"    {0x%1, %2},\n"_s.arg(uint(c), 4, 16, QChar(u'0')).arg(cString(quick));
        ++differing;
    }
    out +=
        u"};\n\nextern const std::uint32_t kDifferingCount = %1;\n\n} // namespace tutor::training::decktable\n"_s.arg(
            differing);

    QSaveFile file(args[4]);
    if (!file.open(QIODevice::WriteOnly))
        fail(args[4] + u": cannot be written"_s);
    file.write(out.toUtf8());
    if (!file.commit())
        fail(args[4] + u": cannot be written"_s);
    return 0;
}
