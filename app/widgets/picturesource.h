#pragma once

#include <QImage>
#include <QString>

#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tutor {

namespace assets {
class PictureDrawer;
struct Picture;
} // namespace assets

// Where the window's pictures come from: made once with the screen's pixel ratio
// and the first frame's pictures (the letter keys, the background and the
// window's icon) that an earlier start kept, and one loading task, which draws
// those of them that are missing, then loads what every other picture is drawn
// with. The task makes no screen or font calls: the application's fonts are set
// up before it starts. A picture asked for waits only for what it needs: one of
// the first frame's for its own drawing, any other for the load (which it starts
// if it has not started); then it is drawn on the window's thread, whenever its
// panel is painted.
class PictureSource final
{
public:
    // Makes the source; only the first call does.
    static PictureSource &make(qreal ratio, std::map<std::string, QImage> kept = {});
    // The source made; where make() was not called (a window made alone), it is
    // made at the primary screen's ratio with nothing kept, and starts loading.
    static PictureSource &instance();

    // Starts the loading task, once.
    void load();
    // Whether an earlier start kept every picture of the first frame.
    bool firstFrameKept();

    // The pictures the window shows from its first frame (the letter keys, the
    // background and the window's icon), by name, at the size it shows them.
    static std::map<std::string, QSize> firstFrameSizes(qreal ratio);

    // Waits until the first frame's pictures are kept or drawn; false, with the
    // reason, if the built-in data or fonts are damaged.
    bool firstFrameReady(QString *error = nullptr);

    // The picture at the given size in device pixels: the first frame's picture
    // kept or drawn ahead at that size (handed over once), or a drawing made now.
    // Null where the built-in data is damaged.
    QImage image(const assets::Picture &picture, QSize pixels);

    // The drawing of a picture its panel no longer shows: kept for the picture if
    // it is one kept whole, or else the next picture of the same size is drawn on
    // it (one is kept, the latest).
    void giveBack(const assets::Picture &picture, QImage drawing);

    ~PictureSource();

private:
    PictureSource(qreal ratio, std::map<std::string, QImage> kept);
    void loadAll();
    void finish();

    const qreal m_ratio;
    std::vector<std::pair<const assets::Picture *, QSize>> m_missing; // of the first frame's pictures
    std::once_flag m_loadOnce;

    std::mutex m_lock;
    std::condition_variable m_changed;
    // Shared with the task, under m_lock.
    std::map<std::string_view, QImage> m_early; // the first frame's pictures, until handed over
    bool m_earlyDone = false;
    QString m_earlyError;
    std::unique_ptr<assets::PictureDrawer> m_drawer; // the window's thread's alone once loaded
    bool m_loaded = false;
    bool m_leaving = false;
    QImage m_canvas; // memory already in use, to draw the next picture of its size on
    std::future<void> m_task;
};

} // namespace tutor
