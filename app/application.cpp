#include "application.h"

#include "accessibility.h"
#include "embedded.h"
#include "fonts.h"
#include "form1.h"
#include "framecache.h"
#include "layout.h"
#include "picturesource.h"
#include "units.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTranslator>

#include <algorithm>
#include <string>
#include <vector>

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

// The family "新細明體" draws with, as set up at start; empty if none draws Traditional Chinese.
QString g_chineseFamily;

Q_LOGGING_CATEGORY(lcStart, "tutor.start", QtWarningMsg)

// What the window needs from its creation: its names, and what screen readers are told.
void nameApplication()
{
    QApplication::setApplicationName(u"brevik"_s);
    // The installed desktop entry's name: Wayland desktops find the window's icon by it.
    QGuiApplication::setDesktopFileName(u"example.tamlo.Brevik"_s);
    installAccessibility();
}

// What the controls need before they are made.
void setUpControls()
{
    // One style on every desktop, so that buttons of graphical style show their colour.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    g_chineseFamily = registerFontSubstitutes();
    loadQtTranslations(QLocale());
}

} // namespace

void setUpApplication()
{
    nameApplication();
    setUpControls();
}

namespace {

// The window's frame kept by a start for the next, beside a probe of how its
// controls drew then, in a file for this program and screen scale.
const std::string kFrame = "window";
const std::string kProbe = "probe";

// The window as it starts, in device pixels.
QSize windowPixels(qreal ratio)
{
    return QSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight)) * ratio;
}

struct LastWindow
{
    QImage frame; // at the screen's device pixels
    QImage probe;
};

// What the last start of this program at this screen scale kept, if anything:
// the file's pages, mapped.
LastWindow lastWindow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const qreal ratio = screen->devicePixelRatio();
    auto kept = FrameCache::forProgram(ratio, u"window").read({{kFrame, windowPixels(ratio)}, {kProbe, {}}});
    if (!kept)
        return {};
    return {kept->at(kFrame), kept->at(kProbe)};
}

// Keeps the window's frame and its probe for the next start, written in the background.
void keepWindow(QImage frame, QImage probe)
{
    const qreal ratio = frame.devicePixelRatio();
    if (frame.size() != windowPixels(ratio) || probe.isNull())
        return;
    QThreadPool::globalInstance()->start([frame = std::move(frame), probe = std::move(probe), ratio] {
        FrameCache::forProgram(ratio, u"window").write({{kFrame, frame}, {kProbe, probe}});
    });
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

} // namespace

std::unique_ptr<Form1> makeWindow(QString *error)
{
    PictureSource &pictures = PictureSource::instance(); // starts making the pictures ready
    LastWindow last = lastWindow();
    std::unique_ptr<Form1> window;
    if (!last.frame.isNull()) {
        // The window as the last start painted it, at once; set up and built
        // while that is on the screen.
        nameApplication();
        qCInfo(lcStart, "The window's first frame is the frame the last start kept");
        window = std::make_unique<Form1>(std::exchange(last.frame, {}), &setUpControls);
    } else {
        setUpApplication();
        window = std::make_unique<Form1>();
    }
    // The rest of the data is the same built-in files, which the build checked
    // when it drew the catalogue from them.
    if (!pictures.firstFrameReady(error))
        return nullptr;
    Form1 *shown = window.get();
    QObject::connect(shown, &Form1::firstFrameShown, shown, [shown, keptProbe = std::move(last.probe)]() mutable {
        warnIfChineseFontMissing(*shown);
        // The frame for the next start, as the window starts, before any input;
        // made again only where the controls draw otherwise than when it was kept
        // (another font or colours, or none kept).
        if (!shown->asStarted() || shown->focusWidget() != shown->widget(Ctl::Text1))
            return;
        QImage probe = controlsProbe(*shown);
        if (probe != std::exchange(keptProbe, {})) // (the kept file's mapping goes with it)
            keepWindow(shown->grab().toImage(), std::move(probe));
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
