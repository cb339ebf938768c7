#pragma once

#include "alphabet.h"
#include "fonts.h"

class QPainter;

namespace tutor::assets {

// A letter key's cap, in its 50 x 65 box: the key's first Tamlo letter large in the
// middle, its others small in the corners, and the key's Latin letter at the lower right.
void paintKeyCap(QPainter &p, QChar key, const Alphabet &alphabet, const DrawingFonts &fonts);

} // namespace tutor::assets
