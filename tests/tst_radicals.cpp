// The radical tables and the demonstration: the list of radicals against the
// spellings and the Kangxi radicals, every group on its page, every form in the
// font, the chart fragments against the charts, and faults named with their place.

#include "alphabet.h"
#include "charts.h"
#include "embedded.h"
#include "outlines.h"
#include "pages.h"
#include "pagetables.h"
#include "radicals.h"
#include "sourcedata.h"
#include "spellings.h"

#include <QFile>
#include <QRawFont>
#include <QResource>
#include <QtTest>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

namespace {

// Builds a one-character string from a code point. fromUcs4 also handles code points above U+FFFF,
// which take two UTF-16 units.
QString character(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

} // namespace

// initTestCase loads the radical list, the alphabet, the charts, the spellings and the page book
// once for all the slots. The book is given the other three data sets, so its pages can draw
// fragments, radical tables and spelled characters.
class TestRadicals : public QObject
{
    Q_OBJECT

    std::optional<RadicalList> m_radicals;
    std::optional<Alphabet> m_alphabet;
    std::optional<ChartBook> m_charts;
    std::optional<PageBook> m_book;
    std::optional<Spellings> m_spellings;

    // A book of one page file, with the data the whole program draws pages with.
    std::optional<PageBook> bookOf(const QString &text, const QString &fileName, QString *error) const
    {
        // The file name is passed so faults carry it. The three data sets are attached only when
        // parsing succeeded; otherwise the empty optional is returned with error filled in.
        auto book = PageBook::parse(text, fileName, error);
        if (book) {
            book->setSpellings(*m_spellings);
            book->setCharts(*m_charts);
            book->setRadicals(*m_radicals);
        }
        return book;
    }

private slots:
    // The radicals, charts and spellings are loaded before the book so they can be attached to it
    // right after it loads.
    void initTestCase()
    {
        QString error;
        m_radicals = RadicalList::load(QStringLiteral(TUTOR_RADICALS_FILE), &error);
        QVERIFY2(m_radicals, qPrintable(error));
        m_alphabet = Alphabet::load(QStringLiteral(TUTOR_LETTERS_FILE), &error);
        QVERIFY2(m_alphabet, qPrintable(error));
        m_charts = ChartBook::load(QStringLiteral(TUTOR_CHARTS_DIR), &error);
        QVERIFY2(m_charts, qPrintable(error));
        m_spellings = Spellings::load(QStringLiteral(TUTOR_SPELLINGS_FILE), &error);
        QVERIFY2(m_spellings, qPrintable(error));
        m_book = PageBook::load(QStringLiteral(TUTOR_PAGES_DIR), &error);
        QVERIFY2(m_book, qPrintable(error));
        m_book->setSpellings(*m_spellings);
        m_book->setCharts(*m_charts);
        m_book->setRadicals(*m_radicals);
    }

