// A passage typed with an input method, without a window: what was committed set
// against the passage (wrong, missed and extra characters, half-width punctuation,
// characters beyond the Basic Multilingual Plane, phrases committed at once,
// corrections), each character's times from a scripted run of pre-edits and commits
// on the test's own clock, the keys read back from a pre-edit, and the timed test's
// count.

#include "fakeclock.h"
#include "typing.h"

#include <QtTest>

using namespace tutor::training;
using tutor::training::testing::FakeClock;
using namespace Qt::StringLiterals;

namespace {

// A passage's marks as letters: . untyped, r right, w wrong, m missed.
QString marksOf(const Comparison &c)
{
    QString out;
    for (const Mark m : c.marks)
        out += m == Mark::Right ? u'r' : m == Mark::Wrong ? u'w' : m == Mark::Missed ? u'm' : u'.';
    return out;
}

std::u32string u32(const QString &s)
{
    std::u32string out;
    for (const uint c : s.toUcs4())
        out.push_back(char32_t(c));
    return out;
}

} // namespace

class TypingTest : public QObject
{
    Q_OBJECT

private slots:
    void marks_data();
    void marks();
    void extraStandsBeforeItsNeighbour();
    void times();
    void figuresAndCorrections();
    void keysReadBack_data();
    void keysReadBack();
    void charactersToTrainAfterAStart();
    void timedTest_data();
    void timedTest();
};

void TypingTest::marks_data()
{
    QTest::addColumn<QString>("passage");
    // What the input method committed, one commit an element; "<" is Backspace.
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("halfWidth");

    QTest::newRow("all right") << u"天地人"_s << QStringList{u"天"_s, u"地"_s, u"人"_s} << u"rrr"_s << 0 << 0;
    QTest::newRow("begun") << u"天地人"_s << QStringList{u"天"_s} << u"r.."_s << 0 << 0;
    QTest::newRow("a wrong one") << u"天地人"_s << QStringList{u"天"_s, u"他"_s, u"人"_s} << u"rwr"_s << 0 << 0;
    QTest::newRow("the last typed wrong") << u"天地人"_s << QStringList{u"天"_s, u"他"_s} << u"rw."_s << 0 << 0;
    QTest::newRow("one missed") << u"天地人山"_s << QStringList{u"天"_s, u"人"_s, u"山"_s} << u"rmrr"_s << 0 << 0;
    QTest::newRow("the next typed for the one after") << u"天地人山"_s << QStringList{u"天"_s, u"人"_s} << u"rmr."_s << 0 << 0;
    QTest::newRow("one extra") << u"天地人"_s << QStringList{u"天"_s, u"天"_s, u"地"_s, u"人"_s} << u"rrr"_s << 1 << 0;
    QTest::newRow("extra past the end") << u"天地"_s << QStringList{u"天"_s, u"地"_s, u"人"_s} << u"rr"_s << 1 << 0;
    QTest::newRow("half-width punctuation") << u"你好，世界。"_s
                                            << QStringList{u"你"_s, u"好"_s, u","_s, u"世"_s, u"界"_s, u"."_s}
                                            << u"rrwrrw"_s << 0 << 2;
    QTest::newRow("full-width punctuation") << u"「好」！"_s << QStringList{u"「"_s, u"好"_s, u"」"_s, u"！"_s}
                                            << u"rrrr"_s << 0 << 0;
    QTest::newRow("beyond the BMP") << u"𠀋字𡃁仔"_s << QStringList{u"𠀋"_s, u"子"_s, u"𡃁"_s} << u"rwr."_s << 0 << 0;
    QTest::newRow("a phrase at once") << u"我們在香港"_s << QStringList{u"我們"_s, u"在"_s, u"香港"_s}
                                      << u"rrrrr"_s << 0 << 0;
    QTest::newRow("a phrase with a wrong one") << u"我們在香港"_s << QStringList{u"我門"_s, u"在香"_s}
                                               << u"rwrr."_s << 0 << 0;
    QTest::newRow("punctuation for punctuation")
        << u"在泥土下，土上蟲下。"_s << QStringList{u"在混土下。土上蟲下啥"_s} << u"rwrrwrrrrw"_s << 0 << 0;
    QTest::newRow("corrected") << u"天地人"_s << QStringList{u"天"_s, u"他"_s, u"<"_s, u"地"_s} << u"rr."_s << 0 << 0;
    QTest::newRow("all taken back") << u"天地"_s << QStringList{u"天"_s, u"<"_s} << u".."_s << 0 << 0;
    QTest::newRow("Backspace with nothing typed") << u"天地"_s << QStringList{u"<"_s, u"天"_s} << u"r."_s << 0 << 0;
    QTest::newRow("a pair corrected in part")
        << u"我們在"_s << QStringList{u"我門"_s, u"<"_s, u"們"_s, u"在"_s} << u"rrr"_s << 0 << 0;
}

