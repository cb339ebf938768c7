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

// Where the window's pictures come from. One loading task, started once with the
// screen's pixel ratio and the first frame's pictures (the letter keys, the
// background and the window's icon) that an earlier start kept: it draws those of
// them that are missing, then loads what every other picture is drawn with. It
// makes no screen or font calls: the application's fonts are set up before it
// starts. A picture asked for waits only for what it needs: one of the first
// frame's for its own drawing, any other for the load; then it is drawn on the
// window's thread, whenever its panel is painted.
class PictureSource final
{
public:
    // Starts the loading task; only the first call does.
    static PictureSource &start(qreal ratio, std::map<std::string, QImage> kept = {});
    // The source started; where start() was not called (a window made alone), it
    // is started at the primary screen's ratio with nothing kept.
    static PictureSource &instance();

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

    // The loading task's whole work done: every picture can be drawn without waiting.
    bool loaded();

    ~PictureSource();

private:
    PictureSource(qreal ratio, std::map<std::string, QImage> kept);
    void load(qreal ratio, std::vector<const assets::Picture *> missing);
    void finish();

    std::mutex m_lock;
    std::condition_variable m_changed;
    // Shared with the task, under m_lock.
    std::map<std::string_view, QImage> m_early; // the first frame's pictures, until handed over
    bool m_earlyDone = false;
    QString m_earlyError;
    std::unique_ptr<assets::PictureDrawer> m_drawer; // the window's thread's alone once loaded
    bool m_loaded = false;
    bool m_leaving = false;
    QImage m_canvas;          // memory already in use, to draw the next picture of its size on
    std::future<void> m_task; // last: it starts at once, using the members above
};

} // namespace tutor
