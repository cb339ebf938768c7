// The training in the window: entered from the banner's button, Ctrl+T or a screen
// reader, left by Esc, the button, Ctrl+T or any click on the tutor's own controls,
// after which the window is as it was; codes typed as keys, right and wrong, with
// the feedback on the keyboard and every try in the learner's store.

#include "application.h"
#include "form1.h"
#include "keyframes.h"
#include "offscreen.h"
#include "passagefield.h"
#include "startedwindow.h"
#include "store.h"
#include "training.h"
#include "trainingview.h"
#include "words.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<Form1> openWindow()
{
    auto window = testing::startTheWindow(testing::startKindOfThisRun());
    if (!window)
        qFatal("the window did not start");
    return window;
}

void click(Form1 &window, QWidget *w)
{
    const QPoint at = w->geometry().center();
    QWidget *target = window.childAt(w->parentWidget()->mapTo(&window, at));
    QVERIFY2(target, "something to click");
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, w->parentWidget()->mapTo(&window, at)));
}

void click(Form1 &window, Ctl c)
{
    click(window, window.widget(c));
}

// What a user sees of the window, control by control.
struct Look
{
    QStringList shown;
    QString focus;
    QString frames;
    int height = 0;
    bool operator==(const Look &) const = default;
};

Look lookOf(Form1 &window)
{
    Look l;
    for (int i = 0; i < kControlCount; ++i)
        if (window.widget(Ctl(i))->isVisible())
            l.shown << nameString(Ctl(i));
    QWidget *f = QApplication::focusWidget();
    l.focus = f ? f->objectName() : u"nothing"_s;
    const KeyFrames &k = window.keyFrames();
    l.frames = (k.first() ? nameString(*k.first()) : u"-"_s) + (k.last() ? nameString(*k.last()) : u"-"_s) +
               (k.marked() ? nameString(*k.marked()) : u"-"_s);
    l.height = window.height();
    return l;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool waitReady(Training &training)
{
    return training.loaded() || QSignalSpy(&training, &Training::ready).wait(10000);
}

// The input method's pre-edit, then its commit, as fcitx5 or IBus send them.
void composeAndCommit(QWidget *field, const QString &keys, const QString &commit)
{
    for (qsizetype i = 1; i <= keys.size(); ++i) {
        QInputMethodEvent preedit(keys.left(i), {});
        QApplication::sendEvent(field, &preedit);
    }
    QInputMethodEvent done;
    done.setCommitString(commit);
    QApplication::sendEvent(field, &done);
}

Qt::Key qtKeyOf(QChar letter)
{
    return Qt::Key(Qt::Key_A + (letter.unicode() - u'A'));
}

// A key that no accepted code of the card begins with, and no neighbour of its first code.
QChar wrongKeyFor(const training::Card &card)
{
    for (const QChar k : u"ZXQPYU"_s) {
        bool starts = false;
        for (const QString &code : card.accepted)
            starts = starts || code.startsWith(k);
        if (!starts && !training::neighbours(k, card.code.front()))
            return k;
    }
    return u'Z';
}

} // namespace

