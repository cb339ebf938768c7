#pragma once

#include "catalogue.h"
#include "fonts.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

namespace tutor::assets {

// Where the lesson number stands on the lesson covers; the two covers differ
// nowhere else.
inline constexpr QRect kCoverNumeralBox{407, 276, 14, 26};

// Draws the banner in its own coordinates, of the given size. The strip the
// covers show is drawn into kept at the device's pixels and kept there for the
// next cover of the same size on the device.
struct Banner
{
    QSize size;
    std::function<void(QPainter &)> paint;
    QImage &kept;
};

// The covers of the two lessons and of the drill: a coloured field with a
// vertical heading at each side and a strip of the banner between them.
void paintCover(QPainter &p, const Picture &picture, const Banner &banner, const DrawingFonts &fonts);

} // namespace tutor::assets
