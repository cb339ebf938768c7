#include "progressfigures.h"

#include <QDate>

namespace tutor::training {

ProgressFigures progressFigures(const Progress &progress, qint64 now, int unlocked, int goal)
{
    ProgressFigures f;
    f.today = Reviews::dayOf(now);
    f.goal = goal;
    const auto &days = progress.days();

    const qint64 speedFrom = f.today - 7 * kSpeedWeeks + 1;
    const auto firstShown = days.lower_bound(speedFrom);
    if (firstShown != days.end() && firstShown->first <= f.today) {
        for (qint64 d = firstShown->first; d <= f.today; ++d) {
            ProgressFigures::DayPoint point;
            point.day = d;
            if (const auto it = days.find(d); it != days.end()) {
                point.tries = it->second.tries;
                point.accuracy = it->second.accuracy();
                point.codesPerMinute = it->second.codesPerMinute();
                point.medianRecall = it->second.medianRecall();
            }
            f.days.push_back(point);
        }
    }

    for (int i = 0; i < 26; ++i) {
        const Progress::Key &k = progress.key(QChar(u'A' + i));
        ProgressFigures::KeyFigure &out = f.keys[std::size_t(i)];
        out.uses = k.uses();
        out.misses = k.misses();
        out.missRate = k.missRate();
        out.medianRecall = k.medianRecall();
        out.typed = k.mostTyped(&out.typedCount);
        for (const int n : k.typedInstead)
            out.typedMisses += n;
    }
    f.shapeSlips = progress.shapeSlips();

    // Weeks from Monday, the last of them this week.
    const qint64 monday = f.today - (QDate::fromJulianDay(f.today).dayOfWeek() - 1);
    f.calendarStart = monday - 7 * (kCalendarWeeks - 1);
    for (qint64 d = f.calendarStart; d <= f.today; ++d) {
        const auto it = days.find(d);
        const int tries = it == days.end() ? 0 : it->second.tries;
        f.calendar.push_back(tries);
        if (goal > 0 && tries >= goal)
            ++f.goalDays;
    }
    f.todayTries = f.calendar.empty() ? 0 : f.calendar.back();
    if (goal > 0) {
        qint64 d = f.today;
        auto met = [&](qint64 day) {
            const auto it = days.find(day);
            return it != days.end() && it->second.tries >= goal;
        };
        if (!met(d))
            --d; // today is not over
        while (met(d)) {
            ++f.streak;
            --d;
        }
    }

    const Learning counts = learning(progress.reviews(), unlocked, now);
    f.due = counts.due;
    f.learnt = counts.learnt;
    f.fresh = counts.fresh;
    f.forecast = progress.reviews().forecast(now, kForecastDays);
    return f;
}

} // namespace tutor::training
