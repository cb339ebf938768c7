#pragma once

// The tutor's one window.
//
// How a click flows: the window is built from the constant table in layout.cpp,
// one widget per row, in the row order, so that later rows lie in front. Each push
// button's clicked(), each letter key's PicturePanel::clicked() and the check box's
// stateChanged() call into Form (logic/form.h), which holds the six Integers and
// every handler. A handler changes the window only through the Controls interface,
// which this class implements on its widgets by control name: show or hide a
// panel, set a caption, a colour, the check box, a text, the selection, the focus,
// or the window's outer height. When a handler sets the check box to a new value,
// Qt's stateChanged() runs Check1_Click at once, inside that handler, exactly as a
// user's click on the box would. Nothing is loaded or decoded during a click: all
// pictures are bound to their panels when the window is built.
//
// A start shows at once the frame the last start painted, which it kept, and
// builds the controls while that frame is on the screen (application.h); they
// paint the same pixels over it. The first start builds them before its first frame.
//
// The keyboard reaches the same handlers: Alt with a letter is a click on that
// letter key, Alt+Left / Alt+Page Up and Alt+Right / Alt+Page Down click the page
// buttons while they are shown, Enter presses a focused button as Space does. Tab
// passes over any control that lies below the window's lower edge (in learn state
// the keyboard band), and so do the letter keys' shortcuts. A screen reader sees
// the same controls by name (accessibility.h), and after a letter key or a page
// button it is told what the display area now shows.
//
// The practice box answers how to type a character: while its cursor follows a
// character that has a Quick code (or that one character is selected), frames over
// the keys show the code and a line in the box names it (practicebox.h,
// keyframes.h). That runs beside the logic, never through it, and a click on a
// framed key is a click on the key.

#include "controls.h"
#include "form.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QShortcut;

namespace tutor {

class Announcer;
class KeyFrames;
struct ControlSpec;

class Form1 final : public QWidget, public Controls
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

public:
    explicit Form1(QWidget *parent = nullptr);
    // A window that first shows the frame an earlier start painted (`lastFrame`, at
    // the screen's device pixels) and builds its controls, after `setUp`, once
    // that frame is on the screen or when one is first asked for.
    Form1(QImage lastFrame, std::function<void()> setUp);
    ~Form1() override;

    // The control (the introduction's box is made when first asked for, or once
    // the first frame is painted).
    QWidget *widget(Ctl c) const;
    // Whether the window is as it started: no click, no key, no text yet.
    bool asStarted() const { return m_asStarted; }
    const FormState &state() const { return m_form.state(); }
    Form &form() { return m_form; }

    // Controls
    bool visible(Ctl c) const override;
    void setVisible(Ctl c, bool on) override;
    void setCaption(Ctl c, const QString &caption) override;
    void setBackColor(Ctl c, VbColor color) override;
    void setTop(Ctl c, int twips) override;
    int value(Ctl c) const override;
    void setValue(Ctl c, int value) override;
    void setEnabled(Ctl c, bool on) override;
    QString text(Ctl c) const override;
    void setText(Ctl c, const QString &text) override;
    void setSelStart(Ctl c, int start) override;
    void setSelLength(Ctl c, int length) override;
    void setFocus(Ctl c) override;
    void copySelection(Ctl c) override;
    void setWindowHeight(int twips) override;

    using QWidget::setEnabled;
    using QWidget::setFocus;
    using QWidget::setVisible;

    // Whether the control lies in the window's visible area, as the window's height
    // now cuts it: its middle is above the lower edge.
    bool inView(Ctl c) const;

    // The frames over the keys for the code of the character in the practice box.
    const KeyFrames &keyFrames() const { return *m_keyFrames; }

signals:
    // Once the first frame with the controls is on the screen.
    void firstFrameShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildOnce();
    void build();
    QWidget *make(const ControlSpec &row);
    QWidget *makeLate();
    void addShortcuts();
    void updateReach();
    void announceDisplay();
    void showCode();
    void sizeBackingStoreForTallest();
    QPlainTextEdit *textBox(Ctl c) const;
    QCheckBox *checkBox(Ctl c) const;

    std::array<QWidget *, kControlCount> m_widgets{};
    std::array<Qt::FocusPolicy, kControlCount> m_focusPolicies{};
    std::array<QShortcut *, 26> m_keyShortcuts{};
    Announcer *m_announcer = nullptr;
    KeyFrames *m_keyFrames = nullptr;
    bool m_firstPainted = false;
    bool m_built = false;
    bool m_asStarted = true;
    QImage m_lastFrame;
    std::function<void()> m_setUp;
    Form m_form;
};

} // namespace tutor
