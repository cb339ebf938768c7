#include "picturesource.h"

#include "embedded.h"
#include "framecache.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tutor {

PictureSource &PictureSource::instance()
{
    static PictureSource source;
    return source;
}

PictureSource::PictureSource()
    : m_checked(m_checkedReady.get_future())
    , m_firstFrame(m_firstFrameReady.get_future())
    , m_go(m_goReady.get_future())
    , m_worker(std::async(std::launch::async, [this] { prepare(); }))
{
    qAddPostRoutine([] { instance().finish(); });
}

PictureSource::~PictureSource()
{
    finish();
}

void PictureSource::finish()
{
    // The worker, if still waiting for the first frame, loads nothing more; if
    // loading, it ends while Qt is still whole.
    m_leaving = true;
    letTheRestLoad();
    if (m_worker.valid())
        m_worker.wait();
}

namespace {

bool inFirstFrame(const assets::Picture &picture)
{
    return picture.family == assets::Family::LetterKey || picture.family == assets::Family::Background ||
           picture.family == assets::Family::WindowIcon;
}

// The size the first frame takes a picture at: its panel's in device pixels; the
// window's icon at its own.
QSize firstFrameSize(const assets::Picture &picture, qreal ratio)
{
    return assets::panelPixelsOf(picture, picture.family == assets::Family::WindowIcon ? 1 : ratio);
}

} // namespace

void PictureSource::prepare()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    std::map<std::string, QSize> sizes;
    for (const assets::Picture &picture : assets::catalogue())
        if (inFirstFrame(picture))
            sizes.emplace(picture.name, firstFrameSize(picture, ratio));
    const FrameCache cache = FrameCache::forProgram(ratio);
    std::map<std::string, QImage> drawn; // for the next start

    if (std::optional<std::map<std::string, QImage>> kept = screen ? cache.read(sizes) : std::nullopt) {
        // Drawn by an earlier start of this very program at this scale, from the
        // same built-in data and fonts.
        m_checkedReady.set_value();
        const std::lock_guard lock(m_lock);
        for (auto &[name, image] : *kept)
            m_early.emplace(assets::pictureFor(name)->name, std::move(image));
    } else {
        // The first frame's pictures from drawers of their own, which need only a
        // part of the data: the keys and the window's icon in a second thread
        // beside the background, which takes longest.
        const std::unique_ptr<assets::PictureDrawer> drawer = assets::firstFramePictures(&m_firstFrameError);
        m_checkedReady.set_value();
        if (drawer && screen) {
            std::future<void> keys = std::async(std::launch::async, [this, ratio] {
                QString error;
                if (const std::unique_ptr<assets::PictureDrawer> own = assets::firstFramePictures(&error)) {
                    prepareFirstFrame(*own, ratio, assets::Family::LetterKey);
                    prepareFirstFrame(*own, ratio, assets::Family::WindowIcon);
                }
            });
            prepareFirstFrame(*drawer, ratio, assets::Family::Background);
            keys.wait();
            const std::lock_guard lock(m_lock);
            for (const auto &[name, image] : m_early)
                drawn.emplace(name, image);
        }
    }
    m_firstFrameReady.set_value();
    // The rest, for every other picture, once the first frame is on the screen (or
    // a picture is asked for), so as not to take the processor from it.
    m_go.wait_for(std::chrono::seconds(1));
    if (m_leaving)
        return;
    if (drawn.size() == sizes.size())
        cache.write(drawn);
    if (!assets::embeddedPictures() || !screen)
        return;
    // The memory the first chart or page is drawn on, in use already: every
    // picture of the display area is the same size.
    QImage canvas(assets::panelPixelsOf(*assets::pictureFor("Show_A"), ratio), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QMetaObject::invokeMethod(
        qApp,
        [this, canvas] {
            if (m_canvas.isNull())
                m_canvas = canvas;
        },
        Qt::QueuedConnection);
}

void PictureSource::prepareFirstFrame(assets::PictureDrawer &drawer, qreal ratio, assets::Family family)
{
    for (const assets::Picture &picture : assets::catalogue()) {
        if (picture.family != family)
            continue;
        QImage image = drawer.render(picture, firstFrameSize(picture, ratio));
        const std::lock_guard lock(m_lock);
        m_early.emplace(picture.name, std::move(image));
    }
}

void PictureSource::framePainted()
{
    if (m_painted.exchange(true))
        return;
    // Once this paint's frame has been handed to the screen.
    QTimer::singleShot(0, qApp, [this] { letTheRestLoad(); });
}

void PictureSource::pictureDrawn()
{
#ifdef __GLIBC__
    if (!m_giveBack) {
        m_giveBack = new QTimer(qApp);
        m_giveBack->setSingleShot(true);
        m_giveBack->setInterval(250);
        // glibc keeps the heap that drawing freed, and each thread's, mapped.
        QObject::connect(m_giveBack, &QTimer::timeout, qApp, [] { malloc_trim(0); });
    }
    m_giveBack->start();
#endif
}

void PictureSource::letTheRestLoad()
{
    std::call_once(m_goOnce, [this] { m_goReady.set_value(); });
}

bool PictureSource::firstFrameReady(QString *error)
{
    m_checked.wait();
    if (error)
        *error = m_firstFrameError;
    return m_firstFrameError.isEmpty();
}

assets::PictureDrawer *PictureSource::drawer(QString *error)
{
    letTheRestLoad();
    if (m_worker.valid())
        m_worker.wait();
    return assets::embeddedPictures(error);
}

QImage PictureSource::image(const assets::Picture &picture, QSize pixels)
{
    m_firstFrame.wait();
    {
        const std::lock_guard lock(m_lock);
        const auto early = m_early.find(picture.name);
        if (early != m_early.end()) {
            QImage image = std::move(early->second);
            m_early.erase(early);
            if (image.size() == pixels)
                return image;
        }
    }
    assets::PictureDrawer *pictures = drawer();
    if (!pictures)
        return {};
    // Drawn on memory already in use: fresh memory, after the heap was given back
    // while the window was still, faulted in page by page (7 ms for a chart at scale 2).
    return pictures->render(picture, pixels, m_canvas.size() == pixels ? std::exchange(m_canvas, {}) : QImage());
}

void PictureSource::giveBack(const assets::Picture &picture, QImage drawing)
{
    if (drawing.isNull())
        return;
    const bool loaded = m_worker.valid() && m_worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (loaded)
        if (assets::PictureDrawer *pictures = assets::embeddedPictures();
            pictures && pictures->keepAgain(picture, drawing))
            return;
    m_canvas = std::move(drawing);
}

} // namespace tutor
