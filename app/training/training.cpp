/*
 * Runs the code-typing trainer inside the tutor's window: a button and Ctrl+T toggle it, and while
 * it is active a lazily built TrainingView covers the exercise area and an app-wide event filter
 * watches for presses elsewhere. A Session, made on first use by model(), holds the deck, tries
 * and settings. StoreThread fills the Session step by step, in this order: opened, load, loaded
 * (restore), then the log read, then the kept passages. There are three exercises: code drills
 * driven by typed letters, and passages and timed tests typed through a PassageField. Every change
 * ends in render(), which builds a TrainingScreen and hands it to the view.
 */
#include "training.h"

#include "codes.h"
#include "colourgroups.h"
#include "controls.h"
#include "keyframes.h"
#include "passagefield.h"
#include "practicelookup.h"
#include "traininghost.h"
#include "trainingview.h"
#include "words.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace tutor {

using namespace Qt::StringLiterals;
using namespace training;

namespace {

// Where the button stands: over the banner's black below its burst, and over the
// exercise's top right corner while training.
const QRect kOverBanner(262, 228, 146, 24);
const QRect kOverExercise(470, 4, 106, 22);

// Copies each colour group's name and keys into a FocusGroup, in the assets' order, for the
// Session's list of focuses.
std::vector<FocusGroup> focusGroups()
{
    std::vector<FocusGroup> out;
    for (const assets::ColourGroup &g : assets::colourGroups())
        out.push_back({g.name, g.keys});
    return out;
}

// Counts from Ctl::A, so 'C' gives nth(Ctl::A, 2). Any other character, lower case included, gives
// nullopt, and the keyboard then marks or frames nothing for it.
std::optional<Ctl> keyOf(QChar letter)
{
    if (letter < u'A' || letter > u'Z')
        return std::nullopt;
    return nth(Ctl::A, letter.unicode() - u'A');
}

} // namespace

// The object is parented to the host window and dies with it. The button and the shortcut both
// call toggle(). The store is not opened here; openStore() does that.
Training::Training(TrainingHost &window, KeyFrames &frames, PracticeLookup &lookup)
    : QObject(&window.hostWindow())
    , m_host(window)
    , m_window(window.hostWindow())
    , m_frames(frames)
    , m_lookup(lookup)
{
    m_button = new QPushButton(u"練習速成碼 (Ctrl+T)"_s, &m_window);
    m_button->setObjectName(u"TrainingButton"_s);
    m_button->setFocusPolicy(Qt::NoFocus); // the tutor's own tab order stays as it is
    m_button->setAccessibleName(u"練習速成碼"_s);
    m_button->setAccessibleDescription(u"打出所示字的速成碼，計時並記下進度；Ctrl+T 進入或離開"_s);
    m_button->setStyleSheet(u"QPushButton { color: #FFD24A; background: #1A1A1A; border: 1px solid #8A6A10;"
                            " border-radius: 4px; padding: 0 6px; }"
                            " QPushButton:hover { background: #2A2A2A; border-color: #FFD24A; }"_s);
    QFont font = m_button->font();
    font.setPixelSize(12);
    m_button->setFont(font);
    connect(m_button, &QPushButton::clicked, this, &Training::toggle);
    m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), &m_window);
    connect(m_shortcut, &QShortcut::activated, this, &Training::toggle);
    placeButton();

    // Tab to one of the tutor's own controls leaves training too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Only focus that moves to a widget inside this window, other than the button or the view,
        // ends training. Focus that goes to nothing or to another top-level window does not.
        if (m_active && now && m_window.isAncestorOf(now) && !ours(now))
            leave();
    });
}

// The view's descendants count too, so focus in the passage field or a chooser does not end
// training.
bool Training::ours(const QWidget *w) const
{
    return w == m_button || (m_view && (w == m_view || m_view->isAncestorOf(w)));
}

