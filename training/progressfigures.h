#pragma once

// The figures of every progress page, worked out once from the progress kept try by
// try: each day's speed, accuracy and recall, each key's misses and recall, the keys
// typed instead, the calendar and its goal, what is learnt, due and new, and the
// reviews ahead. The pictures are drawn from them (app/training/).

#include "passagerecord.h"
#include "progress.h"

#include <QChar>

#include <array>
#include <vector>

namespace tutor::training {

struct ProgressFigures
{
    qint64 today = 0; // Julian day

    // Each day of the last weeks, from the first day with practice among them to today.
    struct DayPoint
    {
        qint64 day = 0;
        int tries = 0;
        double accuracy = 0;
        double codesPerMinute = 0;
        int medianRecall = 0; // ms
    };
    std::vector<DayPoint> days;

    struct KeyFigure
    {
        int uses = 0; // of the key's last codes kept
        int misses = 0;
        double missRate = 0;
        int medianRecall = 0; // ms, 0 for none
        QChar typed;          // most often typed in its place
        int typedCount = 0;
        int typedMisses = 0; // every time it was missed, over all time
    };
    std::array<KeyFigure, 26> keys;
    std::vector<Progress::ShapeSlip> shapeSlips;

    // The calendar: tries of each of the last weeks' days, Monday of the first week first.
    qint64 calendarStart = 0;
    std::vector<int> calendar;
    int goal = 0;
    int streak = 0;   // days running, up to today or yesterday, with the goal met
    int goalDays = 0; // days in the calendar with the goal met
    int todayTries = 0;

    int learnt = 0; // tried at least once, the due among them (see learning())
    int due = 0;
    int fresh = 0;             // unlocked, never tried
    std::vector<int> forecast; // due today, tomorrow and on

    // Passages typed: each day of the last weeks, from the first day with a passage
    // among them to today. Characters a minute: the best timed test (net after its
    // deductions, over its five minutes) and the median of the passages' net speed
    // (right characters a minute); -1 where there is none.
    struct TypingDay
    {
        qint64 day = 0;
        double test = -1;
        double passage = -1;
        int tests = 0;
        int passages = 0;
    };
    std::vector<TypingDay> typing;
};

// The weeks shown by the speed's picture and by the calendar.
inline constexpr int kSpeedWeeks = 12;
inline constexpr int kCalendarWeeks = 26;
inline constexpr int kForecastDays = 14;

// `unlocked`: the characters the learner has unlocked; `passages`: those typed.
ProgressFigures progressFigures(const training::Progress &progress, qint64 now, int unlocked, int goal,
                                const std::vector<TypedPassage> &passages = {});

// A timed test counts where it ran its whole time or reached the passage's end; one
// left sooner does not.
bool testCounts(const TypedPassage &p);
// Of a timed test that counts, its characters a minute after the deductions.
double testPerMinute(const TypedPassage &p);
// Of a passage, the right characters a minute.
double passagePerMinute(const TypedPassage &p);

} // namespace tutor::training
