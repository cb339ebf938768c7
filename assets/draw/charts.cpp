/*
 * Reads the chart data files into a ChartBook. load opens A.txt through Z.txt in a folder in turn
 * and hands each file's text to parse together with the book built so far, so the charts of all
 * files gather in one map keyed by chart name. parse goes line by line and keeps the current
 * chart, its last card, that card's last letter and that letter's last row as the place each
 * following line adds to; a line's first word picks what it adds. Any bad line ends the read with
 * a "file:line: what" message in error and no book. chart looks a chart up by name.
 */
#include "charts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tutor::assets {

namespace {

// Stroke lists: "0-3", "0+5-7", "2"; "-" for none, where one stroke carries both
// code letters.
bool readStrokes(const QString &text, std::vector<int> &out)
{
    // A lone "-" is accepted as an empty list, so a code letter can have no strokes of its own.
    if (text == u"-")
        return true;
    for (const QString &part : text.split(u'+')) {
        const QStringList ends = part.split(u'-');
        bool ok1 = false, ok2 = true;
        const int from = ends.value(0).toInt(&ok1);
        const int to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
        // Each '+' piece is one number or an inclusive from-to range, so "0+5-7" gives 0, 5, 6, 7.
        // A reversed range such as "3-1", a piece with two '-', a non-number (which covers a
        // leading '-', as in "-3"), or an end above 200 rejects the whole list.
        if (!ok1 || !ok2 || ends.size() > 2 || from < 0 || to < from || to > 200)
            return false;
        // Numbers are kept in the order given and repeats are not removed here; checkStrokes
        // reports a stroke that appears twice.
        for (int i = from; i <= to; ++i)
            out.push_back(i);
    }
    return true;
}

} // namespace

// error is written without a null check, so callers must pass a valid pointer.
std::optional<ChartBook> ChartBook::load(const QString &folder, QString *error)
{
    ChartBook book;
    for (char key = 'A'; key <= 'Z'; ++key) {
        const QString path = QDir(folder).filePath(QString(QLatin1Char(key)) + u".txt");
        QFile file(path);
        // A missing or unreadable file among the 26 ends the whole load.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            *error = path + u": cannot be read";
            return std::nullopt;
        }
        // The book is moved into parse and back out, so every file adds to the same map and a
        // chart name used in two files fails as given twice.
        auto next = parse(QString::fromUtf8(file.readAll()), path, error, std::move(book));
        if (!next)
            return std::nullopt;
        book = std::move(*next);
    }
    return book;
}

