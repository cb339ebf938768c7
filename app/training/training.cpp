#include "training.h"

#include "codes.h"
#include "colourgroups.h"
#include "controls.h"
#include "keyframes.h"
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

namespace tutor {

using namespace Qt::StringLiterals;
using namespace training;

namespace {

constexpr int kTriesRestored = Session::kTriesRestored;

// Where the button stands: over the banner's black below its burst, and over the
// exercise's top right corner while training.
const QRect kOverBanner(262, 228, 146, 24);
const QRect kOverExercise(470, 4, 106, 22);

QString charactersOf(const QList<char32_t> &list)
{
    QString out;
    for (const char32_t c : list)
        out += QString::fromUcs4(&c, 1) + u' ';
    return out.trimmed();
}

QString spaced(const QString &keys)
{
    QString out;
    for (const QChar k : keys)
        out += QString(k) + u' ';
    return out.trimmed();
}

QString seconds(int ms)
{
    return QString::number(ms / 1000.0, 'f', 1);
}

// How the focus chooser names a focus.
QString focusName(const Focus &f)
{
    switch (f.kind) {
    case Focus::Kind::Whole: return u"全部字，由淺入深"_s;
    case Focus::Kind::Group: return u"%1鍵 %2 的轉換表"_s.arg(f.groupName, spaced(f.keys));
    case Focus::Kind::Chart: return u"%1 鍵的轉換表"_s.arg(f.keys);
    case Focus::Kind::Key: return u"速成碼有 %1（%2）的字"_s.arg(f.keys).arg(assets::quickRadical(f.keys.front()));
    }
    return {};
}

std::vector<FocusGroup> focusGroups()
{
    std::vector<FocusGroup> out;
    for (const assets::ColourGroup &g : assets::colourGroups())
        out.push_back({g.name, g.keys});
    return out;
}

std::optional<Ctl> keyOf(QChar letter)
{
    if (letter < u'A' || letter > u'Z')
        return std::nullopt;
    return nth(Ctl::A, letter.unicode() - u'A');
}

} // namespace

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
        if (m_active && now && m_window.isAncestorOf(now) && !ours(now))
            leave();
    });
}

bool Training::ours(const QWidget *w) const
{
    return w == m_button || (m_view && (w == m_view || m_view->isAncestorOf(w)));
}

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

void Training::openStore()
{
    if (m_store)
        return;
    model();
    m_store = new StoreThread(this);
    connect(m_store, &StoreThread::opened, this, [this](const OpenResult &result) {
        m_notice = words::storeCondition(result);
        m_readOnly = result.readOnly;
        if (result.recovered > 0)
            m_notice = QString(m_notice + u" 上次未能存入的 %1 次練習已補上。"_s.arg(result.recovered)).trimmed();
        m_store->load(kTriesRestored);
    });
    connect(m_store, &StoreThread::loaded, this, &Training::restore);
    connect(m_store, &StoreThread::saveStateChanged, this, &Training::saveStateChanged);
    connect(m_store, &StoreThread::exchanged, this, [this](const ExchangeResult &r, bool import) {
        m_exchanging = false;
        if (!r.ok)
            m_notice = words::exchangeMessage(r);
        else if (import)
            m_notice = u"已匯入 %1 次練習（另有 %2 次本已在紀錄中）。"_s.arg(r.added).arg(r.tries - r.added);
        else
            m_notice = u"已匯出 %1 次練習到 %2。"_s.arg(r.tries).arg(QDir::toNativeSeparators(r.file));
        if (import && r.ok && r.added > 0) {
            // The tries may lie before those known: the history is read again.
            model().forget();
            m_store->load(kTriesRestored);
        }
        render();
        emit exchanged(r, import);
    });
    m_store->open(Store::defaultPath());
}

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
            placeButton();
            emit progressReady();
            render();
        });
}

void Training::saveStateChanged(const SaveState &state)
{
    m_saveNotice = words::saveState(state, m_readOnly);
    render();
}

