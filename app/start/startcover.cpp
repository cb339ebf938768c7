#include "startcover.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>

namespace tutor {

StartCover::StartCover(QWidget &window, QImage frame, QColor background)
    : QWidget(&window)
    , m_frame(std::move(frame))
    , m_background(background)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window.rect());
    show();
}

void StartCover::showWindow(std::chrono::milliseconds most)
{
    QEventLoop wait;
    connect(this, &StartCover::painted, &wait, &QEventLoop::quit);
    QTimer::singleShot(most, &wait, &QEventLoop::quit);
    window()->show();
    // Input waits in the queue meanwhile: the frame's controls are only pixels.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void StartCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_frame.size() == size() * devicePixelRatio()) {
        // Pixel for pixel. (Its device pixel ratio is left alone: the frame is the
        // kept file's pages, which a change would copy.)
        painter.drawImage(QRectF(rect()), m_frame);
    } else {
        painter.fillRect(rect(), m_background);
    }
    // Once this paint's frame has been handed to the screen.
    QTimer::singleShot(0, this, &StartCover::painted);
}

} // namespace tutor
