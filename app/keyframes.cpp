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

void KeyFrames::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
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
