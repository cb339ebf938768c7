// The trainer's model on a clock of the test's own: how typed keys are judged, when
// characters unlock, which come back more often, and the figures of a session.

#include "deck.h"
#include "fakeclock.h"
#include "judge.h"
#include "progress.h"
#include "trainer.h"
#include "words.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace tutor::training;
using tutor::training::testing::FakeClock;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(tutor::training::Slip)

namespace {

char32_t first(const QString &s)
{
    return char32_t(s.toUcs4().front());
}

Card card(const QString &character, const QString &cangjie)
{
    Card c;
    c.character = first(character);
    c.cangjie = cangjie;
    c.dictionary = cangjie;
    c.code = cangjie.size() > 1 ? cangjie.left(1) + cangjie.right(1) : cangjie;
    c.accepted = {c.code};
    return c;
}

// Twelve characters of distinct codes, in the order they are learnt.
Deck smallDeck()
{
    return Deck({card(u"日"_s, u"A"_s), card(u"月"_s, u"B"_s), card(u"明"_s, u"AB"_s), card(u"木"_s, u"D"_s),
                 card(u"林"_s, u"DD"_s), card(u"口"_s, u"R"_s), card(u"呆"_s, u"RD"_s), card(u"人"_s, u"O"_s),
                 card(u"休"_s, u"OD"_s), card(u"大"_s, u"K"_s), card(u"天"_s, u"MK"_s), card(u"好"_s, u"VND"_s)});
}

// Types the keys, each after the given pause.
Trainer::Step type(Trainer &trainer, FakeClock &clock, const QString &keys, int pause)
{
    Trainer::Step last;
    for (const QChar key : keys) {
        clock.t += pause;
        last = trainer.press(key);
    }
    return last;
}

// Answers shown characters for a while: each right unless `wrong` says otherwise.
void practise(Trainer &trainer, FakeClock &clock, int tries, int recall, const std::function<bool(int)> &wrong = {})
{
    for (int i = 0; i < tries; ++i) {
        trainer.showNext();
        const Card &c = *trainer.current();
        if (wrong && wrong(i)) {
            const QString bad = c.code.front() == u'Z' ? u"Y"_s : u"Z"_s;
            type(trainer, clock, bad, recall);
        }
        type(trainer, clock, c.code, recall);
    }
}

} // namespace

class TestTrainer : public QObject
{
    Q_OBJECT

private slots:
    void judgesTheKeys_data();
    void judgesTheKeys();
    void deckTeachesTheInputMethodsCodes_data();
    void deckTeachesTheInputMethodsCodes();
    void deckOrdersGradesFirst();
    void aWrongTryGoesOnUntilTheRightCode();
    void wallClockDatesMonotonicTimes_data();
    void wallClockDatesMonotonicTimes();
    void sessionNamesOnlyCharactersNewToTheLearner();
    void keysGoingOnWithTheCangjieCodeMakeItThatSlip();
    void unlocksWhenTheSetIsKnown_data();
    void unlocksWhenTheSetIsKnown();
    void theWeakestComeBackMoreOften();
    void neverTheSameCharacterTwiceRunning();
    void focusKeepsToItsCharacters_data();
    void focusKeepsToItsCharacters();
    void restoresFromTheStore();
    void dueCharactersComeFirst();
    void summaryFigures_data();
    void summaryFigures();
};

