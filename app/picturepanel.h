#pragma once

#include <QImage>
#include <QWidget>

namespace tutor {

namespace assets {
struct Picture;
} // namespace assets

class PictureSource;

// Shows one picture stretched to fill its rectangle, width and height each on
// their own. The picture is drawn by its own code at the panel's size in device
// pixels, when the panel is first painted after being shown, and the drawing is
// let go when the panel is hidden: only what is on the screen takes memory. It
// never takes the focus; a press and release over it is a click.
class PicturePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PicturePanel)

public:
    PicturePanel(PictureSource &source, const assets::Picture &picture, QWidget *parent);

    const assets::Picture &picture() const { return m_picture; }
    // The picture as it stands on the screen now, at the panel's device pixels;
    // null while the panel has not been painted since it was last shown.
    const QImage &shown() const { return m_shown; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PictureSource &m_source;
    const assets::Picture &m_picture;
    QImage m_shown;
    bool m_pressed = false;
};

} // namespace tutor
