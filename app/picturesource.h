#pragma once

#include <QImage>

#include <QString>

class QTimer;
#include <cstdint>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string_view>

namespace tutor {

namespace assets {
class PictureDrawer;
struct Picture;
enum class Family : std::uint8_t;
} // namespace assets

// Where the window's pictures come from. The first call of instance() starts a
// worker thread that draws the pictures the window shows from its first frame (the
// letter keys, the background and the icon) at the screen's device pixels while
// the window itself is being built, or reads them from the drawings an earlier
// start kept (FrameCache), and, once the first frame is painted, loads what every
// other picture is drawn with; the program calls it first thing. Every other picture is drawn on the window's
// thread whenever its panel is painted.
class PictureSource final
{
public:
    static PictureSource &instance();

    // Waits until what the first frame's pictures are drawn with is loaded (not
    // drawn); false, with the reason, if the built-in data or fonts are damaged.
    bool firstFrameReady(QString *error = nullptr);

    // What the pictures are drawn with; waits for the worker. Null, with the
    // reason, if the built-in data is damaged.
    assets::PictureDrawer *drawer(QString *error = nullptr);

    // The picture drawn at the given size in device pixels: the worker's drawing
    // where it made one of that size (handed over once), or a drawing made now.
    QImage image(const assets::Picture &picture, QSize pixels);

    // The drawing of a picture its panel no longer shows: kept for the picture if
    // it is one kept whole, or else the next picture of the same size is drawn on
    // it (window's thread only; one is kept, the latest).
    void giveBack(const assets::Picture &picture, QImage drawing);

    // Called at every paint of a picture: after the first frame the worker goes on
    // to load the rest.
    void framePainted();
    // Called when a panel has drawn its picture anew: once the window has been
    // still a while, the memory the drawing let go of goes back to the system.
    void pictureDrawn();

private:
    PictureSource();
    ~PictureSource();
    void prepare();
    void prepareFirstFrame(assets::PictureDrawer &drawer, qreal ratio, assets::Family family);
    void letTheRestLoad();
    void finish();

    std::mutex m_lock;
    std::map<std::string_view, QImage> m_early;
    QString m_firstFrameError;
    std::promise<void> m_checkedReady;
    std::future<void> m_checked;
    std::promise<void> m_firstFrameReady;
    std::future<void> m_firstFrame;
    std::atomic<bool> m_painted = false;
    std::atomic<bool> m_leaving = false;
    QTimer *m_giveBack = nullptr;
    QImage m_canvas; // a drawing given back, to draw the next picture of its size on
    std::once_flag m_goOnce;
    std::promise<void> m_goReady;
    std::future<void> m_go;
    std::future<void> m_worker; // last: it starts at once, using the members above
};

} // namespace tutor