void TestTrainer::judgesTheKeys_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("state"); // 0 pending, 1 right, 2 wrong
    QTest::addColumn<Slip>("slip");
    QTest::addColumn<QString>("chart"); // the chart a shape slip opens
    QTest::addColumn<QString>("hintHas");

    QTest::newRow("right") << u"明"_s << u"AB"_s << 1 << Slip::None << QString() << QString();
    QTest::newRow("half way") << u"明"_s << u"A"_s << 0 << Slip::None << QString() << QString();
    QTest::newRow("one-letter code") << u"口"_s << u"R"_s << 1 << Slip::None << QString() << QString();
    QTest::newRow("the dictionary's code") << u"怎"_s << u"HP"_s << 1 << Slip::None << QString() << QString();
    QTest::newRow("the input methods' code") << u"怎"_s << u"OP"_s << 1 << Slip::None << QString() << QString();
    QTest::newRow("swapped") << u"明"_s << u"B"_s << 2 << Slip::Swapped << QString() << u"先打首碼 A"_s;
    QTest::newRow("Cangjie's second letter")
        << u"鋼"_s << u"CB"_s << 2 << Slip::CangjieSecond << QString() << u"CBTU"_s;
    QTest::newRow("the whole Cangjie code")
        << u"鋼"_s << u"CBTU"_s << 2 << Slip::WholeCangjie << QString() << u"首尾兩碼"_s;
    QTest::newRow("口 typed on its shape's key") << u"口"_s << u"K"_s << 2 << Slip::ShapeKey << u"K"_s << u"R（口）"_s;
    QTest::newRow("a part 口 typed on its shape's key")
        << u"呆"_s << u"K"_s << 2 << Slip::ShapeKey << u"K"_s << u"形狀在 K 鍵"_s;
    QTest::newRow("neighbour") << u"明"_s << u"S"_s << 2 << Slip::Neighbour << QString() << u"A 旁邊"_s;
    QTest::newRow("neighbour across rows") << u"明"_s << u"AH"_s << 2 << Slip::Neighbour << QString() << QString();
    QTest::newRow("other") << u"明"_s << u"P"_s << 2 << Slip::Other << QString() << QString();
}

void TestTrainer::judgesTheKeys()
{
    QFETCH(QString, character);
    QFETCH(QString, keys);
    QFETCH(int, state);
    QFETCH(Slip, slip);
    QFETCH(QString, chart);
    QFETCH(QString, hintHas);
    const Card *c = Deck::builtIn().find(first(character));
    QVERIFY2(c, "in the deck");
    const Judgement j = judge(*c, keys);
    QCOMPARE(int(j.state), state);
    QCOMPARE(j.slip, slip);
    QCOMPARE(j.chart.isNull() ? QString() : QString(j.chart), chart);
    const QString rule = tutor::words::slipRule(j, *c);
    QVERIFY2(rule.contains(hintHas), qPrintable(rule));
    if (slip != Slip::None && slip != Slip::Other)
        QVERIFY(!rule.isEmpty());
}

void TestTrainer::deckTeachesTheInputMethodsCodes_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("taught");
    QTest::addColumn<QString>("dictionary");

    // Where the dictionary's older Cangjie codes and the input methods' differ.
    QTest::newRow("怎") << u"怎"_s << u"OP"_s << u"HP"_s;
    QTest::newRow("吞") << u"吞"_s << u"MR"_s << u"HR"_s;
    QTest::newRow("函") << u"函"_s << u"UE"_s << u"NE"_s;
    QTest::newRow("丟") << u"丟"_s << u"MI"_s << u"HI"_s;
    QTest::newRow("鋼") << u"鋼"_s << u"CU"_s << u"CP"_s;
    QTest::newRow("靈") << u"靈"_s << u"MO"_s << u"MM"_s;
    // Where they agree.
    QTest::newRow("明") << u"明"_s << u"AB"_s << QString();
    QTest::newRow("一") << u"一"_s << u"M"_s << QString();
}

void TestTrainer::deckTeachesTheInputMethodsCodes()
{
    QFETCH(QString, character);
    QFETCH(QString, taught);
    QFETCH(QString, dictionary);
    const Card *c = Deck::builtIn().find(first(character));
    QVERIFY(c);
    QCOMPARE(c->code, taught);
    QCOMPARE(c->accepted.front(), taught);
    QCOMPARE(c->dictionaryQuick(), dictionary);
    if (!dictionary.isEmpty())
        QVERIFY(c->accepted.contains(dictionary));
    QVERIFY(!c->cantonese.isEmpty());
    // The practice box's lookup asks the same of a table of every character.
    QCOMPARE(Deck::inputMethodCode(c->character), dictionary.isEmpty() ? QString() : taught);
}

