#include "pushbutton.h"

#include <QKeyEvent>
#include <QPainter>

namespace tutor {

namespace {

// Enter and Return, from either part of the keyboard, with no other modifier.
bool isEnter(const QKeyEvent *event)
{
    const auto key = event->key();
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::KeypadModifier;
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && others == Qt::NoModifier;
}

// The same key event with Space in place of Enter.
QKeyEvent asSpace(const QKeyEvent *event)
{
    return QKeyEvent(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), event->isAutoRepeat());
}

} // namespace

void drawFocusMark(QPainter &painter, const QRect &inside, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(colour, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A two-pixel pen centred on the rectangle one pixel in covers exactly its outer two pixels.
    painter.drawRect(QRectF(inside).adjusted(1, 1, -1, -1));
    painter.restore();
}

PushButton::PushButton(const QString &caption, bool graphical, QWidget *parent)
    : QPushButton(caption, parent)
    , m_graphical(graphical)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::paintEvent(QPaintEvent *event)
{
    if (!m_graphical) {
        QPushButton::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            drawFocusMark(painter, rect(), palette().color(QPalette::WindowText));
        }
        return;
    }

    QPainter painter(this);
    const QRect face = rect();
    const QColor back = palette().color(QPalette::Button);
    painter.fillRect(face, back);

    // A plain edge two pixels wide: light above and left, dark below and right when
    // raised, the other way round when pressed. It never covers the face's middle.
    const bool sunken = isDown() || isChecked();
    const QColor light = Qt::white;
    const QColor shade(0x80, 0x80, 0x80);
    const QColor dark = Qt::black;
    const auto edge = [&](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    if (sunken) {
        edge(face, dark, light);
        edge(face.adjusted(1, 1, -1, -1), shade, back);
    } else {
        edge(face, light, dark);
        edge(face.adjusted(1, 1, -1, -1), back, shade);
    }

    // The caption in the text colour; a pressed button's caption moves a pixel down
    // and right, as its face seems to.
    QRect caption = face;
    if (sunken)
        caption.translate(1, 1);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, text());

    if (hasFocus())
        drawFocusMark(painter, face.adjusted(2, 2, -2, -2), palette().color(QPalette::ButtonText));
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // Alt with an arrow belongs to the page buttons' shortcuts; where they are not
    // on show it does nothing, rather than move the focus as a plain arrow does.
    if (event->modifiers() & Qt::AltModifier) {
        const auto key = event->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
            return event->ignore();
    }
    if (!isEnter(event))
        return QPushButton::keyPressEvent(event);
    QKeyEvent space = asSpace(event);
    QPushButton::keyPressEvent(&space);
    event->setAccepted(space.isAccepted());
}

void PushButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!isEnter(event))
        return QPushButton::keyReleaseEvent(event);
    QKeyEvent space = asSpace(event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}

} // namespace tutor
