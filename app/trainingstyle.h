#pragma once

// The look the training's screens share: light lettering on the banner's black,
// Chinese in the layout's face, Latin letters and figures in a sans face.

#include "layout.h"

#include <QColor>
#include <QFont>

namespace tutor::trainingstyle {

inline const QColor kGround(0x12, 0x14, 0x18);
inline const QColor kText(0xEE, 0xEE, 0xEE);
inline const QColor kQuiet(0xA8, 0xAC, 0xB4);

inline QFont sans(qreal pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

inline QFont chinese(qreal pixels, bool bold = false)
{
    QFont f(toQString(kFontFamily));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

} // namespace tutor::trainingstyle
