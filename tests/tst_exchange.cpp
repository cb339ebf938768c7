// The learner's log as CSV: what goes out comes back in, an import adds each try
// once however often it is made, a wrong or cut file changes nothing and says which
// line is wrong, and the command line does it all without a display.

#include "exchange.h"
#include "store.h"
#include "storethread.h"
#include "tryfixtures.h"
#include "words.h"

#include <QtTest>

#include <array>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;
using namespace tutor;
using namespace tutor::training;

using namespace tutor::training::testing;

namespace {

// What a file must carry, in the order the tries were made: a time before 1970, a
// character beyond U+FFFF, wrong tries, each kind of focus, and a character that
// needs quotes.
const std::vector<Try> &fixture()
{
    // Built once on first use, so every test that calls fixture() reads the same five tries in the
    // same order. The first try's shownAt of -1 is the millisecond before the epoch, and its gap
    // 2147483647 is the largest a 32-bit int holds; badFiles_data refuses one more. The second try
    // has an empty focus, written as an empty last field. The file writes the slips as numbers:
    // Other as 6, Swapped as 1, Neighbour as 5 and None as 0.
    static const std::vector<Try> tries{
        {.shownAt = -1,
         .character = U'明',
         .keys = u"AB"_s,
         .gaps = {0, 2147483647},
         .right = false,
         .slip = Slip::Other,
         .focus = u"group:紅色"_s},
        {.shownAt = 1'797'188'585'123,
         .character = U'日',
         .keys = u"A"_s,
         .gaps = {812},
         .right = true,
         .slip = Slip::None,
         .focus = QString()},
        {.shownAt = 1'797'188'589'323,
         .character = U'\U00020000',
         .keys = u"MBMN"_s,
         .gaps = {2100, 301, 180, 95},
         .right = false,
         .slip = Slip::Swapped,
         .focus = u"chart:K"_s},
        {.shownAt = 1'797'188'595'000,
         .character = U'"',
         .keys = u"ZX"_s,
         .gaps = {700, 90},
         .right = false,
         .slip = Slip::Neighbour,
         .focus = u"key:Z"_s},
        {.shownAt = 1'797'188'700'000,
         .character = U'好',
         .keys = u"VND"_s,
         .gaps = {900, 250, 130},
         .right = true,
         .slip = Slip::None,
         .focus = u"key:V"_s},
    };
    // Returned by reference, so callers that want only the first few tries take iterators into
    // this one vector, as everyCut and everyCutOfPassages do.
    return tries;
}

// The fixture's file, written out by hand.
const QByteArray kFixtureFile = "shown_at,character,keys,gaps,right,slip,focus\n"
                                "1969-12-31T23:59:59.999Z,明,AB,0 2147483647,0,6,group:紅色\n"
                                "2026-12-13T19:03:05.123Z,日,A,812,1,0,\n"
                                "2026-12-13T19:03:09.323Z,\xF0\xA0\x80\x80,MBMN,2100 301 180 95,0,1,chart:K\n"
                                "2026-12-13T19:03:15.000Z,\"\"\"\",ZX,700 90,0,5,key:Z\n"
                                "2026-12-13T19:05:00.000Z,好,VND,900 250 130,1,0,key:V\n";

// Passages typed after the fixture's tries: one with a character whose input method
// showed no keys, and a timed test with a character beyond U+FFFF, a phrase of two
// characters committed at once, and text that needs quotes.
const std::vector<TypedPassage> &passageFixture()
{
    // An immediately called lambda fills the static once, setting the fields of two TypedPassage
    // values one by one. The practice begins before the test, and kPassageSection lists it first
    // because the export writes passages in time order.
    static const std::vector<TypedPassage> passages = [] {
        TypedPassage practice;
        practice.startedAt = 1'797'188'600'000;
        practice.passage = u"N01"_s;
        practice.shown = u"天地玄黃，宇宙洪荒"_s;
        // Five characters are typed against the nine shown, so typed need not match shown. 玄 and
        // the full-width comma have empty keys, which the file writes as - in the keys column. The
        // comma also has no composing or choosing time.
        practice.typed = {{.character = U'天', .pause = 900, .composing = 300, .choosing = 250, .keys = u"MK"_s},
                          {.character = U'地', .pause = 400, .composing = 120, .choosing = 180, .keys = u"GD"_s},
                          {.character = U'玄', .pause = 350, .composing = 90, .choosing = 200, .keys = QString()},
                          {.character = U'黃', .pause = 380, .composing = 110, .choosing = 210, .keys = u"TC"_s},
                          {.character = U'，', .pause = 200, .composing = 0, .choosing = 0, .keys = QString()}};
        // These end up as the removed and elapsed fields of kGoodPassage: 1 and 5230. Test and
        // deduction stay at their defaults, which the file writes as 0 and 0.
        practice.removed = 1;
        practice.elapsed = 5230;
        // A timed test. testSeconds 300 and deduction 1 become the last two fields, where a
        // practice has 0 and 0.
        TypedPassage test;
        test.startedAt = 1'797'188'900'000;
        test.passage = u"DM10"_s;
        // The shown text holds ASCII quotes and an ASCII comma. The file therefore quotes the
        // field and doubles each quote inside it.
        test.shown = u"他說：\"好,的\""_s;
        // A composing time of 2147483647, the largest 32-bit int, must come back unchanged. The
        // ASCII comma typed last makes the file quote the typed field as well.
        test.typed = {
            {.character = U'\U00020000', .pause = 1200, .composing = 2147483647, .choosing = 0, .keys = u"MM"_s},
            {.character = U'好', .pause = 150, .composing = 200, .choosing = 300, .keys = u"VND"_s},
            {.character = U'的', .pause = 150, .composing = 200, .choosing = 300, .keys = u"HAPI"_s},
            {.character = U',', .pause = 90, .composing = 0, .choosing = 0, .keys = QString()}};
        // 300000 ms is the test's whole 300 seconds.
        test.elapsed = 300'000;
        test.testSeconds = 300;
        test.deduction = 1;
        return std::vector<TypedPassage>{practice, test};
    }();
    return passages;
}

// The passages' section of a file, written out by hand: after the tries.
const QByteArray kPassageHeader =
    "started_at,passage,shown,typed,pauses,composing,choosing,keys,removed,elapsed,test,deduction\n";
// The practice passage as one row. The per-character columns list their entries with one space
// between them, in typing order, and keys has - for each character that had no keys. Fields are
// split only at ASCII commas, so the full-width comma in shown and typed needs no quotes.
const QByteArray kGoodPassage = "2026-12-13T19:03:20.000Z,N01,天地玄黃，宇宙洪荒,天地玄黃，,900 400 350 380 200,"
                                "300 120 90 110 0,250 180 200 210 0,MK GD - TC -,1,5230,0,0\n";
// Starts with a line end because the passages' names follow an empty line after the last try row,
// and kFixtureFile already ends its last row with one. The second row quotes shown and typed and
// ends in 300 and 1, the test's seconds and its deduction. Its typed field begins with the
// fixture's character beyond U+FFFF, written as its UTF-8 bytes.
const QByteArray kPassageSection = "\n" + kPassageHeader + kGoodPassage +
                                   "2026-12-13T19:08:20.000Z,DM10,\"他說：\"\"好,的\"\"\",\"\xF0\xA0\x80\x80好的,\","
                                   "1200 150 150 90,2147483647 200 200 0,0 300 300 0,MM VND HAPI -,0,300000,300,1\n";

// The i-th of a run of passages, a minute apart; from 100 on, the passage i - 100
// begun at the same moment, typed otherwise; from 200 on, another passage begun at
// the same moment as i - 200.
TypedPassage numberedPassage(int i)
{
    // Worked: numberedPassage(105) gives n = 5, a start 300000 ms after the base, the name N5 and
    // one character fewer typed. numberedPassage(203) gives n = 3, the start of N3 and the name
    // DM3.
    const int n = i % 100;
    // Built from the practice passage, so every field other than the start, the name and the typed
    // characters is the same for every number.
    TypedPassage p = passageFixture()[0];
    p.startedAt = 1'797'000'000'000 + n * 60'000;
    p.passage = i >= 200 ? u"DM%1"_s.arg(n) : u"N%1"_s.arg(n);
    // Each typed entry carries the character with all its times and keys. Dropping the last entry
    // keeps every per-character list as long as typed, so the passage can still be written.
    if (i >= 100 && i < 200)
        p.typed.pop_back();
    return p;
}

// One passage per number, in the order given and with duplicates kept, so a file can hold the same
// passage twice.
std::vector<TypedPassage> numberedPassages(const QList<int> &numbers)
{
    std::vector<TypedPassage> out;
    for (int i : numbers)
        out.push_back(numberedPassage(i));
    return out;
}

// The i-th of a run of tries, a second apart, at three characters in turn; from
// 100 on, the try i - 100 at the same moment and character, typed otherwise.
Try numbered(int i)
{
    // Worked: numbered(5) is at the base plus 5000 ms, with 明 (5 % 3 = 2), keys A, gap 805, right,
    // and focus key:A. numbered(105) has the same time, character and focus, but keys ZA, gaps
    // 1000 and 200, and is wrong with Slip::Other.
    const bool otherwise = i >= 100;
    const int n = otherwise ? i - 100 : i;
    // A try counts as wrong when n % 4 is 0 (n = 0, 4, 8 and so on), and every try from 100 on is
    // wrong. The slip follows from right, None when right and Other when not, so right never
    // disagrees with slip.
    const bool right = !otherwise && n % 4 != 0;
    // Both cases give one gap per key, as the file's checks require: A with one gap, ZA with two.
    return {.shownAt = 1'797'000'000'000 + n * 1000,
            .character = std::array{U'日', U'月', U'明'}[std::size_t(n % 3)],
            .keys = otherwise ? u"ZA"_s : u"A"_s,
            .gaps = otherwise ? QList<int>{1000, 200} : QList<int>{800 + n},
            .right = right,
            .slip = right ? Slip::None : Slip::Other,
            .focus = n % 2 ? u"key:A"_s : QString()};
}

// One try per number, in the order given and with duplicates kept. merge_data relies on this to
// put the same try twice in one file.
std::vector<Try> numberedTries(const QList<int> &numbers)
{
    std::vector<Try> out;
    for (int i : numbers)
        out.push_back(numbered(i));
    return out;
}

// Writes the tries as CSV for tests that need only the bytes. A failure only logs a warning, and
// the caller then gets whatever writeTries left in bytes, which unwritable shows to be nothing.
QByteArray csv(const std::vector<Try> &tries)
{
    QByteArray bytes;
    const ExchangeResult r = writeTries(tries, &bytes);
    if (!r.ok)
        qWarning() << words::exchangeMessage(r);
    return bytes;
}

// A store at path holding the tries, each unlocking its character as the trainer does.
bool fill(const QString &path, const std::vector<Try> &tries)
{
    // A local Store, released when fill returns and before the caller opens the same path.
    Store store;
    if (!store.open(path).ok)
        return false;
    // Each try unlocks only its own character, so merge_data's expected unlocked times come from
    // these appends and from the import alone. The first failed append stops the fill and returns
    // false.
    for (const Try &t : tries)
        if (!store.append(t, {t.character}))
            return false;
    return true;
}

// The tries' column names, the first line of every file. On its own it is the whole export of a
// store with no tries.
const QByteArray kHeader = "shown_at,character,keys,gaps,right,slip,focus\n";
// One valid row: a right try with the one key A, gap 812, slip 0 and no focus. badFiles_data
// builds its wrong rows from it by splitting at commas, which works because none of its fields is
// quoted.
const QByteArray kGoodRow = "2026-12-13T19:03:05.123Z,日,A,812,1,0,\n";

// What one run of the program left behind. code stays -1 unless the program finished normally
// within the time allowed.
struct Run
{
    int code = -1;
    // Standard output and standard error as raw bytes. The tests read them as UTF-8, which the
    // LC_ALL setting below asks the program to write.
    QByteArray out;
    QByteArray err;
};

// The program itself, with no display, its store under dataHome, in folder.
Run brevik(const QStringList &args, const QString &dataHome, const QString &folder)
{
    // Starts from the caller's environment and changes only what decides the display, the data
    // folder and the locale.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display variables and no platform forced, a run can succeed only if the exchange
    // options work without a display.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    // XDG_DATA_HOME decides where the program keeps its store. commandLine looks for the store
    // under brevik/progress.sqlite inside it.
    env.insert(u"XDG_DATA_HOME"_s, dataHome);
    // Messages in UTF-8, to compare them with the library's own.
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    program.setProcessEnvironment(env);
    // Relative file names in args are resolved against folder. That is why messages such as
    // bad.csv:3: show the name just as it was given.
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(TUTOR_PROGRAM_FILE), args);
    Run run;
    // Sixty seconds at most. A hang or a crash leaves code at -1, which fails every comparison
    // with 0 or 1 in the tests.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = program.exitCode();
    // Both pipes are read only after the program has finished, each read in full.
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

} // namespace

