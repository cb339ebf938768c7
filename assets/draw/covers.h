#pragma once

#include "catalogue.h"
#include "fonts.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QPainter;

namespace tutor::assets {

// Where the lesson number stands on the lesson covers; the two covers differ
// nowhere else.
inline constexpr QRect kCoverNumeralBox{407, 276, 14, 26};

// Draws the banner in its own coordinates, of the given size. The strip the
// covers show is drawn at the device's pixels and kept in `kept` for the next
// cover whose strip has that size on the device (the lessons' covers and the
// drill's differ by a pixel).
struct Banner
{
    QSize size;
    std::function<void(QPainter &)> paint;
    std::vector<QImage> &kept;
};

// The covers of the two lessons and of the drill: a coloured field with a
// vertical heading at each side and a strip of the banner between them.
void paintCover(QPainter &p, const Picture &picture, const Banner &banner, const DrawingFonts &fonts);

} // namespace tutor::assets
