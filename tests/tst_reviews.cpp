// The memory the scheduler keeps of each character, from the log of tries: how a try
// is graded, the calendar days between reviews, and what is due when. Run in UTC
// (CMake sets TZ), so that a day is midnight to midnight UTC.

#include "reviews.h"

#include <QtTest>

using namespace tutor::training;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(tutor::training::Grade)

namespace {

// 2026-12-01 00:00 UTC.
constexpr qint64 kDay0 = 1'796'083'200'000;
constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 24 * kHour;

Try tryAt(qint64 at, char32_t c, bool right, int recall)
{
    Try t;
    t.shownAt = at;
    t.character = c;
    t.keys = right ? u"AB"_s : u"ZAB"_s;
    t.gaps = right ? QList<int>{recall, 200} : QList<int>{recall, 200, 200};
    t.right = right;
    return t;
}

} // namespace

class TestReviews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // UTC's days, but where New York's are asked for.
        if (qgetenv("TZ") != "America/New_York")
            QCOMPARE(Reviews::dayOf(kDay0 + 23 * kHour), Reviews::dayOf(kDay0));
    }

    // Tries of one-letter (1) and two-letter (2) codes, in order, the last graded.
    void grades_data()
    {
        QTest::addColumn<QList<int>>("recalls"); // ms; negative: a wrong try
        QTest::addColumn<QList<int>>("lengths"); // the codes' lengths
        QTest::addColumn<Grade>("last");

        QTest::newRow("wrong") << QList<int>{-900} << QList<int>{2} << Grade::Again;
        QTest::newRow("right") << QList<int>{900} << QList<int>{2} << Grade::Good;
        QTest::newRow("slow, but too few to judge")
            << QList<int>{1000, 1000, 1000, 1000, 9000} << QList<int>{2, 2, 2, 2, 2} << Grade::Good;
        QTest::newRow("over half again the median")
            << QList<int>{1000, 1000, 1000, 1000, 1000, 1600} << QList<int>{2, 2, 2, 2, 2, 2} << Grade::Hard;
        QTest::newRow("half again the median exactly")
            << QList<int>{1000, 1000, 1000, 1000, 1000, 1500} << QList<int>{2, 2, 2, 2, 2, 2} << Grade::Good;
        // Wrong tries have no recall to count.
        QTest::newRow("wrong tries left out of the median")
            << QList<int>{1000, -5000, 1000, -5000, 1000, 1000, 1000, 1600} << QList<int>{2, 2, 2, 2, 2, 2, 2, 2}
            << Grade::Hard;
        // One-letter codes are quicker; they are measured against their own.
        QTest::newRow("each length its own median")
            << QList<int>{500, 500, 500, 500, 500, 2000, 2000, 2000, 2000, 2000, 1600}
            << QList<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2} << Grade::Good;
        QTest::newRow("a one-letter code against one-letter codes")
            << QList<int>{500, 500, 500, 500, 500, 2000, 2000, 2000, 2000, 2000, 800}
            << QList<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 1} << Grade::Hard;
    }

    void grades()
    {
        QFETCH(QList<int>, recalls);
        QFETCH(QList<int>, lengths);
        QFETCH(Grade, last);
        Reviews reviews;
        Grade grade = Grade::Easy;
        for (qsizetype i = 0; i < recalls.size(); ++i)
            grade = reviews.add(tryAt(kDay0 + i * 60'000, char32_t(0x4E00 + i), recalls[i] > 0, std::abs(recalls[i])),
                                lengths[i]);
        QCOMPARE(grade, last);
    }

    // The days between two tries are calendar days: late one evening and early the
    // next morning are a day apart, morning and evening of one day none.
    void memoryByCalendarDays_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<int>("elapsed");
        QTest::newRow("the same day") << kDay0 + 8 * kHour << kDay0 + 22 * kHour << 0;
        QTest::newRow("two hours, over midnight") << kDay0 + 23 * kHour << kDay0 + 25 * kHour << 1;
        QTest::newRow("a week") << kDay0 + 9 * kHour << kDay0 + 7 * kDay + 20 * kHour << 7;
        QTest::newRow("the clock set back a day") << kDay0 + 30 * kHour << kDay0 + 2 * kHour << 0;
    }

    // New York's days, across its changes of clock; ctest runs this function again
    // with TZ=America/New_York.
    void memoryWhereClocksChange_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<int>("elapsed");
        const auto at = [](const char *utc) {
            return QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate).toMSecsSinceEpoch();
        };
        // 23:59 EDT on 8 March, then 00:01 EDT on 9 March.
        QTest::newRow("over the first midnight of summer time")
            << at("2026-03-09T03:59:00Z") << at("2026-03-09T04:01:00Z") << 1;
        // 00:30 EDT and 23:30 EST of the 25 hours of 1 November.
        QTest::newRow("the long day summer time ends") << at("2026-11-01T04:30:00Z") << at("2026-11-02T04:30:00Z") << 0;
        // 23:30 EDT on 31 October, then 23:30 EST on 1 November.
        QTest::newRow("a day apart across the change") << at("2026-11-01T03:30:00Z") << at("2026-11-02T04:30:00Z") << 1;
    }

    void memoryWhereClocksChange()
    {
        if (qgetenv("TZ") != "America/New_York")
            QSKIP("run with TZ=America/New_York");
        memoryByCalendarDays();
    }

    void memoryByCalendarDays()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(int, elapsed);
        Reviews reviews;
        reviews.add(tryAt(first, U'明', true, 900), 2);
        reviews.add(tryAt(second, U'明', true, 900), 2);
        const Fsrs fsrs;
        const Fsrs::Outcome one = fsrs.review(std::nullopt, 0, Grade::Good);
        const Fsrs::Outcome two = fsrs.review(one.memory, elapsed, Grade::Good);
        const Reviews::Memory *m = reviews.memoryOf(U'明');
        QVERIFY(m);
        QCOMPARE(m->state.stability, two.memory.stability);
        QCOMPARE(m->state.difficulty, two.memory.difficulty);
        const qint64 last = std::max(Reviews::dayOf(first), Reviews::dayOf(second));
        QCOMPARE(m->lastDay, last);
        QCOMPARE(m->dueDay, last + two.days);
    }

    void dueMostForgottenFirst()
    {
        Reviews reviews;
        // 明 missed, 林 right: 明 comes back sooner and, once both are due, first.
        reviews.add(tryAt(kDay0, U'明', false, 3000), 2);
        reviews.add(tryAt(kDay0, U'林', true, 900), 2);
        const qint64 dueMing = reviews.memoryOf(U'明')->dueDay;
        const qint64 dueLin = reviews.memoryOf(U'林')->dueDay;
        QVERIFY(dueMing < dueLin);
        QCOMPARE(reviews.due(kDay0), std::vector<char32_t>{});
        const qint64 dayMing = kDay0 + (dueMing - Reviews::dayOf(kDay0)) * kDay;
        QCOMPARE(reviews.due(dayMing - kHour), std::vector<char32_t>{});
        QCOMPARE(reviews.due(dayMing), std::vector<char32_t>{U'明'});
        const qint64 both = kDay0 + (dueLin - Reviews::dayOf(kDay0)) * kDay;
        QCOMPARE(reviews.due(both), (std::vector<char32_t>{U'明', U'林'}));
        // The forecast counts each on its day, those overdue today.
        const std::vector<int> ahead = reviews.forecast(kDay0, int(dueLin - Reviews::dayOf(kDay0)));
        QCOMPARE(std::accumulate(ahead.begin(), ahead.end(), 0), 2);
        QCOMPARE(ahead[std::size_t(dueMing - Reviews::dayOf(kDay0))], dueMing == dueLin ? 2 : 1);
        QCOMPARE(reviews.forecast(both + 400 * kDay, 3).front(), 2);
    }
};

QTEST_GUILESS_MAIN(TestReviews)
#include "tst_reviews.moc"
