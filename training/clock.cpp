/*
 * Wall time comes from the system clock; elapsed time comes from a timer started on construction.
 */
#include "clock.h"

#include <QDateTime>

namespace tutor::training {

SystemClock::SystemClock()
{
    m_elapsed.start();
}

qint64 SystemClock::now() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::elapsed() const
{
    return m_elapsed.elapsed();
}

} // namespace tutor::training
