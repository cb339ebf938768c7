#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tutor::assets {

// Every picture is drawn in its own coordinates (its catalogue size in pixels) on
// whatever painter it is handed: the catalogue image at one device pixel per unit,
// or a panel on the screen, stretched across and down to the panel's device pixels.
// Choices that depend on size ask these, never a constant.

// Device pixels that one unit of the picture covers, across and down.
inline QSizeF devicePixelsPerUnit(const QPainter &p)
{
    const QTransform t = p.deviceTransform();
    return {std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())};
}

// The smaller of the two: a line of w units is at least w times this wide on the device.
inline double deviceScale(const QPainter &p)
{
    const QSizeF s = devicePixelsPerUnit(p);
    return std::max(1e-6, std::min(s.width(), s.height()));
}

// A length in units that comes out at least the given number of device pixels.
inline double atLeastDevicePixels(const QPainter &p, double units, double pixels)
{
    return std::max(units, pixels / deviceScale(p));
}

// Sets the painter to draw in the device's own pixels, whatever its pixel ratio
// and the picture's stretch.
inline void drawInDevicePixels(QPainter &p)
{
    const double ratio = p.device()->devicePixelRatio();
    p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
}

// Fills the path, placed by the transform, at each of the given shifts in device
// pixels, in one fill. The outline is flattened once, on the device, so the copies
// have no curves left for the rasteriser to flatten again.
inline void fillCopies(QPainter &p, const QPainterPath &path, const QTransform &place,
                       const std::vector<QPointF> &shifts)
{
    const QTransform toDevice = place * p.deviceTransform();
    p.save();
    p.setPen(Qt::NoPen);
    drawInDevicePixels(p);
    QPainterPath filled;
    filled.setFillRule(Qt::WindingFill);
    const QList<QPolygonF> outline = path.toSubpathPolygons(toDevice);
    for (const QPointF shift : shifts)
        for (const QPolygonF &polygon : outline)
            filled.addPolygon(polygon.translated(shift));
    p.drawPath(filled);
    p.restore();
}

// The path filled and filled again shifted by the given device pixels across,
// down and (from a whole pixel) both: that much thicker, as with a pen of that
// width round it, at a fraction of a pen's cost.
inline void fillThickened(QPainter &p, const QPainterPath &path, const QTransform &place, double byPixels)
{
    const double b = byPixels;
    if (b < 1)
        fillCopies(p, path, place, {QPointF(0, 0), QPointF(b, 0), QPointF(0, b)});
    else
        fillCopies(p, path, place, {QPointF(0, 0), QPointF(b, 0), QPointF(0, b), QPointF(b, b)});
}

} // namespace tutor::assets
