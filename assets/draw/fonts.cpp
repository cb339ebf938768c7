#include "fonts.h"

#include "device.h"

namespace tutor::assets {

namespace {

QFont sized(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    // Drawn pixels must not depend on the machine's font settings.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::NoSubpixelAntialias));
    return font;
}

} // namespace

QFont DrawingFonts::mingFont(int pixels) const
{
    return sized(ming, pixels);
}

QFont DrawingFonts::crispMingFont(int pixels, const QPainter &painter) const
{
    QFont font = sized(ming, pixels);
    if (pixels * deviceScale(painter) >= 16)
        return font;
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::NoAntialias));
    return font;
}

QFont DrawingFonts::sansFont(int pixels, bool bold) const
{
    return sized(bold ? sansBold : sans, pixels);
}

} // namespace tutor::assets