void TypingTest::marks()
{
    QFETCH(QString, passage);
    QFETCH(QStringList, commits);
    QFETCH(QString, marks);
    QFETCH(int, extra);
    QFETCH(int, halfWidth);

    FakeClock clock;
    PassageTyping typing(clock, u"T01"_s, passage);
    for (const QString &commit : commits) {
        clock.t += 700;
        if (commit == u"<")
            typing.backspace();
        else
            typing.commit(commit);
    }
    const Comparison &c = typing.comparison();
    QCOMPARE(marksOf(c), marks);
    QCOMPARE(c.extra, extra);
    QCOMPARE(c.halfWidth, halfWidth);
    QCOMPARE(c.right, int(marks.count(u'r')));
    QCOMPARE(c.wrong, int(marks.count(u'w')));
    QCOMPARE(c.missed, int(marks.count(u'm')));
    // Reached: up to the last place typed for; the cursor stands after it.
    QCOMPARE(c.reached, int(marks.lastIndexOf(QRegularExpression(u"[rwm]"_s)) + 1));
    QCOMPARE(typing.cursor(), c.reached);
    // Every character typed has its place, or is extra.
    QCOMPARE(int(c.placeOf.size()), int(typing.typed().size()));
    QCOMPARE(int(std::count(c.placeOf.begin(), c.placeOf.end(), -1)), extra);
    const TypingFigures f = typing.figures();
    const int all = c.right + c.slips();
    QCOMPARE(f.accuracy, all ? double(c.right) / all : 1.0);
}

void TypingTest::extraStandsBeforeItsNeighbour()
{
    const Comparison c = compare(u32(u"天地人"_s), u32(u"天大地人"_s));
    QCOMPARE(c.placeOf, (std::vector<int>{0, -1, 1, 2}));
    QCOMPARE(marksOf(c), u"rrr"_s);
    const Comparison w = compare(u32(u"天地人"_s), u32(u"天大人"_s));
    QCOMPARE(w.typedFor, (std::vector<char32_t>{0, U'大', 0}));
}

