// The tutor from the keyboard alone: each letter key's shortcut, the page buttons'
// shortcuts, Enter on a button, and Tab where the window's height cuts controls off.
// A shortcut must be exactly a click: each test plays the same steps on two windows,
// one with the mouse and one with the keys, and compares what a user would see.

#include "application.h"
#include "form1.h"
#include "offscreen.h"
#include "startedwindow.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

bool isDisplayPanel(Ctl c)
{
    return c == Ctl::Text2 || indexOf(c) >= indexOf(Ctl::Show_A);
}

Ctl keyOf(QChar letter)
{
    return nth(Ctl::A, letter.unicode() - u'A');
}

Qt::Key qtKeyOf(QChar letter)
{
    return Qt::Key(Qt::Key_A + (letter.unicode() - u'A'));
}

std::unique_ptr<Form1> openWindow()
{
    auto window = testing::startTheWindow(testing::startKindOfThisRun());
    if (!window)
        qFatal("the window did not start");
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qFatal("the window did not become active");
    return window;
}

// A click where a user would click: the control in front at that point gets it.
void click(Form1 &window, Ctl c)
{
    const QPoint at = window.widget(c)->geometry().center();
    QWidget *target = window.childAt(at);
    if (!target)
        qFatal("nothing to click at %s", qPrintable(nameString(c)));
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
}

void press(Form1 &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, key, modifiers);
}

// Everything of the window that a user or a handler can tell apart. A mouse click
// on a button also gives it the focus, which a shortcut leaves alone; where that is
// the only difference, the focus is left out.
QStringList seen(const Form1 &window, bool withFocus = true)
{
    QStringList out;
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Ctl>(i);
        if (isDisplayPanel(c) && !window.widget(c)->isHidden())
            out << u"on show: "_s + nameString(c);
    }
    const FormState &s = window.state();
    out << u"flags: %1 %2 %3 %4 %5 %6"_s.arg(s.LearnMode)
               .arg(s.InLesson1)
               .arg(s.InLesson2)
               .arg(s.InDrill)
               .arg(s.InDemo)
               .arg(s.InRadicals);
    for (Ctl b : {Ctl::Command3, Ctl::Command11, Ctl::Command12}) {
        const auto *button = static_cast<const QPushButton *>(window.widget(b));
        out << nameString(b) + u": "_s + button->text() + (button->isHidden() ? u" hidden"_s : u" shown"_s);
    }
    const auto *box = static_cast<const QCheckBox *>(window.widget(Ctl::Check1));
    out << u"box: %1 %2"_s.arg(box->isChecked()).arg(box->isEnabled());
    out << u"height: %1"_s.arg(window.frameGeometry().height());
    out << u"text: "_s + window.text(Ctl::Text1);
    if (!withFocus)
        return out;
    QString focus = u"nothing"_s;
    for (int i = 0; i < kControlCount; ++i)
        if (QApplication::focusWidget() == window.widget(Ctl(i)))
            focus = nameString(Ctl(i));
    out << u"focus: "_s + focus;
    return out;
}

