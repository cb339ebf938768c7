#include "clock.h"

#include <QDateTime>

namespace tutor::training {

SystemClock::SystemClock()
    : m_start(QDateTime::currentMSecsSinceEpoch())
{
    m_elapsed.start();
}

qint64 SystemClock::now() const
{
    return m_start + m_elapsed.elapsed();
}

} // namespace tutor::training