void TypingTest::times()
{
    FakeClock clock;
    clock.set = 5000; // the wall clock stands apart from the monotonic one
    PassageTyping typing(clock, u"T02"_s, u"明，你們好"_s);
    QVERIFY(!typing.started());

    // 明 (AB): the clock starts at its first pre-edit, so it has no pause.
    clock.t += 4000; // reading the passage first is not counted
    const qint64 begun = clock.t;
    typing.preedit(u"日"_s);
    clock.t += 300;
    typing.preedit(u"日月"_s);
    clock.t += 200;
    typing.commit(u"明"_s);
    // ， from its key: no pre-edit, the whole wait a pause.
    clock.t += 450;
    typing.commit(u"，"_s);
    // 你們, as a phrase: the keys typed, a slip cancelled (the pre-edit taken away),
    // typed again, chosen.
    clock.t += 800;
    typing.preedit(u"人"_s);
    clock.t += 100;
    typing.preedit(QString());
    clock.t += 100;
    typing.preedit(u"人"_s);
    clock.t += 201;
    typing.preedit(u"人人"_s);
    clock.t += 601;
    typing.commit(u"你們"_s);
    // 好, shown as letters by the input method.
    clock.t += 1000;
    typing.preedit(u"v"_s);
    clock.t += 250;
    typing.preedit(u"vd"_s);
    clock.t += 150;
    typing.commit(u"好"_s);

    QVERIFY(typing.done());
    const std::vector<TypedCharacter> &t = typing.typed();
    QCOMPARE(int(t.size()), 5);
    const auto timesOf = [](const TypedCharacter &c) { return QList<int>{c.pause, c.composing, c.choosing}; };
    QCOMPARE(timesOf(t[0]), (QList<int>{0, 300, 200}));
    QCOMPARE(t[0].keys, u"AB"_s);
    QCOMPARE(timesOf(t[1]), (QList<int>{450, 0, 0}));
    QCOMPARE(t[1].keys, QString());
    // 800 ms pause, 401 composing, 601 choosing, shared by two; the odd ms to the first.
    QCOMPARE(timesOf(t[2]), (QList<int>{400, 201, 301}));
    QCOMPARE(timesOf(t[3]), (QList<int>{400, 200, 300}));
    QCOMPARE(t[2].keys, QString()); // the keys were of the phrase, not of either character
    QCOMPARE(timesOf(t[4]), (QList<int>{1000, 250, 150}));
    QCOMPARE(t[4].keys, u"VD"_s);

    const TypingFigures f = typing.figures();
    QCOMPARE(f.ms, clock.t - begun);
    QCOMPARE(f.pausing, 0 + 450 + 800 + 1000);
    QCOMPARE(f.composing, 300 + 401 + 250);
    QCOMPARE(f.choosing, 200 + 601 + 150);
    QCOMPARE(f.pausing + f.composing + f.choosing, f.ms);
    QCOMPARE(f.net, 5 * 60000.0 / f.ms);
    QCOMPARE(f.slowest.front(), (std::pair<char32_t, int>{U'好', 1400}));

    const TypedPassage r = typing.record();
    QCOMPARE(r.startedAt, begun + 5000);
    QCOMPARE(r.passage, u"T02"_s);
    QCOMPARE(r.shown, u"明，你們好"_s);
    QCOMPARE(int(r.typed.size()), 5);
    QCOMPARE(r.typed.back().character, U'好');
    QCOMPARE(r.elapsed, clock.t - begun);
    QCOMPARE(r.testSeconds, 0);
}

void TypingTest::figuresAndCorrections()
{
    FakeClock clock;
    PassageTyping typing(clock, u"T03"_s, u"天地人天"_s);
    for (const QString &c : {u"天"_s, u"他"_s, u"<"_s, u"地"_s, u"大"_s, u"<"_s, u"入"_s, u"天"_s}) {
        clock.t += 1000;
        if (c == u"<")
            typing.backspace();
        else
            typing.commit(c);
    }
    const TypingFigures f = typing.figures();
    // 天 地 入 天 stand: three right, one wrong, in 7 s from the first commit.
    QCOMPARE(f.ms, 7000);
    QCOMPARE(f.net, 3 * 60000.0 / 7000);
    QCOMPARE(f.gross, 4 * 60000.0 / 7000);
    QCOMPARE(f.accuracy, 0.75);
    // 地 was wrong once (corrected) and 人 twice (corrected, then left wrong).
    QCOMPARE(f.mostMissed, (std::vector<std::pair<char32_t, int>>{{U'人', 2}, {U'地', 1}}));
    QCOMPARE(typing.record().removed, 2);
    // A practice's time runs to its last commit, whatever comes after.
    clock.t += 60000;
    typing.finish();
    QCOMPARE(typing.figures().ms, 7000);
    QVERIFY(!typing.backspace());
}

