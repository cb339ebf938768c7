// Writes the passages to type (passages.h) as C++ source, after checking them:
// those of the passages file, the worked examples' sentences (the phrases their
// pages spell, in order) and the lessons' sentences (a line of text on a lesson's
// page that is a whole Chinese sentence). Every character of every passage must
// have a code the input methods take (the Cangjie 5 table of rime-data-quick5) or
// be punctuation typed with a key of its own; the grade and length the passages
// file gives each passage must be its text's own (Unihan's kGradeLevel; a
// character without one takes the lowest of its variants', since the grades give
// some characters in another form: 户 and 温 where Hong Kong writes 戶 and 溫). Any
// fault stops the build, named by file and line. The same input gives the same bytes.
//
//   passagetable UNIHAN_FIELDS UNIHAN_VARIANTS QUICK5_DICT PASSAGES PAGES_DIR OUT.cpp

#include "quick5table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

int faults = 0;

void fault(const QString &where, const QString &what)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(where), qPrintable(what));
    ++faults;
}

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "passagetable: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path + u": cannot be read"_s);
    return file.readAll();
}

// Full-width punctuation an input method types from a key of its own.
const QString kPunctuation = u"，。、；：？！「」『』（）《》—…"_s;

struct Facts
{
    std::map<char32_t, int> grade;
    std::set<char32_t> coded;
};

void readUnihan(const QString &path, Facts &facts)
{
    for (const QByteArray &line : readAll(path).split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 3 || f[1] != "kGradeLevel" || !f[0].startsWith("U+"))
            continue;
        facts.grade[char32_t(f[0].mid(2).toUInt(nullptr, 16))] = f[2].toInt();
    }
    if (facts.grade.empty())
        fail(path + u": no kGradeLevel"_s);
}

void readVariants(const QString &path, Facts &facts)
{
    std::map<char32_t, int> borrowed;
    for (const QByteArray &line : readAll(path).split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 3 || !f[0].startsWith("U+"))
            continue;
        const char32_t c = char32_t(f[0].mid(2).toUInt(nullptr, 16));
        if (facts.grade.contains(c))
            continue;
        for (const QByteArray &v : f[2].split(' ')) {
            // U+6237, or U+6E29<kMatthews
            const auto g = facts.grade.find(char32_t(v.mid(2, v.indexOf('<') < 0 ? -1 : v.indexOf('<') - 2).toUInt(nullptr, 16)));
            if (g != facts.grade.end() && (!borrowed.contains(c) || g->second < borrowed[c]))
                borrowed[c] = g->second;
        }
    }
    facts.grade.insert(borrowed.begin(), borrowed.end());
}

void readQuick5(const QString &path, Facts &facts)
{
    for (const auto &[c, codes] : tutor::training::tool::quick5Codes(readAll(path)))
        facts.coded.insert(c);
    if (facts.coded.empty())
        fail(path + u": no codes"_s);
}

struct Passage
{
    QString name;
    QString kind;
    QString title;
    QString text;
    int grade = 0; // 1 to 6, 7 where a character has no primary grade
    QString where; // file:line of its first line, for faults
};

QString gradeName(int grade)
{
    return grade >= 7 ? u"S"_s : u"P%1"_s.arg(grade);
}

// The grade of a text's characters, after checking that each can be typed.
int check(const Passage &p, const Facts &facts)
{
    int grade = 1;
    for (const uint c : p.text.toUcs4()) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        if (kPunctuation.contains(ch))
            continue;
        if (!facts.coded.contains(char32_t(c))) {
            fault(p.where, u"%1 (U+%2) in %3 has no code the input methods take"_s.arg(ch)
                               .arg(c, 4, 16, QChar(u'0'))
                               .arg(p.name));
            continue;
        }
        const auto g = facts.grade.find(char32_t(c));
        grade = std::max(grade, g == facts.grade.end() ? 7 : g->second);
    }
    return grade;
}

std::vector<Passage> readPassages(const QString &path, const Facts &facts)
{
    static const QRegularExpression head(u"^passage ([A-Z]\\d\\d) (notice|letter|report|school) (P[1-6]|S) (\\d+) (\\S+)$"_s);
    std::vector<Passage> out;
    std::set<QString> names;
    std::vector<std::pair<QString, int>> stated;
    int number = 0;
    for (const QString &line : QString::fromUtf8(readAll(path)).split(u'\n')) {
        ++number;
        const QString where = u"%1:%2"_s.arg(path).arg(number);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"passage ")) {
            const auto m = head.match(line);
            if (!m.hasMatch()) {
                fault(where, u"\"passage ID KIND GRADE LENGTH TITLE\" expected (see the legend)"_s);
                continue;
            }
            if (!names.insert(m.captured(1)).second)
                fault(where, m.captured(1) + u" is named twice"_s);
            out.push_back({m.captured(1), m.captured(2), m.captured(5), QString(), 0, where});
            stated.emplace_back(m.captured(3), m.captured(4).toInt());
            continue;
        }
        if (out.empty()) {
            fault(where, u"text before the first passage line"_s);
            continue;
        }
        if (line.contains(u' ') || line.contains(u'\t'))
            fault(where, u"a space in a passage's text"_s);
        out.back().text += line.trimmed();
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        Passage &p = out[i];
        p.grade = check(p, facts);
        const int length = int(p.text.toUcs4().size());
        if (length < 50 || length > 400)
            fault(p.where, u"%1 is %2 characters long: 50 to 400 are typed"_s.arg(p.name).arg(length));
        if (stated[i].first != gradeName(p.grade) || stated[i].second != length)
            fault(p.where, u"%1 says %2 %3; its text is %4 %5"_s.arg(p.name, stated[i].first)
                               .arg(stated[i].second)
                               .arg(gradeName(p.grade))
                               .arg(length));
    }
    return out;
}

