#pragma once

// The tutor's one window.
//
// How a click flows: the window's controls are built by build() from the constant
// table in layout.cpp, one widget per row, in the row order, so that later rows
// lie in front. Each push button's clicked(), each letter key's
// PicturePanel::clicked() and the check box's stateChanged() call into Form
// (logic/form.h), which holds the six Integers and every handler. A handler
// changes the window only through the Controls interface, which this class
// implements on its widgets by control name: show or hide a panel, set a caption,
// a colour, the check box, a text, the selection, the focus, or the window's outer
// height. When a handler sets the check box to a new value, Qt's stateChanged()
// runs Check1_Click at once, inside that handler, exactly as a user's click on the
// box would. Nothing is loaded or decoded during a click: all pictures are bound
// to their panels when the window is built.
//
// The window is made empty and built once, by build(), before or after it is
// first shown: a start that kept the last start's frame shows that first and
// builds the controls behind it (application.h, startcover.h).
//
// Beside the logic, never through it: the training (training.h), which any click
// on the tutor's own controls leaves first; the keyboard reaches the same handlers
// (keyboardreach.h); a screen reader sees the controls by name (accessibility.h)
// and, after a letter key or a page button, is told what the display area now
// shows; and the practice box tells how to type the character at its cursor, in
// frames over the keys and a line in the box (practicelookup.h). A click on a
// framed key is a click on the key.

#include "controls.h"
#include "form.h"
#include "traininghost.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QPlainTextEdit;

namespace tutor {

class Announcer;
class KeyboardReach;
class KeyFrames;
class PracticeLookup;
class Training;
struct ControlSpec;

class Form1 final : public QWidget, public Controls, public TrainingHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

public:
    // The window without its controls: its caption, size and font.
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Makes every control of the layout, each shown or hidden explicitly as the
    // layout has it at start, the frames over the keys and the screen reader's
    // announcer; runs Form_Load and gives the practice box the focus. Once.
    void build();
    bool built() const { return m_built; }

    // The control; null before the window is built.
    QWidget *widget(Ctl c) const { return m_widgets[std::size_t(indexOf(c))]; }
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
    // The display panel or text on show over the banner, if any.
    std::optional<Ctl> displayed() const;

    // What the training asks of the window.
    QWidget &hostWindow() override { return *this; }
    bool readyForTraining() const override { return built(); }
    bool keyboardInView() const override { return state().LearnMode == 0; }
    bool bannerInView() const override { return keyboardInView() && !displayed(); }
    QRect exerciseArea() const override;
    QWidget *focusAfterTraining() const override;

    // The frames over the keys for the code of the character in the practice box.
    const KeyFrames &keyFrames() const { return *m_keyFrames; }
    const PracticeLookup &lookup() const { return *m_lookup; }
    Training &training() const { return *m_training; }

signals:
    // Once the first frame with the controls is on the screen.
    void firstFrameShown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void make(const ControlSpec &row);
    // Around every click of the tutor's own controls: training is left first, and
    // told after what the click changed.
    void beforeClick();
    void afterClick();
    void announceDisplay();
    void sizeBackingStoreForTallest();
    QPlainTextEdit *textBox(Ctl c) const;
    QCheckBox *checkBox(Ctl c) const;

    std::array<QWidget *, kControlCount> m_widgets{};
    Announcer *m_announcer = nullptr;
    KeyFrames *m_keyFrames = nullptr;
    PracticeLookup *m_lookup = nullptr;
    KeyboardReach *m_reach = nullptr;
    Training *m_training = nullptr;
    bool m_built = false;
    bool m_firstPainted = false;
    bool m_asStarted = true;
    Form m_form;
};

} // namespace tutor