void TypingTest::keysReadBack_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("keys");
    QTest::newRow("radicals") << u"日月"_s << u"AB"_s;
    QTest::newRow("letters") << u"ab"_s << u"AB"_s;
    QTest::newRow("capitals with a space") << u"O P"_s << u"OP"_s;
    QTest::newRow("difficult") << u"難心"_s << u"XP"_s;
    QTest::newRow("a candidate") << u"明"_s << QString();
    QTest::newRow("radicals and a candidate") << u"日明"_s << QString();
    QTest::newRow("nothing") << QString() << QString();
}

void TypingTest::keysReadBack()
{
    QFETCH(QString, preedit);
    QFETCH(QString, keys);
    QCOMPARE(keysOfPreedit(preedit), keys);
}

// The characters brought back to the codes: the wrong and the missed, then the right
// but slow (over two seconds and twice the median), from a passage typed and from the
// store's record of it alike.
void TypingTest::charactersToTrainAfterAStart()
{
    FakeClock clock;
    PassageTyping typing(clock, u"T05"_s, u"天地人山水火"_s);
    const QList<std::pair<qint64, QString>> script{
        {800, u"天"_s}, {900, u"他"_s}, {700, u"山"_s}, {5000, u"水"_s}, {900, u"火"_s}};
    for (const auto &[wait, c] : script) {
        clock.t += wait;
        typing.commit(c);
    }
    // 他 for 地, 人 missed, 水 slow.
    const std::vector<char32_t> expected{U'地', U'人', U'水'};
    QCOMPARE(charactersToTrain(typing), expected);
    QCOMPARE(charactersToTrain(typing.record()), expected);
    // A passage all right and even brings nothing back.
    PassageTyping even(clock, u"T06"_s, u"天地"_s);
    even.commit(u"天地"_s);
    QVERIFY(charactersToTrain(even.record()).empty());
}

void TypingTest::timedTest_data()
{
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<int>("deduction");
    QTest::addColumn<int>("reached");
    QTest::addColumn<int>("net");

    // The passage: 天地人山水. 他 is wrong for 地, 大 is extra, 山 left out is missed.
    QTest::newRow("clean") << QStringList{u"天"_s, u"地"_s, u"人"_s} << 1 << 3 << 3;
    QTest::newRow("a wrong and an extra, one off each")
        << QStringList{u"天"_s, u"他"_s, u"人"_s, u"山"_s, u"大"_s, u"水"_s} << 1 << 5 << 3;
    QTest::newRow("a wrong and a missed, two off each") << QStringList{u"天"_s, u"他"_s, u"人"_s, u"水"_s} << 2 << 5 << 1;
    QTest::newRow("never below nothing") << QStringList{u"他"_s, u"他"_s, u"他"_s} << 3 << 3 << 0;
    QTest::newRow("no deduction") << QStringList{u"天"_s, u"他"_s, u"人"_s, u"水"_s} << 0 << 5 << 5;
}

void TypingTest::timedTest()
{
    QFETCH(QStringList, commits);
    QFETCH(int, deduction);
    QFETCH(int, reached);
    QFETCH(int, net);

    FakeClock clock;
    PassageTyping typing(clock, u"T04"_s, u"天地人山水"_s, kTestSeconds, deduction);
    QCOMPARE(typing.remaining(), kTestSeconds * 1000);
    for (const QString &c : commits) {
        clock.t += 20000;
        typing.commit(c);
    }
    QCOMPARE(typing.remaining(), kTestSeconds * 1000 - 20000 * (commits.size() - 1));
    // The test's time runs out long before the learner stops.
    clock.t += 400'000;
    QCOMPARE(typing.remaining(), 0);
    typing.finish();
    const TestResult r = typing.testResult();
    QCOMPARE(r.reached, reached);
    QCOMPARE(r.net, net);
    QCOMPARE(r.perMinute, net / 5.0);
    QCOMPARE(typing.elapsed(), kTestSeconds * 1000);
    QCOMPARE(typing.figures().ms, kTestSeconds * 1000);
    QCOMPARE(typing.record().deduction, deduction);
    QCOMPARE(typing.record().testSeconds, kTestSeconds);
}

QTEST_APPLESS_MAIN(TypingTest)
#include "tst_typing.moc"
