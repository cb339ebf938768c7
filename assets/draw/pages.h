#pragma once

#include "charts.h"
#include "pageelement.h"
#include "radicals.h"
#include "spellings.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPainter;

namespace tutor::assets {

// Where the keys of a miniature keyboard in the box stand: three rows of 10, 9
// and 7 in QWERTY order, each row set in from the left as on a real keyboard.
std::vector<std::pair<QChar, QRectF>> keyboardKeys(const QRectF &box);

// The characters of a text, one by one (a character beyond the first plane as one).
QStringList spelledCharacters(const QString &text);

// Every page, read from a folder of page files (one file per page, named after
// its picture: Image4.txt).
class PageBook
{
public:
    // Reads every *.txt of the folder; on a fault returns nothing and sets error to
    // "file:line: what".
    static std::optional<PageBook> load(const QString &folder, QString *error);
    // Reads one page file into the book.
    static std::optional<PageBook> parse(const QString &text, const QString &fileName, QString *error,
                                         PageBook book = {});

    const Page *page(const QString &name) const;
    // Whether the page shows another page in it.
    bool showsAnother(const QString &name) const;
    const std::map<QString, Page> &pages() const { return m_pages; }

    // Faults of the pages against the letters and the outline data, each as
    // "file:line: what": a letter the alphabet lacks, a page shown that the book
    // lacks, a stroke number the character does not have, stroke colours for a
    // character without an outline, a spelled character the spellings lack; once the
    // book has its charts and list of radicals, a chart fragment of a chart or letter
    // the charts lack, a radical table of groups the list lacks or of more forms than
    // its box holds, a letter of the list the alphabet lacks. Every character is
    // looked up, and so recorded.
    QStringList check(const Alphabet &alphabet, StrokeOutlines &outlines) const;

    // The spellings that "spell" elements draw their letters from.
    void setSpellings(Spellings spellings) { m_spellings = std::move(spellings); }
    const Spellings &spellings() const { return m_spellings; }
    // The charts that "fragment" elements show entries of, and the list of
    // radicals that "radicals" elements lay out (set after the spellings, which
    // give each form its letters).
    void setCharts(ChartBook charts) { m_charts = std::move(charts); }
    const ChartBook &charts() const { return m_charts; }
    void setRadicals(RadicalList radicals)
    {
        m_radicals = std::move(radicals);
        m_radicalFaults = m_radicals.spell(m_spellings);
    }
    const RadicalList &radicals() const { return m_radicals; }

    // Draws the named page in its own coordinates over (0, 0, width, height).
    void paint(QPainter &p, const QString &name, const PageInputs &inputs) const;

    // A page that another shows, drawn square at the given device pixels: kept,
    // the last size of each, for the next time the page showing it is drawn.
    // Not to be called from two threads at once.
    QImage shownPage(const Page &page, QSize pixels, const std::function<void(QPainter &)> &draw) const;

private:
    // Whether the page "from" is or shows the page "target", however far in.
    bool shows(const QString &from, const QString &target) const;

    std::map<QString, Page> m_pages;
    Spellings m_spellings;
    ChartBook m_charts;
    RadicalList m_radicals;
    QStringList m_radicalFaults; // forms the spellings lack
    mutable std::map<QString, QImage> m_shownPages;
};

} // namespace tutor::assets