// Installed on qApp only between enter() and leave(). It always returns false, so the press still
// reaches its widget after training ends.
bool Training::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the exercise stays there (the view takes every press); one on the
    // window's own background is no control of the tutor's.
    if (m_active && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (m_window.isAncestorOf(w) && !ours(w))
            leave();
    }
    return false;
}

Training::~Training() = default;

Session &Training::model()
{
    // Made once the first frame is on the screen (or when training begins before
    // that): the deck it is made with is no part of a start.
    if (!m_session)
        m_session = std::make_unique<Session>(Deck::builtIn(), m_clock, focusGroups());
    return *m_session;
}

// Runs only once, since later calls return while m_store exists. The Session is made first so that
// the loaded tries have somewhere to go.
void Training::openStore()
{
    if (m_store)
        return;
    model();
    m_store = new StoreThread(this);
    connect(m_store, &StoreThread::opened, this, [this](const OpenResult &result) {
        // The store's condition comes first, and the count of recovered records is appended to it;
        // trimmed() drops the leading space when the condition text is empty.
        m_notice = words::storeCondition(result);
        m_readOnly = result.readOnly;
        if (result.recovered > 0)
            m_notice = QString(m_notice + u' ' + words::recovered(result.recovered)).trimmed();
        m_store->load(Session::kTriesRestored);
    });
    connect(m_store, &StoreThread::loaded, this, &Training::restore);
    connect(m_store, &StoreThread::saveStateChanged, this, &Training::saveStateChanged);
    connect(m_store, &StoreThread::exchanged, this, [this](const ExchangeResult &r, bool import) {
        // Clears the flag that exportTo and importFrom set, so another exchange can begin.
        m_exchanging = false;
        m_notice = words::exchanged(r, import);
        if (import && r.ok && r.added > 0) {
            // The tries may lie before those known: the history is read again.
            model().forget();
            m_store->load(Session::kTriesRestored);
        }
        render();
        emit exchanged(r, import);
    });
    m_store->open(Store::defaultPath());
}

// Runs after restore(). When the log is read, handOver decides whether the read still counts; if
// it refuses, nothing below runs. Otherwise the passages are read and the button is placed again,
// because the due count is now known.
void Training::readLog()
{
    // Filled on the store's thread and handed over with the read that filled it.
    const Session::LogRead read = model().beginLogRead();
    m_store->readLog(
        [progress = read.progress](const std::vector<Try> &page) {
            for (const Try &t : page)
                progress->add(t);
        },
        [this, read] {
            if (!model().handOver(read))
                return;
            readPassages();
            placeButton();
            emit progressReady();
            render();
        });
}

// Passages kept while this read is under way go into m_passagesSinceRead through keepPassage().
// They are added after setPassages so that the stored list does not replace them.
void Training::readPassages()
{
    // Those typed from now on are not in what comes back.
    m_passagesSinceRead.clear();
    m_store->readPassages([this](const std::vector<TypedPassage> &kept) {
        model().setPassages(kept);
        model().addPassages(m_passagesSinceRead);
        // What the passages of the last day got wrong or slow comes back in the
        // codes after a start too.
        const qint64 dayAgo = m_clock.now() - 24 * 3600 * 1000;
        for (const TypedPassage &p : kept)
            if (p.startedAt >= dayAgo)
                model().trainer().bringBack(charactersToTrain(p));
        render();
    });
}

void Training::saveStateChanged(const SaveState &state)
{
    m_saveNotice = words::saveState(state, m_readOnly);
    render();
}

// A non-empty save notice always wins over the open or exchange notice.
QString Training::notice() const
{
    return m_saveNotice.isEmpty() ? m_notice : m_saveNotice;
}

void Training::flush()
{
    if (m_store)
        m_store->flush();
}

// Slot for the store's loaded signal. If training was entered before loading finished, only a
// Loading screen was shown, so the session starts here.
void Training::restore(const std::vector<Try> &tries, const QList<QPair<char32_t, qint64>> &unlocked,
                       const QVariantMap &settings)
{
    model().restore(tries, unlocked, settings);
    if (m_store)
        readLog();
    emit ready();
    if (m_active && !model().trainer().current())
        beginSession();
}

