#pragma once

// What the reviews, the statistics and the progress all need: the learner's
// calendar day of a moment, and the median of figures.

#include <QtGlobal>

#include <vector>

namespace tutor::training {

// The calendar day of a moment (ms since the epoch) as a Julian day, in the
// computer's time zone then.
qint64 dayOf(qint64 msSinceEpoch);

// The median of figures, the mean of the middle two where they are even; 0 for none.
int median(std::vector<int> values);

} // namespace tutor::training
