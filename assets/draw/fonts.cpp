/*
 * Registers three font files, from disk or from memory, with Qt's application font database and
 * hands out fonts of those families at a given pixel size. load and fromData follow one pattern:
 * each registration id passes through familyOf, which keeps only the first failure in a shared
 * fault string, so every file is still tried and the error names the first that failed. Every font
 * starts from sized, which turns off hinting, font merging and subpixel smoothing; crispMingFont
 * then sets small text to full hinting without antialiasing.
 */
#include "fonts.h"

#include "device.h"

#include <QFontDatabase>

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

// A negative id means registration failed, and an empty family list counts the same; both return
// an empty family.
QString familyOf(int id, const QString &what, QString *error)
{
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    // Only the first fault is kept, because later calls find the error already set.
    if (families.isEmpty() && error->isEmpty())
        *error = QStringLiteral("cannot load the font %1").arg(what);
    return families.value(0);
}

} // namespace

std::optional<DrawingFonts> DrawingFonts::load(const QString &mingFile, const QString &sansFile,
                                               const QString &sansBoldFile, QString *error)
{
    DrawingFonts fonts;
    QString fault;
    fonts.ming = familyOf(QFontDatabase::addApplicationFont(mingFile), mingFile, &fault);
    fonts.sans = familyOf(QFontDatabase::addApplicationFont(sansFile), sansFile, &fault);
    fonts.sansBold = familyOf(QFontDatabase::addApplicationFont(sansBoldFile), sansBoldFile, &fault);
    // The caller's error is written only on failure; on success it is left untouched.
    if (!fault.isEmpty()) {
        *error = fault;
        return std::nullopt;
    }
    return fonts;
}

std::optional<DrawingFonts> DrawingFonts::fromData(const QByteArray &ming, const QByteArray &sans,
                                                   const QByteArray &sansBold, QString *error)
{
    DrawingFonts fonts;
    QString fault;
    fonts.ming = familyOf(QFontDatabase::addApplicationFontFromData(ming), QStringLiteral("Ming"), &fault);
    fonts.sans = familyOf(QFontDatabase::addApplicationFontFromData(sans), QStringLiteral("sans"), &fault);
    fonts.sansBold =
        familyOf(QFontDatabase::addApplicationFontFromData(sansBold), QStringLiteral("bold sans"), &fault);
    if (!fault.isEmpty()) {
        *error = fault;
        return std::nullopt;
    }
    return fonts;
}

QFont DrawingFonts::mingFont(int pixels) const
{
    return sized(ming, pixels);
}

QFont DrawingFonts::crispMingFont(int pixels, const QPainter &painter) const
{
    QFont font = sized(ming, pixels);
    // Example: 12 pixels at device scale 1 gives 12, under 16, so the text is hinted and
    // unantialiased; at scale 2 it gives 24 and stays smooth.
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