// The quoted text of a page's element line, or nothing.
QString quoted(const QString &line)
{
    const qsizetype from = line.indexOf(u'"');
    const qsizetype to = line.indexOf(u'"', from + 1);
    return from >= 0 && to > from ? line.mid(from + 1, to - from - 1) : QString();
}

bool isChineseSentence(const QString &s)
{
    if (s.size() < 4 || !(s.endsWith(u'。') || s.endsWith(u'！')))
        return false;
    for (const uint c : s.toUcs4()) {
        const bool han = (c >= 0x3400 && c <= 0x9FFF) || (c >= 0x20000 && c <= 0x3FFFF);
        if (!han && !kPunctuation.contains(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1)))
            return false;
    }
    return true;
}

// The worked examples' sentences (their pages' spelled phrases, in order) and the
// lessons' (each run of text and the text that follows it on its line).
std::vector<Passage> readPages(const QString &dir, const Facts &facts)
{
    std::vector<Passage> out;
    QStringList files = QDir(dir).entryList({u"*.txt"_s}, QDir::Files);
    // DM2 before DM10, Wk2 before Wk10.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        static const QRegularExpression split(u"^(\\D+)(\\d*)"_s);
        const auto x = split.match(a), y = split.match(b);
        return std::pair(x.captured(1), x.captured(2).toInt()) < std::pair(y.captured(1), y.captured(2).toInt());
    });
    for (const QString &name : std::as_const(files)) {
        const QString page = name.chopped(4);
        const bool example = page.startsWith(u"DM");
        const bool lesson = page.startsWith(u"Wk") || page.startsWith(u"Image");
        if (!example && !lesson)
            continue;
        const QString path = dir + u'/' + name;
        const QStringList lines = QString::fromUtf8(readAll(path)).split(u'\n');
        if (example) {
            QString text;
            for (const QString &line : lines)
                if (line.startsWith(u"spell "))
                    text += quoted(line);
            if (!text.isEmpty())
                out.push_back({page, u"example"_s, u"字例"_s, text, 0, path});
            continue;
        }
        int count = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith(u"text "))
                continue;
            QString text = quoted(lines[i]);
            for (int j = i + 1; j < lines.size() && lines[j].startsWith(u"then "); ++j)
                text += quoted(lines[j]);
            if (isChineseSentence(text))
                out.push_back({u"%1-%2"_s.arg(page).arg(++count), u"lesson"_s, u"課文的話"_s, text, 0,
                               u"%1:%2"_s.arg(path).arg(i + 1)});
        }
    }
    for (Passage &p : out)
        p.grade = check(p, facts);
    return out;
}

QString cString(const QString &s)
{
    QString out = u"u\""_s;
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
    if (args.size() != 7)
        fail(u"usage: passagetable UNIHAN_FIELDS UNIHAN_VARIANTS QUICK5_DICT PASSAGES PAGES_DIR OUT.cpp"_s);
    Facts facts;
    readUnihan(args[1], facts);
    readVariants(args[2], facts);
    readQuick5(args[3], facts);
    std::vector<Passage> passages = readPassages(args[4], facts);
    const std::vector<Passage> fromPages = readPages(args[5], facts);
    passages.insert(passages.end(), fromPages.begin(), fromPages.end());
    if (faults > 0)
        fail(u"%1 fault(s) in the passages"_s.arg(faults));

    QString out = u"// Generated by passagetable from the passages file and the pages: do not edit.\n"
                  u"#include \"passagetable.h\"\n\nnamespace tutor::training::passagetable {\n\n"
                  u"extern const Row kRows[] = {\n"_s;
    for (const Passage &p : passages)
        out += u"    {%1, %2, %3, %4, %5},\n"_s.arg(cString(p.name), cString(p.kind), cString(p.title), cString(p.text))
                   .arg(p.grade);
    out += u"};\n\nextern const std::uint32_t kRowCount = %1;\n\n} // namespace tutor::training::passagetable\n"_s.arg(
        passages.size());

    QSaveFile file(args[6]);
    if (!file.open(QIODevice::WriteOnly))
        fail(args[6] + u": cannot be written"_s);
    file.write(out.toUtf8());
    if (!file.commit())
        fail(args[6] + u": cannot be written"_s);
    return 0;
}
