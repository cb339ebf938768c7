#pragma once

#include <QPushButton>

namespace tutor {

// A push button of the layout. One of graphical style fills its whole face with its
// back colour (the palette's Button colour), exactly, under a plain raised or sunken
// edge; the others keep the style's own look. Every one shows a clear focus mark,
// and Enter and Return press a focused button as Space does.
class PushButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PushButton)

public:
    PushButton(const QString &caption, bool graphical, QWidget *parent);

    bool graphical() const { return m_graphical; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool m_graphical;
};

// The focus mark of the window's controls: a ring two pixels wide, dark on the
// light faces, drawn just inside the given rectangle.
void drawFocusMark(QPainter &painter, const QRect &inside, const QColor &colour);

} // namespace tutor
