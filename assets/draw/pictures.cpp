/*
 * Draws each catalogue picture from the data PictureDrawer owns. picture() looks up a catalogue
 * record and renders it at its catalogue size, except the window icon, which is drawn directly.
 * render() scales a painter so that the picture's own coordinates fill the requested pixels, then
 * hands over to paint(), which picks a routine by family through routineFor(). prepareKeptParts()
 * draws ahead the pages that show another page and stores them in m_ahead; render() hands each out
 * once and removes it, and keepAgain() puts it back. After every picture, paint() lets go of the
 * stroke outlines it read.
 */
#include "pictures.h"

#include "chartcards.h"
#include "covers.h"
#include "icon.h"
#include "keycaps.h"
#include "legends.h"

#include <QPainter>

#include <utility>

namespace tutor::assets {

PictureDrawer::PictureDrawer(DrawingFonts fonts, Alphabet alphabet, ChartBook charts, PageBook pages,
                             StrokeOutlines outlines)
    : m_fonts(std::move(fonts))
    , m_alphabet(std::move(alphabet))
    , m_charts(std::move(charts))
    , m_pages(std::move(pages))
    , m_outlines(std::move(outlines))
{}

QImage PictureDrawer::picture(std::string_view name)
{
    const Picture *record = pictureFor(name);
    if (!record)
        return {};
    if (record->family == Family::WindowIcon)
        return drawIcon(record->width, m_fonts);
    return render(*record, QSize(record->width, record->height));
}

QImage PictureDrawer::render(const Picture &picture, QSize pixels, QImage canvas)
{
    if (pixels.isEmpty())
        return {};
    // A drawing made ahead is handed out only at exactly the size it was made: one made at 800×600
    // and asked for at 800×600 is moved out and erased, so the next request draws afresh unless
    // keepAgain() returns it; a request at any other size draws and leaves the entry alone.
    if (const auto ahead = m_ahead.find(picture.name); ahead != m_ahead.end() && ahead->second.size() == pixels) {
        QImage image = std::move(ahead->second);
        m_ahead.erase(ahead);
        return image;
    }
    // The caller's canvas is reused only when both its size and its RGB32 format match. RGB32 has
    // no alpha channel, which is why the image is filled white before painting.
    QImage image = canvas.size() == pixels && canvas.format() == QImage::Format_RGB32
                       ? std::move(canvas)
                       : QImage(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    QPainter p(&image);
    // A 400-wide picture rendered 800 pixels wide gets a scale of 2.0, so paint() can work in
    // picture units throughout.
    p.scale(double(pixels.width()) / picture.width, double(pixels.height()) / picture.height);
    paint(p, picture);
    return image;
}

namespace {

QString nameOf(const Picture &picture)
{
    // Built from the string_view's data with its explicit length, so the name needs no terminating
    // null.
    return QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size()));
}

} // namespace

PictureDrawer::Routine PictureDrawer::routineFor(const Picture &picture) const
{
    switch (picture.family) {
    case Family::WindowIcon: return Routine::Icon;
    case Family::LetterKey: return Routine::KeyCap;
    case Family::Legend: return Routine::Legend;
    case Family::ConversionChart:
    case Family::LetterShapeChart: return Routine::Chart;
    case Family::Background:
    case Family::ProductPage:
    case Family::Lesson1:
    case Family::Lesson2:
    case Family::Drill:
    case Family::Demonstration:
    case Family::RadicalTable:
        // These three names in the page families are drawn as covers over the Image1 banner, not
        // from page files of their own.
        if (picture.name == "Image3" || picture.name == "Image10" || picture.name == "Wk1")
            return Routine::Cover;
        return Routine::Page;
    }
    // Reached only by a family value outside the listed enumerators.
    return Routine::Page;
}

