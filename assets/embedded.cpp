#include "embedded.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

// Resources of a static library are registered by hand, from outside any namespace.
static void registerPictureData()
{
    Q_INIT_RESOURCE(picturedata);
}

namespace tutor::assets {

namespace {

struct Loaded
{
    std::unique_ptr<PictureDrawer> drawer;
    QString error;
};

Loaded load()
{
    registerPictureData();
    Loaded result;
    for (const char *file : {TUTOR_FONT_MING, TUTOR_FONT_SANS, TUTOR_FONT_SANS_BOLD})
        if (!QFileInfo::exists(QString::fromUtf8(file))) {
            result.error = QStringLiteral("The font file %1, which the pictures are drawn with, is missing.")
                               .arg(QString::fromUtf8(file));
            return result;
        }
    std::optional<DrawingFonts> fonts =
        DrawingFonts::load(QStringLiteral(TUTOR_FONT_MING), QStringLiteral(TUTOR_FONT_SANS),
                           QStringLiteral(TUTOR_FONT_SANS_BOLD), &result.error);
    if (!fonts)
        return result;
    std::optional<Alphabet> alphabet = Alphabet::load(QStringLiteral(":/data/tamlo-letters.txt"), &result.error);
    if (!alphabet)
        return result;
    std::optional<ChartBook> charts = ChartBook::load(QStringLiteral(":/data/charts"), &result.error);
    if (!charts)
        return result;
    QFile outlines(QStringLiteral(":/data/outlines.txt"));
    if (!outlines.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("the built-in character outlines are missing");
        return result;
    }
    result.drawer = std::make_unique<PictureDrawer>(std::move(*fonts), std::move(*alphabet), std::move(*charts),
                                                    StrokeOutlines::fromCompact(outlines.readAll()));
    return result;
}

} // namespace

PictureDrawer *embeddedPictures(QString *error)
{
    static const Loaded loaded = load();
    if (error)
        *error = loaded.error;
    return loaded.drawer.get();
}

} // namespace tutor::assets
