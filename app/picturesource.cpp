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
    : m_firstFrame(m_firstFrameReady.get_future())
    , m_worker(std::async(std::launch::async, [this] { prepare(); }))
{}

PictureSource::~PictureSource()
{
    if (m_worker.valid())
        m_worker.wait();
}

void PictureSource::prepare()
{
    // The first frame's pictures from a drawer of their own, which needs only a
    // part of the data; then the whole, for every other picture.
    {
        const std::unique_ptr<assets::PictureDrawer> drawer = assets::firstFramePictures();
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (drawer && screen)
            prepareFirstFrame(*drawer, screen->devicePixelRatio());
    }
    m_firstFrameReady.set_value();
    assets::embeddedPictures();
}

void PictureSource::prepareFirstFrame(assets::PictureDrawer &drawer, qreal ratio)
{
    for (const assets::Picture &picture : assets::catalogue()) {
        if (picture.family != assets::Family::LetterKey && picture.family != assets::Family::Background)
            continue;
        const assets::PanelSize panel = assets::panelSizeOf(picture);
        QImage image = drawer.render(
            picture, QSize(int(std::lround(panel.width * ratio)), int(std::lround(panel.height * ratio))));
        const std::lock_guard lock(m_lock);
        m_early.emplace(picture.name, std::move(image));
    }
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
