#pragma once

#include <QImage>
#include <QWidget>

#include <chrono>

namespace tutor {

// The window's frame as an earlier start painted it, shown over the whole window
// from the window's first paint until its controls are built: a plain widget that
// draws the frame (at the screen's device pixels) and nothing else. The window
// shows it first, builds its controls behind it and then removes it; the frame
// stays on the screen until the controls' own first frame replaces it.
class StartCover final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartCover)

public:
    // `background`: what it shows where the frame does not fit the window.
    StartCover(QWidget &window, QImage frame, QColor background);

    // Shows the window with the cover over it and returns once the cover is on the
    // screen, or after `most` where the window is not painted meanwhile (shown
    // where it cannot be seen).
    void showWindow(std::chrono::milliseconds most);

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
    QColor m_background;
};

} // namespace tutor