void TestTrainer::deckOrdersGradesFirst()
{
    const std::vector<Card> &cards = Deck::builtIn().cards();
    // The 2,632 characters of the Hong Kong primary grades, grade by grade, the
    // most used first within a grade (those of no frequency last), then the rest
    // by how much they are used.
    int graded = 0;
    int lastGrade = 1;
    int lastFrequency = 0;
    int lastUsed = 0;
    for (const Card &c : cards) {
        if (c.grade > 0) {
            QVERIFY2(graded == int(&c - cards.data()), "the graded characters come first");
            QVERIFY(c.grade >= lastGrade);
            const int used = c.frequency > 0 ? c.frequency : 9;
            QVERIFY2(c.grade > lastGrade || used >= lastUsed, qPrintable(c.text()));
            lastUsed = used;
            lastGrade = c.grade;
            ++graded;
        } else if (c.frequency > 0) {
            QVERIFY(c.frequency >= lastFrequency);
            lastFrequency = c.frequency;
        }
        QVERIFY(!c.code.isEmpty() && c.code.size() <= 2);
    }
    QCOMPARE(graded, 2632);
    QCOMPARE(cards.front().grade, 1);
    QCOMPARE(cards.front().frequency, 1);
    // The charts' characters are there too, beyond the frequent ones: 齊 is on K's chart.
    QVERIFY(Deck::builtIn().find(U'齊'));
}

void TestTrainer::aWrongTryGoesOnUntilTheRightCode()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer trainer(deck, clock, 1);
    trainer.showNext();
    const Card &c = *trainer.current();
    const qint64 shown = clock.t;

    clock.t += 1500;
    Trainer::Step step = trainer.press(u'z');
    QVERIFY(step.wrongNow);
    QVERIFY(!step.finished);
    QCOMPARE(int(step.judgement.state), int(Judgement::State::Wrong));
    // A wrong key after the first changes nothing but the keys.
    clock.t += 300;
    step = trainer.press(u'Y');
    QVERIFY(!step.wrongNow && !step.finished);
    for (int i = 0; i < c.code.size(); ++i) {
        clock.t += 400;
        step = trainer.press(c.code[i]);
    }
    QVERIFY(step.finished);
    QVERIFY(step.done);
    const Try &t = *step.done;
    QCOMPARE(t.character, c.character);
    QCOMPARE(t.keys, u"ZY"_s + c.code);
    QCOMPARE(t.right, false);
    QCOMPARE(t.shownAt, shown);
    QCOMPARE(t.recall(), 1500);
    QCOMPARE(t.gaps.size(), t.keys.size());
    QCOMPARE(t.gaps[1], 300);
    // Anything but a letter is no key of a code.
    trainer.showNext();
    QCOMPARE(trainer.press(u'1').judgement.state, Judgement::State::Pending);
    QCOMPARE(trainer.typed(), QString());
}

void TestTrainer::wallClockDatesMonotonicTimes_data()
{
    QTest::addColumn<qint64>("jump");
    // A night's suspend: the monotonic clock stood still while the wall clock went on.
    QTest::newRow("woken after nine hours") << qint64(9) * 3'600'000;
    // The learner sets the clock back.
    QTest::newRow("set back four days") << qint64(-4) * 86'400'000;
    QTest::newRow("set back to 2020") << qint64(1'577'836'800'000 - 1'765'000'000'000);
}

void TestTrainer::wallClockDatesMonotonicTimes()
{
    QFETCH(qint64, jump);
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer trainer(deck, clock, 1);
    // A code of two letters, to jump between them.
    for (int i = 0; i < 50 && (!trainer.current() || trainer.current()->code.size() != 2); ++i)
        trainer.showNext();
    QCOMPARE(trainer.current()->code.size(), 2);
    const QString code = trainer.current()->code;
    const qint64 shown = clock.now();
    clock.t += 800;
    trainer.press(code.front());
    // The jump between two keys of one try: its times do not see it.
    clock.set += jump;
    clock.t += 250;
    Trainer::Step step = trainer.press(code.back());
    QVERIFY(step.done);
    QCOMPARE(step.done->shownAt, shown);
    QCOMPARE(step.done->gaps, QList<int>({800, 250}));
    // The next try is dated by the wall clock as it is now.
    trainer.showNext();
    const qint64 next = clock.now();
    QCOMPARE(next, shown + 1050 + jump);
    step = type(trainer, clock, trainer.current()->code, 200);
    QVERIFY(step.done);
    QCOMPARE(step.done->shownAt, next);
    QCOMPARE(step.done->recall(), 200);
}

