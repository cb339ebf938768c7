// A machine without any font that draws Chinese (this test runs with a font
// configuration of DejaVu only): the window says so itself, in words every font
// draws, naming the Debian package and the families that would do.

#include "application.h"
#include "form1.h"
#include "offscreen.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QtTest>

using namespace tutor;
using namespace Qt::StringLiterals;

class TestNoFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        const QStringList families = QFontDatabase::families();
        QVERIFY2(!families.contains(u"AR PL UMing TW"_s), "the font configuration of this test was not used");
        setUpApplication();
    }

    void theWindowSaysSo()
    {
        Form1 window;
        window.build();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *box = qobject_cast<QMessageBox *>(warnIfChineseFontMissing(window));
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->parentWidget(), &window);
        const QString text = box->text();
        for (const QString &words :
             {u"fonts-arphic-uming"_s, u"AR PL UMing TW"_s, u"Noto Serif CJK TC"_s, u"PMingLiU"_s, u"empty boxes"_s})
            QVERIFY2(text.contains(words), qPrintable(words));
        // Its own words draw: every character in the font it is shown in.
        const QFontMetrics metrics(box->font());
        for (const char32_t ch : QString(box->windowTitle() + text).toUcs4())
            QVERIFY2(ch < 0x20 || metrics.inFontUcs4(ch), qPrintable(u"cannot draw U+%1"_s.arg(ch, 4, 16)));
        box->close();
    }
};

QTEST_MAIN(TestNoFont)
#include "tst_nofont.moc"
