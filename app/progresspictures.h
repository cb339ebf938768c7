#pragma once

// The learner's progress as pictures, drawn in the display area's own coordinates
// on the painter handed over (so they are sharp at any device pixel ratio), from
// figures worked out once from the progress and kept until it changes. Each picture
// has its figures as text too, for a screen reader.

#include "progress.h"

#include <QChar>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace tutor {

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
    std::vector<training::Progress::ShapeSlip> shapeSlips;

    // The calendar: tries of each of the last weeks' days, Monday of the first week first.
    qint64 calendarStart = 0;
    std::vector<int> calendar;
    int goal = 0;
    int streak = 0;   // days running, up to today or yesterday, with the goal met
    int goalDays = 0; // days in the calendar with the goal met
    int todayTries = 0;

    int learnt = 0; // tried at least once, the due among them (see training::learning())
    int due = 0;
    int fresh = 0;             // unlocked, never tried
    std::vector<int> forecast; // due today, tomorrow and on
};

// The weeks shown by the speed's picture and by the calendar.
inline constexpr int kSpeedWeeks = 12;
inline constexpr int kCalendarWeeks = 26;
inline constexpr int kForecastDays = 14;

// `unlocked`: the characters the learner has unlocked.
ProgressFigures progressFigures(const training::Progress &progress, qint64 now, int unlocked, int goal);

enum class ProgressPage { Speed, Misses, Recall, Confusions, Calendar, Counts };
inline constexpr int kProgressPages = 6;

// A text as it was drawn: the box it took, in the painter's device coordinates
// (logical pixels); kept so that a test can see that no two texts overlap.
struct DrawnText
{
    QString text;
    QRectF box;
};

QString progressTitle(ProgressPage page);
// Draws the page in a rectangle (0, 0, size); lists every text drawn in `texts`
// when given.
void drawProgress(QPainter &p, const ProgressFigures &f, ProgressPage page, const QSizeF &size,
                  QList<DrawnText> *texts = nullptr);
// The page's figures as sentences.
QString describeProgress(const ProgressFigures &f, ProgressPage page);

} // namespace tutor
