#pragma once

#include <QImage>
#include <QWidget>

namespace tutor {

namespace assets {
struct Picture;
} // namespace assets

class PictureSource;

// Shows one picture stretched to fill its rectangle, width and height each on
// their own, drawn by its own code at the panel's size in device pixels when it
// is shown, and kept only while it is, so that only what is on the screen takes
// memory. It never takes the focus; a press and release over it is
// a click, and so is click() (a letter key's shortcut, a screen reader's press).
// A letter key's tooltip names its Tamlo letters and its shortcut.
class PicturePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PicturePanel)

public:
    PicturePanel(PictureSource &source, const assets::Picture &picture, QWidget *parent);

    const assets::Picture &picture() const { return m_picture; }
    // The drawing the panel keeps while it is shown, at its device pixels: null
    // while the panel has not been painted since it was last shown.
    const QImage &kept() const { return m_shown; }

    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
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
