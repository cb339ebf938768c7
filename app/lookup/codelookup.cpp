#include "codelookup.h"

#include "charts.h"
#include "codes.h"
#include "deck.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

bool isVariationSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

struct Point
{
    char32_t value;
    int start;
};

// The code point that ends just before the position; none where a surrogate stands alone.
std::optional<Point> pointBefore(const QTextDocument &doc, int at)
{
    if (at <= 0)
        return std::nullopt;
    const QChar last = doc.characterAt(at - 1);
    if (last.isHighSurrogate())
        return std::nullopt;
    if (!last.isLowSurrogate())
        return Point{last.unicode(), at - 1};
    const QChar first = at >= 2 ? doc.characterAt(at - 2) : QChar();
    if (!first.isHighSurrogate())
        return std::nullopt;
    return Point{QChar::surrogateToUcs4(first, last), at - 2};
}

void addOnce(QStringList &list, const QString &item)
{
    if (!list.contains(item))
        list << item;
}

} // namespace

std::optional<char32_t> characterAtCursor(const QTextCursor &cursor)
{
    const QTextDocument *doc = cursor.document();
    if (!doc)
        return std::nullopt;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<Point> point = pointBefore(*doc, end);
    if (point && isVariationSelector(point->value))
        point = pointBefore(*doc, point->start);
    if (!point || isVariationSelector(point->value) || (start != end && point->start != start))
        return std::nullopt;
    return point->value;
}

std::optional<CodeShown> codeOf(char32_t character)
{
    const std::optional<assets::CangjieCode> code = assets::cangjieCode(character);
    if (!code)
        return std::nullopt;
    // Where the input methods (Cangjie 5) take another code than the dictionary's,
    // theirs is the one that gives the character when typed: it is framed and named
    // first, the dictionary's after it as the older one.
    const QString dictionary = code->quick();
    const QString theirs = training::Deck::inputMethodCode(character);
    const QString quick = theirs.isEmpty() ? dictionary : theirs;
    QString line = QString::fromUcs4(&character, 1) + u' ' + quick + u' ' + assets::quickRadicals(quick);
    if (!theirs.isEmpty())
        line += u" · 舊字典作 "_s + dictionary + u' ' + assets::quickRadicals(dictionary);

    // The charts that teach the code framed, then those that teach another, each
    // other code with its charts.
    QStringList agree;
    std::vector<std::pair<QString, QStringList>> differ;
    for (const assets::ChartMention &m : assets::chartMentions(character)) {
        if (!m.secondForm && m.code == quick) {
            addOnce(agree, m.key);
            continue;
        }
        const QString what = (m.secondForm ? u"另一寫法作 "_s : u"作 "_s) + m.code;
        auto it = std::find_if(differ.begin(), differ.end(), [&](const auto &d) { return d.first == what; });
        if (it == differ.end())
            it = differ.insert(differ.end(), {what, {}});
        addOnce(it->second, m.key);
    }
    QStringList charts;
    if (!agree.isEmpty())
        charts << agree.join(u' ');
    for (const auto &[what, keys] : differ)
        charts << keys.join(u' ') + u' ' + what;
    if (!charts.isEmpty())
        line += u" · 轉換表 "_s + charts.join(u"；"_s);
    return CodeShown{quick, line};
}

} // namespace tutor
