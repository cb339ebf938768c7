/*
 * Paints a lesson cover: a field whose colour depends on whether the picture belongs to the Drill
 * family, a white-edged strip showing the left of the banner drawn by the banner's own paint code,
 * two columns of large white characters with a dark shadow, and, on non-drill covers, a numeral.
 * The banner is rendered once into an image matching the strip's device pixels and kept in
 * banner.kept, which holds at most four sizes, so later paints at the same device scale reuse it.
 */
#include "covers.h"

#include "text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tutor::assets {

namespace {

// Each character of text gets its own cell-sized square, stacked down from top and centred on
// centreX; it is drawn in dark blue 3 pixels right and down, then in white, so the offset copy
// shows as a shadow.
void drawColumn(QPainter &p, const QString &text, int centreX, int top, int cell, const QFont &font)
{
    p.setFont(font);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QRect box(centreX - cell / 2, top + int(i) * cell, cell, cell);
        p.setPen(QColor(0x00, 0x00, 0x60));
        drawText(p, box.translated(3, 3), Qt::AlignCenter, text.mid(i, 1));
        p.setPen(Qt::white);
        drawText(p, box, Qt::AlignCenter, text.mid(i, 1));
    }
}

} // namespace

void paintCover(QPainter &p, const Picture &picture, const Banner &banner, const DrawingFonts &fonts)
{
    const bool drill = picture.family == Family::Drill;
    const QColor field = drill ? QColor(0xff, 0x99, 0x00) : QColor(0x66, 0x99, 0xff);
    p.fillRect(QRect(0, 0, picture.width, picture.height), field);
    p.setRenderHint(QPainter::Antialiasing);

    // A strip from the left of the banner, where the product's name stands, drawn
    // by the banner's own code at the strip's scale.
    const int margin = 18;
    const QRect strip(150, margin, 200, picture.height - 2 * margin);
    // Only height sets the scale; the banner stays wider than the strip, and the clip keeps its
    // left 200 pixels.
    const double scale = double(strip.height()) / banner.size.height();
    p.fillRect(strip.adjusted(-3, -3, 3, 3), Qt::white);
    p.save();
    p.setClipRect(strip);
    // Drawn square to the device at the strip's size there, once.
    const QRectF onDevice = p.deviceTransform().mapRect(QRectF(strip));
    // Rounded to whole device pixels and at least 1 each way, so the image is never empty.
    const QSize pixels(std::max(1, int(std::lround(onDevice.width()))),
                       std::max(1, int(std::lround(onDevice.height()))));
    auto kept = std::find_if(banner.kept.begin(), banner.kept.end(),
                             [&](const QImage &image) { return image.size() == pixels; });
    if (kept == banner.kept.end()) {
        // A few sizes at most: the screen's scale changes seldom.
        if (banner.kept.size() >= 4)
            banner.kept.erase(banner.kept.begin());
        QImage drawn(pixels, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        QPainter q(&drawn);
        // Device pixels per strip unit times the banner scale: a strip 240 high shown at device
        // scale 2 is 480 pixels, giving a factor of 2 times scale.
        q.scale(pixels.width() / double(strip.width()) * scale, pixels.height() / double(strip.height()) * scale);
        banner.paint(q);
        q.end();
        banner.kept.push_back(std::move(drawn));
        kept = banner.kept.end() - 1;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(strip), *kept);
    p.restore();
    p.setRenderHint(QPainter::Antialiasing);

    const int cell = 80;
    drawColumn(p, drill ? QStringLiteral("實戰") : QStringLiteral("教學"), 75, 90, cell, fonts.mingFont(72));
    drawColumn(p, QStringLiteral("課程"), kCoverNumeralBox.center().x() + 1, 90, cell, fonts.mingFont(72));

    if (!drill) {
        // Image3 gets "1"; any other tutorial cover gets "2".
        const QString numeral = picture.name == "Image3" ? QStringLiteral("1") : QStringLiteral("2");
        p.setClipRect(kCoverNumeralBox);
        p.setFont(fonts.sansFont(30, true));
        p.setPen(Qt::white);
        drawText(p, kCoverNumeralBox, Qt::AlignCenter, numeral);
    }
}

} // namespace tutor::assets