// Registered so that QTest data columns, QFETCH and the signal spy's QVariant values can carry
// these types.
Q_DECLARE_METATYPE(Try)
Q_DECLARE_METATYPE(CsvFault)
Q_DECLARE_METATYPE(PassageProblem)

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    // Exporting a filled store must give kFixtureFile byte for byte. Importing that file into a
    // new store must rebuild the same tries and the same unlocked characters.
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(u"from.sqlite"_s);
        const QString file = dir.filePath(u"log.csv"_s);
        QVERIFY(fill(from, fixture()));
        {
            // Scoped so this Store is released before the exported file is compared and read back.
            Store store;
            QVERIFY(store.open(from).ok);
            const ExchangeResult r = exportTries(store, file);
            QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
            QCOMPARE(r.tries, 5);
        }
        // The export must match the hand-written file exactly: UTC times with milliseconds, slips
        // as numbers, and quotes only around the field that needs them.
        QCOMPARE(contents(file), kFixtureFile);

        Store store;
        QVERIFY(store.open(dir.filePath(u"to.sqlite"_s)).ok);
        const ExchangeResult r = importTries(store, file);
        QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
        QCOMPARE(r.tries, 5);
        // tries counts the rows read and added counts the tries new to the store, so the two are
        // equal for an empty store.
        QCOMPARE(r.added, 5);
        QCOMPARE(describe(store.tries()), describe(fixture()));
        // The source store is opened again so its unlocked characters can be compared with those
        // the import rebuilt from the tries.
        Store source;
        QVERIFY(source.open(from).ok);
        QCOMPARE(describeUnlocked(store.unlocked()), describeUnlocked(source.unlocked()));

        // Read back as written elsewhere: CR LF line ends (the line end in quotes is
        // the focus's own) and a byte order mark.
        const QByteArray crlf =
            QByteArray(kFixtureFile).replace("\n1", "\r\n1").replace("\n2", "\r\n2").chopped(1) + "\r\n";
        std::vector<Try> read;
        // A byte order mark before the column names is accepted, and the CR LF copy must give the
        // same tries as the LF file.
        QVERIFY(parseTries("\xEF\xBB\xBF" + crlf, &read).ok);
        QCOMPARE(describe(read), describe(fixture()));
        // A store with no tries, or none at all: the column names alone.
        Store none;
        // A Store that was never opened still exports without a fault, and the file holds only the
        // column names.
        QVERIFY(exportTries(none, file).ok);
        QCOMPARE(contents(file), kHeader);
        // The names alone are a valid file of no tries. read held five tries before this call, so
        // the test also sees that a parse replaces what was in it.
        QVERIFY(parseTries(kHeader, &read).ok);
        QVERIFY(read.empty());
    }

    // The passages follow the tries, out and back in: through the store, the side
    // file and a file written elsewhere.
    void passagesRoundTrip()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(u"from.sqlite"_s);
        const QString file = dir.filePath(u"log.csv"_s);
        // The same five tries as roundTrip, with two passages added below in the same store.
        QVERIFY(fill(from, fixture()));
        {
            Store store;
            QVERIFY(store.open(from).ok);
            // Written out of time order: exported in it.
            QVERIFY(store.appendPassage(passageFixture()[1]));
            QVERIFY(store.appendPassage(passageFixture()[0]));
            const ExchangeResult r = exportTries(store, file);
            QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
            QCOMPARE(r.tries, 5);
            // passages counts the passage rows written, separately from the tries.
            QCOMPARE(r.passages, 2);
        }
        QCOMPARE(contents(file), kFixtureFile + kPassageSection);

        // Through the store's thread, as the window imports; twice, the second time
        // adding nothing.
        const QString to = dir.filePath(u"to.sqlite"_s);
        {
            // The thread handles open and both imports in the order they were queued. QTRY_COMPARE
            // keeps waiting, up to its default time, until both exchanged signals have arrived.
            StoreThread thread;
            QSignalSpy exchanged(&thread, &StoreThread::exchanged);
            thread.open(to);
            thread.importFrom(file);
            thread.importFrom(file);
            QTRY_COMPARE(exchanged.size(), 2);
            for (int round = 0; round < 2; ++round) {
                // The first argument of each signal is the ExchangeResult. Round 0 adds all five
                // tries and both passages, and round 1 finds every one of them already there.
                const auto r = exchanged.at(round).at(0).value<ExchangeResult>();
                QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
                QCOMPARE(r.tries, 5);
                QCOMPARE(r.added, round == 0 ? 5 : 0);
                QCOMPARE(r.passages, 2);
                QCOMPARE(r.passagesAdded, round == 0 ? 2 : 0);
            }
            // words::exchanged, given true as after an import, reports for tries and passages
            // alike how many were added and how many were already in the log.
            QCOMPARE(words::exchanged(exchanged.at(1).at(0).value<ExchangeResult>(), true),
                     u"已匯入 0 次練習（另有 5 次本已在紀錄中）。已匯入 0 篇文章（另有 2 篇本已在紀錄中）。"_s);
        }
        Store store;
        QVERIFY(store.open(to).ok);
        QCOMPARE(describe(store.tries()), describe(fixture()));
        // The passages come out of the store just as they were made, and in time order.
        QCOMPARE(describePassages(store.passages()), describePassages(passageFixture()));

        // Written elsewhere: CR LF line ends (the line end in quotes is the focus's
        // own) and a byte order mark.
        const QByteArray crlf = QByteArray(kFixtureFile + kPassageSection)
                                    .replace("\n1", "\r\n1")
                                    .replace("\n2", "\r\n2")
                                    .replace("\n\n", "\r\n\r\n")
                                    .replace("deduction\n", "deduction\r\n")
                                    .chopped(1) +
                                "\r\n";
        // Ten line ends: the names, five tries, the empty line, the passages' names and two
        // passages. Counting them shows that every replace above took effect.
        QCOMPARE(crlf.count("\r\n"), 10);
        std::vector<Try> read;
        std::vector<TypedPassage> passages;
        // The largest qint64 as the third argument lets every time through. badFiles passes a day
        // past the clock instead, to refuse later times.
        QVERIFY(parseTries("\xEF\xBB\xBF" + crlf, &read, std::numeric_limits<qint64>::max(), &passages).ok);
        QCOMPARE(describe(read), describe(fixture()));
        QVERIFY(passages == passageFixture());
        // Read by those that ask for the tries alone: the passages counted, and checked.
        const ExchangeResult triesAlone = parseTries(contents(file), &read);
        QVERIFY(triesAlone.ok);
        QCOMPARE(triesAlone.passages, 2);
        QCOMPARE(describe(read), describe(fixture()));

        // The side file of what waits carries them in the same section.
        QByteArray unsaved;
        // One empty list of unlocked characters per try, because writeUnsaved takes the unlocked
        // lists side by side with the tries.
        const std::vector<QList<char32_t>> unlocked(fixture().size());
        QVERIFY(writeUnsaved(fixture(), unlocked, &unsaved, passageFixture()).ok);
        // The side file ends in exactly the same passage section as an export.
        QVERIFY(unsaved.endsWith(kPassageSection));
        std::vector<Try> kept;
        std::vector<QList<char32_t>> keptUnlocked;
        QVERIFY(parseUnsaved(unsaved, &kept, &keptUnlocked, &passages).ok);
        QCOMPARE(describe(kept), describe(fixture()));
        QVERIFY(passages == passageFixture());
        // Passages alone, with no tries before them.
        QVERIFY(writeTries({}, &unsaved, passageFixture()).ok);
        QCOMPARE(unsaved, kHeader + kPassageSection);
        QVERIFY(parseTries(unsaved, &read, std::numeric_limits<qint64>::max(), &passages).ok);
        QVERIFY(read.empty());
        QVERIFY(passages == passageFixture());
    }

    // Each row gives the passages already in the store, those in the file, what the store holds
    // afterwards, and how many the first import adds. Worked: in "overlapping" the store has N0
    // and N1 and the file has N1 to N3, so N2 and N3 are added, which makes 2.
    void mergePassages_data()
    {
        // Passages by number (see numberedPassage()).
        QTest::addColumn<QList<int>>("before");
        // The passages written into the CSV file, in the order given, with duplicates kept.
        QTest::addColumn<QList<int>>("file");
        // What the store's passages must read as after each of the two imports.
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("added");
        QTest::newRow("into an empty store, in time order")
            << QList<int>{} << QList<int>{2, 0, 1} << QList<int>{0, 1, 2} << 3;
        QTest::newRow("all there already") << QList<int>{0, 1} << QList<int>{1, 0} << QList<int>{0, 1} << 0;
        QTest::newRow("overlapping") << QList<int>{0, 1} << QList<int>{1, 2, 3} << QList<int>{0, 1, 2, 3} << 2;
        QTest::newRow("the same passage twice in the file") << QList<int>{} << QList<int>{1, 1} << QList<int>{1} << 1;
        // The same moment and name: the same passage, however it was typed.
        QTest::newRow("there already, typed otherwise") << QList<int>{5} << QList<int>{105} << QList<int>{5} << 0;
        // 104 comes first and is kept. 4 is then a duplicate of it, so the store keeps 104's
        // typing.
        QTest::newRow("first in the file, typed otherwise")
            << QList<int>{} << QList<int>{104, 4} << QList<int>{104} << 1;
        // 203 is DM3, begun at N3's moment. Its different name makes it another passage, so it is
        // added.
        QTest::newRow("another passage at the same moment")
            << QList<int>{3} << QList<int>{203, 3} << QList<int>{3, 203} << 1;
        // The store is expected to list N4 before N6, the older one first, even though N4 was
        // added later.
        QTest::newRow("older than the store's") << QList<int>{6} << QList<int>{4} << QList<int>{4, 6} << 1;
    }

    // An import adds each passage once, however often it is made.
    void mergePassages()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, file);
        QFETCH(QList<int>, after);
        QFETCH(int, added);
        // A fresh folder per data row, so no row sees another row's store.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        const QString csvPath = dir.filePath(u"log.csv"_s);
        {
            Store store;
            QVERIFY(store.open(path).ok);
            // The store's own passages go in directly, with no tries and no CSV file.
            for (const TypedPassage &p : numberedPassages(before))
                QVERIFY(store.appendPassage(p));
        }
        QByteArray bytes;
        // Every file carries the one try numbered(0), so r.added is 1 on the first import and 0 on
        // the second.
        QVERIFY(writeTries(numberedTries({0}), &bytes, numberedPassages(file)).ok);
        QVERIFY(write(csvPath, bytes));

        Store store;
        QVERIFY(store.open(path).ok);
        // The second import must add nothing and leave the store as the first import left it.
        for (int round = 0; round < 2; ++round) {
            const ExchangeResult r = importTries(store, csvPath);
            QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
            // passages counts every passage row in the file, duplicates included: 2 for {1, 1}.
            QCOMPARE(r.passages, int(file.size()));
            QCOMPARE(r.passagesAdded, round == 0 ? added : 0);
            QCOMPARE(r.added, round == 0 ? 1 : 0);
            QCOMPARE(describePassages(store.passages()), describePassages(numberedPassages(after)));
        }
    }

    // Each row gives a time in milliseconds from the epoch and the text the file must hold for it.
    // The rows cover the leap rules and both ends of the four-digit years the format writes.
    void times_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("the epoch") << qint64(0) << u"1970-01-01T00:00:00.000Z"_s;
        QTest::newRow("a millisecond before") << qint64(-1) << u"1969-12-31T23:59:59.999Z"_s;
        QTest::newRow("no 29 February in 1900") << qint64(-2'203'891'200'001) << u"1900-02-28T23:59:59.999Z"_s;
        QTest::newRow("29 February 2000") << qint64(951'825'600'001) << u"2000-02-29T12:00:00.001Z"_s;
        QTest::newRow("the first") << qint64(-62'167'219'200'000) << u"0000-01-01T00:00:00.000Z"_s;
        // One millisecond later is the year 10000, which unwritable_data uses as a try that cannot
        // be written.
        QTest::newRow("the last") << qint64(253'402'300'799'999) << u"9999-12-31T23:59:59.999Z"_s;
    }

    // Writes the second fixture try with the row's time, checks the text, and reads it back to the
    // same milliseconds.
    void times()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        Try t = fixture()[1];
        t.shownAt = ms;
        const QByteArray bytes = csv({t});
        QCOMPARE(QString::fromUtf8(bytes.split('\n').value(1).left(24)), text);
        std::vector<Try> read;
        QVERIFY(parseTries(bytes, &read).ok);
        QCOMPARE(read.size(), std::size_t(1));
        QCOMPARE(read[0].shownAt, ms);
    }

    // The calendar against Qt's, over the years the format holds.
    void timesAgreeWithQDateTime()
    {
        // A fixed seed makes the 5000 times the same on every run.
        QRandomGenerator random(5);
        // Starts at year 1. The year 0 case is covered by a row of times_data.
        const qint64 first = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 last = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch();
        std::vector<Try> tries;
        for (int i = 0; i < 5000; ++i) {
            Try t = fixture()[1];
            // bounded takes the number of values, last - first + 1, so both ends can be drawn.
            t.shownAt = first + qint64(random.bounded(quint64(last - first + 1)));
            tries.push_back(t);
        }
        const QList<QByteArray> lines = csv(tries).split('\n');
        for (std::size_t i = 0; i < tries.size(); ++i) {
            const QString expected =
                QDateTime::fromMSecsSinceEpoch(tries[i].shownAt, Qt::UTC).toString(Qt::ISODateWithMs);
            // Line i + 1 holds try i, after the names. Latin-1 is enough because the time text is
            // all ASCII.
            QCOMPARE(QString::fromLatin1(lines.at(qsizetype(i) + 1).left(24)), expected);
        }
        std::vector<Try> read;
        QVERIFY(parseTries(csv(tries), &read).ok);
        QCOMPARE(describe(read), describe(tries));
    }

    // Each row gives the tries before, the tries in the file, the tries after, the count added by
    // the first import, and the tries whose character and time the unlocked list must hold.
    // Worked: "into an empty store" reads 2, 0, 3, 1 and stores 0 to 3. Tries 0, 1 and 2 unlock 日,
    // 月 and 明, and try 3 is 日 again, so it unlocks nothing new.
    void merge_data()
    {
        // Tries by number (see numbered()); unlocked characters by the try that
        // unlocked them.
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("file");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("added");
        QTest::addColumn<QList<int>>("unlocked");
        QTest::newRow("into an empty store, in time order")
            << QList<int>{} << QList<int>{2, 0, 3, 1} << QList<int>{0, 1, 2, 3} << 4 << QList<int>{0, 1, 2};
        QTest::newRow("all there already")
            << QList<int>{0, 1, 2} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2} << 0 << QList<int>{0, 1, 2};
        // 4, 5 and 6 are new, so 3 are added. Their characters 月, 明 and 日 were already unlocked by
        // tries 1, 2 and 0, so the unlocked list does not change.
        QTest::newRow("overlapping") << QList<int>{0, 1, 2, 3} << QList<int>{2, 3, 4, 5, 6}
                                     << QList<int>{0, 1, 2, 3, 4, 5, 6} << 3 << QList<int>{0, 1, 2};
        // Try 1 appears three times in the file but is counted once. 0 and 1 are stored in time
        // order.
        QTest::newRow("the same try twice in the file")
            << QList<int>{} << QList<int>{1, 1, 0, 1} << QList<int>{0, 1} << 2 << QList<int>{0, 1};
        // The same moment and character: the same try, however it reads.
        QTest::newRow("there already, typed otherwise")
            << QList<int>{5} << QList<int>{105, 6} << QList<int>{5, 6} << 1 << QList<int>{5, 6};
        // 104 comes first and is kept. 4, with the same moment and 月, is a duplicate. 月 is
        // unlocked at 104's time, which is also 4's.
        QTest::newRow("first in the file, typed otherwise")
            << QList<int>{} << QList<int>{104, 4} << QList<int>{104} << 1 << QList<int>{104};
        // After the store's own; 日 keeps the time it was unlocked, 月 is unlocked
        // at its first try.
        QTest::newRow("older than the store's")
            << QList<int>{6} << QList<int>{4, 3} << QList<int>{6, 3, 4} << 2 << QList<int>{4, 6};
    }

    void merge()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, file);
        QFETCH(QList<int>, after);
        QFETCH(int, added);
        QFETCH(QList<int>, unlocked);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        const QString csvPath = dir.filePath(u"tries.csv"_s);
        // fill appends the store's own tries directly, each unlocking its own character.
        QVERIFY(fill(path, numberedTries(before)));
        QVERIFY(write(csvPath, csv(numberedTries(file))));
        // The expected unlocked pairs are worked out from the numbers. numbered(4), for example,
        // gives 月 at the base plus 4000 ms.
        QList<QPair<char32_t, qint64>> expectedUnlocked;
        for (int i : unlocked)
            expectedUnlocked.append({numbered(i).character, numbered(i).shownAt});

        Store store;
        QVERIFY(store.open(path).ok);
        // Twice: the second time there is nothing left to add.
        for (int round = 0; round < 2; ++round) {
            const ExchangeResult r = importTries(store, csvPath);
            QVERIFY2(r.ok, qPrintable(words::exchangeMessage(r)));
            // tries counts the rows in the file, duplicates included.
            QCOMPARE(r.tries, int(file.size()));
            QCOMPARE(r.added, round == 0 ? added : 0);
            QCOMPARE(describe(store.tries()), describe(numberedTries(after)));
            // describeUnlocked reduces both sides to the same form, so the store's pairs compare
            // directly with those expected.
            QCOMPARE(describeUnlocked(store.unlocked()), describeUnlocked(expectedUnlocked));
        }
        // Read again for the reviews, the log comes in the order of its times, in
        // pages (of two here).
        std::vector<Try> inTime;
        // Pages of two: the callback is called once per page, and inTime collects the pages in the
        // order they arrive.
        store.readInTimeOrder(
            [&](const std::vector<Try> &page) { inTime.insert(inTime.end(), page.begin(), page.end()); }, 2);
        // stable_sort keeps tries with equal times in store order. For "older than the store's"
        // the stored order 6, 3, 4 becomes 3, 4, 6.
        std::vector<Try> expected = numberedTries(after);
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Try &a, const Try &b) { return a.shownAt < b.shownAt; });
        QCOMPARE(describe(inTime), describe(expected));
    }

    // Each row gives the bytes, the line parseTries must report (0 for a fault of the whole file),
    // and words the fault's message must contain.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        // A file of a good row, then the row given (as line 3), then a good row.
        const auto third = [](const QByteArray &row) -> QByteArray { return kHeader + kGoodRow + row + kGoodRow; };
        // A good row with one field replaced.
        const auto with = [](int column, const QByteArray &value) -> QByteArray {
            // The good row has no quoted comma, so splitting at commas gives its seven fields, 0
            // to 6: shown_at, character, keys, gaps, right, slip and focus.
            QList<QByteArray> fields = kGoodRow.chopped(1).split(',');
            fields[column] = value;
            return fields.join(',') + '\n';
        };
        // No bytes at all is a fault of the whole file, with no line.
        QTest::newRow("no bytes") << QByteArray() << 0 << u"檔案是空的"_s;
        QTest::newRow("a column missing in the names")
            << "shown_at,character,keys,gaps,right,slip\n" + kGoodRow << 1 << u"欄目名稱不符"_s;
        QTest::newRow("names in capitals") << kHeader.toUpper() + kGoodRow << 1 << u"欄目名稱不符"_s;
        QTest::newRow("the names, cut") << kHeader.chopped(1) << 1 << u"最後一行不完整"_s;
        // left(30) stops right after the key A: 25 bytes of time and comma, 3 bytes of 日, a comma,
        // then A.
        QTest::newRow("last line cut") << kHeader + kGoodRow + kGoodRow.left(30) << 3 << u"最後一行不完整"_s;
        QTest::newRow("last line without its line end") << kHeader + kGoodRow.chopped(1) << 2 << u"最後一行不完整"_s;
        // A CR at the very end without its LF counts as a cut line, not as a CR fault.
        QTest::newRow("last line cut after CR") << kHeader + kGoodRow.chopped(1) + '\r' << 2 << u"最後一行不完整"_s;
        // 日 takes bytes 25 to 27, so left(27) stops after two of its three bytes.
        QTest::newRow("cut inside a character") << kHeader + kGoodRow.left(27) << 2 << u"最後一行不完整"_s;
        QTest::newRow("cut inside quotes") << kHeader + with(6, "\"key:A\nmore") << 2 << u"引號沒有收結"_s;
        // Each UTF-8 fault is placed on row 3, between two good rows, so the reported line is
        // checked as well.
        QTest::newRow("a character's bytes broken") << third(with(1, "\xE6\x97")) << 3 << u"不是有效的 UTF-8"_s;
        QTest::newRow("a surrogate in UTF-8") << third(with(6, "\xED\xA0\x80")) << 3 << u"不是有效的 UTF-8"_s;
        QTest::newRow("an overlong form") << third(with(6, "\xC0\xAF")) << 3 << u"不是有效的 UTF-8"_s;
        QTest::newRow("Latin-1") << third(with(6, "caf\xE9")) << 3 << u"不是有效的 UTF-8"_s;
        QTest::newRow("bad byte on a quoted field's second line")
            << kHeader + with(6, "\"key:A\nnot \xFF\"") << 3 << u"不是有效的 UTF-8"_s;
        // A time must be a real day, have milliseconds, be in UTC with Z, and be written as text.
        // A bare count of milliseconds is refused.
        QTest::newRow("no such day") << third(with(0, "2026-02-29T19:03:05.123Z")) << 3 << u"shown_at"_s;
        QTest::newRow("time without milliseconds") << third(with(0, "2026-12-13T19:03:05Z")) << 3 << u"shown_at"_s;
        QTest::newRow("time not in UTC") << third(with(0, "2026-12-13T19:03:05.123+08")) << 3 << u"shown_at"_s;
        QTest::newRow("time as a number") << third(with(0, "1797188585123")) << 3 << u"shown_at"_s;
        QTest::newRow("a gap not a number") << third(with(3, "8x2")) << 3 << u"gaps 欄的數字無效"_s;
        QTest::newRow("a gap below 0") << third(with(3, "-5")) << 3 << u"gaps 欄的數字無效"_s;
        // 2147483648 is one past the largest 32-bit int. The fixture's 2147483647 is accepted.
        QTest::newRow("a gap past 32 bits") << third(with(3, "2147483648")) << 3 << u"gaps 欄的數字無效"_s;
        QTest::newRow("a gap past 64 bits") << third(with(3, "99999999999999999999999")) << 3 << u"gaps 欄的數字無效"_s;
        // Gaps are separated by exactly one space. Two spaces leave an empty number between them.
        QTest::newRow("two spaces between gaps")
            << third("2026-12-13T19:03:05.123Z,日,AB,900  250,1,0,\n") << 3 << u"gaps 欄的數字無效"_s;
        // The good row's single key A takes exactly one gap. Two gaps, or none at all, do not
        // match the keys.
        QTest::newRow("more gaps than keys") << third(with(3, "900 250")) << 3 << u"按鍵數目不符"_s;
        QTest::newRow("no gaps") << third(with(3, "")) << 3 << u"按鍵數目不符"_s;
        QTest::newRow("keys in lower case") << third(with(2, "a")) << 3 << u"keys"_s;
        // An empty keys field with empty gaps is refused for the keys, even though the two counts
        // agree at zero.
        QTest::newRow("no keys") << third("2026-12-13T19:03:05.123Z,日,,,1,0,\n") << 3 << u"keys"_s;
        QTest::newRow("two characters") << third(with(1, "日月")) << 3 << u"character"_s;
        QTest::newRow("no character") << third(with(1, "")) << 3 << u"character"_s;
        QTest::newRow("the character U+0000") << third(with(1, QByteArray(1, '\0'))) << 3 << u"character"_s;
        QTest::newRow("right neither 1 nor 0") << third(with(4, "2")) << 3 << u"right"_s;
        // Slips run from 0 to 6. Both 7 and a number too big for 64 bits are refused under slip.
        QTest::newRow("slip past 6") << third("2026-12-13T19:03:05.123Z,日,A,812,0,7,\n") << 3 << u"slip"_s;
        QTest::newRow("slip past 64 bits")
            << third("2026-12-13T19:03:05.123Z,日,A,812,0,99999999999999999999,\n") << 3 << u"slip"_s;
        // The good row is right, so any slip other than 0 disagrees with it. "wrong without one"
        // below sets right to 0 with slip 0 and fails in the same way.
        QTest::newRow("right with a slip") << third(with(5, "3")) << 3 << u"right 與 slip 不符"_s;
        // A try from the future would never be due again.
        QTest::newRow("dated 2099") << third(with(0, "2099-01-01T00:00:00.000Z")) << 3 << u"時鐘"_s;
        // The focus must be one of the forms the program writes. An unknown prefix, a group name
        // it does not use, or a lower-case key are all refused.
        QTest::newRow("a focus the program never writes") << third(with(6, "colour:blue")) << 3 << u"focus"_s;
        QTest::newRow("a group by another name") << third(with(6, "group:red")) << 3 << u"focus"_s;
        QTest::newRow("a key in lower case") << third(with(6, "key:a")) << 3 << u"focus"_s;
        QTest::newRow("wrong without one") << third(with(4, "0")) << 3 << u"right 與 slip 不符"_s;
        // Cutting the row at its last comma drops the focus field, leaving six fields where seven
        // are needed.
        QTest::newRow("a field short") << third(kGoodRow.left(kGoodRow.lastIndexOf(',')) + '\n') << 3 << u"欄目數目"_s;
        QTest::newRow("a field over") << third(kGoodRow.chopped(1) + ",x\n") << 3 << u"欄目數目"_s;
        // An empty line between try rows is refused. One is accepted only directly before the
        // passages' names.
        QTest::newRow("an empty line") << third("\n") << 3 << u"空"_s;
        // A quote must enclose the whole field; one in the middle of a field is refused.
        QTest::newRow("a quote inside a field") << third(with(6, "key\"A")) << 3 << u"引號"_s;
        // After a closing quote only a comma or the line end may follow.
        QTest::newRow("text after the closing quote") << third(with(6, "\"key\"A")) << 3 << u"引號"_s;
        QTest::newRow("a quote never closed") << third(with(6, "\"key:A")) << 3 << u"引號沒有收結"_s;
        // A CR inside a field that is not followed by LF is refused. CR is accepted only as part
        // of a CR LF line end.
        QTest::newRow("CR inside a field") << third(with(6, "key\rA")) << 3 << u"CR"_s;
        QTest::newRow("on line 4, after CR LF lines")
            << kHeader.chopped(1) + "\r\n" + kGoodRow.chopped(1) + "\r\n" + kGoodRow.chopped(1) + "\r\n" +
                   with(3, "x").chopped(1) + "\r\n"
            << 4 << u"gaps"_s;
        QTest::newRow("a quoted field of three lines, then a wrong one")
            << kHeader + with(6, "\"key:A\"") + with(1, "\"\n\n\"") + with(3, "x") << 3 << u"character"_s;

        // The passages' section: line 3 empty, 4 the names, 5 a good passage, then the
        // passage given (as line 6), then a good one.
        const QByteArray section = kHeader + kGoodRow + '\n' + kPassageHeader;
        const auto sixth = [section](const QByteArray &row) -> QByteArray {
            return section + kGoodPassage + row + kGoodPassage;
        };
        // A good passage with one field replaced.
        const auto passageWith = [](int column, const QByteArray &value) -> QByteArray {
            // Only ASCII commas separate fields, so the full-width commas in shown and typed do
            // not split. Columns 0 to 11 follow kPassageHeader.
            QList<QByteArray> fields = kGoodPassage.chopped(1).split(',');
            fields[column] = value;
            return fields.join(',') + '\n';
        };
        // A passage row must have 12 fields, and the message gives both the expected count and the
        // one found.
        QTest::newRow("passages: a field short")
            << sixth(kGoodPassage.left(kGoodPassage.lastIndexOf(',')) + '\n') << 6 << u"應有 12 欄，這行有 11 欄"_s;
        QTest::newRow("passages: a field over") << sixth(kGoodPassage.chopped(1) + ",0\n") << 6 << u"這行有 13 欄"_s;
        // A try row after the passages' names is read as a passage row, so it has 7 fields where
        // 12 are needed.
        QTest::newRow("passages: a try's line among them") << sixth(kGoodRow) << 6 << u"應有 12 欄，這行有 7 欄"_s;
        // pauses, composing, choosing and keys each need one entry per typed character, which is
        // five in the good passage.
        QTest::newRow("passages: a pause fewer than the characters")
            << sixth(passageWith(4, "900 400 350 380")) << 6 << u"pauses 欄的數目與 typed 欄的字數不符"_s;
        QTest::newRow("passages: a composing more than the characters")
            << sixth(passageWith(5, "300 120 90 110 0 0")) << 6 << u"composing 欄的數目與 typed 欄的字數不符"_s;
        QTest::newRow("passages: no choosing")
            << sixth(passageWith(6, "")) << 6 << u"choosing 欄的數目與 typed 欄的字數不符"_s;
        QTest::newRow("passages: a character's keys missing")
            << sixth(passageWith(7, "MK GD - TC")) << 6 << u"keys 欄的數目與 typed 欄的字數不符"_s;
        // Six typed characters against five entries of each list. pauses is the column named.
        QTest::newRow("passages: one character more than the times")
            << sixth(passageWith(3, "天地玄黃，，")) << 6 << u"pauses 欄的數目與 typed 欄的字數不符"_s;
        QTest::newRow("passages: keys in lower case")
            << sixth(passageWith(7, "MK gd - TC -")) << 6 << u"keys 欄每個字的按鍵只可以是 A 至 Z"_s;
        QTest::newRow("passages: a key a digit")
            << sixth(passageWith(7, "MK G1 - TC -")) << 6 << u"keys 欄每個字的按鍵只可以是 A 至 Z"_s;
        // The two spaces leave an empty entry where - should mark a character with no keys.
        QTest::newRow("passages: no keys with no -")
            << sixth(passageWith(7, "MK GD  TC -")) << 6 << u"keys 欄每個字的按鍵只可以是 A 至 Z"_s;
        QTest::newRow("passages: a pause below 0")
            << sixth(passageWith(4, "900 -400 350 380 200")) << 6 << u"pauses 欄的數字無效"_s;
        QTest::newRow("passages: a pause past 32 bits")
            << sixth(passageWith(4, "900 2147483648 350 380 200")) << 6 << u"pauses 欄的數字無效"_s;
        QTest::newRow("passages: two spaces between choosing figures")
            << sixth(passageWith(6, "250  180 200 210 0")) << 6 << u"choosing 欄的數字無效"_s;
        QTest::newRow("passages: removed not a number")
            << sixth(passageWith(8, "one")) << 6 << u"removed 欄的數字無效"_s;
        // A number too big for 64 bits is refused in elapsed just as in the tries' columns.
        QTest::newRow("passages: elapsed past 64 bits")
            << sixth(passageWith(9, "99999999999999999999")) << 6 << u"elapsed 欄的數字無效"_s;
        QTest::newRow("passages: no test") << sixth(passageWith(10, "")) << 6 << u"test 欄的數字無效"_s;
        // A practice has test 0 and must have deduction 0.
        QTest::newRow("passages: a deduction in a practice")
            << sixth(passageWith(11, "1")) << 6 << u"test 或 deduction 欄無效"_s;
        // test is set to 300 and the last field is then replaced, giving a deduction of 10. The
        // allowed range of 0 to 9 is spelled out in faultsInWords_data.
        QTest::newRow("passages: a deduction of 10")
            << sixth(passageWith(10, "300").replace(",0\n", ",10\n")) << 6 << u"test 或 deduction 欄無效"_s;
        QTest::newRow("passages: a time without milliseconds")
            << sixth(passageWith(0, "2026-12-13T19:03:20Z")) << 6 << u"started_at 欄的時間無效"_s;
        QTest::newRow("passages: begun in 2099") << sixth(passageWith(0, "2099-01-01T00:00:00.000Z")) << 6
                                                 << u"started_at 欄的時間比這部電腦的時鐘遲超過一日"_s;
        // A passage name may only use A to Z, a to z, 0 to 9 and -, and a space is none of these.
        QTest::newRow("passages: a name with a space")
            << sixth(passageWith(1, "N 01")) << 6 << u"passage 欄應是 1 至 16 個"_s;
        QTest::newRow("passages: nothing shown") << sixth(passageWith(2, "")) << 6 << u"shown 欄是空的"_s;
        QTest::newRow("passages: a line end shown")
            << sixth(passageWith(2, "\"天地\n玄黃\"")) << 6 << u"shown 欄有控制字元"_s;
        QTest::newRow("passages: nothing typed")
            << sixth("2026-12-13T19:03:20.000Z,N01,天地,,,,,,0,0,0,0\n") << 6 << u"typed 欄是空的"_s;
        // A typed tab is a control character.
        QTest::newRow("passages: a tab typed")
            << sixth("2026-12-13T19:03:20.000Z,N01,天地,\t,0,0,0,-,0,0,0,0\n") << 6 << u"typed 欄有控制字元"_s;
        QTest::newRow("passages: an empty line among them") << sixth("\n") << 6 << u"這一行是空的"_s;
        QTest::newRow("passages: the names in capitals")
            << kHeader + kGoodRow + '\n' + kPassageHeader.toUpper() + kGoodPassage << 4
            << u"欄目名稱不符，空行之後應是 started_at,passage,shown,typed,pauses,composing,choosing,keys,removed,"
               u"elapsed,test,deduction"_s;
        QTest::newRow("passages: a name missing")
            << kHeader + kGoodRow + '\n' + QByteArray(kPassageHeader).replace(",removed", "") + kGoodPassage << 4
            << u"欄目名稱不符，空行之後應是"_s;
        QTest::newRow("passages: the names, cut")
            << kHeader + kGoodRow + '\n' + kPassageHeader.left(30) << 4 << u"最後一行不完整"_s;
        QTest::newRow("passages: the names without their line end")
            << kHeader + kGoodRow + '\n' + kPassageHeader.chopped(1) << 4 << u"最後一行不完整"_s;
        QTest::newRow("passages: two empty lines before the names")
            << kHeader + kGoodRow + "\n\n" + kPassageHeader + kGoodPassage << 3 << u"這一行是空的"_s;
        QTest::newRow("passages: the names with no empty line before them")
            << kHeader + kGoodRow + kPassageHeader + kGoodPassage << 3 << u"應有 7 欄，這行有 12 欄"_s;
        // An empty line followed by another try row is refused at the empty line itself.
        QTest::newRow("passages: an empty line, then tries")
            << kHeader + kGoodRow + '\n' + kGoodRow << 3 << u"這一行是空的"_s;
        QTest::newRow("passages: an empty line at the end") << kHeader + kGoodRow + '\n' << 3 << u"這一行是空的"_s;
    }

    // Nothing of a wrong file is read, and the store stays as it was.
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, says);
        // read starts out holding a try, so the test can see that a failed parse leaves it empty
        // rather than partly filled.
        std::vector<Try> read{fixture()[0]};
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // A day past the clock, in milliseconds, is the latest time accepted. The rows dated far
        // in the future fail on it.
        const ExchangeResult parsed = parseTries(bytes, &read, now + 86'400'000);
        QVERIFY(!parsed.ok);
        QVERIFY(read.empty());
        QCOMPARE(parsed.line, line);
        // The fault in words, without file or line. The row's expected words must appear in it.
        const QString what = words::csvFault(parsed.fault);
        QVERIFY2(what.contains(says), qPrintable(what));

        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        const QString file = dir.filePath(u"bad.csv"_s);
        // The store holds tries 0 and 1 before the import, so there is something to keep
        // unchanged.
        QVERIFY(fill(path, numberedTries({0, 1})));
        QVERIFY(write(file, bytes));
        Store store;
        QVERIFY(store.open(path).ok);
        const QStringList tries = describe(store.tries());
        const QStringList unlocked = describeUnlocked(store.unlocked());
        // importTries is given the clock as now. The same file must fail with the same words, this
        // time prefixed by the file and line.
        const ExchangeResult r = importTries(store, file, now);
        QVERIFY(!r.ok);
        QCOMPARE(r.added, 0);
        QCOMPARE(words::exchangeMessage(r),
                 line > 0 ? u"%1:%2: %3"_s.arg(file).arg(line).arg(what) : u"%1: %2"_s.arg(file, what));
        QCOMPARE(describe(store.tries()), tries);
        QCOMPARE(describeUnlocked(store.unlocked()), unlocked);
        // No passage reaches the store either, even from files whose passages' section has a good
        // row before the bad one.
        QVERIFY(store.passages().empty());
    }

    // A file cut anywhere but at the end of a row is refused; cut there, it holds
    // the rows before.
    void everyCut()
    {
        const QByteArray whole = kFixtureFile;
        // Maps the size of a file holding the first count tries to that count. A count of 0 is the
        // names alone, so a cut right after them is valid.
        std::map<qsizetype, std::size_t> rowEnds;
        for (std::size_t count = 0; count <= fixture().size(); ++count)
            rowEnds[csv({fixture().begin(), fixture().begin() + qsizetype(count)}).size()] = count;
        // Every prefix from no bytes up to the whole file. A prefix parses only if it ends exactly
        // at a row end, and then it must hold just the rows before the cut. Size 0 is not a row
        // end, because no bytes is a fault.
        for (qsizetype size = 0; size <= whole.size(); ++size) {
            std::vector<Try> read;
            const ExchangeResult r = parseTries(whole.left(size), &read);
            const auto end = rowEnds.find(size);
            QVERIFY2(r.ok == (end != rowEnds.end()),
                     qPrintable(u"cut at %1: %2"_s.arg(size).arg(words::exchangeMessage(r))));
            if (r.ok)
                QCOMPARE(describe(read), describe({fixture().begin(), fixture().begin() + qsizetype(end->second)}));
        }
    }

    // The same with a passages' section: refused anywhere but at the end of a row or
    // of the section's names.
    void everyCutOfPassages()
    {
        const QByteArray whole = kFixtureFile + kPassageSection;
        std::map<qsizetype, std::pair<std::size_t, std::size_t>> rowEnds;
        for (std::size_t count = 0; count <= fixture().size(); ++count)
            rowEnds[csv({fixture().begin(), fixture().begin() + qsizetype(count)}).size()] = {count, 0};
        // The passages' names after the empty line also end a valid file, holding all the tries
        // and no passages. The empty line alone does not, so kFixtureFile.size() + 1 is not in the
        // map.
        rowEnds[kFixtureFile.size() + 1 + kPassageHeader.size()] = {fixture().size(), 0};
        // Starts at 1 because a count of 0 writes no section, and that case is already in the map
        // as all tries.
        for (std::size_t count = 1; count <= passageFixture().size(); ++count) {
            QByteArray bytes;
            QVERIFY(
                writeTries(fixture(), &bytes, {passageFixture().begin(), passageFixture().begin() + qsizetype(count)})
                    .ok);
            rowEnds[bytes.size()] = {fixture().size(), count};
        }
        // The last row end must be the whole file. This also shows that writeTries with both
        // passages gives kPassageSection after kFixtureFile.
        QCOMPARE(rowEnds.rbegin()->first, whole.size());
        for (qsizetype size = 0; size <= whole.size(); ++size) {
            std::vector<Try> read;
            std::vector<TypedPassage> passages;
            const ExchangeResult r = parseTries(whole.left(size), &read, std::numeric_limits<qint64>::max(), &passages);
            const auto end = rowEnds.find(size);
            QVERIFY2(r.ok == (end != rowEnds.end()),
                     qPrintable(u"cut at %1: %2"_s.arg(size).arg(words::exchangeMessage(r))));
            if (!r.ok)
                continue;
            // end->second holds two counts: how many fixture tries and how many passages the
            // prefix must give.
            QCOMPARE(describe(read), describe({fixture().begin(), fixture().begin() + qsizetype(end->second.first)}));
            QVERIFY(passages == std::vector<TypedPassage>(passageFixture().begin(),
                                                          passageFixture().begin() + qsizetype(end->second.second)));
        }
    }

    // Each fault as the learner reads it, word for word, in the "FILE:LINE: what"
    // that people and scripts read alike.
    void faultsInWords_data()
    {
        // Each row gives a fault, the file and line it is reported against, and the whole message
        // exchangeMessage must produce.
        QTest::addColumn<CsvFault>("fault");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        using K = CsvFault::Kind;
        const auto onLine3 = [](const char *name, const CsvFault &fault, const QString &what) {
            QTest::newRow(name) << fault << u"log.csv"_s << 3 << u"log.csv:3: "_s + what;
        };
        const auto ofFile = [](const char *name, const CsvFault &fault, const QString &what) {
            QTest::newRow(name) << fault << u"log.csv"_s << 0 << u"log.csv: "_s + what;
        };
        const auto ofTry = [&](const char *name, TryProblem problem, const QString &what) {
            onLine3(name, {.kind = K::Try, .problem = problem}, what);
        };
        // A default CsvFault means no fault, so the message is empty even though a file and line
        // are set.
        QTest::newRow("nothing wrong") << CsvFault() << u"log.csv"_s << 3 << QString();
        ofFile("cannot read", {.kind = K::CannotRead, .error = u"No such file or directory"_s},
               u"未能讀取檔案：No such file or directory"_s);
        ofFile("cannot write", {.kind = K::CannotWrite, .error = u"Permission denied"_s},
               u"未能寫入檔案：Permission denied"_s);
        ofFile("empty", {.kind = K::Empty}, u"檔案是空的"_s);
        ofFile("too large", {.kind = K::TooLarge}, u"檔案太大"_s);
        // columns carries the names expected, and the message quotes them after its fixed words.
        QTest::newRow("column names")
            << CsvFault{.kind = K::WrongColumnNames, .columns = QString::fromLatin1(kHeader.chopped(1))} << u"log.csv"_s
            << 1 << u"log.csv:1: 欄目名稱不符，第一行應是 shown_at,character,keys,gaps,right,slip,focus"_s;
        onLine3("last line cut", {.kind = K::LastLineCut}, u"最後一行不完整"_s);
        onLine3("not UTF-8", {.kind = K::NotUtf8}, u"不是有效的 UTF-8"_s);
        onLine3("quote in a field", {.kind = K::QuoteInField}, u"引號位置不符：有引號的欄目須整欄加上引號"_s);
        onLine3("text after a quote", {.kind = K::TextAfterQuote}, u"引號位置不符：收結的引號後面應是逗號或行尾"_s);
        onLine3("quote not closed", {.kind = K::QuoteNotClosed}, u"引號沒有收結"_s);
        onLine3("CR without LF", {.kind = K::CrWithoutLf}, u"CR 字元後面沒有 LF"_s);
        onLine3("empty line", {.kind = K::EmptyLine}, u"這一行是空的"_s);
        // expected and found supply the two counts, 7 and 8 here.
        onLine3("column count", {.kind = K::ColumnCount, .expected = 7, .found = 8},
                u"欄目數目不符：應有 7 欄，這行有 8 欄"_s);
        onLine3("time", {.kind = K::TimeNotValid}, u"shown_at 欄的時間無效，應如 2026-12-13T19:03:05.123Z"_s);
        onLine3("character", {.kind = K::NotOneCharacter}, u"character 欄應只有一個字"_s);
        onLine3("gap", {.kind = K::GapNotANumber}, u"gaps 欄的數字無效"_s);
        onLine3("right", {.kind = K::RightNotOneOrZero}, u"right 欄只可以是 1 或 0"_s);
        onLine3("slip", {.kind = K::SlipNotANumber}, u"slip 欄的數字無效，應是 0 至 6"_s);
        ofTry("try: time", TryProblem::TimeOutOfRange, u"shown_at 欄的時間超出 0000 至 9999 年"_s);
        ofTry("try: character", TryProblem::NotACharacter, u"character 欄應只有一個字"_s);
        ofTry("try: no keys", TryProblem::NoKeys, u"keys 欄是空的"_s);
        ofTry("try: keys", TryProblem::KeyNotAToZ, u"keys 欄只可以是 A 至 Z"_s);
        ofTry("try: gap", TryProblem::GapNegative, u"gaps 欄的數字無效"_s);
        ofTry("try: gaps", TryProblem::GapsNotOnePerKey, u"gaps 欄的數字與按鍵數目不符"_s);
        ofTry("try: slip", TryProblem::SlipUnknown, u"slip 欄的數字無效"_s);
        ofTry("try: right and slip", TryProblem::RightDisagreesWithSlip,
              u"right 與 slip 不符：答對時 slip 是 0，答錯時不是 0"_s);
        ofTry("try: focus", TryProblem::FocusUnknown,
              u"focus 欄應是空的，或 key:、chart: 加一個 A 至 Z 的鍵，或 group: 加一個顏色組的名稱"_s);
        onLine3("from the future", {.kind = K::FromTheFuture}, u"shown_at 欄的時間比這部電腦的時鐘遲超過一日"_s);
        onLine3("unlocked", {.kind = K::UnlockedNotCharacters}, u"unlocked 欄應是一串字"_s);
        QTest::newRow("passages' column names")
            << CsvFault{.kind = K::PassageColumnNames, .columns = QString::fromLatin1(kPassageHeader.chopped(1))}
            << u"log.csv"_s << 4
            << u"log.csv:4: 欄目名稱不符，空行之後應是 started_at,passage,shown,typed,pauses,composing,choosing,keys,"
               u"removed,elapsed,test,deduction"_s;
        onLine3("started_at", {.kind = K::StartedAtNotValid},
                u"started_at 欄的時間無效，應如 2026-12-13T19:03:05.123Z"_s);
        // NumberNotValid and NotOnePerCharacter take the name of their column from the fault's
        // column field.
        onLine3("a number", {.kind = K::NumberNotValid, .column = u"elapsed"_s}, u"elapsed 欄的數字無效"_s);
        onLine3("not one per character", {.kind = K::NotOnePerCharacter, .column = u"keys"_s},
                u"keys 欄的數目與 typed 欄的字數不符"_s);
        const auto ofPassage = [&](const char *name, PassageProblem problem, const QString &what) {
            onLine3(name, {.kind = K::Passage, .passageProblem = problem}, what);
        };
        ofPassage("passage: time", PassageProblem::TimeOutOfRange, u"started_at 欄的時間超出 0000 至 9999 年"_s);
        ofPassage("passage: name", PassageProblem::NameNotValid,
                  u"passage 欄應是 1 至 16 個 A 至 Z、a 至 z、0 至 9 或 - 字元"_s);
        ofPassage("passage: nothing shown", PassageProblem::NothingShown, u"shown 欄是空的"_s);
        ofPassage("passage: shown", PassageProblem::ShownNotText, u"shown 欄有控制字元（例如換行）或無效的字"_s);
        ofPassage("passage: nothing typed", PassageProblem::NothingTyped, u"typed 欄是空的"_s);
        ofPassage("passage: typed", PassageProblem::NotACharacter, u"typed 欄有控制字元（例如換行）或無效的字"_s);
        ofPassage("passage: times", PassageProblem::TimeNegative,
                  u"pauses、composing、choosing、removed 和 elapsed 欄不可以是負數"_s);
        ofPassage("passage: keys", PassageProblem::KeyNotAToZ, u"keys 欄每個字的按鍵只可以是 A 至 Z，沒有按鍵的寫 -"_s);
        ofPassage("passage: test", PassageProblem::TestNotValid,
                  u"test 或 deduction 欄無效：deduction 是 0 至 9，練習（test 是 0）的 deduction 是 0"_s);
        onLine3("passage from the future", {.kind = K::PassageFromTheFuture},
                u"started_at 欄的時間比這部電腦的時鐘遲超過一日"_s);
        // Written from a list, not a file: no place to name.
        QTest::newRow("a try not writable")
            << CsvFault{.kind = K::TryNotWritable, .place = 2, .problem = TryProblem::NoKeys} << QString() << 0
            << u"第 2 個練習無法寫成 CSV：keys 欄是空的"_s;
        // place counts from 1. unwritable's odd try, second in its list, is named as the second
        // try, and with no file the message has no prefix.
        QTest::newRow("a passage not writable")
            << CsvFault{.kind = K::PassageNotWritable, .place = 3, .passageProblem = PassageProblem::NothingShown}
            << QString() << 0 << u"第 3 篇文章無法寫成 CSV：shown 欄是空的"_s;
        // Import and export faults about the store itself have no line, so they read as FILE:
        // what.
        ofFile("import, store read-only", {.kind = K::ImportStoreReadOnly}, u"練習紀錄檔只供閱讀，沒有匯入"_s);
        ofFile("import, no store", {.kind = K::ImportStoreClosed}, u"練習紀錄檔未開啟，沒有匯入"_s);
        ofFile("import not written", {.kind = K::ImportNotWritten}, u"未能寫入練習紀錄，紀錄沒有改動"_s);
        ofFile("export, no store", {.kind = K::ExportStoreClosed}, u"練習紀錄檔未開啟，沒有匯出"_s);
    }

    void faultsInWords()
    {
        QFETCH(CsvFault, fault);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, message);
        // Only fault, file and line are set, so the message can depend on nothing else in the
        // result.
        ExchangeResult r;
        r.fault = fault;
        r.file = file;
        r.line = line;
        QCOMPARE(words::exchangeMessage(r), message);
    }

    void unwritable_data()
    {
        QTest::addColumn<Try>("odd");
        // Tries the trainer never makes.
        Try t = fixture()[1];
        // Each row changes one field of the second fixture try, a right try with one key, one gap
        // and no focus. Here keys and gaps are both emptied, so only the missing keys is wrong and
        // the gap count still agrees.
        t.keys.clear();
        t.gaps.clear();
        QTest::newRow("no keys") << t;
        t = fixture()[1];
        // A negative gap, with one key still matched by one gap.
        t.gaps = {-5};
        QTest::newRow("a gap below 0") << t;
        t = fixture()[1];
        t.slip = Slip::Swapped;
        QTest::newRow("right with a slip") << t;
        t = fixture()[1];
        // One millisecond past the last time times_data writes, which puts it in the year 10000,
        // beyond four digits.
        t.shownAt = 253'402'300'800'000;
        QTest::newRow("in the year 10000") << t;
        t = fixture()[1];
        // A group name the reader refuses, as in badFiles_data's "a group by another name".
        t.focus = u"group:red"_s;
        QTest::newRow("a focus never written") << t;
    }

    // Every file written can be read back, and every try the store keeps can be
    // written: a try that could not be is neither written nor kept.
    void unwritable()
    {
        QFETCH(Try, odd);
        QByteArray bytes;
        // The odd try stands second between two good ones. Writing stops with no bytes at all, and
        // the message names the second try.
        const ExchangeResult r = writeTries({fixture()[0], odd, fixture()[2]}, &bytes);
        QVERIFY(!r.ok);
        QVERIFY(bytes.isEmpty());
        QVERIFY2(words::exchangeMessage(r).startsWith(u"第 2 個練習"_s), qPrintable(words::exchangeMessage(r)));
        QTemporaryDir dir;
        Store store;
        QVERIFY(store.open(dir.filePath(u"progress.sqlite"_s)).ok);
        // The store refuses the same try both on its own and inside a merge. After the merge with
        // a good first try nothing is kept, so tryCount stays 0.
        QVERIFY(!store.append(odd));
        QVERIFY(!store.merge({fixture()[0], odd}));
        QCOMPARE(store.tryCount(), qint64(0));
    }

    void storeThread()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"log.csv"_s);
        // The hand-written file, imported through the thread into a new store and then exported
        // again.
        QVERIFY(write(file, kFixtureFile));
        {
            StoreThread thread;
            QSignalSpy exchanged(&thread, &StoreThread::exchanged);
            thread.open(dir.filePath(u"progress.sqlite"_s));
            // The import and then the export are queued in order. The signal's second argument is
            // true for the import and false for the export.
            thread.importFrom(file);
            thread.exportTo(dir.filePath(u"again.csv"_s));
            QTRY_COMPARE(exchanged.size(), 2);
            const auto imported = exchanged.at(0).at(0).value<ExchangeResult>();
            QVERIFY2(imported.ok, qPrintable(words::exchangeMessage(imported)));
            QCOMPARE(imported.added, 5);
            QCOMPARE(exchanged.at(0).at(1).toBool(), true);
            QVERIFY(exchanged.at(1).at(0).value<ExchangeResult>().ok);
            QCOMPARE(exchanged.at(1).at(1).toBool(), false);
            // Exported after the import, the file is kFixtureFile again.
            QCOMPARE(contents(dir.filePath(u"again.csv"_s)), kFixtureFile);
        }
        // No store: neither an empty export nor an import.
        QVERIFY(write(dir.filePath(u"data"_s), "a file"));
        // data is a file, so no store can be opened at data/progress.sqlite. The export and the
        // import both fail, and no file is written.
        StoreThread thread;
        QSignalSpy exchanged(&thread, &StoreThread::exchanged);
        thread.open(dir.filePath(u"data/progress.sqlite"_s));
        thread.exportTo(dir.filePath(u"none.csv"_s));
        thread.importFrom(file);
        QTRY_COMPARE(exchanged.size(), 2);
        QVERIFY(!exchanged.at(0).at(0).value<ExchangeResult>().ok);
        QVERIFY(!exchanged.at(1).at(0).value<ExchangeResult>().ok);
        QVERIFY(!QFileInfo::exists(dir.filePath(u"none.csv"_s)));
    }

    void commandLine()
    {
        QTemporaryDir dir;
        // Two data homes: one holds the store that is exported, the other receives the import.
        const QString home = dir.filePath(u"home"_s);
        const QString other = dir.filePath(u"other"_s);
        // Where the window keeps its store.
        const QString store = home + u"/brevik/progress.sqlite"_s;
        const QString otherStore = other + u"/brevik/progress.sqlite"_s;

        // No store yet: the column names alone, and still no store.
        Run run = brevik({u"--export"_s, u"none.csv"_s}, home, dir.path());
        // Exporting with no store succeeds, writes the names alone, and leaves no store behind.
        QCOMPARE(run.code, 0);
        QCOMPARE(contents(dir.filePath(u"none.csv"_s)), kHeader);
        QVERIFY(!QFileInfo::exists(store));

        // fill writes the store at the place the program looks for it under home.
        QVERIFY(fill(store, fixture()));
        run = brevik({u"--export"_s, u"log.csv"_s}, home, dir.path());
        QVERIFY2(run.code == 0, run.err.constData());
        // The single line on standard output includes the count, 5.
        QVERIFY2(run.out.contains(" 5 ") && run.out.count('\n') == 1, run.out.constData());
        QCOMPARE(contents(dir.filePath(u"log.csv"_s)), kFixtureFile);

        // The program runs with home as its working folder, and the path is absolute so the file
        // is still found.
        run = brevik({u"--import"_s, dir.filePath(u"log.csv"_s)}, other, home);
        QVERIFY2(run.code == 0, run.err.constData());
        QVERIFY2(run.out.contains(" 5 ") && run.out.count('\n') == 1, run.out.constData());
        {
            Store imported;
            QVERIFY(imported.open(otherStore).ok);
            QCOMPARE(describe(imported.tries()), describe(fixture()));
        }

        // A wrong file: the line and what is wrong, and the store as it was.
        const QByteArray bad = kHeader + kGoodRow + "2026-12-13T19:03:06.000Z,月,B,x,1,0,\n";
        QVERIFY(write(dir.filePath(u"bad.csv"_s), bad));
        std::vector<Try> read;
        const ExchangeResult parsed = parseTries(bad, &read);
        run = brevik({u"--import"_s, u"bad.csv"_s}, other, dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith("bad.csv:3: "), run.err.constData());
        // Standard error is exactly FILE:LINE: what followed by one line end, and standard output
        // stays empty.
        QCOMPARE(QString::fromUtf8(run.err), u"bad.csv:3: "_s + words::csvFault(parsed.fault) + u'\n');
        QVERIFY(run.out.isEmpty());
        {
            Store imported;
            QVERIFY(imported.open(otherStore).ok);
            QCOMPARE(describe(imported.tries()), describe(fixture()));
        }

        // Nor does it make a store where there was none.
        run = brevik({u"--import"_s, u"bad.csv"_s}, dir.filePath(u"fresh"_s), dir.path());
        // A fresh data home with a wrong file: exit code 1, and neither a store nor its folder is
        // made.
        QCOMPARE(run.code, 1);
        QVERIFY(!QFileInfo::exists(dir.filePath(u"fresh/brevik/progress.sqlite"_s)));

        // A file that cannot be read is a fault of the whole file, so there is no line after the
        // name.
        run = brevik({u"--import"_s, u"missing.csv"_s}, other, dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith("missing.csv: "), run.err.constData());
        // --export with no file name fails with a message on standard error.
        run = brevik({u"--export"_s}, home, dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY(!run.err.isEmpty());
        // A store that cannot be opened: a file where its folder would be.
        QVERIFY(write(dir.filePath(u"blocked"_s), "a file"));
        // The data home is a file, so no store folder can be made under it.
        run = brevik({u"--import"_s, u"log.csv"_s}, dir.filePath(u"blocked"_s), dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY(!run.err.isEmpty());
        // --help succeeds and names both exchange options.
        run = brevik({u"--help"_s}, home, dir.path());
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.contains("--export") && run.out.contains("--import"));
    }

    // A file of passages alone makes a store of them, which goes out again as it came.
    void commandLinePassages()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(u"home"_s);
        // The tries' names followed by the passages' section, which makes a file with no tries at
        // all.
        const QByteArray file = kHeader + kPassageSection;
        QVERIFY(write(dir.filePath(u"passages.csv"_s), file));
        Run run = brevik({u"--import"_s, u"passages.csv"_s}, home, dir.path());
        QVERIFY2(run.code == 0, run.err.constData());
        // Both counts are reported, tries and passages, each as the number added and the number in
        // the file.
        QCOMPARE(QString::fromUtf8(run.out),
                 u"已從 passages.csv 匯入 0 個練習（檔案中共 0 個）、2 篇文章（檔案中共 2 篇）\n"_s);
        run = brevik({u"--export"_s, u"again.csv"_s}, home, dir.path());
        QVERIFY2(run.code == 0, run.err.constData());
        QCOMPARE(QString::fromUtf8(run.out), u"已把 0 個練習和 2 篇文章匯出到 again.csv\n"_s);
        // Exported again, the file is byte for byte the one that was imported.
        QCOMPARE(contents(dir.filePath(u"again.csv"_s)), file);
    }

    // An import that adds nothing makes no store where there was none, nor its
    // folder: the learner's data folder stays as it was.
    void importMakesNoStore_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("stands"); // what stands at the file's name: nothing, a folder or a file
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("said"); // how standard error begins; on success, standard output

        // Each row gives the arguments, what to place at the file's name, its bytes, the exit
        // code, and how the output begins.
        const QStringList missing{u"--import"_s, u"missing.csv"_s};
        QTest::newRow("no such file") << missing << u"nothing"_s << QByteArray() << 1 << QByteArray("missing.csv: ");
        QTest::newRow("a folder") << QStringList{u"--import"_s, u"folder.csv"_s} << u"folder"_s << QByteArray() << 1
                                  << QByteArray("folder.csv: ");
        QTest::newRow("an empty file") << QStringList{u"--import"_s, u"empty.csv"_s} << u"file"_s << QByteArray("") << 1
                                       << QByteArray("empty.csv: ");
        QTest::newRow("a wrong line") << QStringList{u"--import"_s, u"bad.csv"_s} << u"file"_s
                                      << kHeader + kGoodRow + "2026-12-13T19:03:06.000Z,月,B,x,1,0,\n"
                                      << 1 << QByteArray("bad.csv:3: ");
        // With no file named, the message starts with the program's name instead of a file.
        QTest::newRow("no file named") << QStringList{u"--import"_s} << u"nothing"_s << QByteArray() << 1
                                       << QByteArray("brevik: --import ");
        // A valid file with no rows succeeds and adds nothing, and it still makes no store.
        QTest::newRow("the column names alone") << QStringList{u"--import"_s, u"names.csv"_s} << u"file"_s << kHeader
                                                << 0 << u"已從 names.csv 匯入 0 個練習（檔案中共 0 個）\n"_s.toUtf8();
    }

    void importMakesNoStore()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, stands);
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(QByteArray, said);
        QTemporaryDir dir;
        const QString home = dir.filePath(u"home"_s);
        // args.value(1) is the file name. It is empty when no name is given, and stands is then
        // nothing.
        const QString name = args.value(1);
        if (stands == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (stands == u"file")
            QVERIFY(write(dir.filePath(name), bytes));

        // home is never created beforehand, so anything found there afterwards was made by the
        // program.
        const Run run = brevik(args, home, dir.path());
        QCOMPARE(run.code, code);
        if (code == 0) {
            QCOMPARE(run.out, said);
            QCOMPARE(run.err, QByteArray());
        } else {
            QVERIFY2(run.err.startsWith(said), run.err.constData());
            QCOMPARE(run.out, QByteArray());
        }
        // The data home must not exist after the run, whether it succeeded or failed.
        QVERIFY2(!QFileInfo::exists(home), qPrintable(home + u" was made"_s));
    }

    // --help says what the program is and what each option does in whole sentences,
    // and names the options the manual page describes.
    void help_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << u"--help"_s;
        QTest::newRow("-h") << u"-h"_s;
    }

    void help()
    {
        QFETCH(QString, option);
        QTemporaryDir dir;
        // The data home is never created, so --help must not need a store.
        const Run run = brevik({option}, dir.filePath(u"home"_s), dir.path());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QByteArray());
        // Split at line ends. The output ends with one, so the last piece is empty.
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
        QVERIFY2(lines.front().startsWith(u"usage: brevik "_s), qPrintable(lines.front()));
        QCOMPARE(lines.back(), QString());

        // After the usage, paragraphs of text and the options, each option's
        // description beside it and on the lines under it; every one ends a sentence.
        static const QRegularExpression optionLine(u"^  (-\\S+(?: \\S+)?(?:, -\\S+)*)  +(\\S.*)$"_s);
        // Starts with an empty entry so text before any option has a paragraph to join. Empty
        // entries are removed later.
        QStringList paragraphs{QString()};
        QStringList options;
        int column = 0;
        for (const QString &line : lines.mid(1)) {
            // An option line is two spaces, the option names (each perhaps with one argument word,
            // separated by comma and space), then two or more spaces and the description. Worked:
            // for "  -x, --xx  Text." capture 1 is "-x, --xx" and the description starts at column
            // 12.
            const QRegularExpressionMatch m = optionLine.match(line);
            if (line.isEmpty()) {
                paragraphs << QString();
                column = 0;
            } else if (m.hasMatch()) {
                for (const QString &named : m.captured(1).split(u", "_s))
                    options << named.section(u' ', 0, 0);
                // The continuation lines of this description must start at this column.
                column = int(m.capturedStart(2));
                paragraphs << m.captured(2);
            } else {
                // A continuation line must have only blanks before the description's column and
                // text exactly at it.
                if (column > 0)
                    QVERIFY2(line.size() > column && line.left(column).trimmed().isEmpty() && line.at(column) != u' ',
                             qPrintable(u"not under the description above: "_s + line));
                // The line is added to the current paragraph with one space.
                paragraphs.last() = QString(paragraphs.last() + u' ' + line.trimmed()).trimmed();
            }
        }
        paragraphs.removeAll(QString());
        // At least two pieces of text must come after the usage line.
        QVERIFY(paragraphs.size() >= 2);
        // Each paragraph or description must begin with a capital letter and end with a full stop.
        for (const QString &p : paragraphs)
            QVERIFY2(p.front().isUpper() && p.endsWith(u'.'), qPrintable(u"not a whole sentence: "_s + p));

        // The options of the manual page: the tag after each .TP in OPTIONS.
        QFile manual(QFINDTESTDATA("../packaging/brevik.1"));
        QVERIFY(manual.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList described;
        bool inOptions = false;
        bool tag = false;
        // The manual page writes each hyphen as \-. The pattern matches one or two of them
        // followed by lower-case letters, and the backslashes are removed before comparing.
        static const QRegularExpression optionName(u"\\\\-(?:\\\\-)?[a-z]+"_s);
        for (const QString &line : QString::fromUtf8(manual.readAll()).split(u'\n')) {
            // Every .SH heading ends the section before it, and only OPTIONS turns inOptions on.
            if (line.startsWith(u".SH"_s))
                inOptions = line == u".SH OPTIONS"_s;
            // tag was set by the previous line, so this line is the tag after a .TP.
            if (inOptions && tag)
                for (const QRegularExpressionMatch &m : optionName.globalMatch(line))
                    described << m.captured().remove(u'\\');
            tag = inOptions && line == u".TP"_s;
        }
        // The same options must appear in the same order in --help and in the manual page.
        QCOMPARE(options, described);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