// The label and the place depend on whether training is active and how many characters are due.
void Training::placeButton()
{
    const int due = dueToday();
    QString label = m_active ? u"結束練習 (Esc)"_s : u"練習速成碼 (Ctrl+T)"_s;
    QString description = u"打出所示字的速成碼，計時並記下進度；Ctrl+T 進入或離開"_s;
    QRect place = m_active ? kOverExercise : kOverBanner;
    if (!m_active && due > 0) {
        // How many are due today, at a glance.
        label = u"練習速成碼 · 今日待溫 %1 (Ctrl+T)"_s.arg(due);
        description = u"今日有 %1 個字要溫習。"_s.arg(due) + description;
        // Wider about the same middle, over the banner's black.
        const int wide = std::max(place.width(), QFontMetrics(m_button->font()).horizontalAdvance(label) + 16);
        // The extra width is split about the middle. With 146 px growing to 197, the extra is 51:
        // the left edge moves by 25 and the right edge by 26.
        place.adjust(-(wide - place.width()) / 2, 0, (wide - place.width() + 1) / 2, 0);
    }
    m_button->setGeometry(place);
    m_button->setText(label);
    m_button->setAccessibleDescription(description);
    m_button->raise();
}

// While training, the button stays visible so that training can be left; otherwise the host
// decides.
void Training::windowChanged()
{
    if (m_active) {
        m_button->setVisible(true);
        return;
    }
    // Shown only over the banner, in practice state: no display panel and no text
    // over it, and the keyboard in view.
    m_button->setVisible(m_host.bannerInView());
}

void Training::toggle()
{
    m_active ? leave() : enter();
}

