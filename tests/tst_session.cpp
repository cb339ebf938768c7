// The training session as a model, on a clock of the test's own and without a
// window: when a session ends and what its summary advises, the focuses and the
// settings that choose among them, the history's hand-over from the store's thread,
// and the one count of what is learnt and due.

#include "deck.h"
#include "fakeclock.h"
#include "session.h"

#include <QtTest>

using namespace tutor::training;
using tutor::training::testing::FakeClock;
using namespace Qt::StringLiterals;

namespace {

char32_t first(const QString &s)
{
    return char32_t(s.toUcs4().front());
}

Card card(const QString &character, const QString &code)
{
    Card c;
    c.character = first(character);
    c.cangjie = code;
    c.dictionary = code;
    c.code = code;
    c.accepted = {code};
    return c;
}

Deck smallDeck()
{
    return Deck({card(u"日"_s, u"A"_s), card(u"月"_s, u"B"_s), card(u"明"_s, u"AB"_s), card(u"木"_s, u"D"_s),
                 card(u"林"_s, u"DD"_s), card(u"口"_s, u"R"_s), card(u"呆"_s, u"RD"_s), card(u"人"_s, u"O"_s)});
}

const std::vector<FocusGroup> kGroups{{u"紅色"_s, u"IJKLM"_s}, {u"灰色"_s, u"QUZ"_s}};

// Types the code of the character shown, the first key `recall` ms after it appeared.
Trainer::Step answer(Session &session, FakeClock &clock, qint64 recall)
{
    const QString code = session.trainer().current()->code;
    Trainer::Step step;
    for (int i = 0; i < code.size(); ++i) {
        clock.t += i == 0 ? recall : 200;
        step = session.press(code[i]);
    }
    return step;
}

// A right try at a character, as the store would hand it back.
Try rightTry(const QString &character, const QString &code, qint64 at)
{
    Try t;
    t.shownAt = at;
    t.character = first(character);
    t.keys = code;
    for (int i = 0; i < code.size(); ++i)
        t.gaps << (i == 0 ? 900 : 200);
    t.right = true;
    return t;
}

constexpr qint64 kDay = 24 * 60 * 60 * 1000;

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void endsAfterItsTriesOrItsTime_data();
    void endsAfterItsTriesOrItsTime();
    void summaryAdvises_data();
    void summaryAdvises();
    void focusesAndSettings_data();
    void focusesAndSettings();
    void historyIsHandedOverOnce();
    void oneCountOfLearntAndDue();
};

void TestSession::endsAfterItsTriesOrItsTime_data()
{
    QTest::addColumn<int>("tries");
    QTest::addColumn<qint64>("recall"); // ms before each try's first key
    QTest::addColumn<qint64>("idle");   // ms after the last try, before the next character is asked for
    QTest::addColumn<bool>("over");

    QTest::newRow("49 quick tries") << 49 << qint64(500) << qint64(0) << false;
    QTest::newRow("50 quick tries") << 50 << qint64(500) << qint64(0) << true;
    QTest::newRow("one try of five minutes") << 1 << qint64(Session::kLength) << qint64(0) << true;
    QTest::newRow("one try just under five minutes") << 1 << qint64(Session::kLength - 1000) << qint64(0) << false;
    QTest::newRow("five minutes idle, no try") << 0 << qint64(0) << qint64(Session::kLength + 1) << false;
    QTest::newRow("five minutes with one try") << 1 << qint64(500) << qint64(Session::kLength) << true;
}

void TestSession::endsAfterItsTriesOrItsTime()
{
    QFETCH(int, tries);
    QFETCH(qint64, recall);
    QFETCH(qint64, idle);
    QFETCH(bool, over);

    FakeClock clock;
    const Deck deck = smallDeck();
    Session session(deck, clock, kGroups, 7);
    session.restore({}, {}, {});
    session.begin();
    for (int i = 0; i < tries; ++i) {
        QVERIFY2(!session.inSummary(), qPrintable(u"over after %1 tries"_s.arg(i)));
        QVERIFY(answer(session, clock, recall).finished);
    }
    clock.t += idle;
    if (idle > 0 && !session.inSummary())
        session.next();
    QCOMPARE(session.inSummary(), over);
    QCOMPARE(session.sessionTries(), tries);
    QCOMPARE(session.trainer().sessionSummary().tries, tries);
    if (over) {
        // Keys in the summary count for nothing; a new session starts afresh.
        QCOMPARE(session.press(u'A').finished, false);
        QCOMPARE(session.sessionTries(), tries);
        session.begin();
        QVERIFY(!session.inSummary());
        QCOMPARE(session.sessionTries(), 0);
        QCOMPARE(session.trainer().sessionSummary().tries, 0);
        QVERIFY(session.trainer().current());
    }
}

