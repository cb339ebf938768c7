#include "text.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tutor::assets {

namespace {

// Sets the painter up to draw in device pixels with the font the stretch asks
// for; false where the painter only moves the picture (or turns it), so that the
// text is best drawn as it is.
bool toDevice(QPainter &p, QTransform *world)
{
    *world = p.worldTransform();
    if (world->type() != QTransform::TxScale)
        return false;
    const double sx = world->m11(), sy = world->m22();
    if (sx <= 0 || sy <= 0 || (std::abs(sx - 1) < 1e-9 && std::abs(sy - 1) < 1e-9))
        return false;
    QFont font = p.font();
    const double pixels =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * p.device()->logicalDpiY() / 72.0;
    font.setPointSizeF(pixels * sy * 72.0 / p.device()->logicalDpiY());
    font.setStretch(std::clamp(int(std::lround(100 * sx / sy)), 1, 4000));
    p.save();
    p.setWorldTransform(QTransform());
    p.setFont(font);
    return true;
}

} // namespace

void drawText(QPainter &p, const QRectF &rect, int flags, const QString &text, QRectF *bounding)
{
    QTransform world;
    if (!toDevice(p, &world)) {
        p.drawText(rect, flags, text, bounding);
        return;
    }
    QRectF drawn;
    p.drawText(world.mapRect(rect), flags, text, &drawn);
    p.restore();
    if (bounding)
        *bounding = world.inverted().mapRect(drawn);
}

void drawText(QPainter &p, const QPointF &baseline, const QString &text)
{
    QTransform world;
    if (!toDevice(p, &world)) {
        p.drawText(baseline, text);
        return;
    }
    p.drawText(world.map(baseline), text);
    p.restore();
}

} // namespace tutor::assets
