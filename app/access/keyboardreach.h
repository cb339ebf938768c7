#pragma once

#include "controls.h"

#include <QObject>

#include <array>

class QShortcut;
class QWidget;

namespace tutor {

// What the keyboard reaches in the window. Alt with a letter is a click on that
// letter key, Alt+Left / Alt+Page Up and Alt+Right / Alt+Page Down click the page
// buttons while they are shown. Tab passes over any control that lies below the
// window's lower edge (in learn state the keyboard band), and so do the letter
// keys' shortcuts: reach() is asked again whenever the window's height changes,
// and by the window when it moves a control.
class KeyboardReach final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardReach)

public:
    // `controls`: the window's controls, by control.
    KeyboardReach(QWidget &window, const std::array<QWidget *, kControlCount> &controls);

    // Whether the control lies in the window's visible area, as the window's height
    // now cuts it: its middle is above the lower edge.
    bool inView(Ctl c) const;
    void reach();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    const std::array<QWidget *, kControlCount> &m_controls;
    std::array<Qt::FocusPolicy, kControlCount> m_focusPolicies{};
    std::array<QShortcut *, 26> m_keyShortcuts{};
};

} // namespace tutor
