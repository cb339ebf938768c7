// Spellings by shape: every shape a spelling uses is a shape its letter's charts
// or the lessons treat as that letter, and the spellings the lessons and the drill
// state are the data's own.

#include "alphabet.h"
#include "charts.h"
#include "outlines.h"
#include "pages.h"
#include "sourcedata.h"
#include "spellings.h"

#include <QtTest>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

// Loads the four data sets once in initTestCase and keeps them in the optional members for every
// later slot. If any load fails there, QtTest runs none of the test functions, so the slots
// dereference the members without checking them.
class TestSpellings : public QObject
{
    Q_OBJECT

    std::optional<Alphabet> m_alphabet;
    // Charts and pages are where a shape's stated source is looked up; attestationFaults takes
    // both.
    std::optional<ChartBook> m_charts;
    std::optional<PageBook> m_pages;
    // The spellings under test, from the same text format that faultsNameTheirPlace and
    // sourcesHoldTheirShapes build by hand.
    std::optional<Spellings> m_spellings;

private slots:
    void initTestCase()
    {
        // One error string serves all four loads; a failed load writes its message here, and
        // QVERIFY2 prints it.
        QString error;
        // QStringLiteral needs a string literal, so each path macro must expand to one.
        m_alphabet = Alphabet::load(QStringLiteral(TUTOR_LETTERS_FILE), &error);
        QVERIFY2(m_alphabet, qPrintable(error));
        m_charts = ChartBook::load(QStringLiteral(TUTOR_CHARTS_DIR), &error);
        QVERIFY2(m_charts, qPrintable(error));
        m_pages = PageBook::load(QStringLiteral(TUTOR_PAGES_DIR), &error);
        QVERIFY2(m_pages, qPrintable(error));
        m_spellings = Spellings::load(QStringLiteral(TUTOR_SPELLINGS_FILE), &error);
        QVERIFY2(m_spellings, qPrintable(error));
    }

    // Every shape of the data is attested where it says, and its letter exists.
    void everyShapeIsAttested()
    {
        StrokeOutlines outlines = sourceOutlines();
        // Two kinds of fault are joined into one list: the check against the alphabet (each letter
        // exists) and the attestation against charts, pages and outlines.
        const QStringList faults =
            m_spellings->check(*m_alphabet) + m_spellings->attestationFaults(*m_charts, *m_pages, outlines);
        // Joining with newlines puts every fault in the failure message, not only the first.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A shape's source must be there and hold the shape; an empty fault: none.
    void sourcesHoldTheirShapes_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("fault");
        // A shape line is its name, its letter and its source; the sources here name a chart with
        // a character, a conversion entry or a page.
        QTest::newRow("the shape itself") << u"口 K-1 SK:口"_s << QString();
        QTest::newRow("the part a chart marks") << u"口 K-1 SK:韋"_s << QString();
        QTest::newRow("found in a conversion entry") << u"口 K-1 Show_K:圖"_s << QString();
        QTest::newRow("a word: the marked part") << u"┐ R-1 SR:久"_s << QString();
        QTest::newRow("a page with both") << u"人 C-1 Image14"_s << QString();
        // Expected faults are given without their place; sourcesHoldTheirShapes adds the file, the
        // line and the shape's name and letter.
        QTest::newRow("under another letter") << u"口 K-2 SK:口"_s << u"SK has no 口 under K-2"_s;
        QTest::newRow("a chart that lacks it") << u"口 K-1 SQ:口"_s << u"SQ has no 口 under K-1"_s;
        QTest::newRow("a haircut is not the shape") << u"口 K-1 SK:井"_s << u"井's part on SK is not 口"_s;
        QTest::newRow("another part marked") << u"口 W-2 SW:豆"_s << u"豆's part on SW is not 口"_s;
        QTest::newRow("not in the conversion entry") << u"日 K-1 Show_K:口"_s << u"口 on Show_K has no 日 in it"_s;
        QTest::newRow("a page without the shape") << u"口 K-1 Image14"_s << u"Image14 does not show 口 with K-1"_s;
        QTest::newRow("a page without the letter") << u"人 C-2 Image4"_s << u"Image4 does not show 人 with C-2"_s;
        QTest::newRow("no such page") << u"人 C-1 Image99"_s << u"there is no page Image99"_s;
    }

