// The spellings' shapes checked against the charts and pages they are taken from
// (kept apart from spellings.cpp, which the pages include).

#include "charts.h"
#include "outlines.h"
#include "pages.h"
#include "spellings.h"

#include <algorithm>
#include <optional>

namespace tutor::assets {

// Checks each shape against every source it cites and returns one fault line per source that
// fails, or an empty list. A source without ':' names a page. Any other source reads
// "chart:character", with an optional ":2" to pick the second form.
QStringList Spellings::attestationFaults(const ChartBook &charts, const PageBook &pages, StrokeOutlines &outlines) const
{
    QStringList faults;
    for (const auto &[name, shape] : m_shapes) {
        const QString where = place(m_file, shape.line) + name + u' ' + shape.letter + u": ";
        // The shape's own outline, where it is a character the outline data has.
        std::optional<std::vector<QPainterPath>> own;
        // Only a single-character name can have an outline of its own. A shape without one is
        // later accepted on the chart entry alone.
        if (oneCharacter(name))
            own = outlines.strokes(name);
        for (const QString &source : shape.sources) {
            const QStringList at = source.split(u':');
            if (at.size() == 1) {
                const Page *page = pages.page(source);
                if (!page) {
                    faults << where + QStringLiteral("there is no page %1").arg(source);
                    continue;
                }
                bool letter = false, part = false;
                for (const PageElement &e : page->elements) {
                    // The page must show the letter, either as a Letter element or as a Key
                    // element named by the letter's first character. It must also show the part,
                    // as Text containing the name or as a Character element with that name.
                    letter = letter || (e.kind == PageElement::Letter && e.name == shape.letter) ||
                             (e.kind == PageElement::Key && e.name == shape.letter.left(1));
                    part = part || (e.kind == PageElement::Text && e.text.contains(name)) ||
                           (e.kind == PageElement::Character && e.name == name);
                }
                if (!letter || !part)
                    faults << where + QStringLiteral("%1 does not show %2 with %3").arg(source, name, shape.letter);
                continue;
            }
            const Chart *chart = charts.chart(at[0]);
            const ChartEntry *entry = nullptr;
            const bool secondForm = at.size() > 2 && at[2] == u"2";
            // A missing chart iterates this empty list, which leaves entry null. That case is
            // reported before chart is used again.
            static const std::vector<ChartCard> none;
            for (const ChartCard &card : chart ? chart->cards : none)
                for (const ChartLetter &letter : card.letters)
                    if (letter.id == shape.letter)
                        for (const ChartRow &row : letter.rows)
                            for (const ChartEntry &e : row)
                                if (!entry && e.character == at.value(1) && e.secondForm == secondForm)
                                    entry = &e;
            if (!entry) {
                faults << where + QStringLiteral("%1 has no %2 under %3").arg(at[0], at.value(1), shape.letter);
                continue;
            }
            // A chart that is not a conversion chart must mark some strokes as the part; a
            // conversion chart needs no marks.
            const bool marked = !chart->conversion && !entry->part.empty();
            if (!chart->conversion && !marked) {
                faults << where + QStringLiteral("%1 marks no part of %2").arg(at[0], entry->character);
                continue;
            }
            // The outline comparison is skipped when the shape has no outline or is the chart's
            // own character.
            if (!own || name == entry->character)
                continue; // a shape without an outline is the part the chart marks
            const auto &strokes = outlines.strokes(entry->character);
            if (!strokes) {
                faults << where + QStringLiteral("%1 has no outline").arg(entry->character);
                continue;
            }
            const auto found = findPart(*own, *strokes);
            // findPart gives candidate sets of stroke indices. The check passes if any set holds
            // every marked index. With no marks, any candidate passes, but no candidates at all
            // fails.
            const auto holds = std::any_of(found.begin(), found.end(), [&](const std::vector<int> &strokes) {
                return std::all_of(entry->part.begin(), entry->part.end(), [&](int i) {
                    return std::find(strokes.begin(), strokes.end(), i) != strokes.end();
                });
            });
            // The wording tells a wrong marked part apart from an unmarked character that lacks
            // the part.
            if (!holds)
                faults << where + (marked
                                       ? QStringLiteral("%1's part on %2 is not %3").arg(entry->character, at[0], name)
                                       : QStringLiteral("%1 on %2 has no %3 in it").arg(entry->character, at[0], name));
        }
    }
    return faults;
}

} // namespace tutor::assets