void TestSession::summaryAdvises_data()
{
    QTest::addColumn<int>("right"); // of 20 tries
    QTest::addColumn<int>("median");
    QTest::addColumn<QString>("missedKeys");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("slow"); // characters named to practise faster

    using K = Session::Advice::Kind;
    // The aim is 2 s; the summary's five slowest are 日 月 明 木 林.
    QTest::newRow("missed often: the most missed key") << 17 << 1500 << u"KB"_s << int(K::DrillKey) << u"K"_s << 0;
    QTest::newRow("missed often and slow: the key first") << 12 << 3000 << u"B"_s << int(K::DrillKey) << u"B"_s << 0;
    QTest::newRow("just 90 %: no key") << 18 << 1500 << u"K"_s << int(K::NewCharacters) << QString() << 0;
    QTest::newRow("slow: three of the slowest") << 19 << 2500 << u"K"_s << int(K::Faster) << QString() << 3;
    QTest::newRow("missed often but no key named: slow") << 10 << 2500 << QString() << int(K::Faster) << QString() << 3;
    QTest::newRow("just at the aim: new characters") << 20 << 2000 << QString() << int(K::NewCharacters) << QString() << 0;
}

void TestSession::summaryAdvises()
{
    QFETCH(int, right);
    QFETCH(int, median);
    QFETCH(QString, missedKeys);
    QFETCH(int, kind);
    QFETCH(QString, key);
    QFETCH(int, slow);

    Summary s;
    s.tries = 20;
    s.right = right;
    s.medianRecall = median;
    s.missedKeys = missedKeys;
    s.slow = {first(u"日"_s), first(u"月"_s), first(u"明"_s), first(u"木"_s), first(u"林"_s)};
    const Session::Advice a = Session::advise(s, 2000);
    QCOMPARE(int(a.kind), kind);
    QCOMPARE(a.key.isNull() ? QString() : QString(a.key), key);
    QCOMPARE(a.slow, s.slow.mid(0, slow));
}

void TestSession::focusesAndSettings_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("target");    // index in kTargets
    QTest::addColumn<int>("goalIndex"); // in kGoals, -1 for none of them
    QTest::addColumn<int>("goal");

    QTest::newRow("none kept") << QVariantMap() << QString() << 2 << 1 << 50;
    QTest::newRow("a chart, 3 s, 100 a day")
        << QVariantMap{{u"focus"_s, u"chart:K"_s}, {u"targetRecall"_s, 3000}, {u"dailyGoal"_s, 100}} << u"chart:K"_s
        << 3 << 2 << 100;
    QTest::newRow("a group") << QVariantMap{{u"focus"_s, u"group:灰色"_s}} << u"group:灰色"_s << 2 << 1 << 50;
    QTest::newRow("a key's codes") << QVariantMap{{u"focus"_s, u"key:Y"_s}} << u"key:Y"_s << 2 << 1 << 50;
    // What no chooser offers is not drilled; a goal out of reason is held in bounds.
    QTest::newRow("unknown focus, odd values")
        << QVariantMap{{u"focus"_s, u"key:Z"_s}, {u"targetRecall"_s, 2222}, {u"dailyGoal"_s, 99999}} << QString() << 2
        << -1 << 10000;
    QTest::newRow("a group no longer offered")
        << QVariantMap{{u"focus"_s, u"group:紫色"_s}, {u"dailyGoal"_s, -5}} << QString() << 2 << -1 << 1;
}

void TestSession::focusesAndSettings()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QString, focus);
    QFETCH(int, target);
    QFETCH(int, goalIndex);
    QFETCH(int, goal);

    FakeClock clock;
    const Deck deck = smallDeck();
    Session session(deck, clock, kGroups, 3);

    // The whole order, the groups, each key's chart, the codes with each key but Z.
    const std::vector<Focus> &all = session.focuses();
    QCOMPARE(all.size(), std::size_t(1 + 2 + 26 + 25));
    QCOMPARE(all[0].kind, Focus::Kind::Whole);
    QCOMPARE(all[1].id, u"group:紅色"_s);
    QCOMPARE(all[1].groupName, u"紅色"_s);
    QCOMPARE(all[2].keys, u"QUZ"_s);
    QCOMPARE(all[3].id, u"chart:A"_s);
    QCOMPARE(all[28].id, u"chart:Z"_s);
    QCOMPARE(all[29].id, u"key:A"_s);
    QCOMPARE(all.back().id, u"key:Y"_s);
    QSet<QString> ids;
    for (const Focus &f : all) {
        ids.insert(f.id);
        QVERIFY2(validFocus(f.id), qPrintable(f.id));
    }
    QCOMPARE(ids.size(), qsizetype(all.size()));

    session.restore({}, {}, settings);
    QVERIFY(session.loaded());
    QCOMPARE(session.trainer().focus().id, focus);
    QCOMPARE(session.focuses()[std::size_t(session.focusIndex())].id, focus);
    QCOMPARE(session.targetIndex(), target);
    QCOMPARE(session.goalIndex(), goalIndex);
    QCOMPARE(session.goal(), goal);

    // The choosers' indices, and nothing beyond them.
    QVERIFY(session.chooseFocus(29));
    QCOMPARE(session.trainer().focus().id, u"key:A"_s);
    QVERIFY(!session.chooseFocus(int(all.size())));
    QVERIFY(!session.chooseFocus(-1));
    QCOMPARE(session.focusIndex(), 29);
    QVERIFY(session.chooseTarget(0));
    QCOMPARE(session.trainer().rules().targetRecall, 1000);
    QVERIFY(!session.chooseTarget(int(Session::kTargets.size())));
    QVERIFY(session.chooseGoal(4));
    QCOMPARE(session.goal(), 300);
    QVERIFY(!session.chooseGoal(5));
    QCOMPARE(session.goal(), 300);
}

