#pragma once

#include <array>
#include <optional>

namespace tutor::training {

// How well a character was recalled at a review. The numbers are FSRS's ratings.
enum class Grade {
    Again = 1, // not recalled
    Hard,
    Good,
    Easy,
};

// What FSRS knows of the memory of one character.
struct MemoryState
{
    double stability = 0;  // days until the chance of recall falls to 90 %
    double difficulty = 0; // 1 (easiest) to 10
};

// The spaced-repetition scheduler FSRS-6 as ts-fsrs 5.4.2 computes it with enable_fuzz
// false, enable_short_term true and no learning or relearning steps: every review
// schedules whole days, never minutes, with no random spread, and a review on the day
// of the last one takes the same-day stability of w17 to w19. Days are whole calendar
// days between reviews.
class Fsrs
{
public:
    using Weights = std::array<double, 21>;
    static constexpr Weights defaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                               0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                               1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    static constexpr int maximumInterval = 36500;

    // Weights out of FSRS's bounds are clamped into them, as ts-fsrs does; the
    // retention is the chance of recall at which a character comes back, in (0, 1].
    explicit Fsrs(const Weights &weights = defaultWeights, double retention = 0.9);

    // The memory after a character's first review.
    MemoryState first(Grade grade) const;
    // The memory after a review `elapsedDays` (0 or more) after the last one.
    MemoryState next(const MemoryState &memory, int elapsedDays, Grade grade) const;
    // The chance of recall after `elapsedDays` of a memory of this stability.
    double retrievability(double elapsedDays, double stability) const;
    // The days until a memory of this stability falls to the retention: 1 to 36500.
    int interval(double stability) const;

    struct Outcome
    {
        MemoryState memory;
        int days = 0; // until the next review
    };
    // A review as the scheduler gives it (the first when there is no memory yet). Its
    // days are the interval of its memory, except that on a later review Hard never
    // comes after Good, and Good comes at least a day after Hard and Easy at least a
    // day after Good, even past 36500 days.
    Outcome review(const std::optional<MemoryState> &before, int elapsedDays, Grade grade) const;

private:
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;

    Weights m_w;
    double m_decay;          // of the forgetting curve: -w20
    double m_factor;         // puts the curve at 90 % after one stability's days
    double m_intervalFactor; // days per day of stability at the retention
};

} // namespace tutor::training