    void sourcesHoldTheirShapes()
    {
        QFETCH(QString, shape);
        QFETCH(QString, fault);
        QString error;
        // The legend line makes the shape the second line, so every expected fault carries ":2:".
        const auto spellings = Spellings::parse(u"# a legend\nshape "_s + shape + u'\n', u"spellings.txt"_s, &error);
        QVERIFY2(spellings, qPrintable(error));
        StrokeOutlines outlines = sourceOutlines();
        // Only attestation is checked here, not the alphabet, so each row stands or falls by its
        // source alone.
        const QStringList faults = spellings->attestationFaults(*m_charts, *m_pages, outlines);
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        } else {
            QCOMPARE(faults.size(), 1);
            // For example, the row "口 K-2 SK:口" gives "口 K-2" from section(' ', 0, 1), so the
            // expected text is "spellings.txt:2: 口 K-2: SK has no 口 under K-2".
            QCOMPARE(faults[0], u"spellings.txt:2: "_s + shape.section(u' ', 0, 1) + u": "_s + fault);
        }
    }

    // Faults of the file named with their place.
    void faultsNameTheirPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        const QString shapes = u"shape 口 K-1 SK:口\nshape 人 C-1 SC:人\n"_s;
        QTest::newRow("a shape not named")
            << shapes + u"# DM2\n欲 口 谷\n"_s << u"spellings.txt:4: 欲: there is no shape 谷"_s;
        QTest::newRow("spelled twice") << shapes + u"吹 口 人\n吹 口\n"_s << u"spellings.txt:4: 吹 is spelled twice"_s;
        QTest::newRow("six shapes") << shapes + u"器 口 口 口 口 人 口\n"_s
                                    << u"spellings.txt:3: 器 is spelled with one to five shapes"_s;
        QTest::newRow("not one character")
            << shapes + u"吹吹 口\n"_s << u"spellings.txt:3: \"吹吹\" is not one character"_s;
        QTest::newRow("not a letter id") << u"shape 口 K1 SK:口\n"_s
                                         << u"spellings.txt:1: \"K1\" is not a Tamlo letter such as A-1"_s;
        QTest::newRow("a shape named twice")
            << shapes + u"shape 口 R-1 SR:久\n"_s << u"spellings.txt:3: the shape 口 is named twice"_s;
        QTest::newRow("a shape without a source")
            << u"shape 口 K-1\n"_s << u"spellings.txt:1: a shape needs its name, its letter and where it is attested"_s;
        QTest::newRow("reviewed without a reason")
            << u"shape 口 K-1 reviewed:\n"_s << u"spellings.txt:1: 口: a reviewed shape needs its reason"_s;
    }

    void faultsNameTheirPlace()
    {
        QFETCH(QString, text);
        QFETCH(QString, fault);
        QString error;
        // Parsing yields nothing on any of these faults and reports one message; the row expects
        // exactly that message.
        QVERIFY(!Spellings::parse(text, u"spellings.txt"_s, &error));
        QCOMPARE(error, fault);
    }

    // The spellings the lessons, the drill and the demonstration state, as the data
    // has them: every letter, or the keys of the key caps, or the letter of the
    // part a demonstration finds first or last.
    void statedSpellingsAreTheData_data()
    {
        QTest::addColumn<QString>("character");
        // Chooses how the stored letter ids are reduced before the comparison.
        QTest::addColumn<QString>("taken"); // letters, keys, first or last
        QTest::addColumn<QString>("stated");
        QTest::newRow("Wk17 共") << u"共"_s << u"letters"_s << u"K-1 C-1"_s;
        QTest::newRow("Wk18 井") << u"井"_s << u"keys"_s << u"K"_s;
        QTest::newRow("Wk18 夬") << u"夬"_s << u"keys"_s << u"K P"_s;
        QTest::newRow("Wk18 甘") << u"甘"_s << u"keys"_s << u"B"_s;
        QTest::newRow("Wk18 某") << u"某"_s << u"keys"_s << u"B T"_s;
        QTest::newRow("Wk18 書") << u"書"_s << u"keys"_s << u"B S B"_s;
        QTest::newRow("Wk18 冓") << u"冓"_s << u"keys"_s << u"B O"_s;
        QTest::newRow("Wk19 母") << u"母"_s << u"keys"_s << u"O"_s;
        QTest::newRow("Wk19 角") << u"角"_s << u"keys"_s << u"R O"_s;
        QTest::newRow("Wk19 兼") << u"兼"_s << u"keys"_s << u"X O C"_s;
        QTest::newRow("Wk19 康") << u"康"_s << u"keys"_s << u"W B H"_s;
        QTest::newRow("Wk19 貫") << u"貫"_s << u"keys"_s << u"O L C"_s;
        QTest::newRow("Image14 人") << u"人"_s << u"letters"_s << u"C-1"_s;
        QTest::newRow("Image14 天") << u"天"_s << u"letters"_s << u"C-2"_s;
        QTest::newRow("Image15 女") << u"女"_s << u"letters"_s << u"F-2"_s;
        QTest::newRow("Image15 夕") << u"夕"_s << u"letters"_s << u"S-2"_s;
        QTest::newRow("Image15 月") << u"月"_s << u"letters"_s << u"D-2"_s;
        QTest::newRow("Image19 日") << u"日"_s << u"letters"_s << u"B-4"_s;
        QTest::newRow("DMA 龍") << u"龍"_s << u"first"_s << u"T-1"_s;
        QTest::newRow("DMB 龍") << u"龍"_s << u"last"_s << u"J-2"_s;
    }

    void statedSpellingsAreTheData()
    {
        QFETCH(QString, character);
        QFETCH(QString, taken);
        QFETCH(QString, stated);
        // Null when the character has no spelling, so it is checked before being dereferenced.
        const QStringList *letters = m_spellings->letters(character);
        QVERIFY2(letters, qPrintable(character + u" has no spelling"));
        QStringList shown = *letters;
        // "keys" keeps the first character of each id, so "K-1" becomes "K".
        if (taken == u"keys")
            for (QString &id : shown)
                id = id.left(1);
        else if (taken == u"first")
            shown = QStringList{letters->front()};
        else if (taken == u"last")
            shown = QStringList{letters->back()};
        // For "letters" the ids are compared as stored, joined by spaces; 共, for example, gives
        // "K-1 C-1".
        QCOMPARE(shown.join(u' '), stated);
    }
};

// QTEST_MAIN builds a full application object, unlike the QTEST_GUILESS_MAIN of the other tests.
QTEST_MAIN(TestSpellings)
#include "tst_spellings.moc"
