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
// The model (the session, what comes next, how a try is judged) and the store are
// the trainer's library (training/): this draws what the session says and passes it
// the keys and the choices. The store is opened once the window's first frame is on
// the screen and works on its own thread.

#include "clock.h"
#include "progress.h"
#include "progresspictures.h"
#include "session.h"
#include "store.h"
#include "storethread.h"
#include "trainer.h"
#include "typing.h"
#include "passages.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QPushButton;
class QShortcut;
class QTimer;
class QWidget;

namespace tutor {

class TrainingHost;
class KeyFrames;
class PracticeLookup;
class TrainingView;
struct TrainingScreen;

class Training final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Training)

public:
    Training(TrainingHost &window, KeyFrames &frames, PracticeLookup &lookup);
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
    training::Session &session() { return model(); }
    training::Trainer &trainer() { return model().trainer(); }
    // Whether the learner's history is read (or there is none to read).
    bool loaded() const { return m_session && m_session->loaded(); }
    // The progress, once the whole log is read; null before.
    const training::Progress *progress() const { return m_session ? m_session->progress() : nullptr; }
    // The characters due today (in the whole order), known once the log is read.
    int dueToday() const { return m_session ? m_session->dueToday() : 0; }
    // Shows the progress's page (in training), or the exercise again.
    void showProgress(bool shown);
    bool progressShown() const { return m_page >= 0; }
    // The log's export and import, as the window's buttons do them after the file
    // is chosen; the result comes by exchanged(). One at a time: while one runs,
    // another is refused (false).
    bool exportTo(const QString &path);
    bool importFrom(const QString &path);
    bool exchanging() const { return m_exchanging; }
    // The sentence about the store the exercise shows, if any.
    QString notice() const;
    // Opens the learner's store, once the window's first frame is on the screen.
    void openStore();
    // Waits until every try so far has been offered to the store.
    void flush();
    // The store's thread, once the window has opened it: for tests.
    training::StoreThread *store() const { return m_store; }

    // The exercises: the codes, passages typed with the learner's input method, and
    // the timed test rehearsed. F3 or the foot's chooser goes from one to the next.
    enum class Exercise { Codes = 0, Passage = 1, Test = 2 };
    Exercise exercise() const { return m_exercise; }
    void chooseExercise(Exercise e);
    // The passage being typed, or typed last; null in the codes.
    const training::PassageTyping *typing() const { return m_typing.get(); }
    const training::Passage *passage() const { return m_passage; }
    // Begins the passage of that name in the passage exercise, whatever would come
    // next: for benchmarks and tests. False for none of that name.
    bool typePassage(const QString &name);
    // The timed test's aim (characters a minute) and rule (characters off a slip).
    int testAim() const { return m_aim; }
    int testDeduction() const { return m_deduction; }

signals:
    // The learner's history is read and training can begin.
    void ready();
    // The whole log is read: the progress and the reviews are known.
    void progressReady();
    void exchanged(const training::ExchangeResult &result, bool import);

protected:
    // While training, a press on any of the tutor's own controls leaves it first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ours(const QWidget *w) const;
    training::Session &model();
    void restore(const std::vector<training::Try> &tries, const QList<QPair<char32_t, qint64>> &unlocked,
                 const QVariantMap &settings);
    void beginSession();
    void next();
    void clearKeyboard();
    void typed(QChar letter);
    void showChart();
    void chooseFocus(int index);
    void chooseTarget(int index);
    void render();
    void placeButton();
    void readLog();
    void saveStateChanged(const training::SaveState &state);
    void turnPage(int step);
    void chooseGoal(int index);
    void askFile(bool import);
    void beginPassage(const training::Passage *chosen = nullptr);
    void passagePreedit(const QString &preedit);
    void passageCommitted(const QString &text);
    void passageBackspaced();
    void endPassage();
    // A passage begun and not finished, kept as far as it went.
    void keepPassageBegun();
    // The passage ended: to the store, the progress and the trainer.
    void keepPassage();
    void readPassages();
    void renderPassage(TrainingScreen &s);

    TrainingHost &m_host;
    QWidget &m_window;
    KeyFrames &m_frames;
    PracticeLookup &m_lookup;
    QPushButton *m_button = nullptr;
    QShortcut *m_shortcut = nullptr;
    TrainingView *m_view = nullptr;
    QPointer<QWidget> m_focusBefore;

    training::SystemClock m_clock;
    std::unique_ptr<training::Session> m_session;
    training::StoreThread *m_store = nullptr;
    QString m_notice;     // what the open or the last export or import said
    QString m_saveNotice; // while tries wait to be written
    bool m_readOnly = false;
    bool m_exchanging = false;

    int m_page = -1; // the progress's page on show; -1 for none
    int m_lastPage = 0;

    bool m_active = false;
    QString m_previous; // how the last character went

    Exercise m_exercise = Exercise::Codes;
    std::unique_ptr<training::PassageTyping> m_typing;
    const training::Passage *m_passage = nullptr;
    // Passages typed since the store was last asked for all it keeps.
    std::vector<training::TypedPassage> m_passagesSinceRead;
    int m_passageKinds = 0;              // the index of the passage chooser
    int m_aim = 20;
    int m_deduction = 1;
    QString m_slipLine;             // the last slip in the passage
    bool m_withoutInputMethod = false; // letters came as keys
    QTimer *m_clockTimer = nullptr;    // the test's countdown
    qint64 m_passageEnded = 0;         // on the monotonic clock
};

} // namespace tutor