// Does nothing unless the host is ready and the keyboard is in view. The widget that had focus is
// remembered so that leave() can give focus back. The view and its connections are built only on
// the first entry and kept afterwards.
void Training::enter()
{
    if (m_active || !m_host.readyForTraining())
        return;
    if (!m_host.keyboardInView())
        return; // the keyboard, which shows the feedback, lies below the window's edge
    m_active = true;
    m_focusBefore = QApplication::focusWidget();
    qApp->installEventFilter(this);
    if (!m_view) {
        m_view = new TrainingView(&m_window);
        m_view->setGeometry(m_host.exerciseArea());
        for (const Focus &f : model().focuses())
            m_view->focusChooser().addItem(words::focusName(f));
        // The items follow Session::kTargets, so a chooser index is a target index.
        for (const int ms : Session::kTargets)
            m_view->targetChooser().addItem(u"回想 %1 秒內"_s.arg(words::seconds(ms)));
        connect(m_view, &TrainingView::letterTyped, this, &Training::typed);
        connect(m_view, &TrainingView::leaveAsked, this, &Training::leave);
        connect(m_view, &TrainingView::goOnAsked, this, [this] {
            if (m_exercise != Exercise::Codes) {
                // Enter ends a passage begun (the learner stops there), or goes on
                // to the next once it is ended.
                // A test's time ran out while the learner was typing: the Enter
                // of a phrase just after it does not take the result away.
                if (!m_typing)
                    return;
                if (!m_typing->finished()) {
                    if (m_typing->started())
                        endPassage();
                } else if (m_clock.elapsed() - m_passageEnded > 1500) {
                    beginPassage();
                }
            } else if (model().inSummary()) {
                beginSession();
            }
        });
        connect(m_view, &TrainingView::chartAsked, this, &Training::showChart);
        connect(m_view, &TrainingView::focusChosen, this, &Training::chooseFocus);
        connect(m_view, &TrainingView::targetChosen, this, &Training::chooseTarget);
        for (const int n : Session::kGoals)
            m_view->goalChooser().addItem(u"每日目標 %1 次"_s.arg(n));
        connect(m_view, &TrainingView::progressAsked, this, [this] { showProgress(!progressShown()); });
        connect(m_view, &TrainingView::pageAsked, this, &Training::turnPage);
        connect(m_view, &TrainingView::goalChosen, this, &Training::chooseGoal);
        connect(m_view, &TrainingView::exportAsked, this, [this] { askFile(false); });
        connect(m_view, &TrainingView::importAsked, this, [this] { askFile(true); });
        // The names follow the Exercise values, which the exerciseChosen slot casts the index
        // into.
        for (const QString &name : words::exerciseNames())
            m_view->exerciseChooser().addItem(name);
        for (int i = 0; i < kPassageSets; ++i)
            m_view->passageChooser().addItem(words::passageSetName(PassageSet(i)));
        for (const auto &[perMinute, length] : kTestMarks) {
            Q_UNUSED(length)
            m_view->aimChooser().addItem(words::testAim(perMinute));
        }
        // This order matches the array in the deductionChosen slot, so the chooser index picks the
        // deduction directly.
        for (const int n : {1, 2, 0})
            m_view->deductionChooser().addItem(words::testDeduction(n));
        connect(m_view, &TrainingView::exerciseChosen, this, [this](int i) { chooseExercise(Exercise(i)); });
        connect(m_view, &TrainingView::nextExerciseAsked, this,
                [this] { chooseExercise(Exercise((int(m_exercise) + 1) % 3)); });
        connect(m_view, &TrainingView::passagesChosen, this, [this](int i) {
            m_passageKinds = i;
            keepPassageBegun();
            beginPassage();
        });
        connect(m_view, &TrainingView::aimChosen, this, [this](int i) {
            // The index is clamped to 0–2, so any chooser index picks one of the first three
            // marks.
            m_aim = kTestMarks[std::clamp(i, 0, 2)].first;
            render();
        });
        connect(m_view, &TrainingView::deductionChosen, this, [this](int i) {
            m_deduction = std::array{1, 2, 0}[std::size_t(std::clamp(i, 0, 2))];
            // The rule holds from the next test on; one not begun takes it now.
            if (m_typing && m_typing->isTest() && !m_typing->started())
                beginPassage();
            render();
        });
        PassageField &field = m_view->passageField();
        connect(&field, &PassageField::preeditChanged, this, &Training::passagePreedit);
        connect(&field, &PassageField::committed, this, &Training::passageCommitted);
        connect(&field, &PassageField::backspaced, this, &Training::passageBackspaced);
        connect(&field, &PassageField::keyWithoutInputMethod, this, [this] {
            m_withoutInputMethod = true;
            render();
        });
        // renderPassage maps the aim back to an index: 15 gives 0, 30 gives 2, and anything else
        // gives 1.
        m_view->aimChooser().setCurrentIndex(1);
        // The ticks matter only during a test that has begun and is not finished. When no time
        // remains the test is ended; otherwise the screen is redrawn to update the countdown.
        m_clockTimer = new QTimer(this);
        m_clockTimer->setInterval(250);
        connect(m_clockTimer, &QTimer::timeout, this, [this] {
            if (!m_typing || !m_typing->isTest() || m_typing->finished())
                return;
            if (m_typing->started() && m_typing->remaining() == 0)
                endPassage();
            else
                render();
        });
    }
    // The lookup pauses and the keyboard's frame and mark are cleared while training owns the
    // screen.
    m_lookup.setPaused(true);
    m_frames.frame(std::nullopt, std::nullopt);
    m_frames.mark(std::nullopt);
    m_view->raise();
    m_view->show();
    placeButton();
    m_button->show();
    m_view->setFocus(Qt::OtherFocusReason);
    if (m_exercise != Exercise::Codes)
        beginPassage();
    else if (model().loaded())
        beginSession();
    else
        render();
}