void TestTrainer::sessionNamesOnlyCharactersNewToTheLearner()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer first(deck, clock, 3);
    std::vector<Try> log;
    QList<QPair<char32_t, qint64>> unlocked;
    for (int i = 0; i < 12; ++i) {
        first.showNext();
        const Trainer::Step step = type(first, clock, first.current()->code, 700);
        log.push_back(*step.done);
        for (const char32_t c : step.unlocked)
            unlocked.append({c, step.done->shownAt});
    }
    // Every character the first session met was new then, once each.
    QList<char32_t> met;
    for (const Try &t : log)
        if (!met.contains(t.character))
            met.append(t.character);
    QCOMPARE(first.sessionSummary().unlocked, met);
    // A later session at the same four is no session of new characters, whether
    // the whole log is known (the reviews) or only the tries restored.
    Reviews reviews;
    for (const Try &t : log)
        reviews.add(t, 1);
    for (const bool withReviews : {false, true}) {
        Trainer again(deck, clock, 3);
        again.restore(log, unlocked);
        if (withReviews)
            again.setReviews(&reviews);
        again.beginSession();
        again.showNext();
        // A slip, then the code again from its first box.
        const QString code = again.current()->code;
        type(again, clock, u"Z"_s, 500);
        QCOMPARE(again.retyped(), QString());
        type(again, clock, code.left(1), 300);
        QCOMPARE(again.retyped(), code.left(1));
        if (code.size() > 1)
            type(again, clock, code.mid(1), 300);
        QCOMPARE(again.sessionSummary().tries, 1);
        QVERIFY2(again.sessionSummary().unlocked.isEmpty(), withReviews ? "with the reviews" : "from the restore");
    }
}

void TestTrainer::keysGoingOnWithTheCangjieCodeMakeItThatSlip()
{
    FakeClock clock;
    const Card *steel = Deck::builtIn().find(U'鋼');
    QVERIFY(steel);
    const Deck deck({*steel});
    Trainer trainer(deck, clock, 1);
    trainer.showNext();
    QCOMPARE(type(trainer, clock, u"CB"_s, 500).judgement.slip, Slip::CangjieSecond);
    QCOMPARE(type(trainer, clock, u"TU"_s, 200).judgement.slip, Slip::WholeCangjie);
    const Trainer::Step step = type(trainer, clock, u"CU"_s, 300);
    QVERIFY(step.finished);
    QCOMPARE(step.done->slip, Slip::WholeCangjie);
    QCOMPARE(step.done->keys, u"CBTUCU"_s);
}

void TestTrainer::unlocksWhenTheSetIsKnown_data()
{
    QTest::addColumn<int>("recall");
    QTest::addColumn<int>("missEvery"); // 0: never
    QTest::addColumn<bool>("grows");

    QTest::newRow("right and fast") << 900 << 0 << true;
    QTest::newRow("right at the target") << 2000 << 0 << true;
    QTest::newRow("right but slow") << 2600 << 0 << false;
    QTest::newRow("fast but every other missed") << 900 << 2 << false;
}

void TestTrainer::unlocksWhenTheSetIsKnown()
{
    QFETCH(int, recall);
    QFETCH(int, missEvery);
    QFETCH(bool, grows);
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer trainer(deck, clock, 7);
    trainer.showNext();
    // A learner starts with the first four, in the deck's order.
    QCOMPARE(trainer.unlocked(), (std::vector<char32_t>{U'日', U'月', U'明', U'木'}));
    practise(trainer, clock, 40, recall, [&](int i) { return missEvery > 0 && i % missEvery == 0; });
    QCOMPARE(trainer.unlocked().size() > 4, grows);
    if (grows) {
        // The next ones come in the deck's order, a few at a time.
        QCOMPARE(trainer.unlocked()[4], U'林');
    }
    // A target the learner eases lets a slow set grow.
    if (!grows && missEvery == 0) {
        trainer.setTargetRecall(3000);
        practise(trainer, clock, 10, recall);
        QVERIFY(trainer.unlocked().size() > 4);
    }
}

