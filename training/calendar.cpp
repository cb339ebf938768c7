#include "calendar.h"

#include <QDateTime>

#include <algorithm>

namespace tutor::training {

qint64 dayOf(qint64 msSinceEpoch)
{
    // The log is read in order, so the day asked for is most often the last one:
    // its bounds are kept (on each thread) and the time zone is asked only past them.
    thread_local qint64 from = 1;
    thread_local qint64 to = 0;
    thread_local qint64 day = 0;
    if (msSinceEpoch >= from && msSinceEpoch < to)
        return day;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    const QDate date = at.date();
    day = date.toJulianDay();
    from = date.startOfDay().toMSecsSinceEpoch();
    to = date.addDays(1).startOfDay().toMSecsSinceEpoch();
    if (msSinceEpoch < from || msSinceEpoch >= to) // a day the time zone makes odd
        from = 1, to = 0;
    return day;
}

int median(std::vector<int> values)
{
    if (values.empty())
        return 0;
    const std::size_t n = values.size();
    const auto middle = values.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (n % 2)
        return *middle;
    // The largest of the lower half is the other middle figure.
    return (*std::max_element(values.begin(), middle) + *middle) / 2;
}

} // namespace tutor::training
