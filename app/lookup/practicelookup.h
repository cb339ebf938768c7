#pragma once

// The practice box and its lookup: the Quick code of the character at the box's
// cursor framed on the keyboard, with its line at the box's edge.

#include <QObject>

namespace tutor {

class KeyFrames;
class PracticeBox;

// How to type the character in the practice box, shown as the box changes: while
// its cursor follows a character that has a Quick code (or that one character is
// selected) and the box is shown, the frames over the keys show the code and the
// box's line names it, which a screen reader reads as the box's description.
// Whatever changed the box, a keystroke, a paste or the logic, the code is looked
// up once, after the change is done, before the window paints again.
class PracticeLookup final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticeLookup)

public:
    PracticeLookup(PracticeBox &box, KeyFrames &frames);

    // How often the code has been looked up.
    int lookups() const { return m_lookups; }
    // While paused (the trainer has the keys' frames), nothing is looked up; on
    // going on, the code is looked up at once.
    void setPaused(bool paused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookUpLater();
    void lookUp();

    PracticeBox &m_box;
    KeyFrames &m_frames;
    bool m_pending = false;
    bool m_paused = false;
    int m_lookups = 0;
};

} // namespace tutor
