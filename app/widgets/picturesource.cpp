#include "picturesource.h"

#include "embedded.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace tutor {

namespace {

std::unique_ptr<PictureSource> &theSource()
{
    static std::unique_ptr<PictureSource> source;
    return source;
}

bool inFirstFrame(const assets::Picture &picture)
{
    return picture.family == assets::Family::LetterKey || picture.family == assets::Family::Background ||
           picture.family == assets::Family::WindowIcon;
}

} // namespace

std::map<std::string, QSize> PictureSource::firstFrameSizes(qreal ratio)
{
    // A panel's in device pixels; the window's icon at its own.
    std::map<std::string, QSize> out;
    for (const assets::Picture &picture : assets::catalogue())
        if (inFirstFrame(picture))
            out.emplace(picture.name,
                        assets::panelPixelsOf(picture, picture.family == assets::Family::WindowIcon ? 1 : ratio));
    return out;
}

PictureSource &PictureSource::make(qreal ratio, std::map<std::string, QImage> kept)
{
    std::unique_ptr<PictureSource> &source = theSource();
    if (!source) {
        source.reset(new PictureSource(ratio, std::move(kept)));
        // The task ends, and what it drew with goes, while Qt is still whole.
        qAddPostRoutine([] { theSource()->finish(); });
    }
    return *source;
}

PictureSource &PictureSource::instance()
{
    if (!theSource()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        make(screen ? screen->devicePixelRatio() : 1).load();
    }
    return *theSource();
}

PictureSource::PictureSource(qreal ratio, std::map<std::string, QImage> kept)
    : m_ratio(ratio)
{
    for (const auto &[name, size] : firstFrameSizes(ratio)) {
        const assets::Picture *picture = assets::pictureFor(name);
        const auto found = kept.find(name);
        if (found != kept.end() && found->second.size() == size)
            m_early.emplace(picture->name, std::move(found->second));
        else
            m_missing.emplace_back(picture, size);
    }
    m_earlyDone = m_missing.empty();
}

void PictureSource::load()
{
    std::call_once(m_loadOnce, [this] { m_task = std::async(std::launch::async, [this] { loadAll(); }); });
}

bool PictureSource::firstFrameKept()
{
    return m_missing.empty();
}

PictureSource::~PictureSource()
{
    finish();
}

void PictureSource::finish()
{
    {
        const std::lock_guard lock(m_lock);
        m_leaving = true;
    }
    // (No task starts from now on.)
    std::call_once(m_loadOnce, [] {});
    if (m_task.valid())
        m_task.wait();
    const std::lock_guard lock(m_lock);
    m_drawer.reset();
    m_early.clear();
    m_canvas = QImage();
}

void PictureSource::loadAll()
{
    const qreal ratio = m_ratio;
    const auto &missing = m_missing;
    const auto leaving = [this] {
        const std::lock_guard lock(m_lock);
        return m_leaving;
    };
    if (!missing.empty()) {
        // From a drawer of their own, which needs only a part of the data and is
        // ready long before the whole.
        QString error;
        if (const std::unique_ptr<assets::PictureDrawer> first = assets::firstFramePictures(&error)) {
            for (const auto &[picture, size] : missing) {
                if (leaving())
                    break;
                QImage image = first->render(*picture, size);
                const std::lock_guard lock(m_lock);
                m_early.emplace(picture->name, std::move(image));
                m_changed.notify_all();
            }
        }
        const std::lock_guard lock(m_lock);
        m_earlyError = error;
        m_earlyDone = true;
        m_changed.notify_all();
    }
    std::unique_ptr<assets::PictureDrawer> all;
    QImage canvas;
    if (!leaving()) {
        all = assets::loadPictures(nullptr);
        if (all)
            all->prepareKeptParts(ratio);
        // The memory the first chart or page is drawn on, in use already: every
        // picture of the display area is that size.
        canvas = QImage(assets::panelPixelsOf(*assets::pictureFor("Show_A"), ratio), QImage::Format_RGB32);
        canvas.fill(Qt::white);
    }
    const std::lock_guard lock(m_lock);
    m_drawer = std::move(all);
    if (m_canvas.isNull())
        m_canvas = std::move(canvas);
    m_loaded = true;
    m_changed.notify_all();
}

bool PictureSource::firstFrameReady(QString *error)
{
    // (Where every picture was kept, the rest is not loaded before it is needed.)
    if (!firstFrameKept())
        load();
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_earlyDone; });
    if (error)
        *error = m_earlyError;
    return m_earlyError.isEmpty();
}

QImage PictureSource::image(const assets::Picture &picture, QSize pixels)
{
    // (Under the lock.)
    const auto early = [&] {
        auto found = m_early.extract(picture.name);
        return !found.empty() && found.mapped().size() == pixels ? std::move(found.mapped()) : QImage();
    };
    std::unique_lock lock(m_lock);
    if (inFirstFrame(picture) && m_early.count(picture.name))
        if (QImage kept = early(); !kept.isNull())
            return kept;
    lock.unlock();
    load();
    lock.lock();
    if (inFirstFrame(picture)) {
        m_changed.wait(lock, [&] { return m_earlyDone || m_early.count(picture.name); });
        if (QImage drawn = early(); !drawn.isNull())
            return drawn;
    }
    m_changed.wait(lock, [this] { return m_loaded; });
    assets::PictureDrawer *pictures = m_drawer.get();
    // Drawn on memory already in use: fresh memory is faulted in page by page
    // (7 ms for a chart at scale 2).
    QImage canvas = m_canvas.size() == pixels ? std::exchange(m_canvas, {}) : QImage();
    lock.unlock();
    return pictures ? pictures->render(picture, pixels, std::move(canvas)) : QImage();
}

void PictureSource::giveBack(const assets::Picture &picture, QImage drawing)
{
    if (drawing.isNull())
        return;
    const std::lock_guard lock(m_lock);
    if (m_loaded && m_drawer && m_drawer->keepAgain(picture, drawing))
        return;
    m_canvas = std::move(drawing);
}

} // namespace tutor
