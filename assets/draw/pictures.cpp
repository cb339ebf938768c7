#include "pictures.h"

#include "chartcards.h"
#include "covers.h"
#include "icon.h"
#include "keycaps.h"
#include "legends.h"
#include "placeholder.h"

#include <QPainter>

namespace tutor::assets {

PictureDrawer::PictureDrawer(DrawingFonts fonts, Alphabet alphabet, ChartBook charts, StrokeOutlines outlines)
    : m_fonts(std::move(fonts))
    , m_alphabet(std::move(alphabet))
    , m_charts(std::move(charts))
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

QImage PictureDrawer::render(const Picture &picture, QSize pixels)
{
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(double(pixels.width()) / picture.width, double(pixels.height()) / picture.height);
    paint(p, picture);
    return image;
}

void PictureDrawer::paintBanner(QPainter &p, const Picture &picture)
{
    paintPlaceholder(p, picture, m_fonts);
}

void PictureDrawer::paint(QPainter &p, const Picture &picture)
{
    p.save();
    p.setClipRect(QRectF(0, 0, picture.width, picture.height), Qt::IntersectClip);
    // One routine per family. Families whose drawing is still to come show a
    // placeholder of the right size.
    switch (picture.family) {
    case Family::WindowIcon: {
        // The icon is drawn pixel for pixel in its 16 colours; elsewhere it is shown as an image.
        p.drawImage(QRectF(0, 0, picture.width, picture.height), drawIcon(picture.width, m_fonts));
        break;
    }
    case Family::Lesson1:
    case Family::Lesson2:
    case Family::Drill:
        if (picture.name == "Image3" || picture.name == "Image10" || picture.name == "Wk1") {
            const Picture *banner = pictureFor("Image1");
            paintCover(p, picture,
                       Banner{QSize(banner->width, banner->height), [&](QPainter &q) { paintBanner(q, *banner); }},
                       m_fonts);
        } else {
            paintPlaceholder(p, picture, m_fonts);
        }
        break;
    case Family::LetterKey: paintKeyCap(p, QLatin1Char(picture.name.front()), m_alphabet, m_fonts); break;
    case Family::Legend: paintLegend(p, picture, m_fonts); break;
    case Family::ConversionChart:
    case Family::LetterShapeChart: {
        const Chart *chart = m_charts.chart(QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size())));
        if (chart)
            paintChart(p, picture, *chart, {m_alphabet, m_outlines, m_fonts});
        else
            paintPlaceholder(p, picture, m_fonts);
        break;
    }
    case Family::Background: paintBanner(p, picture); break;
    case Family::ProductPage:
    case Family::Demonstration:
    case Family::RadicalTable: paintPlaceholder(p, picture, m_fonts); break;
    }
    p.restore();
}

} // namespace tutor::assets
