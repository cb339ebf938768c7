// Qt's own texts in the user's language: the practice box's context menu under
// the locale the program starts in (this test runs under zh_HK), and under others.

#include "application.h"
#include "form1.h"
#include "offscreen.h"
#include "picturesource.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

#include <clocale>
#include <string>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

// The practice box's context menu, its entries without their access keys.
QStringList contextMenuOf(Form1 &window)
{
    // The cast takes the Text1 control to be a QPlainTextEdit, whose standard context menu is the
    // one Qt builds with its own translatable texts.
    auto *box = static_cast<QPlainTextEdit *>(window.widget(Ctl::Text1));
    // createStandardContextMenu hands ownership to the caller, so the unique_ptr deletes the menu
    // when the function returns.
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            entries << QString(action->text()).remove(u'&').section(u'\t', 0, 0);
    return entries;
}

} // namespace

class TestLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        // Every check in atStart depends on the test being started under zh_HK, so this comparison
        // stops the run early if it was not.
        QCOMPARE(QLocale().name(), u"zh_HK"_s); // as CMake starts it
        setUpApplication();
    }

    void atStart()
    {
        Form1 window;
        window.build();
        const QStringList menu = contextMenuOf(window);
        // Under zh_HK the menu is expected in Traditional script, with the access key kept in
        // brackets once its '&' is removed.
        QVERIFY2(menu.contains(u"複製(C)"_s), qPrintable(menu.join(u", ")));
        QVERIFY2(menu.contains(u"貼上(P)"_s), qPrintable(menu.join(u", ")));
    }

    // What the program prints when it cannot start, in the locale's encoding.
    void printedInTheLocalesEncoding_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("C.UTF-8") << u"字形 ok"_s << QByteArray("\xe5\xad\x97\xe5\xbd\xa2 ok");
        QTest::newRow("beyond the basic plane, UTF-8")
            << QByteArray("C.UTF-8") << u"𠀅"_s << QByteArray("\xf0\xa0\x80\x85");
        QTest::newRow("ASCII, Chinese by its code") << QByteArray("C") << u"字 ok"_s << QByteArray("\\u5B57 ok");
    }

    void printedInTheLocalesEncoding()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The old LC_CTYPE is copied into a std::string because the next setlocale call may
        // overwrite the buffer it returned; it is restored before QCOMPARE, so a failing row
        // leaves the locale as it was.
        const std::string was = std::setlocale(LC_CTYPE, nullptr);
        QVERIFY(std::setlocale(LC_CTYPE, locale.constData()));
        const std::string printed = inLocaleEncoding(text);
        std::setlocale(LC_CTYPE, was.c_str());
        QCOMPARE(QByteArray::fromStdString(printed), bytes);
    }

    void contextMenuFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("copy");
        QTest::newRow("Taiwan") << u"zh_TW"_s << u"複製(C)"_s;
        QTest::newRow("Hong Kong") << u"zh_HK"_s << u"複製(C)"_s;
        QTest::newRow("Macau") << u"zh_MO"_s << u"複製(C)"_s;
        QTest::newRow("Traditional script") << u"zh_Hant_SG"_s << u"複製(C)"_s;
        QTest::newRow("mainland China, Simplified") << u"zh_CN"_s << u"复制(C)"_s;
        QTest::newRow("German") << u"de_DE"_s << u"Kopieren"_s;
        QTest::newRow("English needs none") << u"en_GB"_s << u"Copy"_s;
    }

    void contextMenuFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, copy);
        // The rows are chosen so that the script decides the translation: zh_Hant_SG gets
        // Traditional and zh_CN Simplified, while en_GB keeps Qt's untranslated "Copy".
        loadQtTranslations(QLocale(locale));
        Form1 window;
        window.build();
        const QStringList menu = contextMenuOf(window);
        QVERIFY2(menu.contains(copy), qPrintable(menu.join(u", ")));
    }
};

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