const QString kLetters = u"QWERTYUIOPASDFGHJKLZXCVBNM"_s;

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        setUpApplication();
    }

    // Alt with a letter on one window, a click on that letter's key on the other,
    // after the same steps: both show that letter's chart of the chosen set and agree
    // in everything else.
    void letterShortcutIsAClick_data()
    {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QList<Ctl>>("before"); // clicks that set the scene
        QTest::addColumn<QString>("chart");     // the chart's family: "Show_" or "S"
        for (QChar letter : kLetters) {
            const char l = char(letter.unicode());
            QTest::addRow("conversion chart %c", l) << letter << QList<Ctl>{} << u"Show_"_s;
            QTest::addRow("letter-shape chart %c", l) << letter << QList<Ctl>{Ctl::Check1} << u"S"_s;
            QTest::addRow("letters section %c", l)
                << letter << QList<Ctl>{Ctl::Command3, Ctl::Command6, Ctl::Command13} << u"S"_s;
        }
    }

    void letterShortcutIsAClick()
    {
        QFETCH(QChar, letter);
        QFETCH(QList<Ctl>, before);
        QFETCH(QString, chart);
        QStringList clicked;
        {
            const auto byMouse = openWindow();
            for (Ctl c : before)
                click(*byMouse, c);
            click(*byMouse, keyOf(letter));
            clicked = seen(*byMouse);
        }
        const auto byKeys = openWindow();
        for (Ctl c : before)
            click(*byKeys, c);
        press(*byKeys, qtKeyOf(letter));
        QCOMPARE(seen(*byKeys), clicked);
        QVERIFY(clicked.contains(u"on show: "_s + chart + letter));
    }

    // The page buttons and their shortcuts walk every section alike: back at the
    // first page, forward and back, on to the end and round; once the buttons have
    // gone, the shortcuts do nothing either.
    void pageShortcutsWalkAsTheButtons_data()
    {
        QTest::addColumn<Ctl>("section");
        QTest::addColumn<int>("pages");
        QTest::addColumn<Qt::Key>("previous");
        QTest::addColumn<Qt::Key>("next");
        const struct
        {
            const char *name;
            Ctl button;
            int pages;
        } sections[] = {{"lesson 1", Ctl::Command6, 7},
                        {"lesson 2", Ctl::Command7, 14},
                        {"drill", Ctl::Command8, 36},
                        {"demonstration", Ctl::Command9, 2},
                        {"radicals", Ctl::Command10, 11}};
        for (const auto &s : sections) {
            QTest::addRow("%s, Alt+arrows", s.name) << s.button << s.pages << Qt::Key_Left << Qt::Key_Right;
            QTest::addRow("%s, Alt+Page Up/Down", s.name) << s.button << s.pages << Qt::Key_PageUp << Qt::Key_PageDown;
        }
    }

    void pageShortcutsWalkAsTheButtons()
    {
        QFETCH(Ctl, section);
        QFETCH(int, pages);
        QFETCH(Qt::Key, previous);
        QFETCH(Qt::Key, next);
        const auto byMouse = openWindow();
        const auto byKeys = openWindow();
        for (Form1 *w : {byMouse.get(), byKeys.get()}) {
            click(*w, Ctl::Command3);
            click(*w, section);
        }
        QString steps = u"P"_s + QString(3, u'N') + u"PP"_s + QString(pages + 2, u'N') + u"P"_s;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const bool forward = steps[i] == u'N';
            const Ctl button = forward ? Ctl::Command12 : Ctl::Command11;
            // Where the button is hidden there is nothing to click.
            byMouse->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(byMouse.get()));
            if (!byMouse->widget(button)->isHidden())
                click(*byMouse, button);
            const QStringList clicked = seen(*byMouse, false);
            byKeys->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(byKeys.get()));
            press(*byKeys, forward ? next : previous);
            QCOMPARE(seen(*byKeys, false), clicked);
        }
    }

    // What a shortcut must not do: reach a key below the window's edge, turn a page
    // while the page buttons are hidden.
    void shortcutsOutOfReachDoNothing_data()
    {
        QTest::addColumn<QList<Ctl>>("before");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("a letter in learn state, keys below the window")
            << QList<Ctl>{Ctl::Command3, Ctl::Command6, Ctl::Command12} << Qt::Key_D;
        QTest::newRow("a letter in learn state, nothing on show") << QList<Ctl>{Ctl::Command3} << Qt::Key_A;
        QTest::newRow("next page in practice state") << QList<Ctl>{Ctl::S} << Qt::Key_Right;
        QTest::newRow("previous page in practice state") << QList<Ctl>{} << Qt::Key_PageUp;
        QTest::newRow("next page in the product section") << QList<Ctl>{Ctl::Command3, Ctl::Command5} << Qt::Key_Right;
        QTest::newRow("next page in the letters section")
            << QList<Ctl>{Ctl::Command3, Ctl::Command13} << Qt::Key_PageDown;
    }

    void shortcutsOutOfReachDoNothing()
    {
        QFETCH(QList<Ctl>, before);
        QFETCH(Qt::Key, key);
        const auto window = openWindow();
        for (Ctl c : before)
            click(*window, c);
        const QStringList was = seen(*window);
        press(*window, key);
        QCOMPARE(seen(*window), was);
    }

    // The practice box keeps its letters: plain and shifted letters are typed, and
    // Alt with a letter shows a chart without typing anything.
    void typingInThePracticeBox()
    {
        const auto window = openWindow();
        auto *box = static_cast<QPlainTextEdit *>(window->widget(Ctl::Text1));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, u"yl is Quick"_s);
        QCOMPARE(box->toPlainText(), u"yl is Quick"_s);
        QVERIFY(!seen(*window).join(u'\n').contains(u"on show"_s));
        press(*window, Qt::Key_Y);
        QCOMPARE(box->toPlainText(), u"yl is Quick"_s);
        QVERIFY(seen(*window).contains(u"on show: Show_Y"_s));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, u"!"_s);
        QCOMPARE(box->toPlainText(), u"yl is Quick!"_s);
    }

    // Enter and Return press a focused button as Space does.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QList<Ctl>>("before");
        QTest::addColumn<Ctl>("button");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (const auto &[name, key, modifiers] :
             {std::tuple{"Return", Qt::Key_Return, Qt::KeyboardModifiers()},
              std::tuple{"Enter", Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            QTest::addRow("%s on 學習", name) << QList<Ctl>{} << Ctl::Command3 << key << modifiers;
            QTest::addRow("%s on 重設", name) << QList<Ctl>{Ctl::Check1} << Ctl::Command2 << key << modifiers;
            QTest::addRow("%s on 課程1", name) << QList<Ctl>{Ctl::Command3} << Ctl::Command6 << key << modifiers;
            QTest::addRow("%s on 下頁", name)
                << QList<Ctl>{Ctl::Command3, Ctl::Command8} << Ctl::Command12 << key << modifiers;
        }
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QList<Ctl>, before);
        QFETCH(Ctl, button);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QStringList bySpace;
        for (bool space : {true, false}) {
            const auto window = openWindow();
            for (Ctl c : before)
                click(*window, c);
            window->widget(button)->setFocus(Qt::TabFocusReason);
            const QStringList was = seen(*window);
            QTest::keyClick(window->widget(button), space ? Qt::Key_Space : key, space ? Qt::NoModifier : modifiers);
            if (space) {
                bySpace = seen(*window);
                QVERIFY2(bySpace != was, "Space did nothing");
            } else {
                QCOMPARE(seen(*window), bySpace);
            }
        }
    }

    // In learn state the keyboard band lies below the window: Tab round the window
    // never lands there, in any section; back in practice state it reaches the box.
    void tabStaysInView_data()
    {
        QTest::addColumn<QList<Ctl>>("before");
        QTest::addColumn<bool>("reachesTheBox");
        QTest::newRow("practice state") << QList<Ctl>{} << true;
        QTest::newRow("learn state") << QList<Ctl>{Ctl::Command3} << false;
        QTest::newRow("lesson 1") << QList<Ctl>{Ctl::Command3, Ctl::Command6} << false;
        QTest::newRow("introduction") << QList<Ctl>{Ctl::Command3, Ctl::Command4} << false;
        QTest::newRow("letters section, tall") << QList<Ctl>{Ctl::Command3, Ctl::Command13} << false; // disabled
        QTest::newRow("back to practice") << QList<Ctl>{Ctl::Command3, Ctl::Command6, Ctl::Command3} << true;
    }

    void tabStaysInView()
    {
        QFETCH(QList<Ctl>, before);
        QFETCH(bool, reachesTheBox);
        const auto window = openWindow();
        for (Ctl c : before)
            click(*window, c);
        const QRect visible = window->rect();
        bool reached = false;
        for (int i = 0; i < 40; ++i) {
            press(*window, Qt::Key_Tab, Qt::NoModifier);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            const QRect at(focus->mapTo(window.get(), QPoint(0, 0)), focus->size());
            QVERIFY2(visible.contains(at.center()), qPrintable(focus->objectName() + u" is out of view"_s));
            reached = reached || focus == window->widget(Ctl::Check1);
        }
        QCOMPARE(reached, reachesTheBox);
    }

    void keysTellTheirShortcut()
    {
        const auto window = openWindow();
        QWidget *key = window->widget(Ctl::A);
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), key->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(key, &help);
        QCOMPARE(key->toolTip(), u"A: 加, 雙十\nAlt+A"_s);
        QCOMPARE(window->widget(Ctl::Command12)->toolTip(), u"Alt+Right, Alt+PgDown"_s);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
