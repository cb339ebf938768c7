// The chart data: every code against the dictionary, the entries per letter, the
// strokes against the outline data, and the charts as drawn.

#include "alphabet.h"
#include "builtpictures.h"
#include "chartcards.h"
#include "charts.h"
#include "colourgroups.h"
#include "sourcedata.h"

#include <QPainter>
#include <QtTest>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

// The book is loaded once in initTestCase and shared by every slot; its 52 charts are a Show_
// chart and an S chart for each of the 26 keys, as chartsWearTheirKeysColours_data lists them.
class TestCharts : public QObject
{
    Q_OBJECT

    std::optional<ChartBook> m_book;

    // Summarises a chart as text: cards joined by " | ", the letters of one card by ", ", each
    // letter as its id and its number of entries across all its rows, so two cards with B-1 to B-3
    // on the first read "B-1 4, B-2 4, B-3 1 | B-4 15".
    QString entriesOf(const Chart &chart) const
    {
        QStringList cards;
        for (const ChartCard &card : chart.cards) {
            QStringList letters;
            for (const ChartLetter &letter : card.letters) {
                int n = 0;
                for (const ChartRow &row : letter.rows)
                    n += int(row.size());
                letters << letter.id + u' ' + QString::number(n);
            }
            cards << letters.join(u", ");
        }
        return cards.join(u" | ");
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_book = ChartBook::load(QStringLiteral(TUTOR_CHARTS_DIR), &error);
        QVERIFY2(m_book, qPrintable(error));
        QCOMPARE(m_book->charts().size(), std::size_t(52));
    }

    void codesAgreeWithTheDictionary()
    {
        // Quick codes are the first and last letters of the Cangjie code. These
        // entries give another code on purpose, each on its chart.
        const QSet<QString> differ{
            u"Show_C 彎 FN"_s, u"Show_E 彎 FN"_s,   u"Show_H 彎 FN"_s, u"Show_X 彎 FN"_s,
            u"Show_E 會 CA"_s, u"Show_E 爲 IF"_s,   u"Show_J 氣 OS"_s, u"Show_J 亞 SL"_s,
            u"Show_L 亞 SL"_s, u"Show_K 口:2 BM"_s, u"Show_L 春 QX"_s, u"Show_Y 毛 HP"_s,
        };
        const QHash<QString, QString> cangjie = unihanField(QStringLiteral(TUTOR_KCANGJIE_FILE), "kCangjie");
        // These two checks stop the test with one clear message when the dictionary file is
        // missing or holds few codes, instead of failing on the first entry.
        QVERIFY2(!cangjie.isEmpty(), "the dictionary's Cangjie codes are missing");
        QVERIFY(cangjie.size() > 20000);

        int checked = 0;
        QSet<QString> usedExceptions;
        // Only conversion charts are checked. Each entry is named by chart, character, ":2" for a
        // second form, and its code; names listed in differ must disagree with the dictionary, and
        // every other entry must agree.
        for (const auto &[name, chart] : m_book->charts()) {
            if (!chart.conversion)
                continue;
            for (const ChartCard &card : chart.cards)
                for (const ChartLetter &letter : card.letters)
                    for (const ChartRow &row : letter.rows)
                        for (const ChartEntry &e : row) {
                            const QString full = cangjie.value(e.character);
                            // The quick code is the full code's first and last letter: ABC gives
                            // AC, a one-letter code stays as it is, and a character missing from
                            // the dictionary gives an empty quick code, which matches no entry.
                            const QString quick = full.size() > 1 ? QString(full.front()) + full.back() : full;
                            const QString id =
                                name + u' ' + e.character + (e.secondForm ? u":2"_s : QString()) + u' ' + e.code;
                            if (differ.contains(id)) {
                                QVERIFY2(quick != e.code, qPrintable(id + u" agrees with the dictionary after all"));
                                usedExceptions << id;
                            } else {
                                QVERIFY2(quick == e.code, qPrintable(id + u": the dictionary gives " + full));
                            }
                            ++checked;
                        }
        }
        // Every exception must have been met, so an entry removed from a chart, or corrected to
        // agree, has to leave differ as well.
        QCOMPARE(usedExceptions, differ);
        // The floor keeps the test from passing with few or no conversion entries checked.
        QVERIFY(checked > 400);
    }