// m_page = -1 closes the progress pages. A passage that has begun is kept before the view goes
// away.
void Training::leave()
{
    if (!m_active)
        return;
    m_active = false;
    m_page = -1;
    keepPassageBegun();
    qApp->removeEventFilter(this);
    const QWidget *focus = QApplication::focusWidget();
    // Read before hide(), because hiding the view moves focus elsewhere.
    const bool focusHere = !focus || ours(focus);
    // A try not finished is not kept: it did not happen.
    m_view->showChart({});
    m_view->hide();
    m_frames.mark(std::nullopt);
    m_frames.frame(std::nullopt, std::nullopt);
    m_lookup.setPaused(false);
    placeButton();
    windowChanged();
    // Focus goes back only if it was in training or nowhere. It goes to the remembered widget if
    // that is still visible, otherwise to the host's choice.
    if (focusHere) {
        QWidget *back =
            m_focusBefore && m_focusBefore->isVisible() ? m_focusBefore.data() : m_host.focusAfterTraining();
        back->setFocus(Qt::OtherFocusReason);
    }
}

// The choosers are set to the session's own indices so that they show what the new session uses.
void Training::beginSession()
{
    clearKeyboard();
    model().begin();
    m_view->focusChooser().setCurrentIndex(model().focusIndex());
    m_view->targetChooser().setCurrentIndex(model().targetIndex());
    render();
}

void Training::clearKeyboard()
{
    m_frames.mark(std::nullopt);
    m_frames.frame(std::nullopt, std::nullopt);
    m_view->showChart({});
}

void Training::next()
{
    clearKeyboard();
    model().next();
    render();
}

// Letters count only in the code drill, with the history loaded, no summary or progress page
// shown, and a card due.
void Training::typed(QChar letter)
{
    if (m_exercise != Exercise::Codes)
        return;
    Session &session = model();
    if (!session.loaded() || session.inSummary() || progressShown() || !session.trainer().current())
        return;
    const Card card = *session.trainer().current();
    const Trainer::Step step = session.press(letter);
    if (step.wrongNow) {
        // The wrong key is marked and the code's first and last keys are framed; a one-letter code
        // frames only its first key.
        m_frames.mark(keyOf(letter));
        m_frames.frame(keyOf(card.code.front()), card.code.size() > 1 ? keyOf(card.code.back()) : std::optional<Ctl>());
    }
    if (!step.finished) {
        render();
        return;
    }
    const Try &t = *step.done;
    // The try is saved together with the characters it unlocked.
    if (m_store)
        m_store->append(t, step.unlocked);
    // The first try's unlocking is the set every learner starts with: not named.
    m_previous = words::previousTry(card, t, session.sessionTries() > 1 ? step.unlocked : QList<char32_t>());
    // The session has gone on to the next character, or to its summary.
    clearKeyboard();
    render();
}

// The chart is shown only while the current card stands wrong and the judgement names one; its
// name gets the "Show_" prefix.
void Training::showChart()
{
    const Judgement &j = model().trainer().judgement();
    if (m_active && !model().inSummary() && j.state == Judgement::State::Wrong && !j.chart.isNull())
        m_view->showChart(u"Show_"_s + j.chart);
}

void Training::chooseFocus(int index)
{
    if (!model().chooseFocus(index))
        return;
    if (m_store)
        m_store->setSetting(QString::fromUtf16(Session::kFocusSetting), model().trainer().focus().id);
    // A new session has begun, where the history is known.
    if (model().loaded())
        beginSession();
}

void Training::chooseTarget(int index)
{
    if (!model().chooseTarget(index))
        return;
    if (m_store)
        m_store->setSetting(QString::fromUtf16(Session::kTargetSetting), model().trainer().rules().targetRecall);
    render();
}

// m_page is -1 while the pages are hidden, and m_lastPage reopens the page that was left.
void Training::showProgress(bool shown)
{
    // Asked for before the history is read, it shows once it is.
    if (!m_active || shown == progressShown())
        return;
    if (shown) {
        m_page = m_lastPage;
        // A try not finished is not kept.
        m_frames.mark(std::nullopt);
        m_frames.frame(std::nullopt, std::nullopt);
        m_view->showChart({});
        render();
        return;
    }
    m_lastPage = m_page;
    m_page = -1;
    if (m_exercise != Exercise::Codes)
        render();
    else if (model().inSummary() || !model().loaded())
        render();
    else
        next();
}

