#pragma once

#include "alphabet.h"
#include "charts.h"
#include "fonts.h"
#include "outlines.h"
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

// A surface's paint: nothing, one colour, or a blend of two.
struct PageFill
{
    enum Kind { None, Solid, Down, Across, Radial };
    Kind kind = None;
    QColor from;
    QColor to; // the blend's far end: the bottom, the right, the rim
};

// Strokes of a character drawn in a colour of their own.
struct StrokeColour
{
    std::vector<int> strokes; // numbers of the outline data, from 0
    QColor colour;
};

// One element of a page, as one line of its file gives it. Which fields count
// depends on the kind; the legend of the page files tells the arguments.
struct PageElement
{
    enum Kind {
        Text,
        Then,
        Letter,
        Key,
        Keyboard,
        Character,
        Line,
        Arc,
        Box,
        Circle,
        Ellipse,
        Polygon,
        Path,
        Burst,
        Table,
        Show,
        Spell,
        Fragment,
        Radicals
    };
    enum class Font { Ming, Sans };
    enum class Align { Left, Centre, Right };
    enum class Arrow { None, Start, End, Both };

    Kind kind = Text;
    int line = 0; // in its file, from 1

    QRectF box;                  // letters, keys, keyboards, characters, boxes, circles, ellipses, tables
    std::vector<QPointF> points; // text's anchor, lines, polygons, the corners a shown page goes into
    QString name;                // a letter's id, a key, a character, a shown page, path data
    QString text;                // text; a box's or circle's label

    QColor colour; // ink of text, letters and characters; lines and outlines
    PageFill fill;
    double width = 1;          // of lines and outlines
    double radius = 0;         // a box's rounded corners; an arc's, circle's or burst's radius
    double from = 0, span = 0; // an arc's angles, degrees counter-clockwise from three o'clock
    Arrow arrow = Arrow::None;
    double head = 0; // arrowhead length; 0: from the line's width
    bool dashed = false;
    bool curved = false; // a line through its points as a smooth curve

    int size = 14; // text, in pixels of the page
    Font font = Font::Ming;
    bool bold = false;
    Align align = Align::Left;
    bool vertical = false;
    double wrap = 0;    // width to wrap text in; 0: one line
    double leading = 0; // distance between lines; 0: from the size
    QColor strike;      // a line through the text
    QColor outline;     // an outline round the text's letters
    double outlineWidth = 0;
    QColor shadow;      // a copy of the text behind it, offset down and right
    QColor labelColour; // a box's or circle's label

    bool outlined = true;        // shapes: whether their outline is drawn
    bool plain = false;          // key caps: the main letter only
    bool bare = false;           // letters: without their open dots
    int count = 0;               // a burst's spikes
    double inner = 0;            // a burst's inner radius, as a share of the outer one
    double rotate = 0;           // degrees
    double jag = 0;              // how unevenly a burst's spikes reach out, 0 to 1
    std::vector<double> columns; // a table's column widths
    std::vector<double> rows;    // a table's row heights
    std::vector<StrokeColour> strokeColours;
    QColor frame;          // spelled characters: their boxes
    double letterSize = 0; // spelled characters: their letters; 0: from the box
    double pitch = 0;      // spelled characters: from one box to the next; 0: each after the last's letters
    int rowCount = 1;      // chart fragments (name: the chart, text: the Tamlo letter): rows of entries shown
    int strokesFrom = 0;   // radical tables: the stroke counts of their groups, from
    int strokesTo = 0;     // and to,
    int part = 1;          // and the page of each group they show
};

// Where the keys of a miniature keyboard in the box stand: three rows of 10, 9
// and 7 in QWERTY order, each row set in from the left as on a real keyboard.
std::vector<std::pair<QChar, QRectF>> keyboardKeys(const QRectF &box);

// The characters of a text, one by one (a character beyond the first plane as one).
QStringList spelledCharacters(const QString &text);

struct Page
{
    QString name; // the picture it draws, "Image4"
    QString file; // where it was read from
    QSize size;
    QColor ground;
    std::vector<PageElement> elements;
};

// What pages are drawn with.
struct PageInputs
{
    const Alphabet &alphabet;
    StrokeOutlines &outlines;
    const DrawingFonts &fonts;
};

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