    void entriesPerLetter_data()
    {
        // Each row tag is a chart name that entriesPerLetter reads back through currentDataTag, so
        // tag and chart name must match exactly; a letter listed with 0, as L-3 on SL, stands on
        // the chart with no entries.
        QTest::addColumn<QString>("entries"); // per card, per Tamlo letter
        QTest::newRow("Show_A") << u"A-1 18 | A-2 5"_s;
        QTest::newRow("SA") << u"A-1 7, A-2 5"_s;
        QTest::newRow("Show_B") << u"B-1 4, B-2 4, B-3 1 | B-4 15"_s;
        QTest::newRow("SB") << u"B-1 4, B-2 5, B-3 1, B-4 10"_s;
        QTest::newRow("Show_C") << u"C-1 15 | C-2 8"_s;
        QTest::newRow("SC") << u"C-1 10, C-2 9"_s;
        QTest::newRow("Show_D") << u"D-1 9 | D-2 6"_s;
        QTest::newRow("SD") << u"D-1 7, D-2 6"_s;
        QTest::newRow("Show_E") << u"E-1 15 | E-2 4"_s;
        QTest::newRow("SE") << u"E-1 14, E-2 4"_s;
        QTest::newRow("Show_F") << u"F-1 7 | F-2 3"_s;
        QTest::newRow("SF") << u"F-1 6, F-2 3"_s;
        QTest::newRow("Show_G") << u"G-1 7 | G-2 11"_s;
        QTest::newRow("SG") << u"G-1 3, G-2 9"_s;
        QTest::newRow("Show_H") << u"H-1 19 | H-2 6"_s;
        QTest::newRow("SH") << u"H-1 13, H-2 5"_s;
        QTest::newRow("Show_I") << u"I-1 20 | I-2 6"_s;
        QTest::newRow("SI") << u"I-1 16, I-2 6"_s;
        QTest::newRow("Show_J") << u"J-1 12 | J-2 11"_s;
        QTest::newRow("SJ") << u"J-1 12, J-2 10"_s;
        QTest::newRow("Show_K") << u"K-1 14 | K-2 5"_s;
        QTest::newRow("SK") << u"K-1 12, K-2 5"_s;
        QTest::newRow("Show_L") << u"L-1 3, L-2 7 | L-3 10"_s;
        QTest::newRow("SL") << u"L-1 5, L-2 6, L-3 0"_s;
        QTest::newRow("Show_M") << u"M-1 11 | M-2 6"_s;
        QTest::newRow("SM") << u"M-1 9, M-2 4"_s;
        QTest::newRow("Show_N") << u"N-1 8 | N-2 7"_s;
        QTest::newRow("SN") << u"N-1 5, N-2 6"_s;
        QTest::newRow("Show_O") << u"O-1 6, O-2 6 | O-3 11"_s;
        QTest::newRow("SO") << u"O-1 4, O-2 6, O-3 10"_s;
        QTest::newRow("Show_P") << u"P-1 3, P-2 3 | P-3 11"_s;
        QTest::newRow("SP") << u"P-1 2, P-2 2, P-3 8"_s;
        QTest::newRow("Show_Q") << u"Q-1 5 | Q-2 2"_s;
        QTest::newRow("SQ") << u"Q-1 4, Q-2 2"_s;
        QTest::newRow("Show_R") << u"R-1 16 | R-2 3, R-3 1"_s;
        QTest::newRow("SR") << u"R-1 14, R-2 3, R-3 1"_s;
        QTest::newRow("Show_S") << u"S-1 10 | S-2 3, S-3 8"_s;
        QTest::newRow("SS") << u"S-1 8, S-2 3, S-3 8"_s;
        QTest::newRow("Show_T") << u"T-1 4 | T-2 15"_s;
        QTest::newRow("ST") << u"T-1 3, T-2 12"_s;
        QTest::newRow("Show_U") << u"U-1 4, U-3 2 | U-2 15"_s;
        QTest::newRow("SU") << u"U-1 4, U-2 14, U-3 2"_s;
        QTest::newRow("Show_V") << u"V-1 4 | V-2 12"_s;
        QTest::newRow("SV") << u"V-1 4, V-2 11"_s;
        QTest::newRow("Show_W") << u"W-1 8, W-3 1 | W-2 17"_s;
        QTest::newRow("SW") << u"W-1 5, W-2 16, W-3 2"_s;
        QTest::newRow("Show_X") << u"X-1 13 | X-2 8, X-3 3, X-4 1"_s;
        QTest::newRow("SX") << u"X-1 13, X-2 8, X-3 2, X-4 1"_s;
        QTest::newRow("Show_Y") << u"Y-1 6 | Y-2 3, Y-3 6"_s;
        QTest::newRow("SY") << u"Y-1 6, Y-2 3, Y-3 6"_s;
        QTest::newRow("Show_Z") << u"Z-1 5 | Z-2 3, Z-3 1"_s;
        QTest::newRow("SZ") << u"Z-1 4, Z-2 3, Z-3 1"_s;
    }