void Training::turnPage(int step)
{
    if (!progressShown())
        return;
    // Adding kProgressPages keeps a step back from the first page in range: (0 − 1 + 7) % 7 = 6.
    m_page = (m_page + step + kProgressPages) % kProgressPages;
    render();
}

void Training::chooseGoal(int index)
{
    if (!model().chooseGoal(index))
        return;
    if (m_store)
        m_store->setSetting(QString::fromUtf16(Session::kGoalSetting), model().goal());
    render();
}

// Focus returns to the view after the dialog closes. An empty path means the dialog was cancelled.
void Training::askFile(bool import)
{
    if (!m_store || m_exchanging)
        return;
    // The suggested file sits in the home folder and carries today's date in ISO form.
    const QString suggested =
        QDir::home().filePath(u"brevik-練習紀錄-%1.csv"_s.arg(QDate::currentDate().toString(Qt::ISODate)));
    const QString path = import
                             ? QFileDialog::getOpenFileName(m_view, u"匯入練習紀錄"_s, QDir::homePath(),
                                                            u"CSV 檔 (*.csv);;所有檔案 (*)"_s)
                             : QFileDialog::getSaveFileName(m_view, u"匯出練習紀錄"_s, suggested, u"CSV 檔 (*.csv)"_s);
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
    if (path.isEmpty())
        return;
    import ? importFrom(path) : exportTo(path);
}

// A true result means only that the export has started. The outcome arrives through the store's
// exchanged signal, and a second exchange is refused until it does.
bool Training::exportTo(const QString &path)
{
    if (!m_store || m_exchanging)
        return false;
    m_exchanging = true;
    m_notice = words::exchanging(false);
    render();
    m_store->exportTo(path);
    return true;
}

bool Training::importFrom(const QString &path)
{
    if (!m_store || m_exchanging)
        return false;
    m_exchanging = true;
    m_notice = words::exchanging(true);
    render();
    m_store->importFrom(path);
    return true;
}

// Does nothing until the view exists. Passage exercises with no progress page open go to
// renderPassage; everything else shows loading, progress, summary or exercise.
void Training::render()
{
    if (!m_view)
        return;
    TrainingScreen s;
    s.notice = notice();
    s.exchanging = m_exchanging;
    s.exercise = int(m_exercise);
    m_view->exerciseChooser().setCurrentIndex(int(m_exercise));
    const Session &session = model();
    const Trainer &t = session.trainer();
    if (m_exercise != Exercise::Codes && !progressShown()) {
        renderPassage(s);
        m_view->present(s);
        return;
    }
    // The progress pages need the whole log read, so asking for them early shows Loading until it
    // is.
    if (!session.loaded() || (progressShown() && !session.logRead())) {
        s.kind = TrainingScreen::Kind::Loading;
    } else if (progressShown()) {
        s.kind = TrainingScreen::Kind::Progress;
        s.progress = session.figures();
        s.page = ProgressPage(m_page);
        s.status = words::pageStatus(m_page, kProgressPages);
        m_view->goalChooser().setCurrentIndex(session.goalIndex());
        m_view->present(s);
        return;
    } else if (session.inSummary()) {
        const Summary sum = t.sessionSummary();
        s.kind = TrainingScreen::Kind::Summary;
        const words::SummaryWords w = words::summary(sum, t.rules().targetRecall,
                                                     Session::advise(sum, t.rules().targetRecall),
                                                     m_view->focusChooser().currentText());
        s.title = w.title;
        s.lines = w.lines;
        s.next = w.next;
    } else if (const Card *c = t.current()) {
        s.kind = TrainingScreen::Kind::Exercise;
        s.character = c->text();
        s.reading = words::reading(*c);
        // After a slip the code is typed again from its first box.
        s.typed = t.retyped();
        const Judgement &j = t.judgement();
        s.wrong = j.state == Judgement::State::Wrong;
        if (s.wrong) {
            s.code = c->code;
            s.radicals = assets::quickRadicals(c->code);
            s.hint = words::hint(j, *c);
        }
        s.previous = m_previous;
    } else {
        s.kind = TrainingScreen::Kind::Summary;
        const words::SummaryWords w = words::emptyFocus(m_view->focusChooser().currentText());
        s.title = w.title;
        s.next = w.next;
    }
    if (session.loaded()) {
        // What is learnt and due is known once the whole log is read.
        const Learning learning = session.learning();
        // Learning is passed as null until the whole log is read.
        s.status = words::sessionStatus(session.logRead() ? &learning : nullptr, t.sessionSummary());
    }
    m_view->present(s);
}

} // namespace tutor

