#pragma once

#include "alphabet.h"
#include "fonts.h"
#include "outlines.h"

namespace tutor::assets {

// What every chart is drawn from.
struct ChartInputs
{
    const Alphabet &alphabet;
    StrokeOutlines &outlines;
    const DrawingFonts &fonts;
};

} // namespace tutor::assets
