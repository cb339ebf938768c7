// The learner's figures from the log, on small fixtures worked out by hand: by
// calendar day (an empty log, one day, a gap of months, a clock set back, midnight),
// and what was typed instead of each key. Run in UTC (CMake sets TZ).

#include "progress.h"
#include "progressfigures.h"
#include "statistics.h"

#include <QDate>
#include <QtTest>

using namespace tutor::training;
using namespace Qt::StringLiterals;

namespace {

Card card(const QString &character, const QString &code)
{
    Card c;
    c.character = char32_t(character.toUcs4().front());
    c.code = code;
    c.accepted = {code};
    c.cangjie = code;
    return c;
}

const Deck &fixtureDeck()
{
    static const Deck deck({card(u"明"_s, u"AB"_s), card(u"林"_s, u"DD"_s), card(u"日"_s, u"A"_s)});
    return deck;
}

qint64 at(const QString &utc)
{
    return QDateTime::fromString(utc, Qt::ISODate).toMSecsSinceEpoch();
}

// "明 AB 1000,500 2026-12-01T10:00:00Z": the character, the keys, the gaps, when.
Try parse(const QString &line)
{
    const QStringList f = line.split(u' ');
    Try t;
    t.character = char32_t(f[0].toUcs4().front());
    t.keys = f[1];
    for (const QString &g : f[2].split(u','))
        t.gaps << g.toInt();
    t.shownAt = at(f[3]);
    t.right = fixtureDeck().find(t.character)->code == t.keys;
    return t;
}

std::vector<Try> parseAll(const QStringList &lines)
{
    std::vector<Try> out;
    for (const QString &l : lines)
        out.push_back(parse(l));
    return out;
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void byDay_data()
    {
        QTest::addColumn<QStringList>("log");
        // Each day: the date, tries, right, codes a minute, median recall.
        QTest::addColumn<QString>("days");

        QTest::newRow("an empty log") << QStringList{} << QString();
        // Two right in 1.5 s and 2.5 s, one wrong in 4 s: 2 codes in 8 s.
        QTest::newRow("one day") << QStringList{u"明 AB 1000,500 2026-12-01T10:00:00Z"_s,
                                                u"林 DD 2000,500 2026-12-01T10:00:05Z"_s,
                                                u"明 BAAB 1000,1000,1000,1000 2026-12-01T10:00:10Z"_s}
                                 << u"2026-12-01 3 2 15.0 1500"_s;
        QTest::newRow("a gap of months") << QStringList{u"明 AB 1000,500 2026-12-01T10:00:00Z"_s,
                                                        u"林 DD 3000,1000 2027-03-05T18:00:00Z"_s}
                                         << u"2026-12-01 1 1 40.0 1000; 2027-03-05 1 1 15.0 3000"_s;
        // The log keeps the order the tries were made in; the days follow the calendar.
        QTest::newRow("a clock set back")
            << QStringList{u"明 AB 1000,500 2026-12-02T00:30:00Z"_s, u"林 DD 2000,500 2026-12-01T23:50:00Z"_s}
            << u"2026-12-01 1 1 24.0 2000; 2026-12-02 1 1 40.0 1000"_s;
        QTest::newRow("over midnight") << QStringList{u"日 A 1500 2026-12-01T23:59:59Z"_s,
                                                      u"日 A 500 2026-12-02T00:00:01Z"_s}
                                       << u"2026-12-01 1 1 40.0 1500; 2026-12-02 1 1 120.0 500"_s;
    }

    // New York's days: 8 March 2026 has 23 hours, 1 November 25. ctest runs this
    // function again with TZ=America/New_York.
    void byDayWhereClocksChange_data()
    {
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("days");
        QTest::newRow("summer time begins") << QStringList{u"日 A 1500 2026-03-08T04:59:00Z"_s, // 23:59 EST, 7 March
                                                           u"日 A 1500 2026-03-08T05:00:30Z"_s, // 00:00 EST, 8 March
                                                           u"日 A 1500 2026-03-09T03:59:00Z"_s, // 23:59 EDT, 8 March
                                                           u"日 A 1500 2026-03-09T04:00:30Z"_s} // 00:00 EDT, 9 March
                                            << u"2026-03-07 1 1 40.0 1500; 2026-03-08 2 2 40.0 1500; "
                                               u"2026-03-09 1 1 40.0 1500"_s;
        QTest::newRow("summer time ends") << QStringList{u"日 A 1500 2026-11-01T03:59:00Z"_s, // 23:59 EDT, 31 October
                                                         u"日 A 1500 2026-11-01T04:30:00Z"_s, // 00:30 EDT, 1 November
                                                         u"日 A 1500 2026-11-02T04:59:00Z"_s, // 23:59 EST, 1 November
                                                         u"日 A 1500 2026-11-02T05:00:30Z"_s} // 00:00 EST, 2 November
                                          << u"2026-10-31 1 1 40.0 1500; 2026-11-01 2 2 40.0 1500; "
                                             u"2026-11-02 1 1 40.0 1500"_s;
    }

    void byDayWhereClocksChange()
    {
        if (qgetenv("TZ") != "America/New_York")
            QSKIP("run with TZ=America/New_York");
        byDay();
    }

    void byDay()
    {
        QFETCH(QStringList, log);
        QFETCH(QString, days);
        QStringList got;
        for (const DayFigures &d : tutor::training::byDay(parseAll(log), fixtureDeck()))
            got << u"%1 %2 %3 %4 %5"_s.arg(QDate::fromJulianDay(d.day).toString(Qt::ISODate))
                       .arg(d.figures.tries)
                       .arg(d.figures.right)
                       .arg(d.figures.codesPerMinute, 0, 'f', 1)
                       .arg(d.figures.medianRecall);
        QCOMPARE(got.join(u"; "_s), days);

        // The progress kept try by try has the same figures.
        Progress progress(fixtureDeck());
        for (const Try &t : parseAll(log))
            progress.add(t);
        got.clear();
        for (const auto &[day, d] : progress.days())
            got << u"%1 %2 %3 %4 %5"_s.arg(QDate::fromJulianDay(day).toString(Qt::ISODate))
                       .arg(d.tries)
                       .arg(d.right)
                       .arg(d.codesPerMinute(), 0, 'f', 1)
                       .arg(d.medianRecall());
        QCOMPARE(got.join(u"; "_s), days);
    }

    void whatWasTypedInstead_data()
    {
        QTest::addColumn<QStringList>("log");
        // Each key missed: the key, the key typed most for it, how often, its misses.
        QTest::addColumn<QString>("confusions");

        QTest::newRow("none missed") << QStringList{u"明 AB 900,300 2026-12-01T10:00:00Z"_s} << QString();
        QTest::newRow("the most typed instead, the most missed first")
            << QStringList{u"林 DFDD 900,300,300,300 2026-12-01T10:00:00Z"_s,
                           u"明 XAB 900,300,300 2026-12-01T10:01:00Z"_s, u"明 SAB 900,300,300 2026-12-01T10:02:00Z"_s,
                           u"明 SAB 900,300,300 2026-12-01T10:03:00Z"_s}
            << u"A S 2 3; D F 1 1"_s;
        // Between equals, the first in the alphabet.
        QTest::newRow("a tie") << QStringList{u"明 XAB 900,300,300 2026-12-01T10:00:00Z"_s,
                                              u"明 SAB 900,300,300 2026-12-01T10:01:00Z"_s}
                               << u"A S 1 2"_s;
    }

    void whatWasTypedInstead()
    {
        QFETCH(QStringList, log);
        QFETCH(QString, confusions);
        QStringList got;
        for (const Confusion &c : tutor::training::confusions(parseAll(log), fixtureDeck()))
            got << u"%1 %2 %3 %4"_s.arg(c.right).arg(c.typed).arg(c.count).arg(c.misses);
        QCOMPARE(got.join(u"; "_s), confusions);

        // The same from the progress kept try by try.
        Progress progress(fixtureDeck());
        for (const Try &t : parseAll(log))
            progress.add(t);
        std::vector<std::pair<int, QString>> keys;
        for (char k = 'A'; k <= 'Z'; ++k) {
            const Progress::Key &key = progress.key(QLatin1Char(k));
            int count = 0;
            const QChar typed = key.mostTyped(&count);
            if (!typed.isNull())
                keys.emplace_back(key.misses(),
                                  u"%1 %2 %3 %4"_s.arg(QLatin1Char(k)).arg(typed).arg(count).arg(key.misses()));
        }
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        got.clear();
        for (const auto &[misses, text] : keys)
            got << text;
        QCOMPARE(got.join(u"; "_s), confusions);
    }

    // The figures of the progress pages, from a log of four days worked out by hand:
    // Friday 11 December 2026, nothing on Saturday, two tries on Sunday, three on
    // Monday the 14th, today, with a goal of two tries a day.
    void progressPages()
    {
        Progress progress(fixtureDeck());
        for (const Try &t :
             parseAll({u"明 AB 1000,500 2026-12-11T09:00:00Z"_s, u"明 BAAB 1000,1000,1000,1000 2026-12-13T09:00:00Z"_s,
                       u"林 DD 2000,500 2026-12-13T09:01:00Z"_s, u"明 AB 1000,500 2026-12-14T09:00:00Z"_s,
                       u"林 DD 1500,500 2026-12-14T09:01:00Z"_s, u"日 A 3000 2026-12-14T09:02:00Z"_s}))
            progress.add(t);
        const qint64 now = at(u"2026-12-14T12:00:00Z"_s);
        const ProgressFigures f = progressFigures(progress, now, 4, 2);
        const qint64 monday = QDate(2026, 12, 14).toJulianDay();
        QCOMPARE(f.today, monday);

        // Each day from the first with practice: tries, accuracy, codes a minute (right
        // codes over the time at the tries), median recall of the right ones.
        QStringList days;
        for (const ProgressFigures::DayPoint &d : f.days)
            days << u"%1 %2 %3 %4 %5"_s.arg(QDate::fromJulianDay(d.day).toString(u"MM-dd"_s))
                        .arg(d.tries)
                        .arg(d.accuracy, 0, 'f', 2)
                        .arg(d.codesPerMinute, 0, 'f', 1)
                        .arg(d.medianRecall);
        // Sunday: one right in 2.5 s of 6.5 s; Monday: three right in 1.5 + 2 + 3 s.
        QCOMPARE(days, QStringList({u"12-11 1 1.00 40.0 1000"_s, u"12-12 0 0.00 0.0 0"_s, u"12-13 2 0.50 9.2 2000"_s,
                                    u"12-14 3 1.00 27.7 1500"_s}));

        // The calendar: 26 weeks from a Monday to today; the goal met on Sunday and
        // Monday, two days running.
        QCOMPARE(f.calendarStart, monday - 7 * 25);
        QCOMPARE(f.calendar.size(), std::size_t(7 * 25 + 1));
        QCOMPARE(f.calendar.back(), 3);
        QCOMPARE(f.calendar[f.calendar.size() - 4], 1);
        QCOMPARE(f.todayTries, 3);
        QCOMPARE(f.goalDays, 2);
        QCOMPARE(f.streak, 2);
        // Today's goal not met yet: the streak runs to yesterday.
        QCOMPARE(progressFigures(progress, now, 4, 4).streak, 0);
        QCOMPARE(progressFigures(progress, now, 4, 3).streak, 1);

        // Three characters tried: learnt, none due again today (each was right last);
        // of the four unlocked, one never tried.
        QCOMPARE(f.learnt, 3);
        QCOMPARE(f.due, 0);
        QCOMPARE(f.fresh, 1);
        QCOMPARE(f.forecast.size(), std::size_t(kForecastDays + 1)); // today and the days ahead

        // Key A: in 明 four times (missed once, on Sunday, where B was typed) and in 日
        // once; its recall over the right tries whose code begins with it.
        const ProgressFigures::KeyFigure &a = f.keys[0];
        QCOMPARE(a.uses, 4);
        QCOMPARE(a.misses, 1);
        QCOMPARE(a.typed, QChar(u'B'));
        QCOMPARE(a.medianRecall, 1000);
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
