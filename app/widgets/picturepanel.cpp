#include "picturepanel.h"

#include "descriptions.h"
#include "pictures.h"
#include "picturesource.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tutor {

namespace {

// glibc keeps the heap that drawing let go of (and each thread's) mapped: once
// the window has been still a while after a picture was drawn, it goes back to
// the system.
void giveHeapBackSoon()
{
#ifdef __GLIBC__
    static QTimer *const still = [] {
        auto *timer = new QTimer(qApp);
        timer->setSingleShot(true);
        timer->setInterval(250);
        QObject::connect(timer, &QTimer::timeout, timer, [] { malloc_trim(0); });
        return timer;
    }();
    still->start();
#endif
}

} // namespace

PicturePanel::PicturePanel(PictureSource &source, const assets::Picture &picture, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
    , m_picture(picture)
{
    setFocusPolicy(Qt::NoFocus);
    // Every picture is opaque and covers its whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PicturePanel::event(QEvent *event)
{
    // Written when first asked for: it is read from the letters' data.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && m_picture.family == assets::Family::LetterKey) {
        if (const std::optional<Ctl> key = controlNamed(objectName()))
            setToolTip(Descriptions::instance().keyName(*key) + u'\n' + Descriptions::keyShortcut(*key));
    }
    return QWidget::event(event);
}

void PicturePanel::paintEvent(QPaintEvent *)
{
    // Drawn once at the panel's device pixels when it is shown and kept while it
    // is: the controls that lie over a chart or page (the page buttons) repaint
    // the picture under them at every press and release.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    if (m_shown.size() != pixels) {
        // (Drawn over the panel's rectangle, whatever its device pixel ratio: a
        // picture kept from the last start is the kept file's pages, which setting
        // the ratio would copy.)
        m_shown = m_source.image(m_picture, pixels);
        giveHeapBackSoon();
    }
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), m_shown);
}

void PicturePanel::hideEvent(QHideEvent *)
{
    // The picture shown next in its place is drawn on it.
    m_source.giveBack(m_picture, std::exchange(m_shown, {}));
}

void PicturePanel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PicturePanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace tutor
