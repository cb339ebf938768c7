/*
 * Derives the figures the progress view shows from a Progress, the current time and the stored
 * typed passages. The daily drill points begin at the first practised day within the last
 * kSpeedWeeks weeks. The key figures copy each Key's statistics. A calendar runs from a Monday
 * kCalendarWeeks weeks back up to today, with goal days and a streak. Typing points give, for each
 * day, the best counting test and the median practice speed. Test and practice speeds come from
 * comparing the shown text with the committed characters through compare.
 */
#include "progressfigures.h"

#include "typing.h"

#include <QDate>

#include <algorithm>
#include <map>

namespace tutor::training {

namespace {

Comparison comparisonOf(const TypedPassage &p)
{
    std::u32string shown, typed;
    for (const uint c : p.shown.toUcs4())
        shown.push_back(char32_t(c));
    for (const TypedCharacter &c : p.typed)
        typed.push_back(c.character);
    return compare(shown, typed);
}

} // namespace

bool testCounts(const TypedPassage &p)
{
    // A practice never counts as a test.
    if (p.testSeconds <= 0)
        return false;
    // A test counts when it ran its full length, or when it ended early with every mark reached.
    if (p.elapsed >= qint64(p.testSeconds) * 1000)
        return true;
    const Comparison c = comparisonOf(p);
    return c.reached == int(c.marks.size());
}

double testPerMinute(const TypedPassage &p)
{
    const Comparison c = comparisonOf(p);
    // Example: 180 reached with 4 slips at deduction 1 gives 176; over 300 s that is 35.2 per
    // minute.
    const int net = std::max(0, c.reached - p.deduction * c.slips());
    return p.testSeconds > 0 ? net * 60.0 / p.testSeconds : 0;
}

double passagePerMinute(const TypedPassage &p)
{
    // Right characters per minute of elapsed time; a passage with no elapsed time gives 0.
    return p.elapsed > 0 ? comparisonOf(p).right * 60000.0 / double(p.elapsed) : 0;
}

ProgressFigures progressFigures(const Progress &progress, qint64 now, int unlocked, int goal,
                                const std::vector<TypedPassage> &passages)
{
    ProgressFigures f;
    f.today = Reviews::dayOf(now);
    f.goal = goal;
    const auto &days = progress.days();

    // The first of the 7 × kSpeedWeeks days that end today.
    const qint64 speedFrom = f.today - 7 * kSpeedWeeks + 1;
    const auto firstShown = days.lower_bound(speedFrom);
    // The series starts at the first practised day in the window, not at the window's start, and
    // days without practice become zero points.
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
        // A goal of 0 disables the goal days and the streak.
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
        // A today still below the goal does not break the streak, which then counts from
        // yesterday.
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

    std::map<qint64, std::pair<std::vector<double>, std::vector<double>>> typed; // day: tests, passages
    for (const TypedPassage &p : passages) {
        const qint64 day = Reviews::dayOf(p.startedAt);
        // Passages outside the speed window are skipped, like the drill days.
        if (day < speedFrom || day > f.today)
            continue;
        if (p.testSeconds > 0) {
            // Tests that do not count are dropped, and practices with no elapsed time are skipped.
            if (testCounts(p))
                typed[day].first.push_back(testPerMinute(p));
        } else if (p.elapsed > 0) {
            typed[day].second.push_back(passagePerMinute(p));
        }
    }
    if (!typed.empty()) {
        // From the first day with a kept passage up to today, with empty days left as zero points.
        for (qint64 d = typed.begin()->first; d <= f.today; ++d) {
            ProgressFigures::TypingDay point;
            point.day = d;
            if (const auto it = typed.find(d); it != typed.end()) {
                auto &[tests, practice] = it->second;
                point.tests = int(tests.size());
                point.passages = int(practice.size());
                if (!tests.empty())
                    point.test = *std::max_element(tests.begin(), tests.end());
                if (!practice.empty()) {
                    std::sort(practice.begin(), practice.end());
                    const std::size_t m = practice.size() / 2;
                    // With an even count the two middle speeds are averaged: 20, 30, 40, 50 give
                    // 35.
                    point.passage = practice.size() % 2 ? practice[m] : (practice[m - 1] + practice[m]) / 2;
                }
            }
            f.typing.push_back(point);
        }
    }
    return f;
}

} // namespace tutor::training
