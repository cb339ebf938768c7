// The drill's pages: every teaching page and worked example comes from its page
// file, the texts the drill quotes stand on them word for word, and the worked
// examples spell their phrases.

#include "alphabet.h"
#include "catalogue.h"
#include "embedded.h"
#include "outlines.h"
#include "pages.h"
#include "pictures.h"
#include "sourcedata.h"
#include "spellings.h"

#include <QtTest>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

namespace {

// Lists 36 page names, Wk2 to Wk24 and DM1 to DM13; drawnFromTheirPages makes one row of each.
QStringList drillPages()
{
    QStringList names;
    for (int i = 2; i <= 24; ++i)
        names << u"Wk"_s + QString::number(i);
    for (int i = 1; i <= 13; ++i)
        names << u"DM"_s + QString::number(i);
    return names;
}

} // namespace

// The page book, alphabet and spellings are loaded once in initTestCase; if any load fails no test
// function runs, so the slots read them without checking.
class TestDrill : public QObject
{
    Q_OBJECT

    std::optional<PageBook> m_book;
    std::optional<Alphabet> m_alphabet;
    std::optional<Spellings> m_spellings;

private slots:
    void initTestCase()
    {
        QString error;
        m_book = PageBook::load(QStringLiteral(TUTOR_PAGES_DIR), &error);
        QVERIFY2(m_book, qPrintable(error));
        m_alphabet = Alphabet::load(QStringLiteral(TUTOR_LETTERS_FILE), &error);
        QVERIFY2(m_alphabet, qPrintable(error));
        m_spellings = Spellings::load(QStringLiteral(TUTOR_SPELLINGS_FILE), &error);
        QVERIFY2(m_spellings, qPrintable(error));
        // The spelling faults that check reports depend on this call, as faultsNameTheirPlace also
        // shows by calling setSpellings before check.
        m_book->setSpellings(*m_spellings);
    }

