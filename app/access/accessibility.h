#pragma once

// What a screen reader is told of the window and each panel, and how it reaches
// every key.

#include "controls.h"

#include <QWidget>

#include <optional>

namespace tutor {

// Makes the window readable to screen readers: the window itself is a window named
// by its caption; every letter key is a button named by its letter and its Tamlo
// letters, which a screen reader can press and whose shortcut it can tell; every
// chart, page and legend is a picture with a name and a description (descriptions.h).
// Installed once, by setUpApplication().
void installAccessibility();

// Tells a screen reader what has just come into view where the user did not move
// the focus: when a letter key or a page button changes the display area, the new
// panel's name and description. It is a notification, an object without a size of
// its own, that a screen reader speaks when it is shown; its words are made only
// when a screen reader asks for them, so that a click costs nothing more where no
// screen reader listens.
class Announcer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Announcer)

public:
    explicit Announcer(QWidget *parent);

    void announce(Ctl panel);
    std::optional<Ctl> announced() const { return m_panel; }

private:
    std::optional<Ctl> m_panel;
};

} // namespace tutor
