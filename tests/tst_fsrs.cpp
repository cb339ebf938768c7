// The spaced-repetition scheduler against its reference, the npm package ts-fsrs:
// every review of the histories that tests/fsrs-oracle.mjs had ts-fsrs schedule at
// build time, the sequences ts-fsrs's own tests publish, and the cases at the edges.

#include "fsrs.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace tutor::training;
using namespace Qt::StringLiterals;

namespace {

// Stability and difficulty to one part in ten thousand; days exactly.
bool close(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-4 * std::abs(expected);
}

QString figures(const MemoryState &m)
{
    return u"stability %1, difficulty %2"_s.arg(m.stability, 0, 'g', 10).arg(m.difficulty, 0, 'g', 10);
}

// Replays a history on the default scheduler: grades[i] given days[i] after the last
// review (days[0] is the first review's and ignored).
QList<Fsrs::Outcome> replay(const QList<int> &grades, const QList<int> &days)
{
    const Fsrs fsrs;
    QList<Fsrs::Outcome> outcomes;
    std::optional<MemoryState> memory;
    for (qsizetype i = 0; i < grades.size(); ++i) {
        outcomes.append(fsrs.review(memory, days.value(i), Grade(grades[i])));
        memory = outcomes.back().memory;
    }
    return outcomes;
}

constexpr double unpublished = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestFsrs : public QObject
{
    Q_OBJECT

private slots:
    void everyReviewMatchesTheReference();
    void publishedSequences_data();
    void publishedSequences();
    void edges_data();
    void edges();
};

void TestFsrs::everyReviewMatchesTheReference()
{
    QFile file(QStringLiteral(TUTOR_FSRS_ORACLE));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    std::optional<Fsrs> fsrs;
    std::optional<MemoryState> memory;
    int histories = 0;
    int reviews = 0;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        const QString where = u"line %1: %2"_s.arg(lineNumber).arg(QString::fromLatin1(line));
        if (fields.front() == "scheduler") {
            QCOMPARE(fields.size(), 23);
            Fsrs::Weights w;
            for (std::size_t i = 0; i < w.size(); ++i)
                w[i] = fields[qsizetype(i) + 2].toDouble();
            fsrs.emplace(w, fields[1].toDouble());
            continue;
        }
        QVERIFY2(fsrs, "a scheduler line comes first");
        if (fields.front() == "history") {
            memory.reset();
            ++histories;
            continue;
        }
        QVERIFY2(fields.size() == 6, qPrintable(where));
        const Grade grade = Grade(fields[0].toInt());
        const int days = fields[1].toInt();
        const double r = fields[2].toDouble();
        const MemoryState reference{fields[3].toDouble(), fields[4].toDouble()};
        const int interval = fields[5].toInt();

        if (memory) {
            const double ours = fsrs->retrievability(days, memory->stability);
            QVERIFY2(close(ours, r), qPrintable(where + u"\nretrievability %1"_s.arg(ours, 0, 'g', 10)));
        }
        const Fsrs::Outcome outcome = fsrs->review(memory, days, grade);
        QVERIFY2(close(outcome.memory.stability, reference.stability) &&
                     close(outcome.memory.difficulty, reference.difficulty),
                 qPrintable(where + u"\n"_s + figures(outcome.memory)));
        QVERIFY2(outcome.days == interval, qPrintable(where + u"\ninterval %1"_s.arg(outcome.days)));
        // Our memory goes on to the next review, not the reference's, so that small
        // differences show where they add up.
        memory = outcome.memory;
        ++reviews;
    }
    qInfo("%d reviews in %d histories", reviews, histories);
    QVERIFY2(histories >= 1000 && reviews >= 10000, "the reference's histories are all there");
}

void TestFsrs::publishedSequences_data()
{
    QTest::addColumn<QList<int>>("grades");
    QTest::addColumn<QList<int>>("days");
    // The interval of the stability after each review; -1 where ts-fsrs was at a
    // learning step of minutes, which our scheduler does not take. Coming out of a
    // step ts-fsrs schedules that interval as it is, without holding Good a day after
    // Hard, so these are compared with interval(), not with a review's days.
    QTest::addColumn<QList<int>>("intervals");
    QTest::addColumn<double>("stability"); // after the last review
    QTest::addColumn<double>("difficulty");

    // Both from packages/fsrs/__tests__/FSRS-6.test.ts in the repository
    // open-spaced-repetition/ts-fsrs, on the default weights. 'ivl_history' runs with the default learning steps of 1
    // and 10 minutes: each review comes on the day the last one set, a step's on the same day. The memory does not
    // depend on the steps.
    QTest::newRow("ivl_history") << QList<int>{3, 3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3}
                                 << QList<int>{0, 0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12}
                                 << QList<int>{-1, 2, 11, 46, 163, 498, -1, -1, 2, 4, 7, 12, 21} << unpublished
                                 << unpublished;
    // 'memory state[short-term]', which ts-fsrs takes from fsrs-rs's inference.rs.
    QTest::newRow("memory state, short-term")
        << QList<int>{1, 3, 3, 3, 3, 3} << QList<int>{0, 0, 1, 3, 8, 21} << QList<int>{} << 53.62691 << 6.3574867;
}

