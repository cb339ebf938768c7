#pragma once

#include "catalogue.h"
#include "fonts.h"

class QPainter;

namespace tutor::assets {

// The legends of the two chart sets: S0 for the conversion charts, S1 for the
// letter-shape charts.
void paintLegend(QPainter &p, const Picture &picture, const DrawingFonts &fonts);

} // namespace tutor::assets
