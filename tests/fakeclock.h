#pragma once

// A clock the test moves by hand, for the trainer's model and its session.

#include "clock.h"

namespace tutor::training::testing {

class FakeClock final : public Clock
{
public:
    qint64 t = 1'765'000'000'000; // 2025-12-06, a little after 05:46 UTC
    // How far the wall clock has been set (or jumped over a sleep) from the
    // monotonic one, which only t moves.
    qint64 set = 0;
    qint64 now() const override { return t + set; }
    qint64 elapsed() const override { return t; }
};

} // namespace tutor::training::testing
