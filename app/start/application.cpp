#include "application.h"

#include "accessibility.h"
#include "embedded.h"
#include "fonts.h"
#include "form1.h"
#include "framecache.h"
#include "layout.h"
#include "picturepanel.h"
#include "picturesource.h"
#include "startcover.h"
#include "units.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTranslator>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string>
#include <vector>

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

// The family "新細明體" draws with, as set up at start; empty if none draws Traditional Chinese.
QString g_chineseFamily;

Q_LOGGING_CATEGORY(lcStart, "tutor.start", QtWarningMsg)

// What a window needs from its creation: the program's names, and what screen
// readers are told.
void nameApplication()
{
    QApplication::setApplicationName(u"brevik"_s);
    // The installed desktop entry's name: Wayland desktops find the window's icon by it.
    QGuiApplication::setDesktopFileName(u"example.tamlo.Brevik"_s);
    installAccessibility();
}

} // namespace

void setUpApplication()
{
    static const bool done = [] {
        nameApplication();
        // One style on every desktop, so that buttons of graphical style show their colour.
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        g_chineseFamily = registerFontSubstitutes();
        // (A damaged font is told when the pictures are loaded.)
        assets::registerBuiltInData();
        loadQtTranslations(QLocale());
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// What a start keeps for the next, by name: the window's first frame, a probe of
// how its controls drew then, and the pictures of the first frame.
const std::string kFrame = "window";
const std::string kProbe = "probe";

// The window as it starts, in device pixels.
QSize windowPixels(qreal ratio)
{
    return QSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight)) * ratio;
}

// How the controls draw, each alone, and the window's own colour, side by side:
// where they draw as they did when a frame was kept, so does the window (the rest
// of it is the program's own pictures).
QImage controlsProbe(Form1 &window)
{
    std::vector<QImage> parts;
    for (Ctl c : {Ctl::Command1, Ctl::Command2, Ctl::Command3, Ctl::Check1})
        parts.push_back(window.widget(c)->grab().toImage());
    // The practice box's frame and scroll bar.
    QWidget *box = window.widget(Ctl::Text1);
    parts.push_back(box->grab(QRect(box->width() - 32, 0, 32, box->height())).toImage());
    QImage own(QSize(1, 1), QImage::Format_RGB32);
    own.fill(colourOf(kWindowBack, window.palette()));
    parts.push_back(own);
    int width = 0, height = 0;
    for (const QImage &part : parts) {
        width += part.width();
        height = std::max(height, part.height());
    }
    QImage probe(width, height, QImage::Format_RGB32);
    probe.fill(Qt::black);
    QPainter painter(&probe);
    int x = 0;
    for (QImage &part : parts) {
        part.setDevicePixelRatio(1);
        painter.drawImage(x, 0, part);
        x += part.width();
    }
    return probe;
}

// Once the window's first frame with its controls is on the screen, and before
// any input: what the next start shows. Kept anew only where the controls draw
// otherwise than when the last frame was kept (another font or colours), or
// where nothing was kept.
void keepForNextStart(Form1 &window, const FrameCache &cache, const QImage &keptProbe, const QImage &icon)
{
    if (!window.asStarted() || window.focusWidget() != window.widget(Ctl::Text1))
        return;
    QImage probe = controlsProbe(window);
    if (probe == keptProbe)
        return;
    std::map<std::string, QImage> kept{{kFrame, window.grab().toImage()}, {kProbe, std::move(probe)}};
    const qreal ratio = kept[kFrame].devicePixelRatio();
    for (const auto &[name, size] : PictureSource::firstFrameSizes(ratio)) {
        const std::optional<Ctl> control = controlNamed(QString::fromStdString(name));
        QImage picture = control ? static_cast<const PicturePanel *>(window.widget(*control))->kept() : icon;
        if (picture.size() != size)
            return; // (not all painted, or at another scale)
        kept.emplace(name, std::move(picture));
    }
    if (kept[kFrame].size() != windowPixels(ratio))
        return;
    QThreadPool::globalInstance()->start([cache, kept = std::move(kept)] { cache.write(kept); });
}

} // namespace

