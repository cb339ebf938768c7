#pragma once

// Every picture of the tutor drawn with QPainter from the data files: the letter
// keys, the charts, the pages of the lessons and drills, the radical tables, the
// icon.

#include "alphabet.h"
#include "catalogue.h"
#include "charts.h"
#include "fonts.h"
#include "outlines.h"
#include "pages.h"

#include <QImage>

#include <map>
#include <string_view>
#include <vector>

class QPainter;

namespace tutor::assets {

// Draws the pictures of the catalogue. A picture is drawn in its own coordinates,
// its catalogue size in pixels, on whatever painter it is handed; the same code
// gives the catalogue image and the picture at the size a panel shows it.
class PictureDrawer
{
public:
    PictureDrawer(DrawingFonts fonts, Alphabet alphabet, ChartBook charts, PageBook pages, StrokeOutlines outlines);

    // Which routine draws a picture, by its family.
    enum class Routine { Icon, KeyCap, Legend, Chart, Cover, Page };
    Routine routineFor(const Picture &picture) const;
    // Whether the data a picture is drawn from is there: a chart's entries, a
    // page's file, the banner's page for a cover. Without it a chart or page is
    // left white, and the drawing tool stops the build.
    bool hasData(const Picture &picture) const;

    // Draws the picture over the rectangle (0, 0, width, height) of the painter's
    // coordinates, leaving the painter's state as it found it.
    void paint(QPainter &painter, const Picture &picture);

    // The picture at the given size in device pixels: its own coordinates
    // stretched across and down to fill it. Null for an empty size.
    // An image of that size given as the canvas is drawn on instead of a new one:
    // memory already in use draws without the page faults of fresh memory.
    QImage render(const Picture &picture, QSize pixels, QImage canvas = {});

    // The named picture at its catalogue size, or a null image for a name the
    // catalogue does not have.
    QImage picture(std::string_view name);

    // Draws once, at the panel's size on a screen of the given scale, the pictures
    // that keep a part of their drawing for the next time (the covers' strip of
    // the banner, a page shown inside another), so that their first showing is
    // as quick as any other; the page that shows another is kept whole, and
    // render() hands it out when it is asked for at that size (the catalogue's
    // size, or another screen's, draws it afresh and leaves it).
    void prepareKeptParts(qreal ratio);

    // Takes back the drawing of a picture kept whole, for render() to hand out
    // again; false, leaving the drawing, for any other picture or size.
    bool keepAgain(const Picture &picture, QImage &drawing);

    StrokeOutlines &outlines() { return m_outlines; }

private:
    void paintBanner(QPainter &painter, const Picture &picture);

    DrawingFonts m_fonts;
    Alphabet m_alphabet;
    ChartBook m_charts;
    PageBook m_pages;
    StrokeOutlines m_outlines;
    std::vector<QImage> m_bannerStrips;            // the covers' strips of the banner, at the device's pixels
    std::map<std::string_view, QImage> m_ahead;    // drawn ahead, handed out by render()
    std::map<std::string_view, QSize> m_keptWhole; // the pictures kept whole, at their size
};

} // namespace tutor::assets