    // The pages with their charts and list of radicals, and the list's letters.
    void everyPageAndFormIsSound()
    {
        // Checking the book also checks the charts and the radical list attached to it, as well as
        // the list's letters.
        StrokeOutlines all = sourceOutlines();
        const QStringList faults = m_book->check(*m_alphabet, all);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Every form takes its letters from the spellings, three at most; a fixture
    // shows the faults, an empty list none.
    void formsTakeTheirSpellings_data()
    {
        // An empty spellings string selects the program's own radical list and spellings. Any
        // other string is a spellings fixture, used with a small radical list.
        QTest::addColumn<QString>("spellings");
        QTest::addColumn<QStringList>("faults");
        // Two shape lines that both fixtures share. The spelling lines that follow spell the forms
        // with these shapes.
        const QString shapes = u"shape 口 K-1 SK:口\nshape 人 C-1 SC:人\n"_s;
        QTest::newRow("the program's own") << QString() << QStringList();
        QTest::newRow("spelled") << shapes + u"口 口\n吹 口 人\n"_s << QStringList();
        QTest::newRow("a form not spelled")
            << shapes + u"口 口\n"_s << QStringList{u"radicals.txt:4: 吹 has no spelling in spellings.txt"_s};
        QTest::newRow("four shapes") << shapes + u"口 口\n吹 口 人 口 人\n"_s
                                     << QStringList{u"radicals.txt:4: 吹 is spelled with more than three shapes"_s};
    }

    // spell returns the faults for the list against the spellings. After that, each form whose
    // spelling has at most three letters must carry exactly those letters.
    void formsTakeTheirSpellings()
    {
        QFETCH(QString, spellings);
        QFETCH(QStringList, faults);
        QString error;
        auto list = spellings.isEmpty() ? m_radicals
                                        : RadicalList::parse(u"strokes 3\n口\n\n吹\n"_s, u"radicals.txt"_s, &error);
        QVERIFY2(list, qPrintable(error));
        const auto spelled =
            spellings.isEmpty() ? m_spellings : Spellings::parse(spellings, u"spellings.txt"_s, &error);
        QVERIFY2(spelled, qPrintable(error));
        QCOMPARE(list->spell(*spelled), faults);
        for (const RadicalForm &f : list->forms())
            if (const QStringList *letters = spelled->letters(f.form); letters && letters->size() <= 3)
                QCOMPARE(f.letters, *letters);
    }

    // The Kangxi radicals stand in the stroke groups of the Kangxi dictionary, and
    // every count from 1 to 17 has forms.
    void radicalsInTheirKangxiGroups()
    {
        // The first radical of each stroke count, 1 to 17.
        static const int firstOfGroup[] = {1,   7,   30,  61,  95,  118, 147, 167, 176,
                                           187, 195, 201, 205, 209, 211, 212, 214};
        // Reads the Kangxi radicals file line by line. A useful line has three fields split by
        // ';': the radical's number first and the character's hex code point last.
        QFile file(QStringLiteral(TUTOR_CJK_RADICALS_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QHash<QString, int> number;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> f = line.split(';');
            // Comment lines and lines without three fields are skipped, and so are numbers that
            // contain an apostrophe. What remains should be exactly one character for each of the
            // 214 radicals.
            if (line.startsWith('#') || f.size() != 3 || f[0].contains('\''))
                continue;
            number.insert(character(f[2].trimmed().toUInt(nullptr, 16)), f[0].toInt());
        }
        QCOMPARE(number.size(), 214);
        int radicals = 0;
        for (const RadicalForm &f : m_radicals->forms()) {
            // Forms that are not Kangxi radicals have no number and are not checked here.
            if (!number.contains(f.form))
                continue;
            const int n = number.value(f.form);
            // upper_bound finds the first group that starts after n, and its index is the stroke
            // count. For example, n = 30 stops at 61 (index 3), giving 3 strokes; n = 29 stops at
            // 30 (index 2), giving 2 strokes; n = 214 reaches the end, giving 17.
            const int strokes =
                int(std::upper_bound(std::begin(firstOfGroup), std::end(firstOfGroup), n) - std::begin(firstOfGroup));
            QVERIFY2(f.strokes == strokes,
                     qPrintable(QStringLiteral("%1 (radical %2) has %3 strokes in the Kangxi dictionary, not %4")
                                    .arg(f.form)
                                    .arg(n)
                                    .arg(strokes)
                                    .arg(f.strokes)));
            ++radicals;
        }
        // Only forms found in the file are counted, so this checks how much of the list the
        // radical test actually covered.
        QVERIFY2(radicals > 180, "most of the 214 radicals are in the list");
        for (int n = 1; n <= 17; ++n)
            QVERIFY2(m_radicals->parts(n) > 0, qPrintable(QStringLiteral("no forms of %1 strokes").arg(n)));
    }

    // Each page shows its stroke counts under its title, and every form of the list
    // stands on exactly one page.
    void everyGroupOnItsPage_data()
    {
        // The stroke counts each radical page must show, in order, and the title it must carry.
        // HD3 and HD4 share 3 strokes and HD5 and HD6 share 4, split by each element's part.
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QString>("title");
        QTest::newRow("HD1") << QList<int>{1, 2} << u"常用部首/部件 1-2劃"_s;
        QTest::newRow("HD2") << QList<int>{2} << u"常用部首/部件 2劃"_s;
        QTest::newRow("HD3") << QList<int>{3} << u"常用部首/部件 3劃"_s;
        QTest::newRow("HD4") << QList<int>{3} << u"常用部首/部件 3劃"_s;
        QTest::newRow("HD5") << QList<int>{4} << u"常用部首/部件 4劃"_s;
        QTest::newRow("HD6") << QList<int>{4} << u"常用部首/部件 4劃"_s;
        QTest::newRow("HD7") << QList<int>{5} << u"常用部首/部件 5劃"_s;
        QTest::newRow("HD8") << QList<int>{6} << u"常用部首/部件 6劃"_s;
        QTest::newRow("HD9") << QList<int>{7, 8} << u"常用部首/部件 7-8劃"_s;
        QTest::newRow("HD10") << QList<int>{9, 10} << u"常用部首/部件 9-10劃"_s;
        QTest::newRow("HD11") << QList<int>{11, 12, 13, 14, 15, 16, 17} << u"常用部首/部件 11-17劃"_s;
    }

    // A count is recorded only when its group has forms for the element's part. The recorded
    // counts follow the order of the page's elements and of each stroke range.
    void everyGroupOnItsPage()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QString, title);
        const Page *page = m_book->page(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(page);
        QList<int> shown;
        QStringList texts;
        for (const PageElement &e : page->elements) {
            if (e.kind == PageElement::Text)
                texts << e.text;
            if (e.kind == PageElement::Radicals)
                for (int n = e.strokesFrom; n <= e.strokesTo; ++n)
                    if (!m_radicals->group(n, e.part).empty())
                        shown << n;
        }
        QCOMPARE(shown, counts);
        QVERIFY2(texts.contains(title), qPrintable(texts.join(u" | ")));
    }

    void everyFormOnOnePage()
    {
        // Forms are keyed by their address. group must therefore return pointers into forms() for
        // the lookup below to match, and a form shown twice collects its page name twice.
        std::map<const RadicalForm *, QStringList> pages;
        for (const auto &[name, page] : m_book->pages())
            for (const PageElement &e : page.elements)
                if (e.kind == PageElement::Radicals)
                    for (int n = e.strokesFrom; n <= e.strokesTo; ++n)
                        for (const RadicalForm *f : m_radicals->group(n, e.part))
                            pages[f] << name;
        // operator[] adds an empty list for a form no page shows. Such a form then fails with "no
        // page".
        for (const RadicalForm &f : m_radicals->forms())
            QVERIFY2(pages[&f].size() == 1, qPrintable(f.form + u" stands on: " +
                                                       (pages[&f].isEmpty() ? u"no page"_s : pages[&f].join(u", "))));
    }

    // Forms are set in the Ming face, cut down to the data files' characters at
    // build time: it must have every one.
    void everyFormInTheFont()
    {
        // The font resource is read only after the embedded pictures have loaded without error.
        QString error;
        QVERIFY2(embeddedPictures(&error), qPrintable(error));
        const QResource resource(u":/fonts/ming.ttf"_s);
        QVERIFY(resource.isValid());
        // The raw font is built from the resource's bytes at size 16. Only the first code point of
        // each form is tested for a glyph.
        const QRawFont font(QByteArray(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())),
                            16);
        QVERIFY(font.isValid());
        for (const RadicalForm &f : m_radicals->forms())
            QVERIFY2(font.supportsCharacter(f.form.toUcs4().front()), qPrintable(f.form + u" has no glyph"));
    }

