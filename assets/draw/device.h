#pragma once

#include <QPainter>
#include <QSizeF>

#include <algorithm>
#include <cmath>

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

} // namespace tutor::assets
