#pragma once

#include "alphabet.h"
#include "fonts.h"

class QPainter;

namespace tutor::assets {

// A letter key's cap, in its 50 x 65 box: the key's first Tamlo letter large in the
// middle, its others small in the corners, and the key's Latin letter at the lower right.
// The letter keys' caps have corner letters 9 units high; a cap that a page shows
// enlarged to teach its corner letters may take them larger (12 at most), and a
// cap without corner letters a larger Latin letter (from 15 to 21).
void paintKeyCap(QPainter &p, QChar key, const Alphabet &alphabet, const DrawingFonts &fonts, double corner = 9,
                 int latin = 15);

} // namespace tutor::assets