    // The demonstration's fragments show their charts' own entries, and the entry
    // each page's steps point at is the one they name, with the letter they take.
    void fragmentsShowTheirChartsEntries_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("letter");
        // For example, "r3c2" is the third row's second cell.
        QTest::addColumn<QString>("anchor"); // the cell the steps point at
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("code");
        QTest::newRow("DMA") << u"Show_T"_s << u"T-1"_s << u"r1c1"_s << u"京"_s << u"YF"_s;
        QTest::newRow("DMB") << u"Show_J"_s << u"J-2"_s << u"r3c2"_s << u"龍"_s << u"YP"_s;
    }

    // If a page has more than one fragment element, the last one is the one checked. Its name must
    // be the chart and its text the letter.
    void fragmentsShowTheirChartsEntries()
    {
        QFETCH(QString, chart);
        QFETCH(QString, letter);
        QFETCH(QString, anchor);
        QFETCH(QString, character);
        QFETCH(QString, code);
        const Page *page = m_book->page(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(page);
        const PageElement *fragment = nullptr;
        for (const PageElement &e : page->elements)
            if (e.kind == PageElement::Fragment)
                fragment = &e;
        QVERIFY(fragment);
        QCOMPARE(fragment->name, chart);
        QCOMPARE(fragment->text, letter);

        // What the chart's own file lists for the letter, row by row.
        QStringList listed;
        // Rebuilds the chart file's rows for the letter as "character code" pairs joined by ", ",
        // in the same form the fragment's rows are written below.
        for (const ChartCard &card : m_charts->chart(chart)->cards)
            for (const ChartLetter &l : card.letters)
                if (l.id == letter)
                    for (const ChartRow &row : l.rows) {
                        QStringList entries;
                        for (const ChartEntry &e : row)
                            entries << e.character + u' ' + e.code;
                        listed << entries.join(u", ");
                    }
        QStringList shown;
        for (const auto &row : fragmentEntries(*fragment, m_book->charts())) {
            QStringList entries;
            for (const ChartEntry *e : row)
                entries << e->character + u' ' + e->code;
            shown << entries.join(u", ");
        }
        // The fragment must show the chart's first rowCount rows of the letter, in order and entry
        // for entry.
        QCOMPARE(shown, listed.mid(0, fragment->rowCount));

        // Splits the anchor around 'c'. For "r3c2", indexOf('c') is 2, so mid(1, 1) gives row 3
        // and mid(3) gives column 2. value returns an empty string for a row or column out of
        // range, so the comparison fails instead of reading past the end.
        const int row = anchor.mid(1, anchor.indexOf(u'c') - 1).toInt();
        const int column = anchor.mid(anchor.indexOf(u'c') + 1).toInt();
        const QString entry = shown.value(row - 1).split(QStringLiteral(", ")).value(column - 1);
        QCOMPARE(entry, character + u' ' + code);
        // The steps name the character and the letter taken from under it.
        QStringList texts;
        for (const PageElement &e : page->elements)
            if (e.kind == PageElement::Text)
                texts << e.text;
        QVERIFY2(texts.contains(character), qPrintable(texts.join(u" | ")));
        // DMA's steps take the code's first letter and DMB's its last: "YF" gives "Y" and "YP"
        // gives "P".
        const QString taken = QTest::currentDataTag() == "DMA"_ba ? code.left(1) : code.right(1);
        QVERIFY2(texts.contains(taken), qPrintable(texts.join(u" | ")));
        // And some callout line ends on that cell or on that code letter.
        const QString k = QTest::currentDataTag() == "DMA"_ba ? u"k1"_s : u"k2"_s;
        // Lays out the fragment's cells in page units from the element's box and row count, as the
        // lines' end points are given.
        const FragmentLayout layout = fragmentLayout(fragment->box, fragment->rowCount);
        QSet<QString> reached;
        for (const PageElement &e : page->elements)
            if (e.kind == PageElement::Line)
                for (const FragmentCell &cell : layout.cells) {
                    const QPointF end = e.points.back();
                    const QString at = QStringLiteral("r%1c%2").arg(cell.row).arg(cell.column);
                    // A line's last point counts as reaching a box if it falls within 5 units of
                    // it. The results are recorded as "r1c1" for the character and "r1c1k1" for
                    // the code letter.
                    if (cell.character.adjusted(-5, -5, 5, 5).contains(end))
                        reached << at;
                    if (cell.code[k == u"k1" ? 0 : 1].adjusted(-5, -5, 5, 5).contains(end))
                        reached << at + k;
                }
        QVERIFY2(reached.contains(anchor) && reached.contains(anchor + k), qPrintable(reached.values().join(u", ")));
    }

    // The file column chooses the parser: radicals.txt goes to the radical list, and any other
    // name is parsed as a page file with the program's data attached.
    void faultsNameTheirPlace_data()
    {
        QTest::addColumn<QString>("file"); // radicals.txt or a page file
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("what");
        const QString page = u"page DMA\n"_s;
        QTest::newRow("letters beside a form")
            << u"radicals.txt"_s << u"strokes 1\n一 M-1\n"_s << 2
            << u"一: a form stands alone on its line; its letters are in the spellings"_s;
        QTest::newRow("a form twice") << u"radicals.txt"_s << u"strokes 1\n一\n一\n"_s << 3 << u"一 is listed twice"_s;
        QTest::newRow("groups out of order")
            << u"radicals.txt"_s << u"strokes 2\n二\nstrokes 1\n"_s << 3 << u"the groups go up in stroke count"_s;
        QTest::newRow("a form before its group")
            << u"radicals.txt"_s << u"一\n"_s << 1 << u"before the first \"strokes\" line"_s;
        QTest::newRow("a letter its chart lacks") << u"DMA.txt"_s << page + u"fragment Show_T T-3 0 0 200 60\n"
                                                  << 2 << u"Show_T has no entries of T-3"_s;
        // Show_T lists a single row of T-1, so asking for two rows overruns it.
        QTest::newRow("more rows than the chart") << u"DMA.txt"_s << page + u"fragment Show_T T-1 0 0 200 60 rows=2\n"
                                                  << 2 << u"Show_T has only 1 rows of T-1, not 2"_s;
        QTest::newRow("a letter-shape chart") << u"DMA.txt"_s << page + u"fragment ST T-1 0 0 200 60\n"
                                              << 2 << u"\"ST\" is not a conversion chart"_s;
        QTest::newRow("a group the list lacks") << u"DMA.txt"_s << page + u"radicals 18 0 0 200 100\n"
                                                << 2 << u"no forms of 18 strokes"_s;
        QTest::newRow("a second page the group lacks") << u"DMA.txt"_s << page + u"radicals 5 0 0 200 100 part=2\n"
                                                       << 2 << u"no forms of 5 strokes on page 2"_s;
        QTest::newRow("more forms than the box holds")
            << u"DMA.txt"_s << page + u"text 0 0 \"x\"\nradicals 3 0 0 90 30\n"
            << 3 << u"more than the box's height"_s;
    }

    // Radical-list faults must stop parsing, so the parse has to fail. Page faults may come from
    // parsing or, when parsing succeeds, from the first fault found by check. Either way the
    // message starts "file:line: ".
    void faultsNameTheirPlace()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, what);
        QString error;
        if (file == u"radicals.txt") {
            QVERIFY(!RadicalList::parse(text, file, &error));
        } else if (const auto book = bookOf(text, file, &error)) {
            StrokeOutlines all = sourceOutlines();
            error = book->check(*m_alphabet, all).value(0);
        }
        QVERIFY2(error.startsWith(file + u':' + QString::number(line) + u": "), qPrintable(error));
        QVERIFY2(error.contains(what), qPrintable(error));
    }
};

QTEST_MAIN(TestRadicals)
#include "tst_radicals.moc"
