#pragma once

// A page as its file gives it, element by element, and what it is drawn with:
// the data the pages and the tables drawn on them share.

#include "alphabet.h"
#include "fonts.h"
#include "outlines.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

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

} // namespace tutor::assets