    // The program's own drawer, from the data built into it, draws every drill
    // page but the cover from its page file, none of them as a placeholder.
    void drawnFromTheirPages_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : drillPages())
            QTest::newRow(qPrintable(name)) << name;
    }

    void drawnFromTheirPages()
    {
        QFETCH(QString, name);
        QString error;
        // The drawer built from the embedded data must choose the Page routine for the picture of
        // this name, and the loaded book must hold a page file of the same name.
        PictureDrawer *drawer = embeddedPictures(&error);
        QVERIFY2(drawer, qPrintable(error));
        const Picture *picture = pictureFor(name.toStdString());
        QVERIFY(picture);
        QCOMPARE(drawer->routineFor(*picture), PictureDrawer::Routine::Page);
        QVERIFY(m_book->page(name));
    }

    void drillPagesAreSound()
    {
        StrokeOutlines all = sourceOutlines();
        // check returns its faults as messages; an empty list means every page passed against the
        // alphabet and the source outlines.
        const QStringList faults = m_book->check(*m_alphabet, all);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Faults in a page's strokes and spellings, and in the spellings file, named with
    // their file and line; an empty fault: none.
    void faultsNameTheirPlace_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("spellings");
        QTest::addColumn<QString>("fault");
        const QString head = u"page Wk5\n"_s;
        QTest::newRow("stroke outside the character")
            << head + u"char 十 10 10 40\nchar 冰 60 10 40 strokes=0-1@red strokes=6@blue\n"_s << QString()
            << u"Wk5.txt:3: 冰 has 6 strokes, no stroke 6"_s;
        const QString shapes = u"shape 口 K-1 SK:口\nshape 人 C-1 SC:人\nshape 八 C-1 SC:八\n"_s;
        QTest::newRow("character without a spelling")
            << head + u"spell \"欲語\" 4 4 20\n"_s << shapes + u"欲 八 人 口\n"_s << u"Wk5.txt:2: 語 has no spelling"_s;
        QTest::newRow("punctuation needs none")
            << head + u"spell \"欲，吹。\" 4 4 20\n"_s << shapes + u"欲 八 人 口\n吹 口 人\n"_s << QString();
        QTest::newRow("letter the alphabet lacks")
            << head + u"spell \"欲\" 4 4 20\n"_s << u"shape 口 K-1 SK:口\nshape 人 C-3 SC:人\n欲 人 口\n"_s
            << u"Wk5.txt:2: 欲 is spelled with C-3, which is no Tamlo letter"_s;
    }

    void faultsNameTheirPlace()
    {
        QFETCH(QString, page);
        QFETCH(QString, spellings);
        QFETCH(QString, fault);
        QString error;
        const auto spelled = Spellings::parse(spellings, u"spellings.txt"_s, &error);
        // If the spellings fail to parse, the page is not parsed and error keeps the spellings
        // message for the comparison below.
        auto book = spelled ? PageBook::parse(page, u"pages/Wk5.txt"_s, &error) : std::nullopt;
        if (book) {
            book->setSpellings(*spelled);
            StrokeOutlines all = sourceOutlines();
            // Faults are joined by newlines and the expected one is matched with endsWith, so it
            // must be the last fault, and any text before it, such as a directory in the file
            // name, is allowed.
            error = book->check(*m_alphabet, all).join(u'\n');
        }
        // An empty expected fault requires no error at all, from parsing or from check.
        if (fault.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.endsWith(fault), qPrintable(error));
    }

    // Each worked example spells its whole phrase, character after character, and
    // every character of it has a spelling; DM2 ... DM9 head it in bold as well.
    void workedExamplesSpellTheirPhrases_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("DM2") << u"DM2"_s << u"欲語還休"_s;
        QTest::newRow("DM3") << u"DM3"_s << u"藏身之所"_s;
        QTest::newRow("DM4") << u"DM4"_s << u"桃花深處"_s;
        QTest::newRow("DM5") << u"DM5"_s << u"體魄強健"_s;
        QTest::newRow("DM6") << u"DM6"_s << u"擊掌為盟"_s;
        QTest::newRow("DM7") << u"DM7"_s << u"馬到渠成"_s;
        QTest::newRow("DM8") << u"DM8"_s << u"齒頰留香"_s;
        QTest::newRow("DM9") << u"DM9"_s << u"減肥食譜"_s;
        QTest::newRow("DM10") << u"DM10"_s << u"北風呼呼吹，我們做個好朋友。"_s;
        QTest::newRow("DM11") << u"DM11"_s << u"天上有神仙，地下汽車多。"_s;
        QTest::newRow("DM12") << u"DM12"_s << u"原始樹林猛獸會吃動物的。"_s;
        QTest::newRow("DM13") << u"DM13"_s << u"你我齊參與公益百萬行。"_s;
    }

    void workedExamplesSpellTheirPhrases()
    {
        QFETCH(QString, page);
        QFETCH(QString, phrase);
        const Page *p = m_book->page(page);
        QVERIFY(p);
        QString spelled;
        QStringList headings;
        // Spell elements are joined in page order, so the phrase must be spelled with no character
        // missing, repeated or out of place; bold Text elements count as headings.
        for (const PageElement &e : p->elements) {
            if (e.kind == PageElement::Spell)
                spelled += e.name;
            if (e.kind == PageElement::Text && e.bold)
                headings << e.text;
        }
        QCOMPARE(spelled, phrase);
        // Only the four-character phrases, DM2 to DM9, carry one bold heading equal to the phrase;
        // the longer ones carry no bold text.
        QCOMPARE(headings, phrase.size() == 4 ? QStringList{phrase} : QStringList());
        // Characters whose first code unit is not a letter, such as the full-width comma and stop,
        // need no spelling.
        for (const QString &c : spelledCharacters(phrase))
            QVERIFY2(m_spellings->letters(c) || !c.front().isLetter(), qPrintable(c + u" has no spelling"));
    }

    // Headings, column heads and notes as the drill quotes them, character for character.
    void quotedTextsStandOnTheirPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        // Adds a row tagged with page and text; a text listed for several pages becomes one row
        // per page.
        const auto row = [](const char *page, const QString &text) {
            QTest::addRow("%s %s", page, qPrintable(text)) << QString::fromLatin1(page) << text;
        };
        row("Wk2", u"兩筆不相交"_s);
        for (const char *page : {"Wk3", "Wk4"})
            row(page, u"中文字【兩筆不相交】的組合"_s);
        row("Wk3", u"外形似"_s);
        row("Wk3", u"按書寫方向"_s);
        row("Wk3", u"第一筆書寫方向"_s);
        row("Wk3", u"口訣："_s);
        row("Wk4", u"引伸"_s);
        for (const char *page : {"Wk5", "Wk6"})
            row(page, u"【兩筆直角相交】的組合"_s);
        row("Wk5", u"外形似"_s);
        row("Wk5", u"部件分離"_s);
        row("Wk5", u"離合扣"_s);
        row("Wk5", u"口訣："_s);
        row("Wk5", u"小白點可分可合"_s);
        row("Wk6", u"伸離作點"_s);
        row("Wk6", u"伸離點"_s);
        for (const char *page : {"Wk7", "Wk8"})
            row(page, u"【兩筆非直角相交】的組合"_s);
        row("Wk7", u"外形似"_s);
        row("Wk7", u"口訣："_s);
        row("Wk8", u"部件分離"_s);
        for (const char *page : {"Wk9", "Wk10", "Wk11", "Wk12", "Wk14"})
            row(page, u"框框字母"_s);
        for (const char *page : {"Wk9", "Wk10", "Wk12", "Wk14"}) {
            row(page, u"外形似"_s);
            row(page, u"部件分離"_s);
        }
        row("Wk13", u"註："_s);
        row("Wk15", u"驗眼符號"_s);
        row("Wk15", u"外形似"_s);
        row("Wk15", u"部件分離"_s);
        for (const char *page : {"Wk16", "Wk17", "Wk18", "Wk19", "Wk20", "Wk21", "Wk22"})
            row(page, u"除去煩惱絲 - 剪頭髮"_s);
        row("Wk20", u"“口”"_s);
        row("Wk20", u"外形似"_s);
        row("Wk20", u"剪頭髮"_s);
        row("Wk20", u"忽略方法"_s);
        for (const char *page : {"Wk23", "Wk24"})
            row(page, u"變長變短四個角"_s);
        row("Wk23", u"空白點"_s);
        row("Wk23", u"伸離點"_s);
        row("Wk24", u"外形相似"_s);
        row("Wk24", u"分離作點"_s);
        row("Wk24", u"伸延作線"_s);
        row("DM1", u"謝謝查閱示範"_s);
    }

    void quotedTextsStandOnTheirPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        const Page *p = m_book->page(page);
        QVERIFY2(p, qPrintable(page + u" has no page file"));
        const QStringList lines = linesOf(*p);
        // The quoted text may be part of a longer line but must lie within one line; on failure
        // all the page's lines are printed.
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(text); }),
                 qPrintable(lines.join(u" | ")));
    }
};

QTEST_MAIN(TestDrill)
#include "tst_drill.moc"