namespace tutor {

// Leaving the drill keeps any passage that has begun. Going back to the drill drops the passage
// and stops the test clock.
void Training::chooseExercise(Exercise e)
{
    if (!m_active || e == m_exercise)
        return;
    keepPassageBegun();
    m_exercise = e;
    m_page = -1;
    clearKeyboard();
    if (e == Exercise::Codes) {
        m_typing.reset();
        m_clockTimer->stop();
        m_view->setFocus(Qt::OtherFocusReason);
        if (model().loaded())
            beginSession();
        else
            render();
        return;
    }
    beginPassage();
}

// Returns false when training is inactive or the name is unknown; otherwise it switches to the
// untimed passage exercise.
bool Training::typePassage(const QString &name)
{
    const Passage *p = findPassage(name);
    if (!m_active || !p)
        return false;
    keepPassageBegun();
    if (m_exercise == Exercise::Codes)
        clearKeyboard();
    m_exercise = Exercise::Passage;
    beginPassage(p);
    return true;
}

// A test draws from every kind except Example and Lesson, at kTestLength. Other passages draw from
// the chosen set at that set's least length. If nothing is chosen, m_typing stays empty and
// renderPassage says there is no passage.
void Training::beginPassage(const Passage *chosen)
{
    clearKeyboard();
    m_slipLine.clear();
    m_withoutInputMethod = false;
    const bool test = m_exercise == Exercise::Test;
    const auto kinds = [this, test](Passage::Kind k) {
        if (test)
            return k != Passage::Kind::Example && k != Passage::Kind::Lesson;
        return inSet(PassageSet(m_passageKinds), k);
    };
    const Trainer &trainer = model().trainer();
    const auto known = [&trainer](char32_t c) { return trainer.isUnlocked(c); };
    const auto typedBefore = [this](const QString &name) { return model().timesTyped(name); };
    m_passage = chosen ? chosen
                       : nextPassage(kinds, test ? kTestLength : leastLength(PassageSet(m_passageKinds)), known,
                                     typedBefore);
    m_typing.reset();
    if (m_passage)
        m_typing = std::make_unique<PassageTyping>(m_clock, m_passage->name, m_passage->text,
                                                   test ? kTestSeconds : 0, m_deduction);
    if (test)
        m_clockTimer->start();
    else
        m_clockTimer->stop();
    render();
    m_view->passageField().setFocus(Qt::OtherFocusReason);
}

void Training::passagePreedit(const QString &preedit)
{
    if (!m_typing || m_typing->finished())
        return;
    m_typing->preedit(preedit);
    m_withoutInputMethod = false;
    render();
}

// Any commit clears the last slip's frame and line before a new slip is looked for.
void Training::passageCommitted(const QString &text)
{
    if (!m_typing || m_typing->finished())
        return;
    const int before = m_typing->cursor();
    m_typing->commit(text);
    m_withoutInputMethod = false;
    // The first slip this commit made: the keyboard frames the code of the one due.
    const Comparison &c = m_typing->comparison();
    clearKeyboard();
    m_slipLine.clear();
    // The search starts one place before the old cursor, so a slip in the character just before
    // this commit is found too. With the cursor at 5 and 8 reached, places 4 to 7 are checked, and
    // only the first slip counts.
    for (int place = std::max(0, before - 1); place < c.reached; ++place) {
        const Mark mark = c.marks[std::size_t(place)];
        if (mark != Mark::Wrong && mark != Mark::Missed)
            continue;
        const char32_t due = m_typing->shown()[std::size_t(place)];
        const Card *card = Deck::builtIn().find(due);
        // A character missing from the deck still gets a slip line, but no keys are framed.
        const QString code = card ? card->code : QString();
        if (!code.isEmpty())
            m_frames.frame(keyOf(code.front()), code.size() > 1 ? keyOf(code.back()) : std::optional<Ctl>());
        m_slipLine = words::passageSlip(due, c.typedFor[std::size_t(place)], code);
        break;
    }
    if (m_typing->done())
        endPassage();
    else
        render();
}

void Training::passageBackspaced()
{
    // Nothing is redrawn unless the backspace actually removed something.
    if (!m_typing || !m_typing->backspace())
        return;
    clearKeyboard();
    m_slipLine.clear();
    render();
}

void Training::endPassage()
{
    // Ended once: kept once.
    if (!m_typing || m_typing->finished())
        return;
    // m_passageEnded starts the 1500 ms wait before Enter begins the next passage. A passage never
    // started is ended but not kept.
    m_typing->finish();
    m_passageEnded = m_clock.elapsed();
    m_clockTimer->stop();
    clearKeyboard();
    if (m_typing->started())
        keepPassage();
    render();
    m_view->setFocus(Qt::OtherFocusReason);
}

// Called before anything that would drop the current passage, so a passage that has begun is kept
// exactly once.
void Training::keepPassageBegun()
{
    if (m_typing && m_typing->started() && !m_typing->finished()) {
        m_typing->finish();
        keepPassage();
    }
    if (m_clockTimer)
        m_clockTimer->stop();
}

// The record goes to the store, to the list kept since the last passage read, and to the session.
// Its characters to train come back into the drill.
void Training::keepPassage()
{
    const TypedPassage record = m_typing->record();
    if (m_store)
        m_store->appendPassage(record);
    m_passagesSinceRead.push_back(record);
    model().addPassages({record});
    model().trainer().bringBack(charactersToTrain(*m_typing));
}

void Training::renderPassage(TrainingScreen &s)
{
    // Without a passage, and after one has finished, the field is emptied and a summary is shown
    // instead.
    if (!m_typing) {
        s.kind = TrainingScreen::Kind::Summary;
        s.title = words::noPassage();
        s.help = words::passageHelp(false);
        m_view->passageField().show(nullptr, {}, false);
        return;
    }
    if (m_typing->finished()) {
        const words::SummaryWords w = words::passageResult(*m_typing, m_aim);
        s.kind = TrainingScreen::Kind::Summary;
        s.title = w.title;
        s.lines = w.lines;
        s.next = w.next;
        s.help = words::passageHelp(true);
        s.status = words::passageStatus(m_typing->figures(), *m_typing);
        m_view->passageField().show(nullptr, {}, false);
        return;
    }
    s.kind = TrainingScreen::Kind::Passage;
    s.help = words::passageHelp(false);
    s.status = words::passageStatus(m_typing->figures(), *m_typing);
    s.hint = m_withoutInputMethod ? words::noInputMethod() : m_slipLine;
    m_view->passageField().show(m_typing.get(), words::passageTitle(*m_passage, m_typing->isTest()),
                                m_typing->isTest());
    m_view->passageField().setAccessibleDescription(words::passageDescription(*m_typing, s.hint));
    m_view->aimChooser().setCurrentIndex(m_aim == 15 ? 0 : m_aim == 30 ? 2 : 1);
    m_view->passageChooser().setCurrentIndex(m_passageKinds);
}

} // namespace tutor
