/*
 * Builds picture drawers from data and fonts compiled into the program as Qt resources. Every
 * entry point goes first through builtInFonts, whose one-time initialiser registers the resources
 * and loads the three fonts, so resources are readable before any path under :/ is opened. loadAll
 * reads the whole data set into a new drawer. embeddedPictures keeps one such drawer for the
 * program's life, and firstFramePictures builds a smaller one from the letters and one page.
 */
#include "embedded.h"

#include <QFile>
#include <QResource>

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
    // The bytes are used where the resource holds them, without copying, which works only for
    // uncompressed entries; a missing or compressed font gives an empty array.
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
    // A function-local static is initialised once while other threads wait, so the resources are
    // registered and the fonts loaded a single time. A failure is kept as well and returned on
    // every later call.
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

// Every part of the data, loaded afresh; null, with the reason, where one is damaged.
std::unique_ptr<PictureDrawer> loadAll(QString &error)
{
    const Fonts &fonts = builtInFonts();
    if (!fonts.fonts) {
        error = fonts.error;
        return nullptr;
    }
    std::optional<Alphabet> alphabet = Alphabet::load(QStringLiteral(":/data/tamlo-letters.txt"), &error);
    if (!alphabet)
        return nullptr;
    std::optional<ChartBook> charts = ChartBook::load(QStringLiteral(":/data/charts"), &error);
    if (!charts)
        return nullptr;
    std::optional<PageBook> pages = PageBook::load(QStringLiteral(":/data/pages"), &error);
    if (!pages)
        return nullptr;
    std::optional<Spellings> spellings = Spellings::load(QStringLiteral(":/data/spellings.txt"), &error);
    if (!spellings)
        return nullptr;
    pages->setSpellings(std::move(*spellings));
    std::optional<RadicalList> radicals = RadicalList::load(QStringLiteral(":/data/radicals.txt"), &error);
    if (!radicals)
        return nullptr;
    pages->setRadicals(std::move(*radicals));
    // The pages must receive the charts here, before the charts are moved into the drawer below.
    pages->setCharts(*charts);
    QFile outlines(QStringLiteral(":/data/outlines.txt"));
    if (!outlines.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the built-in character outlines are missing");
        return nullptr;
    }
    return std::make_unique<PictureDrawer>(*fonts.fonts, std::move(*alphabet), std::move(*charts), std::move(*pages),
                                           StrokeOutlines::fromCompact(outlines.readAll()));
}

} // namespace

std::unique_ptr<PictureDrawer> loadPictures(QString *error)
{
    QString fault;
    std::unique_ptr<PictureDrawer> drawer = loadAll(fault);
    if (error)
        *error = fault;
    return drawer;
}

bool registerBuiltInData(QString *error)
{
    const Fonts &fonts = builtInFonts();
    if (error)
        *error = fonts.error;
    return fonts.fonts.has_value();
}

PictureDrawer *embeddedPictures(QString *error)
{
    // Built on the first call only. A failure is cached too, so later calls get the same null and
    // reason without loading again, and the drawer lives until the program ends.
    static const Loaded loaded = [] {
        Loaded result;
        result.drawer = loadAll(result.error);
        return result;
    }();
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
    // The empty chart book and the outlines built from empty data leave this drawer only the
    // letters and the background page to draw from.
    return std::make_unique<PictureDrawer>(*fonts.fonts, std::move(*alphabet), ChartBook(), std::move(*page),
                                           StrokeOutlines::fromCompact({}));
}

} // namespace tutor::assets