void TestTrainer::theWeakestComeBackMoreOften()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer trainer(deck, clock, 3);
    // Eight characters known; 林 always missed, the rest always right.
    trainer.restore({},
                    {{U'日', 1}, {U'月', 2}, {U'明', 3}, {U'木', 4}, {U'林', 5}, {U'口', 6}, {U'呆', 7}, {U'人', 8}});
    trainer.setTargetRecall(20000); // so that nothing new unlocks
    std::map<char32_t, int> shown;
    for (int i = 0; i < 600; ++i) {
        trainer.showNext();
        const Card &c = *trainer.current();
        ++shown[c.character];
        if (c.character == U'林')
            type(trainer, clock, u"Q"_s, 800);
        type(trainer, clock, c.code, 800);
    }
    QString counts;
    int withoutD = 0;
    for (const auto &[c, n] : shown) {
        counts += QString::fromUcs4(&c, 1) + QString::number(n) + u' ';
        QVERIFY2(c == U'林' || n < shown[U'林'], qPrintable(counts));
        if (!deck.find(c)->code.contains(u'D'))
            withoutD = std::max(withoutD, n);
    }
    QVERIFY2(shown[U'林'] > 2 * withoutD, qPrintable(counts));
    // And so do the characters with its key, D, though typed right: 木 and 呆 more
    // than those without.
    QVERIFY2(shown[U'木'] + shown[U'呆'] > 1.3 * (shown[U'日'] + shown[U'月']), qPrintable(counts));
}

void TestTrainer::neverTheSameCharacterTwiceRunning()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer trainer(deck, clock, 11);
    char32_t last = 0;
    for (int i = 0; i < 200; ++i) {
        trainer.showNext();
        QVERIFY(trainer.current()->character != last);
        last = trainer.current()->character;
        type(trainer, clock, trainer.current()->code, 700);
    }
}

void TestTrainer::focusKeepsToItsCharacters_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("expected"); // every character the focus may show

    QTest::newRow("key D") << u"key:D"_s << u"木林呆休好"_s;
    QTest::newRow("key A") << u"key:A"_s << u"日明"_s;
    // The conversion chart of K shows 口 (as K-1) but none of the others.
    QTest::newRow("chart K") << u"chart:K"_s << u"口"_s;
}

void TestTrainer::focusKeepsToItsCharacters()
{
    QFETCH(QString, focus);
    QFETCH(QString, expected);
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer trainer(deck, clock, 5);
    const QChar key = focus.back();
    trainer.setFocus(focus.startsWith(u"key:"_s) ? Focus::key(key) : Focus::chart(key));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        trainer.showNext();
        QVERIFY(trainer.current());
        seen << trainer.current()->text();
        const Trainer::Step step = type(trainer, clock, trainer.current()->code, 600);
        QCOMPARE(step.done->focus, focus);
    }
    QSet<QString> all;
    for (const QChar c : expected)
        all << QString(c);
    QCOMPARE(seen, all);
}

void TestTrainer::restoresFromTheStore()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer first(deck, clock, 2);
    std::vector<Try> log;
    QList<QPair<char32_t, qint64>> unlocked;
    for (int i = 0; i < 60; ++i) {
        first.showNext();
        const Trainer::Step step = type(first, clock, first.current()->code, 700);
        log.push_back(*step.done);
        for (const char32_t c : step.unlocked)
            unlocked.append({c, step.done->shownAt});
    }
    QVERIFY(first.unlocked().size() > 4);
    // What the store kept is what the trainer had; the four unlocked before any try
    // come with the first.
    Trainer again(deck, clock, 2);
    again.restore(log, unlocked);
    QCOMPARE(again.unlocked(), first.unlocked());
    // Restored tries count for unlocking as if typed now.
    first.showNext();
    again.showNext();
    QCOMPARE(again.unlocked(), first.unlocked());
}

