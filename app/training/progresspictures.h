#pragma once

// The learner's progress as pictures, drawn in the display area's own coordinates
// on the painter handed over (so they are sharp at any device pixel ratio), from
// figures worked out once from the progress and kept until it changes. Each picture
// has its figures as text too, for a screen reader.

#include "progressfigures.h"

#include <QChar>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace tutor {

// The figures come from the trainer's library (training/progressfigures.h).
using training::kCalendarWeeks;
using training::kForecastDays;
using training::kSpeedWeeks;
using training::ProgressFigures;
using training::progressFigures;

enum class ProgressPage { Speed, Misses, Recall, Confusions, Calendar, Counts, Typing };
inline constexpr int kProgressPages = 7;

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
