#pragma once

#include "controls.h"

#include <QWidget>

#include <array>
#include <optional>

namespace tutor {

// Frames drawn over the letter keys for a character's Quick code: the key of the
// first code framed in red and the key of the last code in blue, the colours the
// charts give the two codes; one key with both codes wears both frames, red
// outside blue. A widget of its own over the keyboard, which the key pictures
// know nothing of; it takes no click and no focus, so a click on a framed key is a
// click on the key.
class KeyFrames final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyFrames)

public:
    // keys: the 26 letter keys A to Z, in the parent's coordinates.
    KeyFrames(const std::array<QRect, 26> &keys, QWidget *parent);

    // Frames drawn while a first key is given; the last may be none (a one-letter
    // code). Only the keys whose frames change are drawn again.
    void frame(std::optional<Ctl> first, std::optional<Ctl> last);
    std::optional<Ctl> first() const { return m_first; }
    std::optional<Ctl> last() const { return m_last; }
    // A key typed wrong, veiled and crossed out; none clears it.
    void mark(std::optional<Ctl> key);
    std::optional<Ctl> marked() const { return m_marked; }

    static const QColor &firstColour();
    static const QColor &lastColour();
    // How far into its key each frame reaches, in pixels.
    static constexpr int kWidth = 3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect keyRect(Ctl key) const;

    std::array<QRect, 26> m_keys; // in this widget's coordinates
    std::optional<Ctl> m_first;
    std::optional<Ctl> m_last;
    std::optional<Ctl> m_marked;
};

} // namespace tutor
