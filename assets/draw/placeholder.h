#pragma once

#include "catalogue.h"
#include "fonts.h"

class QPainter;

namespace tutor::assets {

// Stands in for a picture whose drawing is still to come: the panel's name and
// size on a colour of its family.
void paintPlaceholder(QPainter &painter, const Picture &picture, const DrawingFonts &fonts);

} // namespace tutor::assets
