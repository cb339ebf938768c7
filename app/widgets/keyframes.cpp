#include "keyframes.h"

#include <QPainter>

namespace tutor {

KeyFrames::KeyFrames(const std::array<QRect, 26> &keys, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QRect all;
    for (const QRect &key : keys)
        all |= key;
    setGeometry(all);
    for (std::size_t k = 0; k < keys.size(); ++k)
        m_keys[k] = keys[k].translated(-all.topLeft());
}

const QColor &KeyFrames::firstColour()
{
    static const QColor red(0xFF, 0x00, 0x00);
    return red;
}

const QColor &KeyFrames::lastColour()
{
    static const QColor blue(0x00, 0x00, 0xFF);
    return blue;
}

QRect KeyFrames::keyRect(Ctl key) const
{
    // The part of the key in view: each key covers its left neighbour's last pixel
    // column and the last pixel row of the key above.
    return m_keys[std::size_t(indexOf(key) - indexOf(Ctl::A))].adjusted(0, 0, -1, -1);
}

void KeyFrames::frame(std::optional<Ctl> first, std::optional<Ctl> last)
{
    if (!first)
        last.reset();
    if (first == m_first && last == m_last)
        return;
    for (const std::optional<Ctl> key : {m_first, m_last, first, last})
        if (key)
            update(keyRect(*key));
    m_first = first;
    m_last = last;
}

void KeyFrames::mark(std::optional<Ctl> key)
{
    if (key == m_marked)
        return;
    for (const std::optional<Ctl> k : {m_marked, key})
        if (k)
            update(keyRect(*k));
    m_marked = key;
}

void KeyFrames::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_marked) {
        // Veiled and crossed, in neither frame's colour, so that it reads the same to
        // every eye.
        const QRectF r = keyRect(*m_marked);
        painter.fillRect(r, QColor(0, 0, 0, 120));
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = r.width() * 0.2;
        const QRectF cross = r.adjusted(inset, inset, -inset, -inset);
        for (const auto &[pen, width] : {std::pair{QColor(Qt::black), 7.0}, std::pair{QColor(Qt::white), 4.0}}) {
            painter.setPen(QPen(pen, width, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.topRight(), cross.bottomLeft());
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Bands of colour from the key's edge inwards, then a white line that tells the
    // frame from the key's face, which may be of a like colour.
    const auto frameKey = [&](Ctl key, std::initializer_list<QColor> colours) {
        QRect r = keyRect(key);
        for (const QColor &colour : colours) {
            const QRect inner = r.adjusted(kWidth, kWidth, -kWidth, -kWidth);
            painter.fillRect(QRect(r.left(), r.top(), r.width(), kWidth), colour);
            painter.fillRect(QRect(r.left(), inner.bottom() + 1, r.width(), kWidth), colour);
            painter.fillRect(QRect(r.left(), inner.top(), kWidth, inner.height()), colour);
            painter.fillRect(QRect(inner.right() + 1, inner.top(), kWidth, inner.height()), colour);
            r = inner;
        }
        painter.setPen(Qt::white);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    };
    if (m_first && m_first == m_last)
        frameKey(*m_first, {firstColour(), lastColour()});
    else if (m_first)
        frameKey(*m_first, {firstColour()});
    if (m_last && m_last != m_first)
        frameKey(*m_last, {lastColour()});
}

} // namespace tutor