QString Training::notice() const
{
    return m_saveNotice.isEmpty() ? m_notice : m_saveNotice;
}

void Training::flush()
{
    if (m_store)
        m_store->flush();
}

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
        place.adjust(-(wide - place.width()) / 2, 0, (wide - place.width() + 1) / 2, 0);
    }
    m_button->setGeometry(place);
    m_button->setText(label);
    m_button->setAccessibleDescription(description);
    m_button->raise();
}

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
            m_view->focusChooser().addItem(focusName(f));
        for (const int ms : Session::kTargets)
            m_view->targetChooser().addItem(u"回想 %1 秒內"_s.arg(seconds(ms)));
        connect(m_view, &TrainingView::letterTyped, this, &Training::typed);
        connect(m_view, &TrainingView::leaveAsked, this, &Training::leave);
        connect(m_view, &TrainingView::goOnAsked, this, [this] {
            if (model().inSummary())
                beginSession();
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
    }
    m_lookup.setPaused(true);
    m_frames.frame(std::nullopt, std::nullopt);
    m_frames.mark(std::nullopt);
    m_view->raise();
    m_view->show();
    placeButton();
    m_button->show();
    m_view->setFocus(Qt::OtherFocusReason);
    if (model().loaded())
        beginSession();
    else
        render();
}

void Training::leave()
{
    if (!m_active)
        return;
    m_active = false;
    m_page = -1;
    qApp->removeEventFilter(this);
    const QWidget *focus = QApplication::focusWidget();
    const bool focusHere = !focus || ours(focus);
    // A try not finished is not kept: it did not happen.
    m_view->showChart({});
    m_view->hide();
    m_frames.mark(std::nullopt);
    m_frames.frame(std::nullopt, std::nullopt);
    m_lookup.setPaused(false);
    placeButton();
    windowChanged();
    if (focusHere) {
        QWidget *back =
            m_focusBefore && m_focusBefore->isVisible() ? m_focusBefore.data() : m_host.focusAfterTraining();
        back->setFocus(Qt::OtherFocusReason);
    }
}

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

void Training::typed(QChar letter)
{
    Session &session = model();
    if (!session.loaded() || session.inSummary() || progressShown() || !session.trainer().current())
        return;
    const Card card = *session.trainer().current();
    const Trainer::Step step = session.press(letter);
    if (step.wrongNow) {
        m_frames.mark(keyOf(letter));
        m_frames.frame(keyOf(card.code.front()), card.code.size() > 1 ? keyOf(card.code.back()) : std::optional<Ctl>());
    }
    if (!step.finished) {
        render();
        return;
    }
    const Try &t = *step.done;
    if (m_store)
        m_store->append(t, step.unlocked);
    m_previous =
        u"上一個：%1 %2 %3　回想 %4 秒"_s.arg(card.text(), card.code, t.right ? u"✓"_s : u"✗"_s, seconds(t.recall()));
    if (!step.unlocked.isEmpty() && session.sessionTries() > 1)
        m_previous += u"　新字：%1"_s.arg(charactersOf(step.unlocked));
    // The session has gone on to the next character, or to its summary.
    clearKeyboard();
    render();
}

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
    if (model().inSummary() || !model().loaded())
        render();
    else
        next();
}

