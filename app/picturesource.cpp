#include "picturesource.h"

#include "embedded.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tutor {

PictureSource &PictureSource::instance()
{
    static PictureSource source;
    return source;
}

PictureSource::PictureSource()
    : m_checked(m_checkedReady.get_future())
    , m_firstFrame(m_firstFrameReady.get_future())
    , m_worker(std::async(std::launch::async, [this] { prepare(); }))
{}

PictureSource::~PictureSource()
{
    if (m_worker.valid())
        m_worker.wait();
}

void PictureSource::prepare()
{
    // The first frame's pictures from drawers of their own, which need only a part
    // of the data: the keys and the window's icon in a second thread beside the
    // background, which takes longest; then the whole, for every other picture.
    {
        const std::unique_ptr<assets::PictureDrawer> drawer = assets::firstFramePictures(&m_firstFrameError);
        m_checkedReady.set_value();
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (drawer && screen) {
            const qreal ratio = screen->devicePixelRatio();
            std::future<void> keys = std::async(std::launch::async, [this, ratio] {
                QString error;
                if (const std::unique_ptr<assets::PictureDrawer> own = assets::firstFramePictures(&error)) {
                    prepareFirstFrame(*own, ratio, assets::Family::LetterKey);
                    prepareFirstFrame(*own, 1, assets::Family::WindowIcon);
                }
            });
            prepareFirstFrame(*drawer, ratio, assets::Family::Background);
            keys.wait();
        }
    }
    m_firstFrameReady.set_value();
    assets::embeddedPictures();
}

void PictureSource::prepareFirstFrame(assets::PictureDrawer &drawer, qreal ratio, assets::Family family)
{
    for (const assets::Picture &picture : assets::catalogue()) {
        if (picture.family != family)
            continue;
        const assets::PanelSize panel = assets::panelSizeOf(picture);
        QImage image = drawer.render(
            picture, QSize(int(std::lround(panel.width * ratio)), int(std::lround(panel.height * ratio))));
        const std::lock_guard lock(m_lock);
        m_early.emplace(picture.name, std::move(image));
    }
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
    return pictures ? pictures->render(picture, pixels) : QImage();
}

} // namespace tutor
