// The window as a screen reader sees it, through Qt's accessibility interfaces: the
// roles and names of the window, the keys and the controls; a key pressed by the
// screen reader; every chart described from the chart data; pages and legends;
// what the screen reader is told when a key or a page button changes the display.

#include "application.h"
#include "charts.h"
#include "form1.h"
#include "offscreen.h"
#include "startedwindow.h"

#include <QAccessible>
#include <QtTest>

using namespace tutor;
using namespace tutor::testing;
using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *accessible(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

QStringList onShow(const Form1 &window)
{
    QStringList out;
    for (int i = indexOf(Ctl::Show_A); i < kControlCount; ++i)
        if (!window.widget(Ctl(i))->isHidden())
            out << nameString(Ctl(i));
    return out;
}

// The window's notification: what the screen reader was last told. A screen
// reader hears nothing of a notification that is not on show.
QString announcement(Form1 &window)
{
    QAccessibleInterface *w = accessible(&window);
    for (int i = 0; i < w->childCount(); ++i)
        if (w->child(i)->role() == QAccessible::Notification)
            return w->child(i)->state().invisible ? u"(a notification not on show)"_s
                                                  : w->child(i)->text(QAccessible::Name);
    return u"(no notification)"_s;
}

void clickAt(Form1 &window, Ctl c)
{
    QWidget *target = window.widget(c);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<Form1> m_window;
    QAccessibleInterface *of(Ctl c) const { return accessible(m_window->widget(c)); }

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        setUpApplication();
    }

    void init()
    {
        m_window = startTheWindow(startKindOfThisRun());
        QVERIFY(m_window);
    }

    void cleanup() { m_window.reset(); }

    void theWindow()
    {
        QAccessibleInterface *w = accessible(m_window.get());
        QCOMPARE(w->role(), QAccessible::Window);
        QCOMPARE(w->text(QAccessible::Name), u"Brevik輸入法"_s);
        QVERIFY(w->childCount() >= kControlCount);
    }

    // Every control by role and name.
    void controls_data()
    {
        QTest::addColumn<Ctl>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("practice box") << Ctl::Text1 << QAccessible::EditableText << u"練習框"_s;
        QTest::newRow("introduction") << Ctl::Text2 << QAccessible::EditableText << u"簡介"_s;
        QTest::newRow("copy") << Ctl::Command1 << QAccessible::Button << u"複 製"_s;
        QTest::newRow("toggle") << Ctl::Command3 << QAccessible::Button << u"學習"_s;
        QTest::newRow("box") << Ctl::Check1 << QAccessible::CheckBox << u"Tamlo"_s;
        QTest::newRow("key A") << Ctl::A << QAccessible::Button << u"A: 加, 雙十"_s;
        QTest::newRow("key B, four letters")
            << Ctl::B << QAccessible::Button << u"B: 釘尖向左, 橫日, 掃把的把手向左, 直日"_s;
        QTest::newRow("key F, a letter without a lesson name") << Ctl::F << QAccessible::Button << u"F: <, 女"_s;
        QTest::newRow("key U") << Ctl::U << QAccessible::Button << u"U: 棟, 王, 卅"_s;
        QTest::newRow("key X") << Ctl::X << QAccessible::Button << u"X: 四個角, 艇仔, 立體的工字, 右轉90度的工字"_s;
        QTest::newRow("conversion chart") << Ctl::Show_K << QAccessible::Graphic << u"Brevik轉換表 K"_s;
        QTest::newRow("letter-shape chart") << Ctl::SZ << QAccessible::Graphic << u"Tamlo字母學習 Z"_s;
        QTest::newRow("legend") << Ctl::S0 << QAccessible::Graphic << u"Brevik轉換表"_s;
        QTest::newRow("background") << Ctl::Image1 << QAccessible::Graphic << u"Brevik輸入法：Tamlo速成學習版"_s;
        QTest::newRow("lesson page") << Ctl::Image4 << QAccessible::Graphic << u"課程1 第2頁：紫色字母 E S D F C"_s;
        QTest::newRow("drill page") << Ctl::DM13 << QAccessible::Graphic << u"實戰 第36頁：你我齊參與公益百萬行。"_s;
        QTest::newRow("demonstration") << Ctl::DMB << QAccessible::Graphic << u"示範 尾碼：龍的速成尾碼"_s;
    }

    void controls()
    {
        QFETCH(Ctl, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QCOMPARE(of(control)->role(), role);
        QCOMPARE(of(control)->text(QAccessible::Name), name);
    }

    // Every picture panel has a name; no two of them share one.
    void everyPanelIsNamed()
    {
        QSet<QString> names;
        for (int i = indexOf(Ctl::Image1); i < kControlCount; ++i) {
            const QString name = of(Ctl(i))->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(nameString(Ctl(i))));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
        }
    }

    // A screen reader presses a key as a click does, and is told its shortcut.
    void keysCanBePressed_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("conversion charts") << false;
        QTest::newRow("letter-shape charts") << true;
    }

    void keysCanBePressed()
    {
        QFETCH(bool, ticked);
        if (ticked)
            clickAt(*m_window, Ctl::Check1);
        for (int k = 0; k < 26; ++k) {
            const QChar letter(u'A' + k);
            QAccessibleActionInterface *actions = of(nth(Ctl::A, k))->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                     QStringList{u"Alt+"_s + letter});
            actions->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(onShow(*m_window), QStringList{(ticked ? u"S"_s : u"Show_"_s) + letter});
        }
        QVERIFY(!of(Ctl::Show_A)->actionInterface() || of(Ctl::Show_A)->actionInterface()->actionNames().isEmpty());
    }

    // Key A's charts, as the chart data gives them.
    void chartOfKeyA_data()
    {
        QTest::addColumn<Ctl>("chart");
        QTest::addColumn<QString>("description");
        QTest::newRow("conversion chart")
            << Ctl::Show_A
            << u"A-1 加: 十 J, 寸 D I, 廾 J J, 小 N C, 光 F U, 杜 D G, 東 D W, 拼 Q T, 你 O F, 步 Y H, 舟 H I, "
               u"鹵 Y I, 車 J J, 本 D M, 束 D L, 柬 D F, 鹵（另一寫法） Y I, 肅 L X; "
               u"A-2 雙十: 也 P D, 廾 J J, 草 T J, 卉 J T, 鼻 H L"_s;
        QTest::newRow("letter-shape chart")
            << Ctl::SA << u"A-1 加: 十, 小, 光, 寸, 步, 舟, 鹵; A-2 雙十: 也, 廾, 草, 卉, 鼻"_s;
    }

    void chartOfKeyA()
    {
        QFETCH(Ctl, chart);
        QFETCH(QString, description);
        QCOMPARE(of(chart)->text(QAccessible::Description), description);
    }

    // Every chart names each Tamlo letter it treats and, in their order, every
    // entry with its code letters, as the data files have them.
    void everyChartFromItsData()
    {
        QString error;
        const std::optional<assets::ChartBook> book = assets::ChartBook::load(QStringLiteral(TUTOR_CHARTS_DIR), &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->charts().size(), std::size_t(52));
        for (const auto &[name, chart] : book->charts()) {
            const QString said = of(*controlNamed(name))->text(QAccessible::Description);
            qsizetype at = 0;
            for (const assets::ChartCard &card : chart.cards) {
                for (const assets::ChartLetter &letter : card.letters) {
                    at = said.indexOf(letter.id, at);
                    QVERIFY2(at >= 0, qPrintable(name + u": no "_s + letter.id));
                    for (const assets::ChartRow &row : letter.rows) {
                        for (const assets::ChartEntry &entry : row) {
                            // The character (a second form is said to be one), then its code.
                            at = said.indexOf(entry.character, at);
                            QVERIFY2(at >= 0, qPrintable(name + u": no "_s + entry.character));
                            QString code;
                            for (QChar c : chart.conversion ? entry.code : QString())
                                code += u' ' + c;
                            at = said.indexOf(
                                entry.character + (entry.secondForm ? u"（另一寫法）"_s : QString()) + code, at);
                            QVERIFY2(at >= 0, qPrintable(name + u": no code "_s + code + u" after " + entry.character));
                        }
                    }
                }
            }
        }
    }

    void legendsAndPages_data()
    {
        QTest::addColumn<Ctl>("panel");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("conversion legend") << Ctl::S0 << QStringList{u"紅色"_s, u"首碼"_s, u"藍色"_s, u"尾碼"_s};
        QTest::newRow("letter-shape legend") << Ctl::S1 << QStringList{u"紅/藍為Tamlo字母代表之字形"_s};
        QTest::newRow("lesson 1, violet keys") << Ctl::Image4 << QStringList{u"左邊是4個V的上下左右中間一點"_s};
        QTest::newRow("lesson 1, grey keys") << Ctl::Image9 << QStringList{u"土上蟲下"_s};
        QTest::newRow("lesson 2") << Ctl::Image11 << QStringList{u"再往前衝！把餘下的都記齊。"_s};
    }

    void legendsAndPages()
    {
        QFETCH(Ctl, panel);
        QFETCH(QStringList, says);
        const QString description = of(panel)->text(QAccessible::Description);
        for (const QString &words : says)
            QVERIFY2(description.contains(words), qPrintable(description));
    }

    // After a key or a page button the screen reader is told the panel now on show,
    // by name and description; whatever the other controls do, it is not.
    void whatComesIntoViewIsAnnounced()
    {
        clickAt(*m_window, Ctl::G);
        const QString chart =
            of(Ctl::Show_G)->text(QAccessible::Name) + u"。"_s + of(Ctl::Show_G)->text(QAccessible::Description);
        QVERIFY(chart.contains(u"G-2 大: 大 K"_s));
        QCOMPARE(announcement(*m_window), chart);

        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::AltModifier);
        QVERIFY(announcement(*m_window).startsWith(u"Brevik轉換表 Z。Z-1 蟲仔: 乞 O N"_s));

        clickAt(*m_window, Ctl::Command3);
        clickAt(*m_window, Ctl::Command6);
        QVERIFY(announcement(*m_window).startsWith(u"Brevik轉換表 Z"_s)); // a section button says nothing
        clickAt(*m_window, Ctl::Command12);
        QVERIFY(announcement(*m_window).startsWith(u"課程1 第2頁：紫色字母 E S D F C。"_s));
        QVERIFY(announcement(*m_window).contains(u"左邊是4個V的上下左右中間一點"_s));
        clickAt(*m_window, Ctl::Command11);
        QCOMPARE(announcement(*m_window), u"課程1 封面"_s);
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