void Training::turnPage(int step)
{
    if (!progressShown())
        return;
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

void Training::askFile(bool import)
{
    if (!m_store || m_exchanging)
        return;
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

bool Training::exportTo(const QString &path)
{
    if (!m_store || m_exchanging)
        return false;
    m_exchanging = true;
    m_notice = u"正在匯出練習紀錄……"_s;
    render();
    m_store->exportTo(path);
    return true;
}

bool Training::importFrom(const QString &path)
{
    if (!m_store || m_exchanging)
        return false;
    m_exchanging = true;
    m_notice = u"正在匯入練習紀錄……"_s;
    render();
    m_store->importFrom(path);
    return true;
}

void Training::render()
{
    if (!m_view)
        return;
    TrainingScreen s;
    s.notice = notice();
    s.exchanging = m_exchanging;
    const Session &session = model();
    const Trainer &t = session.trainer();
    if (!session.loaded() || (progressShown() && !session.logRead())) {
        s.kind = TrainingScreen::Kind::Loading;
    } else if (progressShown()) {
        s.kind = TrainingScreen::Kind::Progress;
        s.progress = session.figures();
        s.page = ProgressPage(m_page);
        s.status = u"第 %1／%2 頁　← → 翻頁"_s.arg(m_page + 1).arg(kProgressPages);
        m_view->goalChooser().setCurrentIndex(session.goalIndex());
        m_view->present(s);
        return;
    } else if (session.inSummary()) {
        const Summary sum = t.sessionSummary();
        s.kind = TrainingScreen::Kind::Summary;
        s.title = u"本節小結"_s;
        s.lines << u"%1 次，準確 %2%，每分鐘 %3 個碼，回想中位 %4 秒。"_s.arg(sum.tries)
                       .arg(qRound(sum.accuracy() * 100))
                       .arg(sum.codesPerMinute, 0, 'f', 1)
                       .arg(seconds(sum.medianRecall));
        if (!sum.missed.isEmpty())
            s.lines << u"最常錯：%1。"_s.arg(charactersOf(sum.missed));
        if (!sum.slow.isEmpty())
            s.lines << u"最慢：%1。"_s.arg(charactersOf(sum.slow.mid(0, 3)));
        QStringList keys;
        if (!sum.missedKeys.isEmpty())
            keys << u"常錯的鍵：%1"_s.arg(spaced(sum.missedKeys));
        if (!sum.slowKeys.isEmpty())
            keys << u"猶豫的鍵：%1"_s.arg(spaced(sum.slowKeys.left(3)));
        if (!keys.isEmpty())
            s.lines << keys.join(u"　　"_s);
        if (!sum.unlocked.isEmpty())
            s.lines << u"新學了 %1 個字：%2"_s.arg(sum.unlocked.size()).arg(charactersOf(sum.unlocked));
        else
            s.lines << u"未有新字：最近的字要準確九成五、回想中位在 %1 秒內。"_s.arg(seconds(t.rules().targetRecall));
        const Session::Advice advice = Session::advise(sum, t.rules().targetRecall);
        switch (advice.kind) {
        case Session::Advice::Kind::DrillKey:
            s.next = u"下一步：在左下現在寫着「%1」的選單揀「%2」，專練這個鍵。"_s.arg(
                m_view->focusChooser().currentText(), focusName(Focus::key(advice.key)));
            break;
        case Session::Advice::Kind::Faster:
            s.next = u"下一步：再練一節，把 %1 練快一點。"_s.arg(charactersOf(advice.slow));
            break;
        case Session::Advice::Kind::NewCharacters: s.next = u"下一步：再練一節，學新的字。"_s; break;
        }
    } else if (const Card *c = t.current()) {
        s.kind = TrainingScreen::Kind::Exercise;
        s.character = c->text();
        static const QString grades = u"一二三四五六"_s;
        s.reading = c->cantonese;
        if (c->grade >= 1 && c->grade <= 6)
            s.reading += u"　小"_s + grades[c->grade - 1];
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
        s.title = u"這個範圍沒有字"_s;
        s.next = u"在左下現在寫着「%1」的選單揀另一個範圍。"_s.arg(m_view->focusChooser().currentText());
    }
    if (session.loaded()) {
        const Summary now = t.sessionSummary();
        QStringList parts;
        // What is learnt and due is known once the whole log is read.
        if (session.logRead()) {
            const Learning learning = session.learning();
            parts << u"已學 %1 字"_s.arg(learning.learnt);
            if (learning.due > 0)
                parts << u"待溫 %1"_s.arg(learning.due);
        }
        parts << u"本節 %1 次"_s.arg(now.tries);
        if (now.tries > 0)
            parts << u"準確 %1%"_s.arg(qRound(now.accuracy() * 100));
        s.status = parts.join(u"　"_s);
    }
    m_view->present(s);
}

} // namespace tutor
