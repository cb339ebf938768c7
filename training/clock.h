#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace tutor::training {

// Where the trainer's time comes from: milliseconds since the epoch, UTC. Tests
// drive a clock of their own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 now() const = 0;
};

// The system's time, read once at start and carried on by a monotonic timer, so
// that a try's times never go backwards when the system's clock is set.
class SystemClock final : public Clock
{
public:
    SystemClock();
    qint64 now() const override;

private:
    qint64 m_start;
    QElapsedTimer m_elapsed;
};

} // namespace tutor::training
