#include "keyboardreach.h"

#include "picturepanel.h"

#include <QEvent>
#include <QPushButton>
#include <QShortcut>

namespace tutor {

using namespace Qt::StringLiterals;

KeyboardReach::KeyboardReach(QWidget &window, const std::array<QWidget *, kControlCount> &controls)
    : QObject(&window)
    , m_window(window)
    , m_controls(controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i)
        m_focusPolicies[i] = controls[i]->focusPolicy();
    // Alt with a letter: no input method takes it, and the practice box types
    // nothing with it. The shortcut belongs to its key, so that it is a click on it.
    for (int k = 0; k < 26; ++k) {
        auto *key = static_cast<PicturePanel *>(controls[std::size_t(indexOf(nth(Ctl::A, k)))]);
        auto *shortcut = new QShortcut(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + k)), key);
        connect(shortcut, &QShortcut::activated, key, &PicturePanel::click);
        m_keyShortcuts[std::size_t(k)] = shortcut;
    }
    // The page buttons' shortcuts belong to them: they work only while the buttons are shown.
    const auto pageKeys = [&](Ctl button, Qt::Key arrow, Qt::Key page) {
        auto *b = static_cast<QPushButton *>(controls[std::size_t(indexOf(button))]);
        auto *shortcut = new QShortcut(b);
        shortcut->setKeys({QKeyCombination(Qt::AltModifier, arrow), QKeyCombination(Qt::AltModifier, page)});
        connect(shortcut, &QShortcut::activated, b, &QPushButton::click);
        QStringList written;
        for (const QKeySequence &k : shortcut->keys())
            written << k.toString(QKeySequence::NativeText);
        b->setToolTip(written.join(u", "_s));
    };
    pageKeys(Ctl::Command11, Qt::Key_Left, Qt::Key_PageUp);
    pageKeys(Ctl::Command12, Qt::Key_Right, Qt::Key_PageDown);
    window.installEventFilter(this);
    reach();
}

bool KeyboardReach::inView(Ctl c) const
{
    return m_window.rect().contains(m_controls[std::size_t(indexOf(c))]->geometry().center());
}

void KeyboardReach::reach()
{
    for (int i = 0; i < kControlCount; ++i) {
        const Qt::FocusPolicy own = m_focusPolicies[std::size_t(i)];
        if (own != Qt::NoFocus)
            m_controls[std::size_t(i)]->setFocusPolicy(inView(Ctl(i)) ? own : Qt::NoFocus);
    }
    for (int k = 0; k < 26; ++k)
        m_keyShortcuts[std::size_t(k)]->setEnabled(inView(nth(Ctl::A, k)));
}

bool KeyboardReach::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Resize)
        reach();
    return false;
}

} // namespace tutor
