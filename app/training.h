#pragma once

// The training: a mode of the window, beside the tutor's own controls and never
// through them. A small button over the banner (shown while the banner is, in
// practice state), Ctrl+T or a screen reader's press enters it: the exercise then
// covers the display area and the letter keyboard shows the feedback, in the
// frames the practice box's lookup uses and a cross on a key typed wrong. Esc, the
// same button (now over the exercise's corner) or Ctrl+T leaves it, and the window
// is as it was. A click on any of the tutor's own controls leaves it first and is
// then that control's click.
//
// The model (what comes next, how a try is judged) and the store are the trainer's
// library (training/); the store is opened once the window's first frame is on
// the screen and works on its own thread.

#include "clock.h"
#include "store.h"
#include "trainer.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QPushButton;
class QShortcut;
class QWidget;

namespace tutor {

class Form1;
class KeyFrames;
class PracticeLookup;
class TrainingView;

class Training final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Training)

public:
    Training(Form1 &window, KeyFrames &frames, PracticeLookup &lookup);
    ~Training() override;

    bool active() const { return m_active; }
    void enter();
    // The focus goes back where it was, unless it has moved out of the exercise
    // already (a click on a button of the tutor's).
    void leave();
    void toggle();

    // The window tells when its display area or state may have changed.
    void windowChanged();

    QPushButton &button() const { return *m_button; }
    // Null until training is first entered.
    TrainingView *view() const { return m_view; }
    training::Trainer &trainer() { return model(); }
    // Whether the learner's history is read (or there is none to read).
    bool loaded() const { return m_loaded; }
    // Waits until every try so far is in the store.
    void flush();

signals:
    // The learner's history is read and training can begin.
    void ready();

protected:
    // While training, a press on any of the tutor's own controls leaves it first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ours(const QWidget *w) const;
    training::Trainer &model();
    void openStore();
    void restore(const std::vector<training::Try> &tries, const QList<QPair<char32_t, qint64>> &unlocked,
                 const QVariantMap &settings);
    void beginSession();
    void next();
    void typed(QChar letter);
    void showChart();
    void chooseFocus(int index);
    void chooseTarget(int index);
    void render();
    void placeButton();

    Form1 &m_window;
    KeyFrames &m_frames;
    PracticeLookup &m_lookup;
    QPushButton *m_button = nullptr;
    QShortcut *m_shortcut = nullptr;
    TrainingView *m_view = nullptr;
    QPointer<QWidget> m_focusBefore;

    training::SystemClock m_clock;
    std::unique_ptr<training::Trainer> m_trainer;
    training::StoreThread *m_store = nullptr;
    bool m_loaded = false;
    QString m_notice;

    std::vector<training::Focus> m_focuses;
    QStringList m_focusNames;
    bool m_active = false;
    bool m_summary = false;
    int m_sessionTries = 0;
    qint64 m_sessionStart = 0;
    QString m_previous;
};

} // namespace tutor