std::unique_ptr<Form1> startWindow(QString *error)
{
    nameApplication();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    const FrameCache cache = FrameCache::forProgram(ratio);
    std::map<std::string, QSize> expected = PictureSource::firstFrameSizes(ratio);
    expected.emplace(kFrame, windowPixels(ratio));
    expected.emplace(kProbe, QSize());
    std::map<std::string, QImage> kept = cache.read(expected).value_or(std::map<std::string, QImage>{});
    const QImage frame = std::exchange(kept[kFrame], {});
    const QImage keptProbe = std::exchange(kept[kProbe], {});

    auto window = std::make_unique<Form1>();
    std::unique_ptr<StartCover> cover;
    if (!frame.isNull()) {
        // The window as the last start painted it, at once; built while that is on the screen.
        qCInfo(lcStart, "The window's first frame is the frame the last start kept");
        cover = std::make_unique<StartCover>(*window, frame, colourOf(kWindowBack, window->palette()));
        cover->showWindow(std::chrono::milliseconds(250));
    }
    // Where the first frame was kept, once it is on the screen: the fonts, which
    // no program draws Chinese without, are the greater part of a start.
    setUpApplication();
    PictureSource &pictures = PictureSource::make(ratio, std::move(kept));
    // The first frame's pictures that were not kept are drawn while the controls
    // are built; the rest is loaded once the first frame is on the screen.
    if (!pictures.firstFrameKept())
        pictures.load();
    window->build();
    cover.reset();
    // The rest of the data is the same built-in files, which the build checked
    // when it drew the catalogue from them.
    if (!pictures.firstFrameReady(error))
        return nullptr;
    window->show();

    Form1 *shown = window.get();
    QObject::connect(shown, &Form1::firstFrameShown, shown, [shown, cache, keptProbe, &pictures] {
        pictures.load();
        const assets::Picture &iconPicture = *assets::pictureFor("Form1");
        const QImage icon = pictures.image(iconPicture, QSize(iconPicture.width, iconPicture.height));
        shown->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
        warnIfChineseFontMissing(*shown);
        keepForNextStart(*shown, cache, keptProbe, icon);
    });
    return window;
}

bool loadQtTranslations(const QLocale &locale)
{
    static QTranslator *loaded = nullptr;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded);
        delete loaded;
        loaded = nullptr;
    }
    // Qt has one Traditional Chinese translation, made for Taiwan; Hong Kong and
    // Macau write the same characters.
    const bool traditional =
        locale.language() == QLocale::Chinese &&
        (locale.script() == QLocale::TraditionalChineseScript || locale.territory() == QLocale::Taiwan ||
         locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Macau);
    const QLocale wanted =
        traditional ? QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan) : locale;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(wanted, u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    loaded = translator.release();
    QCoreApplication::installTranslator(loaded);
    return true;
}

QString missingChineseFontMessage()
{
    return u"No font on this computer can draw Traditional Chinese, so the tutor's captions, "
           u"its introduction and the practice box show empty boxes.\n\n"
           u"Install the Debian package fonts-arphic-uming:\n"
           u"    sudo apt-get install fonts-arphic-uming\n"
           u"and start the tutor again. Any of these font families will do as well: "_s +
           knownTraditionalFamilies().join(u", "_s) + u'.';
}

std::string inLocaleEncoding(const QString &text)
{
    std::string out;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const wchar_t ch : text.toStdWString()) {
        const std::size_t n = std::wcrtomb(bytes, ch, &state);
        if (n == std::size_t(-1)) {
            out += "\\u" + QString::number(uint(ch), 16).toUpper().rightJustified(4, u'0').toStdString();
            state = std::mbstate_t{};
        } else {
            out.append(bytes, n);
        }
    }
    return out;
}

QWidget *warnIfChineseFontMissing(QWidget &window)
{
    if (!g_chineseFamily.isEmpty())
        return nullptr;
    auto *box = new QMessageBox(QMessageBox::Warning, u"Brevik: no Chinese font"_s, missingChineseFontMessage(),
                                QMessageBox::Ok, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace tutor