void TestFsrs::publishedSequences()
{
    QFETCH(QList<int>, grades);
    QFETCH(QList<int>, days);
    QFETCH(QList<int>, intervals);
    QFETCH(double, stability);
    QFETCH(double, difficulty);
    const Fsrs fsrs;
    const QList<Fsrs::Outcome> outcomes = replay(grades, days);
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        if (intervals[i] >= 0)
            QVERIFY2(fsrs.interval(outcomes[i].memory.stability) == intervals[i],
                     qPrintable(u"review %1: %2"_s.arg(i + 1).arg(figures(outcomes[i].memory))));
    }
    const MemoryState last = outcomes.back().memory;
    if (!std::isnan(stability))
        QVERIFY2(close(last.stability, stability) && close(last.difficulty, difficulty), qPrintable(figures(last)));
}

void TestFsrs::edges_data()
{
    QTest::addColumn<QList<int>>("grades");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<double>("stability"); // after the last review
    QTest::addColumn<double>("difficulty");
    QTest::addColumn<int>("interval");

    // The first memories are ts-fsrs's 'first repeat' (FSRS-6.test.ts): the first
    // stabilities are w0 to w3, and Easy's difficulty, below 1, is held at 1. Below a
    // half day the interval still is a day.
    QTest::newRow("first Again") << QList<int>{1} << QList<int>{0} << 0.212 << 6.4133 << 1;
    QTest::newRow("first Hard") << QList<int>{2} << QList<int>{0} << 1.2931 << 5.11217071 << 1;
    QTest::newRow("first Good") << QList<int>{3} << QList<int>{0} << 2.3065 << 2.11810397 << 2;
    QTest::newRow("first Easy") << QList<int>{4} << QList<int>{0} << 8.2956 << 1.0 << 8;
    // The rest as ts-fsrs 5.4.2 gives them with our settings.
    // The same day: a known card's stability stays, but Good must come a day after
    // Hard, whose stability stays too.
    QTest::newRow("same-day Good") << QList<int>{4, 3} << QList<int>{0, 0} << 8.2956 << 1.0 << 9;
    QTest::newRow("same-day Again") << QList<int>{3, 1} << QList<int>{0, 0} << 0.77508398 << 7.39450274 << 1;
    QTest::newRow("ten years away") << QList<int>{3, 3} << QList<int>{0, 3650} << 85.21765834 << 2.11121424 << 85;
    // Difficulty nears 10 but never gets there; stability falls towards its floor.
    QTest::newRow("twelve lapses") << QList<int>(12, 1) << QList<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << 0.0040003
                                   << 9.97797846 << 1;
    QTest::newRow("difficulty held at 1") << QList<int>{4, 4} << QList<int>{0, 8} << 65.62422648 << 1.0 << 66;
    QTest::newRow("the longest interval")
        << QList<int>{4, 4, 4, 4, 4, 2} << QList<int>{0, 3000, 3000, 10000, 30000, 40000} << 36500.0 << 4.01060897
        << 36500;
    // ts-fsrs keeps Easy two days after Hard even there.
    QTest::newRow("Easy past the longest")
        << QList<int>{4, 4, 4, 4, 4} << QList<int>{0, 3000, 3000, 10000, 30000} << 36500.0 << 1.0 << 36502;
}

void TestFsrs::edges()
{
    QFETCH(QList<int>, grades);
    QFETCH(QList<int>, days);
    QFETCH(double, stability);
    QFETCH(double, difficulty);
    QFETCH(int, interval);
    const Fsrs::Outcome last = replay(grades, days).back();
    QVERIFY2(close(last.memory.stability, stability) && close(last.memory.difficulty, difficulty),
             qPrintable(figures(last.memory)));
    QCOMPARE(last.days, interval);
}

QTEST_APPLESS_MAIN(TestFsrs)
#include "tst_fsrs.moc"
