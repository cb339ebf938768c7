// The page files: every page of the banner, the product page and the lessons comes
// from its file, a fault in a file is named with its file and line, and the texts
// the lessons quote stand on their pages word for word.

#include "alphabet.h"
#include "catalogue.h"
#include "embedded.h"
#include "outlines.h"
#include "pages.h"
#include "pictures.h"
#include "sourcedata.h"

#include <QtTest>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

// Each slot reads the page book and the alphabet that initTestCase loads into these optionals.
// QtTest runs initTestCase before every other slot, and when it fails no test function runs, so
// the others never touch an empty optional.
class TestPages : public QObject
{
    Q_OBJECT

    std::optional<PageBook> m_book;
    std::optional<Alphabet> m_alphabet;

private slots:
    // Loads everything from the directories and files named at build time. Each load reports why
    // it failed through the error string, and the QVERIFY2 checks turn that string into the
    // failure message.
    void initTestCase()
    {
        QString error;
        m_book = PageBook::load(QStringLiteral(TUTOR_PAGES_DIR), &error);
        // QVERIFY2 tests the optional's engaged state, so a failed load stops here with the
        // loader's own message.
        QVERIFY2(m_book, qPrintable(error));
        m_alphabet = Alphabet::load(QStringLiteral(TUTOR_LETTERS_FILE), &error);
        QVERIFY2(m_alphabet, qPrintable(error));
        // The worked examples spell their characters from the spellings.
        const auto spellings = Spellings::load(QStringLiteral(TUTOR_SPELLINGS_FILE), &error);
        QVERIFY2(spellings, qPrintable(error));
        // The spellings are set on the book before any slot calls check or page on it.
        m_book->setSpellings(*spellings);
    }