    void entriesPerLetter()
    {
        QFETCH(QString, entries);
        const Chart *chart = m_book->chart(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(chart);
        QCOMPARE(entriesOf(*chart), entries);
    }

    // checkStrokes returns its faults as messages; any message fails the test and all of them are
    // printed.
    void strokesExistInTheOutlines()
    {
        StrokeOutlines all = sourceOutlines();
        const QStringList faults = checkStrokes(*m_book, all);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void strokeFaultsNameTheirPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("faults");
        const QString head = u"chart Show_A\ncard left\nletter A-1\nrow\n"_s;
        QTest::newRow("no outline") << head + u"\uE000 J\n" << QStringList{u"A.txt:5: Show_A: \uE000 has no outline"_s};
        // The expected fault names J.txt for chart SJ although parse is given A.txt, so the file
        // these messages name follows the chart's key letter.
        QTest::newRow("no outline, nothing recorded") << u"chart SJ\nletter J-1\nrow\n十 = red 0\n\uE000\n"_s
                                                      << QStringList{u"J.txt:5: SJ: \uE000 has no outline"_s};
        QTest::newRow("stroke not there") << head + u"十 J = 0-2\n"
                                          << QStringList{u"A.txt:5: Show_A: 十 has 2 strokes, no stroke 2"_s};
        QTest::newRow("stroke in both parts") << head + u"寸 DI = 0-1 / 1-2\n"
                                              << QStringList{u"A.txt:5: Show_A: 寸: stroke 1 is in both parts"_s};
    }

    void strokeFaultsNameTheirPlace()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, faults);
        QString error;
        // These texts must parse; their faults show only when the strokes are checked against the
        // outlines.
        const auto book = ChartBook::parse(text, u"A.txt"_s, &error);
        QVERIFY2(book, qPrintable(error));
        StrokeOutlines all = sourceOutlines();
        QCOMPARE(checkStrokes(*book, all), faults);
    }

    void secondFormsLookTheirOwn_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("entry"); // the first form's line; the second form adds ":2"
        QTest::newRow("口") << u"Show_K"_s << u"口 BM = 0-1 / 2"_s;
        QTest::newRow("鹵") << u"Show_A"_s << u"鹵 YI▫ = 0-1 / 8-9"_s;
        QTest::newRow("令") << u"Show_R"_s << u"令 OI▫ = 0-1 / 4"_s;
    }

    void secondFormsLookTheirOwn()
    {
        QFETCH(QString, chart);
        QFETCH(QString, entry);
        QString error;
        const auto alphabet = Alphabet::load(QStringLiteral(TUTOR_CHARTS_DIR "/../tamlo-letters.txt"), &error);
        QVERIFY2(alphabet, qPrintable(error));
        StrokeOutlines strokes = sourceOutlines();
        const DrawingFonts fonts;
        const Picture *picture = pictureFor(chart.toStdString());
        QVERIFY(picture);
        // Builds a one-entry chart of the chart under test, whose single letter's id is the
        // chart's last character followed by -1, and paints it at the picture's size; error keeps
        // any parse message for the check below.
        const auto draw = [&](const QString &line) {
            const QString text = u"chart "_s + chart + u"\ncard left\nletter "_s + chart.back() + u"-1\nrow\n"_s + line;
            const auto book = ChartBook::parse(text, u"f"_s, &error);
            QImage image(picture->width, picture->height, QImage::Format_RGB32);
            if (!book)
                return image;
            QPainter p(&image);
            paintChart(p, *picture, *book->chart(chart), {*alphabet, strokes, fonts});
            return image;
        };
        const QImage first = draw(entry);
        // The second form inserts :2 after the character and keeps the rest, so 口 BM = 0-1 / 2
        // becomes 口:2 BM = 0-1 / 2.
        const QImage second = draw(entry.section(u' ', 0, 0) + u":2 " + entry.section(u' ', 1));
        QVERIFY2(!first.isNull() && !second.isNull(), qPrintable(error));
        // QImage compares pixel data, so the two forms must differ somewhere in the painted chart.
        QVERIFY2(first != second, "the second form is drawn as the first");
        // Every second form in the charts has its row here.
        QStringList inCharts;
        for (const auto &[name, c] : m_book->charts())
            for (const ChartCard &card : c.cards)
                for (const ChartLetter &letter : card.letters)
                    for (const ChartRow &row : letter.rows)
                        for (const ChartEntry &e : row)
                            if (e.secondForm)
                                inCharts << name + u' ' + e.character;
        QVERIFY2(inCharts.contains(chart + u' ' + entry.section(u' ', 0, 0)), qPrintable(inCharts.join(u", ")));
        // The charts hold three second forms, one per data row above, so a new second form in the
        // chart files needs a new row.
        QCOMPARE(inCharts.size(), 3);
    }

    void chartsWearTheirKeysColours_data()
    {
        QTest::addColumn<QString>("chart");
        // Two rows per key, each tagged with its chart name: Show_ then the key, and S then the
        // key.
        for (QChar key : u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s) {
            QTest::newRow(qPrintable(u"Show_"_s + key)) << u"Show_"_s + key;
            QTest::newRow(qPrintable(u"S"_s + key)) << u"S"_s + key;
        }
    }

    void chartsWearTheirKeysColours()
    {
        QFETCH(QString, chart);
        const QImage image = cataloguePicture(chart);
        // The frame colour comes from the key, the chart name's last character; both side bands
        // are sampled at mid-height, three pixels in from each edge.
        const QColor frame = coloursOf(chart.back()).frame;
        QCOMPARE(image.pixelColor(3, image.height() / 2), frame);                 // the left card's band
        QCOMPARE(image.pixelColor(image.width() - 4, image.height() / 2), frame); // the right edge's band
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::black));                      // the outline
        // The key's letter in magenta, in the lower right corner.
        int magenta = 0;
        // The bottom-right 24-by-24 corner must hold at least six pixels of exact magenta; unlike
        // pixelsOf, no tolerance is allowed.
        for (int y = image.height() - 24; y < image.height(); ++y)
            for (int x = image.width() - 24; x < image.width(); ++x)
                magenta += image.pixel(x, y) == qRgb(0xFF, 0x00, 0xFF);
        QVERIFY2(magenta >= 6, qPrintable(chart));
    }

    void faultsInTheDataNameTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString head = u"chart Show_A\ncard left\nletter A-1\nrow\n"_s;
        QTest::newRow("code letter Z") << head + u"十 Z\n"
                                       << u"f:5: \"Z\" is not a code of one or two letters A to Y"_s;
        QTest::newRow("parts for one letter") << head + u"寸 DI = 0-1\n"
                                              << u"f:5: 寸 has 2 code letters but 1 stroke groups"_s;
        QTest::newRow("bad stroke list") << head + u"寸 DI = 1-0 / 2\n"
                                         << u"f:5: stroke numbers such as 0-3 or 0+5-7 expected"_s;
        QTest::newRow("entry before a row")
            << u"chart SA\nletter A-1\n十 = red 0-1\n"_s << u"f:3: an entry before its row"_s;
        QTest::newRow("another key's letter")
            << u"chart SA\nletter B-1\n"_s << u"f:2: \"letter\" needs one of the key's letters, such as A-1"_s;
        QTest::newRow("colour missing") << u"chart SA\nletter A-1\nrow\n十 = 0-1\n"_s
                                        << u"f:4: \"= red STROKES\" or \"= blue STROKES\" expected"_s;
        QTest::newRow("right card first")
            << u"chart Show_A\ncard right\n"_s << u"f:2: a conversion chart has a left card, then a right card"_s;
    }

    void faultsInTheDataNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QString got;
        // parse returns an empty optional on failure and writes the message, prefixed with the
        // given name and the line, into got.
        QVERIFY(!ChartBook::parse(text, u"f"_s, &got));
        QCOMPARE(got, error);
    }
};

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
