#include "text.h"

#include "device.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tutor::assets {

namespace {

// Sets the painter up to draw in device pixels with the font the stretch asks
// for, and gives the map from the picture's coordinates to the painter's new
// ones; false where the painter does not scale the picture (or turns it), so that
// the text is best drawn as it is.
bool toDevice(QPainter &p, QTransform *toDrawn)
{
    const QTransform device = p.deviceTransform();
    if (device.type() != QTransform::TxScale)
        return false;
    const double sx = device.m11(), sy = device.m22();
    if (sx <= 0 || sy <= 0 || (std::abs(sx - 1) < 1e-9 && std::abs(sy - 1) < 1e-9))
        return false;
    QFont font = p.font();
    const double pixels =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * p.device()->logicalDpiY() / 72.0;
    font.setPointSizeF(pixels * sy * 72.0 / p.device()->logicalDpiY());
    font.setStretch(std::clamp(int(std::lround(100 * sx / sy)), 1, 4000));
    p.save();
    // Undoes the device's own scale (a screen of twice the pixels): what is left
    // of the painter's transform only moves.
    drawInDevicePixels(p);
    *toDrawn = device * p.deviceTransform().inverted();
    p.setFont(font);
    return true;
}

} // namespace

void drawText(QPainter &p, const QRectF &rect, int flags, const QString &text, QRectF *bounding)
{
    QTransform toDrawn;
    if (!toDevice(p, &toDrawn)) {
        p.drawText(rect, flags, text, bounding);
        return;
    }
    QRectF drawn;
    p.drawText(toDrawn.mapRect(rect), flags, text, &drawn);
    p.restore();
    if (bounding)
        *bounding = toDrawn.inverted().mapRect(drawn);
}

void drawText(QPainter &p, const QPointF &baseline, const QString &text)
{
    QTransform toDrawn;
    if (!toDevice(p, &toDrawn)) {
        p.drawText(baseline, text);
        return;
    }
    p.drawText(toDrawn.map(baseline), text);
    p.restore();
}

} // namespace tutor::assets