    // check returns one string per fault. An empty list means every page file passed against the
    // alphabet and the stroke outlines, and the faults are joined one per line for the failure
    // report.
    void everyPageFileIsSound()
    {
        // The outlines are built from the source data for this check alone.
        StrokeOutlines all = sourceOutlines();
        const QStringList faults = m_book->check(*m_alphabet, all);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The program's own drawer, from the data built into it, draws these from
    // their page files (the covers from theirs, with the banner's page), none of
    // them as a placeholder.
    void drawnFromTheirPages_data()
    {
        // One row per picture, named by its catalogue name. The column says whether the drawer
        // must use the cover routine. For example, the row "Image3" carries true and "Image4"
        // carries false.
        QTest::addColumn<bool>("cover");
        for (int i = 1; i <= 23; ++i) {
            const QByteArray name = "Image" + QByteArray::number(i);
            QTest::newRow(name.constData()) << (i == 3 || i == 10);
        }
        // Wk1 is drawn as a cover, while DMA, DMB and HD1 to HD11 are drawn as pages.
        QTest::newRow("Wk1") << true;
        QTest::newRow("DMA") << false;
        QTest::newRow("DMB") << false;
        for (int i = 1; i <= 11; ++i)
            QTest::addRow("HD%d", i) << false;
    }

    // The data tag is the picture's name. It is used both to find the picture in the catalogue
    // and, for page routines, to find the page of the same name in the book.
    void drawnFromTheirPages()
    {
        QFETCH(bool, cover);
        const auto routine = cover ? PictureDrawer::Routine::Cover : PictureDrawer::Routine::Page;
        QString error;
        // embeddedPictures gives the drawer built from the program's own data. A null pointer
        // comes with the reason in error.
        PictureDrawer *drawer = embeddedPictures(&error);
        QVERIFY2(drawer, qPrintable(error));
        const Picture *picture = pictureFor(QTest::currentDataTag());
        QVERIFY(picture);
        QCOMPARE(drawer->routineFor(*picture), routine);
        // Only page pictures must have a page of their own name; covers are drawn with the
        // banner's page instead.
        if (routine == PictureDrawer::Routine::Page)
            QVERIFY(m_book->page(QString::fromLatin1(QTest::currentDataTag())));
    }

    // All 154 pictures of the catalogue are drawn from their own data: every chart
    // from its chart data, every page from its page file, the covers with the
    // banner's; none is left white.
    void everyPictureDrawnFromItsData()
    {
        // Collects the name of every catalogue picture the drawer has no data for, so one failure
        // lists all of them at once.
        QString error;
        PictureDrawer *drawer = embeddedPictures(&error);
        QVERIFY2(drawer, qPrintable(error));
        QStringList missing;
        for (const Picture &picture : catalogue())
            if (!drawer->hasData(picture))
                missing << QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size()));
        // The count is compared before the missing list, so a change in the catalogue's size is
        // reported first.
        QCOMPARE(int(catalogue().size()), 154);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    // Each row gives a page file's text, the line the first fault must name, and words the message
    // must contain. Every text is parsed as pages/Image4.txt.
    void faultsNameTheirFileAndLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("what");
        const QString head = u"# a page\npage Image4\n"_s;
        QTest::newRow("unknown element") << head + u"circel 10 10 5\n" << 3 << u"unknown element \"circel\""_s;
        QTest::newRow("bad letter name") << head + u"letter A1 10 10 20\n" << 3 << u"\"A1\" is not a Tamlo letter"_s;
        QTest::newRow("letter the alphabet lacks") << head + u"letter C-3 10 10 20\n"
                                                   << 3 << u"there is no Tamlo letter C-3"_s;
        QTest::newRow("missing argument") << head + u"key E 10 10 30\n" << 3 << u"\"key\" needs K X Y W H"_s;
        QTest::newRow("text without its text") << head + u"text 10 10 size=12\n" << 3 << u"\"text\" needs X Y"_s;
        QTest::newRow("stroke outside the character") << head + u"char 十 10 10 40\nchar 十 60 10 40 strokes=0-2@red\n"
                                                      << 4 << u"十 has 2 strokes, no stroke 2"_s;
        QTest::newRow("coloured strokes without an outline") << head + u"char \uE000 10 10 40 strokes=0@red\n"
                                                             << 3 << u"has no outline"_s;
        QTest::newRow("unknown page name")
            << u"page Image99\n"_s << 1 << u"Image99 is not the name of a page picture"_s;
        QTest::newRow("a chart is no page") << u"page Show_A\n"_s << 1 << u"Show_A is not the name of a page picture"_s;
        // The page line names Image5, but the file is Image4.txt.
        QTest::newRow("page in another's file") << u"page Image5\n"_s << 1 << u"belongs in Image5.txt"_s;
        QTest::newRow("element before the page") << u"text 1 1 \"x\"\npage Image4\n"_s << 1 << u"before the page"_s;
        QTest::newRow("showing a page the book lacks") << head + u"show Image9 0,0 10,0 10,10 0,10\n"
                                                       << 3 << u"there is no page Image9"_s;
        QTest::newRow("a page showing itself") << head + u"show Image4 0,0 10,0 10,10 0,10\n"
                                               << 3 << u"would show Image4 inside itself"_s;
        QTest::newRow("unknown option") << head + u"box 1 1 5 5 colur=red\n" << 3 << u"takes no option colur"_s;
        QTest::newRow("bad colour") << head + u"line 1,1 5,5 colour=bleu\n" << 3 << u"colour=bleu"_s;
        // The id names the key "e", so "e.top" resolves, while "kb:E" is named by nothing on the
        // page.
        QTest::newRow("place named nowhere") << head + u"key E 10 10 30 30 id=e\nline e.top kb:E\n"
                                             << 4 << u"nothing on the page is named kb:E"_s;
        QTest::newRow("path with numbers after its close") << head + u"path \"M 0 0 L 10 10 Z 5 5\"\n"
                                                           << 3 << u"not of the commands"_s;
        QTest::newRow("path without a command") << head + u"path \"0 0 10 10\"\n" << 3 << u"not of the commands"_s;
        QTest::newRow("text not closed") << head + u"\ntext 1 1 \"open\n" << 4 << u"not closed"_s;
        // Laid out in whole pixels, a radical table this wide overflowed them.
        QTest::newRow("a number far beyond the page") << head + u"radicals 1-2 5 24 1e300 147\n"
                                                      << 3 << u"\"radicals\" needs STROKES X Y W H"_s;
        // Options are held to -100000 to 100000, and -1e6 lies outside that range.
        QTest::newRow("an option far beyond the page") << head + u"box 1 1 5 5 width=-1e6\n"
                                                       << 3 << u"width=-1e6: a number from -100000 to 100000"_s;
        // Each cell of a named table is a place: a short line would make millions.
        QTest::newRow("a table of too many columns") << head + u"table 0 0 "_s + u"1,"_s.repeated(100) + u"1 1 id=t\n"
                                                     << 3 << u"a table has at most 100 columns and 100 rows"_s;
    }

    // A fault is found either while parsing, which fills error and leaves no book, or by check on
    // the parsed book, which gives the first fault. value(0) gives an empty string when check
    // finds nothing, and that empty string then fails the startsWith test.
    void faultsNameTheirFileAndLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, what);
        QString error;
        const auto book = PageBook::parse(text, u"pages/Image4.txt"_s, &error);
        if (book) {
            StrokeOutlines all = sourceOutlines();
            error = book->check(*m_alphabet, all).value(0);
        }
        const QString place = u"pages/Image4.txt:"_s + QString::number(line) + u": ";
        QVERIFY2(error.startsWith(place), qPrintable(error));
        QVERIFY2(error.contains(what), qPrintable(error));
    }

    // Titles, sentences and captions as the lessons quote them, character for character.
    void quotedTextsStandOnTheirPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        // The row's tag joins the page name and the quoted text, so a failure names both.
        const auto row = [](const char *page, const QString &text) {
            QTest::addRow("%s %s", page, qPrintable(text)) << QString::fromLatin1(page) << text;
        };
        // Each of these six lesson pages must carry the title.
        for (const char *page : {"Image4", "Image5", "Image6", "Image7", "Image8", "Image9"})
            row(page, u"Tamlo教室"_s);
        row("Image4", u"左邊是4個V的上下左右中間一點"_s);
        row("Image5", u"的上下左右中間一個口"_s);
        row("Image6", u"中間4粒釘上方：上下，下方：左右"_s);
        row("Image7", u"橫向是加減乘除捺"_s);
        row("Image7", u"即加減乘撇捺。"_s);
        row("Image8", u"四個角包著4個V。"_s);
        row("Image9", u"蟲仔一般藏在泥土下，土上蟲下。"_s);
        row("Image9", u"食指伸直是一棟位置"_s);
        row("Image11", u"再往前衝！把餘下的都記齊。"_s);
        row("Image12", u"門框向上，驗眼外框向上。"_s);
        row("Image13", u"看完上下左右驗眼符號，馬上要看看左眼和右眼了。"_s);
        row("Image13", u"左邊橫目"_s);
        row("Image13", u"右邊直目"_s);
        row("Image14", u"眼睛驗好，要到外面看世界了！"_s);
        row("Image14", u"天人合一"_s);
        row("Image15", u"故事論述的方向。"_s);
        row("Image16", u"女子與“四個角”的故事"_s);
        row("Image17", u"速記四角"_s);
        row("Image17", u"6 斤燒肉"_s);
        row("Image17", u"行路回家"_s);
        row("Image17", u"工人扒艇"_s);
        row("Image17", u"雷電交加"_s);
        row("Image18", u"女子回家的故事"_s);
        row("Image18", u"釘尖向上"_s);
        row("Image18", u"掃把的把手向上"_s);
        row("Image19", u"晚上掃"_s);
        row("Image19", u"半夜掃"_s);
        row("Image19", u"雞鳴掃"_s);
        row("Image19", u"日出掃"_s);
        row("Image19", u"直日"_s);
        row("Image19", u"橫日"_s);
        row("Image19", u"孖釘"_s);
        row("Image20", u"四“掃把”速記"_s);
        row("Image21", u"加減乘除捺"_s);
        row("Image22", u"速記 加減乘除捺"_s);
        row("Image23", u"棟 土 虫"_s);
        row("Image1", u"Tamlo Information Technology Centre"_s);
        row("Image1", u"www.tamlo.example"_s);
    }

    // The page buttons lie over the panel's right edge while a lesson, the drill,
    // the demonstration or the radical tables are shown: nothing a page teaches
    // with (a text, a letter, a key cap, a character, an arrow) may lie beneath them.
    void nothingTaughtLiesUnderThePageButtons()
    {
        // The two button rectangles, in the panel's pixels, which the page is stretched to fit: x
        // from 540 to 573, and y from 72 to 121 and from 160 to 209.
        const QRectF buttons[] = {{540, 72, 33, 49}, {540, 160, 33, 49}};
        QStringList faults;
        for (const Picture &picture : catalogue()) {
            const QString name = QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size()));
            // Only the families shown together with the page buttons are checked.
            if (picture.family != Family::Lesson1 && picture.family != Family::Lesson2 &&
                picture.family != Family::Drill && picture.family != Family::Demonstration &&
                picture.family != Family::RadicalTable)
                continue;
            if (name == u"DM1")
                continue; // never shown
            const Page *p = m_book->page(name);
            if (!p)
                continue; // a cover, drawn by code of its own
            // The page is stretched to a 580 by 285 panel. For example, a page 1160 units wide
            // gives sx = 0.5, so page x 1080 lands on 540, the buttons' left edge.
            const double sx = 580.0 / p->size.width();
            const double sy = 285.0 / p->size.height();
            for (const PageElement &e : p->elements) {
                QRectF r;
                // Letters, keys and characters use their own box, texts get an estimated box, and
                // lines count only when they carry an arrow. Every other kind is skipped.
                switch (e.kind) {
                case PageElement::Letter:
                case PageElement::Key:
                case PageElement::Character: r = e.box; break;
                case PageElement::Text: {
                    // Vertical texts are not estimated, and a text without an anchor point has no
                    // place to measure from.
                    if (e.vertical || e.points.empty())
                        continue;
                    double width = 0;
                    // A character below U+2E80 is counted as 0.55 of the size, and any other as
                    // the full size. For example, "Tamlo教室" at size 20 gives 5 × 11 + 2 × 20 = 95.
                    for (const QChar c : e.text)
                        width += c.unicode() < 0x2E80 ? 0.55 * e.size : e.size;
                    int lines = 1;
                    // A text wider than its wrap breaks into lines of the wrap's width. For
                    // example, width 95 with wrap 40 gives ceil(2.375) = 3 lines, each 40 wide.
                    if (e.wrap > 0 && width > e.wrap) {
                        lines = int(std::ceil(width / e.wrap));
                        width = e.wrap;
                    }
                    const QPointF at = e.points.front();
                    // The anchor is the left edge for left alignment and the middle for centred
                    // text. For any other alignment it is the right edge.
                    const double left = e.align == PageElement::Align::Left     ? at.x()
                                        : e.align == PageElement::Align::Centre ? at.x() - width / 2
                                                                                : at.x() - width;
                    // The anchor's y is taken as the top. Each extra line adds the leading, or
                    // 1.25 × size when no leading is set. For example, 3 lines at size 20 give 20
                    // + 2 × 25 = 70.
                    r = QRectF(left, at.y(), width, e.size + (lines - 1) * (e.leading > 0 ? e.leading : 1.25 * e.size));
                    break;
                }
                case PageElement::Line: {
                    if (e.arrow == PageElement::Arrow::None)
                        continue;
                    QPolygonF points(QList<QPointF>(e.points.begin(), e.points.end()));
                    // The one-unit margin gives a straight horizontal or vertical arrow some area.
                    // QRectF::intersects needs a non-empty overlap, so a zero-width box would
                    // never be reported.
                    r = points.boundingRect().adjusted(-1, -1, 1, 1);
                    break;
                }
                default: continue;
                }
                // Scales the element's box from page units to panel pixels before comparing it
                // with the buttons.
                const QRectF shown(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
                // Each fault gives the file, the element's line and its horizontal extent in whole
                // pixels, so the element can be moved in its page file.
                for (const QRectF &b : buttons)
                    if (shown.intersects(b))
                        faults << u"%1:%2 reaches under a page button (%3 to %4 across)"_s.arg(p->file)
                                      .arg(e.line)
                                      .arg(shown.left(), 0, 'f', 0)
                                      .arg(shown.right(), 0, 'f', 0);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void quotedTextsStandOnTheirPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        const Page *p = m_book->page(page);
        QVERIFY2(p, qPrintable(page + u" has no page file"));
        // The text only has to appear inside one of the page's lines as a substring. On failure,
        // all of the page's lines are printed, separated by " | ".
        const QStringList lines = linesOf(*p);
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(text); }),
                 qPrintable(lines.join(u" | ")));
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