bool PictureDrawer::hasData(const Picture &picture) const
{
    switch (routineFor(picture)) {
    // The pointer returned by the lookup converts to bool: true when the entry exists.
    case Routine::Chart: return m_charts.chart(nameOf(picture));
    case Routine::Page: return m_pages.page(nameOf(picture));
    // A cover depends on the banner's page, which it draws as a part of itself.
    case Routine::Cover: return m_pages.page(QStringLiteral("Image1"));
    default: return true;
    }
}

void PictureDrawer::prepareKeptParts(qreal ratio)
{
    for (const Picture &picture : catalogue()) {
        const Routine routine = routineFor(picture);
        // (Every cover: the lessons' and the drill's keep strips of two sizes.)
        if (routine == Routine::Cover || (routine == Routine::Page && m_pages.showsAnother(nameOf(picture)))) {
            // For a cover the returned image is not kept here; only pages that show another are
            // stored.
            QImage image = render(picture, panelPixelsOf(picture, ratio));
            // The product page, the first page most learners open, is kept whole:
            // with its many sizes of lettering its drawing takes longer than a
            // frame the first time on each thread.
            if (routine == Routine::Page) {
                m_keptWhole.emplace(picture.name, image.size());
                m_ahead.emplace(picture.name, std::move(image));
            }
        }
    }
}

bool PictureDrawer::keepAgain(const Picture &picture, QImage &drawing)
{
    const auto kept = m_keptWhole.find(picture.name);
    // Refused unless the picture is kept whole at this very size and no drawing is already
    // waiting, so at most one image per name is held.
    if (kept == m_keptWhole.end() || kept->second != drawing.size() || m_ahead.count(picture.name))
        return false;
    // Reset to 1 because render() hands out images at ratio 1, while the caller may have set
    // another ratio for display.
    drawing.setDevicePixelRatio(1);
    m_ahead.emplace(picture.name, std::move(drawing));
    return true;
}

void PictureDrawer::paintBanner(QPainter &p, const Picture &picture)
{
    m_pages.paint(p, nameOf(picture), {m_alphabet, m_outlines, m_fonts});
}

void PictureDrawer::paint(QPainter &p, const Picture &picture)
{
    p.save();
    // Clipping to the picture's rectangle keeps any routine from drawing outside it; restore()
    // below undoes both the clip and the routine's changes.
    p.setClipRect(QRectF(0, 0, picture.width, picture.height), Qt::IntersectClip);
    switch (routineFor(picture)) {
    case Routine::Icon:
        // The icon is drawn pixel for pixel in its 16 colours; elsewhere it is shown as an image.
        p.drawImage(QRectF(0, 0, picture.width, picture.height), drawIcon(picture.width, m_fonts));
        break;
    // A key cap's letter is the first character of its picture name.
    case Routine::KeyCap: paintKeyCap(p, QLatin1Char(picture.name.front()), m_alphabet, m_fonts); break;
    case Routine::Legend: paintLegend(p, picture, m_fonts); break;
    case Routine::Chart:
        // A missing chart is left white, matching hasData().
        if (const Chart *chart = m_charts.chart(nameOf(picture)))
            paintChart(p, picture, *chart, {m_alphabet, m_outlines, m_fonts});
        else
            p.fillRect(QRectF(0, 0, picture.width, picture.height), Qt::white);
        break;
    case Routine::Cover: {
        // The banner is drawn at Image1's catalogue size through a callback, so a cover paints it
        // inside its own layout.
        const Picture *banner = pictureFor("Image1");
        paintCover(
            p, picture,
            Banner{QSize(banner->width, banner->height), [&](QPainter &q) { paintBanner(q, *banner); }, m_bannerStrips},
            m_fonts);
        break;
    }
    case Routine::Page:
        if (m_pages.page(nameOf(picture)))
            m_pages.paint(p, nameOf(picture), {m_alphabet, m_outlines, m_fonts});
        else
            p.fillRect(QRectF(0, 0, picture.width, picture.height), Qt::white);
        break;
    }
    p.restore();
    // The outlines read for this picture are let go: a picture reads them again
    // in less time than it takes to draw them, and the program keeps its memory.
    m_outlines.forget();
}

} // namespace tutor::assets
