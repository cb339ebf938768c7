#include "embedded.h"

#include <QFile>
#include <QGuiApplication>
#include <QResource>
#include <QScreen>

#include <memory>

// Resources of a static library are registered by hand, from outside any namespace.
static void registerPictureData()
{
    Q_INIT_RESOURCE(picturedata);
    Q_INIT_RESOURCE(picturefonts);
}

namespace tutor::assets {

namespace {

struct Loaded
{
    std::unique_ptr<PictureDrawer> drawer;
    QString error;
};

// A font built into the program, read in place.
QByteArray builtInFont(const QString &name)
{
    const QResource resource(u":/fonts/" + name);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
}

struct Fonts
{
    std::optional<DrawingFonts> fonts;
    QString error;
};

// Loaded once, whichever drawer asks first.
const Fonts &builtInFonts()
{
    static const Fonts loaded = [] {
        registerPictureData();
        Fonts result;
        result.fonts =
            DrawingFonts::fromData(builtInFont(QStringLiteral("ming.ttf")), builtInFont(QStringLiteral("sans.ttf")),
                                   builtInFont(QStringLiteral("sans-bold.ttf")), &result.error);
        return result;
    }();
    return loaded;
}

Loaded load()
{
    Loaded result;
    const Fonts &fonts = builtInFonts();
    if (!fonts.fonts) {
        result.error = fonts.error;
        return result;
    }
    std::optional<Alphabet> alphabet = Alphabet::load(QStringLiteral(":/data/tamlo-letters.txt"), &result.error);
    if (!alphabet)
        return result;
    std::optional<ChartBook> charts = ChartBook::load(QStringLiteral(":/data/charts"), &result.error);
    if (!charts)
        return result;
    std::optional<PageBook> pages = PageBook::load(QStringLiteral(":/data/pages"), &result.error);
    if (!pages)
        return result;
    std::optional<Spellings> spellings = Spellings::load(QStringLiteral(":/data/spellings.txt"), &result.error);
    if (!spellings)
        return result;
    pages->setSpellings(std::move(*spellings));
    std::optional<RadicalList> radicals = RadicalList::load(QStringLiteral(":/data/radicals.txt"), &result.error);
    if (!radicals)
        return result;
    pages->setRadicals(std::move(*radicals));
    pages->setCharts(*charts);
    QFile outlines(QStringLiteral(":/data/outlines.txt"));
    if (!outlines.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("the built-in character outlines are missing");
        return result;
    }
    result.drawer = std::make_unique<PictureDrawer>(*fonts.fonts, std::move(*alphabet), std::move(*charts),
                                                    std::move(*pages), StrokeOutlines::fromCompact(outlines.readAll()));
    // Part of loading, so that no one draws with the drawer while it does this.
    if (const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr)
        result.drawer->prepareKeptParts(screen->devicePixelRatio());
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

std::unique_ptr<PictureDrawer> firstFramePictures(QString *error)
{
    const Fonts &fonts = builtInFonts();
    if (!fonts.fonts) {
        *error = fonts.error;
        return nullptr;
    }
    std::optional<Alphabet> alphabet = Alphabet::load(QStringLiteral(":/data/tamlo-letters.txt"), error);
    if (!alphabet)
        return nullptr;
    QFile banner(QStringLiteral(":/data/pages/Image1.txt"));
    if (!banner.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the built-in page of the background is missing");
        return nullptr;
    }
    std::optional<PageBook> page = PageBook::parse(QString::fromUtf8(banner.readAll()), banner.fileName(), error);
    if (!page)
        return nullptr;
    return std::make_unique<PictureDrawer>(*fonts.fonts, std::move(*alphabet), ChartBook(), std::move(*page),
                                           StrokeOutlines::fromCompact({}));
}

} // namespace tutor::assets