class TestTraining : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        setUpApplication();
        // A store of this test's own, begun afresh.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    void enteredAndLeftTheWindowIsAsItWas_data()
    {
        QTest::addColumn<QString>("enter");
        QTest::addColumn<QString>("leave");
        QTest::newRow("button, Esc") << u"button"_s << u"Esc"_s;
        QTest::newRow("Ctrl+T, the button") << u"Ctrl+T"_s << u"button"_s;
        QTest::newRow("screen reader, Ctrl+T") << u"screen reader"_s << u"Ctrl+T"_s;
        QTest::newRow("with text typed, Esc") << u"text, Ctrl+T"_s << u"Esc"_s;
    }

    void enteredAndLeftTheWindowIsAsItWas()
    {
        QFETCH(QString, enter);
        QFETCH(QString, leave);
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(training.button().isVisible());
        if (enter.startsWith(u"text"_s)) {
            // The practice box's lookup frames 明's code; training takes the frames
            // over and gives them back.
            QTest::keyClicks(window->widget(Ctl::Text1), QString());
            QInputMethodEvent commit;
            commit.setCommitString(u"明"_s);
            QApplication::sendEvent(window->widget(Ctl::Text1), &commit);
            QCoreApplication::processEvents();
            QCOMPARE(window->keyFrames().first(), Ctl::A);
        }
        QVERIFY(waitReady(training));
        const Look before = lookOf(*window);

        if (enter == u"button")
            click(*window, &training.button());
        else if (enter == u"screen reader")
            QAccessible::queryAccessibleInterface(&training.button())
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        // A screen reader's press is a click a moment later, as the button shows it.
        QTRY_VERIFY(training.active());
        TrainingView *view = training.view();
        QVERIFY(view && view->isVisible());
        // Over the whole display area, to the window's right edge: no sliver of the
        // banner beside it.
        QVERIFY(view->geometry().contains(window->widget(Ctl::Show_A)->geometry()));
        QCOMPARE(view->geometry().right(), window->width() - 1);
        QCOMPARE(QApplication::focusWidget(), view);
        QVERIFY2(!view->testAttribute(Qt::WA_InputMethodEnabled), "the keys come past the input method");
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Exercise);
        QVERIFY(training.button().isVisible());
        QVERIFY(!window->keyFrames().first());

        if (leave == u"Esc")
            QTest::keyClick(view, Qt::Key_Escape);
        else if (leave == u"button")
            click(*window, &training.button());
        else
            QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!training.active());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCOMPARE(lookOf(*window).shown, before.shown);
        QCOMPARE(lookOf(*window), before);
    }

    // A click on any of the tutor's own controls leaves training, then does what it
    // always does.
    void aClickOnTheTutorsControlsLeavesFirst_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("a letter key") << u"K"_s << u"Show_K"_s;
        QTest::newRow("the check box") << u"Check1"_s << u"S1"_s;
        QTest::newRow("learn") << u"Command3"_s << QString();
        QTest::newRow("the practice box") << u"Text1"_s << QString();
    }

    void aClickOnTheTutorsControlsLeavesFirst()
    {
        QFETCH(QString, control);
        QFETCH(QString, shownAfter);
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        training.enter();
        QVERIFY(training.active());
        const Ctl c = *controlNamed(control);
        click(*window, c);
        QVERIFY(!training.active());
        QVERIFY(!training.view()->isVisible());
        if (!shownAfter.isEmpty())
            QVERIFY(window->widget(*controlNamed(shownAfter))->isVisible());
        if (c == Ctl::Text1)
            QCOMPARE(QApplication::focusWidget(), window->widget(Ctl::Text1));
        // The button stands over the banner only while the banner is in view.
        QCOMPARE(training.button().isVisible(), c == Ctl::Text1);
    }

    void theButtonIsOverTheBannerOnly()
    {
        auto window = openWindow();
        QPushButton &button = window->training().button();
        QVERIFY(button.isVisible());
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        click(*window, Ctl::A);
        QVERIFY(!button.isVisible());
        click(*window, Ctl::Command3); // learn state: the banner again, the keyboard out of view
        QVERIFY(window->widget(Ctl::Image1)->isVisible());
        QVERIFY(!button.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY2(!window->training().active(), "no training while the keyboard lies below the window");
        click(*window, Ctl::Command3);
        QVERIFY(button.isVisible());
        // The tutor's own tab order has no stop more.
        QWidget *f = window->widget(Ctl::Text1);
        f->setFocus();
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != &button);
        }
    }

    void codesTypedAsKeysAreJudgedAndKept()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        const qint64 before = [] {
            training::Store store;
            return store.open(training::Store::defaultPath()).ok ? store.tryCount() : -1;
        }();
        QVERIFY(before >= 0);
        training.enter();
        TrainingView *view = training.view();
        const KeyFrames &frames = window->keyFrames();

        // A right code moves straight on.
        const training::Card first = *training.trainer().current();
        for (const QChar k : first.code)
            QTest::keyClick(view, qtKeyOf(k));
        QVERIFY(training.trainer().current()->character != first.character);
        QVERIFY(!frames.first() && !frames.marked());

        // A wrong key: marked, the right code framed red and blue, named with its
        // radicals; the try goes on until the right code is typed.
        const training::Card second = *training.trainer().current();
        const QChar wrong = wrongKeyFor(second);
        QTest::keyClick(view, qtKeyOf(wrong));
        // The code is typed again from its first box.
        QCOMPARE(view->screen().typed, QString());
        QCOMPARE(frames.marked(), nth(Ctl::A, wrong.unicode() - u'A'));
        QCOMPARE(frames.first(), nth(Ctl::A, second.code.front().unicode() - u'A'));
        if (second.code.size() > 1)
            QCOMPARE(frames.last(), nth(Ctl::A, second.code.back().unicode() - u'A'));
        QVERIFY(view->screen().wrong);
        QCOMPARE(view->screen().code, second.code);
        QVERIFY(view->accessibleDescription().contains(second.code));
        QCOMPARE(training.trainer().current()->character, second.character);
        QTest::keyClick(view, qtKeyOf(second.code.front()));
        if (second.code.size() > 1)
            QCOMPARE(view->screen().typed, second.code.left(1));
        for (const QChar k : second.code.mid(1))
            QTest::keyClick(view, qtKeyOf(k));
        QVERIFY(training.trainer().current()->character != second.character);
        QVERIFY(!frames.first() && !frames.marked());
        // Keys with Alt are not typed letters: Alt+K is the K key's click, which
        // leaves training.
        QTest::keyClick(view, Qt::Key_K, Qt::AltModifier);
        QVERIFY(!training.active());
        QVERIFY(window->widget(Ctl::Show_K)->isVisible());

        training.flush();
        training::Store store;
        QVERIFY(store.open(training::Store::defaultPath()).ok);
        const std::vector<training::Try> tries = store.lastTries(2);
        QCOMPARE(store.tryCount(), before + 2);
        QCOMPARE(tries[0].character, first.character);
        QCOMPARE(tries[0].right, true);
        QCOMPARE(tries[0].keys, first.code);
        QCOMPARE(tries[1].character, second.character);
        QCOMPARE(tries[1].right, false);
        QCOMPARE(tries[1].keys, QString(wrong) + second.code);
        QCOMPARE(tries[1].gaps.size(), tries[1].keys.size());
    }

    // Fifty tries make a session, which ends with its figures; Space goes on.
    void aSessionEndsWithItsSummary()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        training.enter();
        TrainingView *view = training.view();
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(view->screen().kind, TrainingScreen::Kind::Exercise);
            for (const QChar k : training.trainer().current()->code)
                QTest::keyClick(view, qtKeyOf(k));
        }
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Summary);
        QVERIFY2(view->screen().lines.value(0).startsWith(u"50 次，準確 100%"_s),
                 qPrintable(view->screen().lines.join(u'|')));
        QVERIFY(!view->screen().next.isEmpty());
        QVERIFY(view->accessibleDescription().contains(u"50 次"_s));
        // Letters wait for the next session.
        QTest::keyClick(view, Qt::Key_A);
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Summary);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Exercise);
        QVERIFY(view->screen().status.contains(u"本節 0 次"_s));
    }

    // A session of slips points to the chooser by what it reads on the screen.
    void theSummaryNamesTheChooserAsItReads()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        training.enter();
        TrainingView *view = training.view();
        for (int i = 0; i < 50; ++i) {
            const training::Card card = *training.trainer().current();
            QTest::keyClick(view, qtKeyOf(wrongKeyFor(card)));
            for (const QChar k : card.code)
                QTest::keyClick(view, qtKeyOf(k));
        }
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Summary);
        QVERIFY2(view->screen().next.contains(u"「%1」"_s.arg(view->focusChooser().currentText())),
                 qPrintable(view->screen().next));
        QTest::keyClick(view, Qt::Key_Space);
    }

    void aClickOnTheExerciseKeepsTheTry_data()
    {
        QTest::addColumn<QPointF>("at"); // in the exercise, as parts of its width and height
        QTest::newRow("the big character") << QPointF(0.2, 0.45);
        QTest::newRow("a code box") << QPointF(0.55, 0.2);
        QTest::newRow("an empty area") << QPointF(0.9, 0.5);
    }

    // A learner clicks a window to bring it forward: the exercise stays, and so does
    // the try under way.
    void aClickOnTheExerciseKeepsTheTry()
    {
        QFETCH(QPointF, at);
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        training.enter();
        TrainingView *view = training.view();
        // A code of two letters, to click between them.
        for (int i = 0; i < 30 && training.trainer().current()->code.size() < 2; ++i)
            QTest::keyClick(view, qtKeyOf(training.trainer().current()->code.front()));
        const training::Card now = *training.trainer().current();
        QCOMPARE(now.code.size(), 2);
        QTest::keyClick(view, qtKeyOf(now.code.front()));
        const QPoint point(int(view->width() * at.x()), int(view->height() * at.y()));
        QWidget *target = window->childAt(view->mapTo(window.get(), point));
        QVERIFY(target == view || view->isAncestorOf(target));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(view, point));
        QVERIFY(training.active());
        QVERIFY(view->isVisible());
        QCOMPARE(training.trainer().typed(), now.code.left(1));
        QVERIFY(view->hasFocus());
        for (const QChar k : now.code.mid(1))
            QTest::keyClick(view, qtKeyOf(k));
        QVERIFY(view->screen().previous.contains(now.text()));
    }

    // Drilling one chart: a part typed on its shape's key is that slip, and F1 shows
    // the chart that converts it until the next letter.
    void aSlipOfShapeOpensItsChart()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        training.enter();
        TrainingView *view = training.view();
        QComboBox &focus = view->focusChooser();
        const int chartK = focus.findText(u"K 鍵的轉換表"_s);
        QVERIFY(chartK >= 0);
        focus.setCurrentIndex(chartK);
        emit focus.activated(chartK);
        QCOMPARE(training.trainer().focus().id, u"chart:K"_s);
        QCOMPARE(QApplication::focusWidget(), view);
        // A chooser clicked but left as it was keeps the focus; a letter typed there
        // is the exercise's all the same.
        focus.setFocus();
        const QString typedBefore = training.trainer().typed();
        QTest::keyClick(&focus, Qt::Key_Z);
        QCOMPARE(training.trainer().typed(), typedBefore + u'Z');
        QCOMPARE(QApplication::focusWidget(), view);
        for (const QChar k : training.trainer().current()->code)
            QTest::keyClick(view, qtKeyOf(k));
        // Every character of K's chart has a part of a shape on K; its code does not
        // begin with K for most.
        for (int i = 0; i < 20 && training.trainer().current()->code.startsWith(u'K'); ++i)
            for (const QChar k : training.trainer().current()->code)
                QTest::keyClick(view, qtKeyOf(k));
        QVERIFY(!training.trainer().current()->code.startsWith(u'K'));
        QTest::keyClick(view, Qt::Key_K);
        QCOMPARE(training.trainer().judgement().slip, training::Slip::ShapeKey);
        QVERIFY(view->screen().hint.contains(u"F1"_s));
        QTest::keyClick(view, Qt::Key_F1);
        QCOMPARE(view->chartShown(), u"Show_K"_s);
        QTest::keyClick(view, qtKeyOf(training.trainer().current()->code.front()));
        QCOMPARE(view->chartShown(), QString());
    }

    // What the learner learnt is there at the next start.
    void progressSurvivesAStart()
    {
        QList<char32_t> unlocked;
        {
            auto window = openWindow();
            Training &training = window->training();
            QVERIFY(waitReady(training));
            training.enter();
            for (int i = 0; i < 3; ++i)
                for (const QChar k : training.trainer().current()->code)
                    QTest::keyClick(training.view(), qtKeyOf(k));
            training.flush();
            for (const char32_t c : training.trainer().unlocked())
                unlocked << c;
        }
        auto again = openWindow();
        QVERIFY(waitReady(again->training()));
        QList<char32_t> now;
        for (const char32_t c : again->training().trainer().unlocked())
            now << c;
        QCOMPARE(now, unlocked);
        QVERIFY(!now.isEmpty());
    }

    // A learner back after ten days: the two characters practised then are due, the
    // button over the banner says so, the session begins with them, and F2 shows the
    // progress a picture a page, each with its figures for a screen reader.
    void dueCharactersAndTheProgress()
    {
        const QString path = training::Store::defaultPath();
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        const qint64 tenDaysAgo = QDateTime::currentMSecsSinceEpoch() - 10ll * 24 * 3600 * 1000;
        {
            training::Store store;
            QVERIFY(store.open(path).ok);
            // 明 AB right, 林 DD wrong (S typed first), then right.
            training::Try a{tenDaysAgo, U'明', u"AB"_s, {900, 300}, true, training::Slip::None, {}};
            training::Try b{tenDaysAgo + 5000, U'林', u"SDD"_s, {1200, 400, 300}, false, training::Slip::Neighbour, {}};
            training::Try c{tenDaysAgo + 9000, U'林', u"DD"_s, {1000, 300}, true, training::Slip::None, {}};
            QVERIFY(store.append(a, {U'明', U'林'}) && store.append(b) && store.append(c));
        }
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(training.progress() || QSignalSpy(&training, &Training::progressReady).wait(10000));
        QCOMPARE(training.dueToday(), 2);
        QVERIFY2(training.button().text().contains(u"今日待溫 2"_s), qPrintable(training.button().text()));
        QVERIFY(training.button().accessibleDescription().contains(u"今日有 2 個字要溫習"_s));

        training.enter();
        TrainingView *view = training.view();
        QSet<char32_t> first;
        for (int i = 0; i < 2; ++i) {
            first << training.trainer().current()->character;
            QVERIFY(view->screen().status.contains(u"待溫 %1"_s.arg(2 - i)));
            for (const QChar k : training.trainer().current()->code)
                QTest::keyClick(view, qtKeyOf(k));
        }
        QCOMPARE(first, (QSet<char32_t>{U'明', U'林'}));
        QCOMPARE(training.dueToday(), 0);

        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Progress);
        QCOMPARE(view->screen().page, ProgressPage::Speed);
        // Two days of practice: ten days ago and today.
        const ProgressFigures &f = *view->screen().progress;
        QCOMPARE(f.days.front().day, training::Reviews::dayOf(tenDaysAgo));
        QCOMPARE(f.days.back().tries, 2);
        QCOMPARE(f.days.front().accuracy, 2.0 / 3);
        QVERIFY2(view->accessibleDescription().contains(u"3 次"_s), qPrintable(view->accessibleDescription()));
        // The letters wait; the arrows turn the pages, round.
        QTest::keyClick(view, Qt::Key_A);
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Progress);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->screen().page, ProgressPage::Misses);
        QVERIFY2(view->accessibleDescription().contains(u"D 鍵 錯 "_s), qPrintable(view->accessibleDescription()));
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(view->screen().page, ProgressPage::Confusions);
        QVERIFY2(view->accessibleDescription().contains(u"該打 D，最常打成 S，1 次"_s),
                 qPrintable(view->accessibleDescription()));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->screen().page, ProgressPage::Calendar);
        QVERIFY(view->goalChooser().isVisible());
        QTest::keyClick(view, Qt::Key_Right);
        QVERIFY2(view->accessibleDescription().contains(u"已學 2 字，今日待溫 0 字"_s),
                 qPrintable(view->accessibleDescription()));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->screen().page, ProgressPage::Typing);
        QVERIFY2(view->accessibleDescription().contains(u"未打過文章"_s), qPrintable(view->accessibleDescription()));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->screen().page, ProgressPage::Speed);
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->screen().page, ProgressPage::Typing);
        // F2 again: back to a character.
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Exercise);
        QVERIFY(!view->goalChooser().isVisible());
    }

    // The log out to a file and in from one, as the progress's buttons do once the
    // file is chosen: an imported try joins the progress; a bad file changes nothing
    // and names its line.
    void exportAndImportFromTheWindow()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        QVERIFY(training.progress() || QSignalSpy(&training, &Training::progressReady).wait(10000));
        const qint64 before = training.progress()->tries();
        QTemporaryDir dir;
        QSignalSpy exchanged(&training, &Training::exchanged);
        training.exportTo(dir.filePath(u"log.csv"_s));
        QVERIFY(exchanged.wait(10000));
        training::ExchangeResult r = exchanged.last().at(0).value<training::ExchangeResult>();
        QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
        QCOMPARE(r.tries, before);
        QFile log(dir.filePath(u"log.csv"_s));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().count('\n'), before + 1);

        auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        const QByteArray header = "shown_at,character,keys,gaps,right,slip,focus\n";
        QVERIFY(write(u"other.csv"_s, header + "2025-01-02T03:04:05.678Z,\xE6\x97\xA5,A,900,1,0,\n"));
        QSignalSpy reread(&training, &Training::progressReady);
        training.importFrom(dir.filePath(u"other.csv"_s));
        QVERIFY(exchanged.wait(10000));
        r = exchanged.last().at(0).value<training::ExchangeResult>();
        QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
        QCOMPARE(r.added, 1);
        QVERIFY(reread.wait(10000));
        QCOMPARE(training.progress()->tries(), before + 1);

        QVERIFY(write(u"bad.csv"_s, header + "2025-01-02T03:04:06.000Z,\xE6\x97\xA5,A,x,1,0,\n"));
        training.importFrom(dir.filePath(u"bad.csv"_s));
        QVERIFY(exchanged.wait(10000));
        r = exchanged.last().at(0).value<training::ExchangeResult>();
        QVERIFY(!r.ok);
        QVERIFY2(words::exchangeMessage(r).startsWith(dir.filePath(u"bad.csv"_s) + u":2: "_s),
                 qPrintable(words::exchangeMessage(r)));
        QCOMPARE(training.progress()->tries(), before + 1);
    }

    // An import while another runs is refused, and an import right after another
    // (whose log read is still under way) hands the progress over once, whole.
    void importsOneAtATime()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        QVERIFY(training.progress() || QSignalSpy(&training, &Training::progressReady).wait(10000));
        training.enter();
        QTest::keyClick(training.view(), Qt::Key_F2);
        const qint64 before = training.progress()->tries();
        QTemporaryDir dir;
        const QByteArray header = "shown_at,character,keys,gaps,right,slip,focus\n";
        QByteArray a = header, b = header;
        for (int i = 0; i < 300; ++i) {
            a += "2024-03-0" + QByteArray::number(1 + i % 9) + "T10:00:" + QByteArray::number(10 + i % 50) + "." +
                 QByteArray::number(100 + i) + "Z,\xE6\x97\xA5,A,900,1,0,\n";
            b += "2024-04-0" + QByteArray::number(1 + i % 9) + "T10:00:" + QByteArray::number(10 + i % 50) + "." +
                 QByteArray::number(100 + i) + "Z,\xE6\x9C\x88,B,700,1,0,\n";
        }
        QVERIFY(writeFile(dir.filePath(u"a.csv"_s), a));
        QVERIFY(writeFile(dir.filePath(u"b.csv"_s), b));
        QSignalSpy exchanged(&training, &Training::exchanged);
        QSignalSpy ready(&training, &Training::progressReady);
        QVERIFY(training.importFrom(dir.filePath(u"a.csv"_s)));
        QVERIFY(training.exchanging());
        QVERIFY(training.view()->screen().exchanging);
        QVERIFY(!training.importFrom(dir.filePath(u"b.csv"_s)));
        QVERIFY(!training.exportTo(dir.filePath(u"out.csv"_s)));
        QVERIFY(exchanged.wait(10000));
        QVERIFY(!training.exchanging());
        QVERIFY(training.importFrom(dir.filePath(u"b.csv"_s)));
        QVERIFY(exchanged.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(training.progress() && training.progress()->tries() == before + 600, 10000);
        QCOMPARE(exchanged.size(), 2);
        QCOMPARE(exchanged.at(0).at(0).value<training::ExchangeResult>().added, 300);
        QCOMPARE(exchanged.at(1).at(0).value<training::ExchangeResult>().added, 300);
        QTRY_COMPARE(training.view()->screen().kind, TrainingScreen::Kind::Progress);
        QTRY_VERIFY(training.progress() && training.progress()->tries() == before + 600);
        // The older tries are not the last ones: the restore took the latest.
        training::Store store;
        QVERIFY(store.open(training::Store::defaultPath()).ok);
        const std::vector<training::Try> last = store.lastTries(1);
        QVERIFY(!last.empty());
        QVERIFY(last.back().shownAt > QDateTime(QDate(2024, 5, 1), QTime(0, 0)).toMSecsSinceEpoch() || before == 0);
    }

    // F2 as training begins, before the learner's history is read, opens the
    // progress once it is.
    void progressAskedWhileTheLogLoads()
    {
        auto window = openWindow();
        Training &training = window->training();
        training.enter();
        QVERIFY(training.active());
        QTest::keyClick(training.view(), Qt::Key_F2);
        QTRY_COMPARE_WITH_TIMEOUT(training.view()->screen().kind, TrainingScreen::Kind::Progress, 10000);
    }

    // With the disk full, tries wait and the exercise says so; every one arrives
    // once there is room again, and the figures count each once.
    // A passage typed through the input method: F3 from the codes, its characters
    // committed as the input method commits them, a wrong one marked and its code
    // framed, corrected with Backspace; letters as keys said to come without an input
    // method; Enter ends it with its result; the store keeps it, and the wrong
    // character comes back in the codes.
    void aPassageTypedThroughTheInputMethod()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        training.enter();
        TrainingView *view = training.view();
        const KeyFrames &frames = window->keyFrames();
        QTest::keyClick(view, Qt::Key_F3);
        QCOMPARE(training.exercise(), Training::Exercise::Passage);
        PassageField &field = view->passageField();
        QVERIFY(field.isVisible());
        QVERIFY(field.hasFocus());
        QVERIFY(field.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(field.inputMethodQuery(Qt::ImEnabled).toBool());
        const QString text = training.passage()->text;
        const QList<uint> points = text.toUcs4();
        const auto at = [&](int i) { return QString::fromUcs4(reinterpret_cast<const char32_t *>(&points[i]), 1); };

        // Letters that come as keys: no input method took them.
        QTest::keyClick(&field, Qt::Key_Q);
        QVERIFY2(view->screen().hint.contains(u"README"_s), qPrintable(view->screen().hint));
        QVERIFY(!training.typing()->started());

        // The first right; the candidates go where the cursor moved.
        const QRect before = field.cursorRect();
        composeAndCommit(&field, u"日月"_s, at(0));
        QCOMPARE(training.typing()->comparison().marks[0], training::Mark::Right);
        QVERIFY(field.cursorRect() != before);
        QCOMPARE(field.inputMethodQuery(Qt::ImCursorRectangle).toRect(), field.cursorRect());
        QVERIFY(view->screen().hint.isEmpty());
        // A wrong one: marked, the code of the one due framed, the slip said.
        const training::Card *due = training::Deck::builtIn().find(char32_t(points[1]));
        composeAndCommit(&field, u"難"_s, u"錯"_s);
        QCOMPARE(training.typing()->comparison().marks[1], training::Mark::Wrong);
        if (due) {
            QCOMPARE(frames.first(), nth(Ctl::A, due->code.front().unicode() - u'A'));
            QVERIFY2(view->screen().hint.contains(due->code.front()), qPrintable(view->screen().hint));
        }
        QVERIFY2(view->screen().hint.contains(at(1)), qPrintable(view->screen().hint));
        QVERIFY(field.accessibleDescription().contains(u"打到第 2 字"_s));
        // Backspace takes it back; then the rest of a phrase at once.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(training.typing()->typed().size(), std::size_t(1));
        QVERIFY(!frames.first());
        composeAndCommit(&field, u"人"_s, at(1) + at(2) + at(3));
        QCOMPARE(training.typing()->comparison().right, 4);
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Passage);

        // Enter ends it: the result, and the store keeps what was typed, once (the
        // input method may pass on a second Enter at once, which keeps the result).
        const std::size_t keptBefore = [] {
            training::Store store;
            return store.open(training::Store::defaultPath()).ok ? store.passages().size() : 0;
        }();
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(training.typing()->finished());
        QCOMPARE(view->screen().kind, TrainingScreen::Kind::Summary);
        QVERIFY2(view->screen().lines.join(u' ').contains(u"準確 100%"_s), qPrintable(view->screen().lines.join(u' ')));
        QVERIFY(view->accessibleDescription().contains(view->screen().title));
        training.flush();
        {
            training::Store store;
            QVERIFY(store.open(training::Store::defaultPath()).ok);
            const std::vector<training::TypedPassage> kept = store.passages();
            QCOMPARE(kept.size(), keptBefore + 1);
            QCOMPARE(kept.back().shown, text);
            QCOMPARE(kept.back().typedText(), at(0) + at(1) + at(2) + at(3));
            QCOMPARE(kept.back().removed, 1);
            QCOMPARE(kept.back().typed.front().keys, u"AB"_s);
        }
        // The one got wrong comes first in the codes, where the deck has it.
        QTest::keyClick(view, Qt::Key_F3);
        QCOMPARE(training.exercise(), Training::Exercise::Test);
        QVERIFY(view->aimChooser().isVisible());
        QVERIFY(view->deductionChooser().isVisible());
        QVERIFY(training.passage()->length >= training::kTestLength);
        QTest::keyClick(view, Qt::Key_F3);
        QCOMPARE(training.exercise(), Training::Exercise::Codes);
        if (due)
            QCOMPARE(training.trainer().current()->character, due->character);
        QVERIFY(view->hasFocus());
    }

    void aFullDiskLosesNothing()
    {
        auto window = openWindow();
        Training &training = window->training();
        QVERIFY(waitReady(training));
        QVERIFY(training.progress() || QSignalSpy(&training, &Training::progressReady).wait(10000));
        const qint64 before = training.progress()->tries();
        training.store()->setRetryInterval(20);
        training.store()->withStore([](training::Store &store) { store.setMaxPages(1); });
        training.enter();
        TrainingView *view = training.view();
        int typed = 0;
        for (; typed < 200 && view->screen().notice.isEmpty(); ++typed) {
            if (view->screen().kind == TrainingScreen::Kind::Summary)
                QTest::keyClick(view, Qt::Key_Space);
            for (const QChar k : training.trainer().current()->code)
                QTest::keyClick(view, qtKeyOf(k));
            training.flush();
            QCoreApplication::processEvents();
        }
        QVERIFY2(view->screen().notice.contains(u"磁碟已滿"_s), qPrintable(view->screen().notice));
        QCOMPARE(training.progress()->tries(), before + typed);
        QVERIFY2(view->screen().status.contains(u"已學 %1 字"_s.arg(training.progress()->reviews().met())),
                 qPrintable(view->screen().status));
        training.store()->withStore([](training::Store &store) { store.setMaxPages(1 << 30); });
        QTRY_VERIFY_WITH_TIMEOUT(view->screen().notice.isEmpty(), 10000);
        training.flush();
        training::Store store;
        QVERIFY(store.open(training::Store::defaultPath()).ok);
        QCOMPARE(store.tryCount(), before + typed);
    }
};

QTEST_MAIN(TestTraining)
#include "tst_training.moc"