std::optional<ChartBook> ChartBook::parse(const QString &text, const QString &fileName, QString *error, ChartBook book)
{
    // Show_X names a conversion chart and SX a letter-shape chart; which capture group matched
    // tells them apart when the chart is created.
    static const QRegularExpression chartName(QStringLiteral("^(?:Show_([A-Z])|S([A-Z]))$"));
    static const QRegularExpression letterId(QStringLiteral("^([A-Z])-([1-9])$"));
    // A code is one or two letters A to Y, each optionally followed by ° or ▫, which become the
    // radical's ring or square mark.
    static const QRegularExpression code(QStringLiteral("^([A-Y][°▫]?)([A-Y][°▫]?)?$"));
    static const QRegularExpression character(QStringLiteral("^(\\S)(:2)?$"));

    // Points into book.m_charts; std::map keeps element addresses stable as later charts are
    // inserted, so the pointer stays valid.
    Chart *chart = nullptr;
    const QStringList lines = text.split(u'\n');
    const auto fail = [&](qsizetype line, const QString &what) {
        *error = fileName + u':' + QString::number(line + 1) + u": " + what;
        return std::nullopt;
    };

    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Everything after '#' is a comment, and blank lines are skipped.
        const QString line = lines[n].section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        // The trimmed line is not empty, so there is always at least one word.
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const QString &verb = words.first();

        if (verb == u"chart") {
            const auto m = words.size() == 2 ? chartName.match(words[1]) : QRegularExpressionMatch();
            if (!m.hasMatch())
                return fail(n, QStringLiteral("\"chart\" needs a chart name such as Show_A or SA"));
            if (book.m_charts.count(words[1]))
                return fail(n, QStringLiteral("%1 is given twice").arg(words[1]));
            // operator[] inserts the new chart; a letter-shape chart gets its single card right
            // away, while a conversion chart waits for card lines.
            chart = &book.m_charts[words[1]];
            chart->name = words[1];
            chart->conversion = !m.captured(1).isEmpty();
            chart->key = (chart->conversion ? m.captured(1) : m.captured(2)).at(0);
            if (!chart->conversion)
                chart->cards.emplace_back();
            continue;
        }
        if (!chart)
            return fail(n, QStringLiteral("\"%1\" before the first chart").arg(verb));

        if (verb == u"card") {
            // "left" is accepted only while the chart has no card yet, and "right" only once it
            // has one.
            if (!chart->conversion || words.size() != 2 || (words[1] != u"left" && words[1] != u"right") ||
                (words[1] == u"left") != chart->cards.empty())
                return fail(n, QStringLiteral("a conversion chart has a left card, then a right card"));
            chart->cards.emplace_back();
            continue;
        }
        // On a conversion chart, any other line before "card left" fails here.
        if (chart->cards.empty())
            return fail(n, QStringLiteral("\"%1\" before the first card").arg(verb));
        ChartCard &card = chart->cards.back();

        if (verb == u"framed") {
            // Each word is a tile number 1 to 4 or "all"; "framed 1 3" frames the first and third
            // tiles, and later framed lines add to the list.
            for (qsizetype i = 1; i < words.size(); ++i) {
                bool ok = false;
                const int k = words[i].toInt(&ok);
                if (words[i] == u"all")
                    card.allFramed = true;
                else if (ok && k >= 1 && k <= 4)
                    card.framed.push_back(k);
                else
                    return fail(n, QStringLiteral("\"%1\" is not a shape tile number").arg(words[i]));
            }
        } else if (verb == u"digits") {
            card.digits = true;
        } else if (verb == u"figure") {
            // The figure line must follow a letter on a letter-shape chart and repeat the chart's
            // key, such as "figure T" in chart ST.
            if (chart->conversion || card.letters.empty() || words.size() != 2 || words[1] != QString(chart->key))
                return fail(n, QStringLiteral("a figure follows a letter of a letter-shape chart and names its key"));
            card.letters.back().figure = true;
        } else if (verb == u"letter") {
            const auto m = words.size() == 2 ? letterId.match(words[1]) : QRegularExpressionMatch();
            // The letter must belong to the chart's key: in chart SB, "B-2" passes and "A-1"
            // fails.
            if (!m.hasMatch() || m.captured(1).at(0) != chart->key)
                return fail(n,
                            QStringLiteral("\"letter\" needs one of the key's letters, such as %1-1").arg(chart->key));
            card.letters.push_back({words[1], {}, false});
        } else if (verb == u"row") {
            if (card.letters.empty())
                return fail(n, QStringLiteral("a row before the card's first letter"));
            card.letters.back().rows.emplace_back();
        } else {
            // An entry.
            if (card.letters.empty() || card.letters.back().rows.empty())
                return fail(n, QStringLiteral("an entry before its row"));
            // Any other first word starts an entry: the character, an optional ":2" for its second
            // form, then a code on conversion charts, then optionally "=" and the strokes.
            ChartEntry entry;
            entry.line = int(n + 1);
            const auto c = character.match(words[0]);
            if (!c.hasMatch())
                return fail(n, QStringLiteral("\"%1\" is not one character").arg(words[0]));
            entry.character = c.captured(1);
            entry.secondForm = c.hasCaptured(2);
            const QString rest = line.mid(words[0].size()).trimmed();
            const QString head = rest.section(u'=', 0, 0).trimmed();
            const QString parts = rest.section(u'=', 1).trimmed();
            // Without '=' the entry is listed but recorded stays false and its stroke lists stay
            // empty.
            entry.recorded = rest.contains(u'=');
            if (chart->conversion) {
                const auto m = code.match(head);
                if (!m.hasMatch())
                    return fail(n, QStringLiteral("\"%1\" is not a code of one or two letters A to Y").arg(head));
                for (int i = 1; i <= 2; ++i) {
                    const QString letter = m.captured(i);
                    if (letter.isEmpty())
                        continue;
                    entry.code += letter.at(0);
                    // For "木 AB° = 0-1/2-3" the code becomes "AB", the marks None and Ring, first
                    // {0, 1} and last {2, 3}.
                    entry.marks.push_back(letter.size() < 2      ? RadicalMark::None
                                          : letter.at(1) == u'°' ? RadicalMark::Ring
                                                                 : RadicalMark::Square);
                }
                if (entry.recorded) {
                    const QStringList groups = parts.split(u'/');
                    // There must be one '/'-separated group per code letter; a one-letter code
                    // fills only first.
                    if (groups.size() != entry.code.size())
                        return fail(n, QStringLiteral("%1 has %2 code letters but %3 stroke groups")
                                           .arg(entry.character)
                                           .arg(entry.code.size())
                                           .arg(groups.size()));
                    if (!readStrokes(groups[0].trimmed(), entry.first) ||
                        (groups.size() == 2 && !readStrokes(groups[1].trimmed(), entry.last)))
                        return fail(n, QStringLiteral("stroke numbers such as 0-3 or 0+5-7 expected"));
                }
            } else {
                if (!head.isEmpty())
                    return fail(n, QStringLiteral("a letter-shape entry has no code"));
                if (entry.recorded) {
                    // For "= blue 0-1" the colour is "blue" and the remaining words are read as
                    // the stroke list into part.
                    const QString colour = parts.section(u' ', 0, 0);
                    if ((colour != u"red" && colour != u"blue") ||
                        !readStrokes(parts.section(u' ', 1).trimmed(), entry.part))
                        return fail(n, QStringLiteral("\"= red STROKES\" or \"= blue STROKES\" expected"));
                    entry.blue = colour == u"blue";
                }
            }
            // The entry joins the last row of the card's last letter.
            card.letters.back().rows.back().push_back(std::move(entry));
        }
    }
    return book;
}

// Returns null when no chart has that name.
const Chart *ChartBook::chart(const QString &name) const
{
    const auto it = m_charts.find(name);
    return it == m_charts.end() ? nullptr : &it->second;
}

} // namespace tutor::assets
