#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace tutor::training {

// Where the trainer's time comes from. Tests drive a clock of their own.
class Clock
{
public:
    virtual ~Clock() = default;
    // The moment: the wall clock, milliseconds since the epoch, UTC. When a try was
    // made; it may jump when the system's clock is set or after a sleep.
    virtual qint64 now() const = 0;
    // Milliseconds on a clock that only goes forward, from any start: how long
    // something took (the gaps within a try, a session's length).
    virtual qint64 elapsed() const = 0;
};

class SystemClock final : public Clock
{
public:
    SystemClock();
    qint64 now() const override;
    qint64 elapsed() const override;

private:
    QElapsedTimer m_elapsed;
};

} // namespace tutor::training