void TestTrainer::dueCharactersComeFirst()
{
    FakeClock clock;
    const Deck deck = smallDeck();
    Progress progress(deck);
    Trainer trainer(deck, clock, 9);
    trainer.setReviews(&progress.reviews());
    trainer.setTargetRecall(20000);
    // A day of practice: 日 and 月 right, 明 missed every time, 木 right once.
    auto answer = [&](char32_t c, bool right) {
        Try t;
        t.shownAt = clock.t;
        t.character = c;
        t.keys = right ? deck.find(c)->code : u"Z"_s + deck.find(c)->code;
        t.gaps = QList<int>(t.keys.size(), 900);
        t.right = right;
        progress.add(t);
        clock.t += 5000;
    };
    trainer.restore({}, {{U'日', 1}, {U'月', 2}, {U'明', 3}, {U'木', 4}});
    for (int i = 0; i < 3; ++i) {
        answer(U'日', true);
        answer(U'月', true);
        answer(U'明', false);
    }
    answer(U'木', true);
    QVERIFY(trainer.due().empty()); // nothing is due on the day it was learnt

    // A day later only 明, the missed one, is due; a month later all four are, the
    // least remembered first.
    clock.t += 24 * 3600 * 1000;
    QCOMPARE(trainer.due(), std::vector<char32_t>{U'明'});
    clock.t += 30ll * 24 * 3600 * 1000;
    const std::vector<char32_t> due = trainer.due();
    QCOMPARE(due.size(), std::size_t(4));
    QCOMPARE(due.front(), U'明');

    // The session begins with them, in that order, each reviewed once.
    for (const char32_t c : due) {
        trainer.showNext();
        QCOMPARE(trainer.current()->character, c);
        const Trainer::Step step = type(trainer, clock, trainer.current()->code, 700);
        progress.add(*step.done);
    }
    QVERIFY(trainer.due().empty());
    // A focus sees only its own due characters.
    clock.t += 400ll * 24 * 3600 * 1000;
    trainer.setFocus(Focus::key(u'D'));
    QCOMPARE(trainer.due(), std::vector<char32_t>{U'木'});
}

void TestTrainer::summaryFigures_data()
{
    QTest::addColumn<QList<Try>>("tries");
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("codesPerMinute");
    QTest::addColumn<int>("medianRecall");
    QTest::addColumn<QString>("missed");
    QTest::addColumn<QString>("slow");
    QTest::addColumn<QString>("missedKeys");

    auto t = [](const QString &c, const QString &keys, QList<int> gaps, bool right) {
        Try x;
        x.character = first(c);
        x.keys = keys;
        x.gaps = gaps;
        x.right = right;
        return x;
    };
    QTest::newRow("none") << QList<Try>{} << 0 << 0.0 << 0 << QString() << QString() << QString();
    // Three right in 1.5 + 2 + 3 s, one wrong in 4 s: 3 codes in 10.5 s.
    QTest::newRow("four tries") << QList<Try>{t(u"明"_s, u"AB"_s, {1000, 500}, true),
                                              t(u"林"_s, u"DD"_s, {1500, 500}, true),
                                              t(u"明"_s, u"BAAB"_s, {1000, 1000, 1000, 1000}, false),
                                              t(u"明"_s, u"AB"_s, {2500, 500}, true)}
                                << 3 << 3 * 60000.0 / 10500 << 1500 << u"明"_s << u"明林"_s << u"A"_s;
    // A try left for an hour counts twenty seconds.
    QTest::newRow("a long pause") << QList<Try>{t(u"日"_s, u"A"_s, {3'600'000}, true)} << 1 << 3.0 << 3'600'000
                                  << QString() << u"日"_s << QString();
}

void TestTrainer::summaryFigures()
{
    QFETCH(QList<Try>, tries);
    QFETCH(int, right);
    QFETCH(double, codesPerMinute);
    QFETCH(int, medianRecall);
    QFETCH(QString, missed);
    QFETCH(QString, slow);
    QFETCH(QString, missedKeys);
    FakeClock clock;
    const Deck deck = smallDeck();
    Trainer trainer(deck, clock, 1);
    const Summary s = trainer.summaryOf(std::vector<Try>(tries.begin(), tries.end()));
    QCOMPARE(s.tries, int(tries.size()));
    QCOMPARE(s.right, right);
    QVERIFY2(qAbs(s.codesPerMinute - codesPerMinute) < 1e-9, qPrintable(QString::number(s.codesPerMinute)));
    QCOMPARE(s.medianRecall, medianRecall);
    auto text = [](const QList<char32_t> &cs) {
        QString out;
        for (const char32_t c : cs)
            out += QString::fromUcs4(&c, 1);
        return out;
    };
    QCOMPARE(text(s.missed), missed);
    QCOMPARE(text(s.slow), slow);
    QCOMPARE(s.missedKeys, missedKeys);
}

QTEST_GUILESS_MAIN(TestTrainer)
#include "tst_trainer.moc"