void TestSession::historyIsHandedOverOnce()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Session session(deck, clock, kGroups, 5);
    const qint64 yesterday = clock.t - kDay;
    const std::vector<Try> log{rightTry(u"日"_s, u"A"_s, yesterday), rightTry(u"月"_s, u"B"_s, yesterday + 5000),
                               rightTry(u"明"_s, u"AB"_s, yesterday + 9000)};
    session.restore(log, {}, {});
    QVERIFY(!session.logRead());
    QVERIFY(!session.progress());
    QCOMPARE(session.learning().learnt, 0);
    QVERIFY(!session.figures());

    const Session::LogRead stale = session.beginLogRead();
    // An import: the store takes the tries made so far, then the log is read again.
    session.begin();
    QVERIFY(answer(session, clock, 800).finished);
    const Session::LogRead read = session.beginLogRead();
    // Two tries while the second read runs.
    QVERIFY(answer(session, clock, 800).finished);
    QVERIFY(answer(session, clock, 800).finished);

    // The store's thread fills each read with the log as it then stands: the first
    // without the try made before the second began, the second with it.
    for (const Try &t : log)
        stale.progress->add(t);
    QVERIFY(!session.handOver(stale));
    QVERIFY(!session.logRead());
    for (const Try &t : log)
        read.progress->add(t);
    read.progress->add(rightTry(u"日"_s, u"A"_s, clock.t - 3000));
    QVERIFY(session.handOver(read));
    QVERIFY(session.logRead());
    // The log's three and the one before the read, then the two made while it ran.
    QCOMPARE(session.progress()->tries(), qint64(6));

    // A try after the hand-over goes straight in.
    QVERIFY(answer(session, clock, 800).finished);
    QCOMPARE(session.progress()->tries(), qint64(7));

    // The history changed under it: a read begun before is dropped, all is read again.
    const Session::LogRead before = session.beginLogRead();
    session.forget();
    QVERIFY(!session.loaded());
    QVERIFY(!session.logRead());
    QVERIFY(!session.handOver(before));
    QCOMPARE(session.press(u'A').finished, false);
}

void TestSession::oneCountOfLearntAndDue()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Session session(deck, clock, kGroups, 11);
    // Three characters met once, right, an hour ago; four more unlocked, never tried.
    const qint64 hourAgo = clock.t - 60 * 60 * 1000;
    const std::vector<Try> log{rightTry(u"日"_s, u"A"_s, hourAgo), rightTry(u"月"_s, u"B"_s, hourAgo + 5000),
                               rightTry(u"明"_s, u"AB"_s, hourAgo + 9000)};
    QList<QPair<char32_t, qint64>> unlocked;
    for (const QString &c : {u"日"_s, u"月"_s, u"明"_s, u"木"_s, u"林"_s, u"口"_s, u"呆"_s})
        unlocked.append({first(c), hourAgo});
    session.restore(log, unlocked, {});
    const Session::LogRead read = session.beginLogRead();
    for (const Try &t : log)
        read.progress->add(t);
    QVERIFY(session.handOver(read));

    // A first right review comes back days later, not today.
    Learning now = session.learning();
    QCOMPARE(now.learnt, 3);
    QCOMPARE(now.due, 0);
    QCOMPARE(now.fresh, 4);
    QCOMPARE(session.dueToday(), 0);
    const auto figures = session.figures();
    QCOMPARE(figures->learnt, 3);
    QCOMPARE(figures->fresh, 4);
    QCOMPARE(session.figures(), figures); // nothing changed: the same figures

    // A year on, with no try between, every one met is due: the count follows the
    // day, not the last try.
    clock.t += 365 * kDay;
    now = session.learning();
    QCOMPARE(now.learnt, 3);
    QCOMPARE(now.due, 3);
    QCOMPARE(session.dueToday(), 3);
    QVERIFY(session.figures() != figures);
    QCOMPARE(session.figures()->due, 3);
    QCOMPARE(session.figures()->today, dayOf(clock.t));

    // A goal chosen is in the figures at once.
    QVERIFY(session.chooseGoal(0));
    QCOMPARE(session.figures()->goal, 20);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
