#include "fsrs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tutor::training {

namespace {

constexpr double minimumStability = 0.001;
constexpr double maximumStability = 36500;

// The bounds ts-fsrs holds the weights in when the same-day stability is on and there
// is at most one relearning step (w17 and w18 then keep their ceiling of 2).
constexpr std::array<std::pair<double, double>, 21> weightBounds = {{
    {minimumStability, 100},
    {minimumStability, 100},
    {minimumStability, 100},
    {minimumStability, 100},
    {1, 10},
    {0.001, 4},
    {0.001, 4},
    {0.001, 0.75},
    {0, 4.5},
    {0, 0.8},
    {0.001, 3.5},
    {0.001, 5},
    {0.001, 0.25},
    {0.001, 0.9},
    {0, 4},
    {0, 1},
    {1, 6},
    {0, 2},
    {0, 2},
    {0.01, 0.8},
    {0.1, 0.8},
}};

// JavaScript's Math.round: halves go up, also below zero.
double jsRound(double x)
{
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

// ts-fsrs rounds most figures to eight decimals on the way. The same rounding keeps a
// stability that lands near half a day on the reference's side, so that the
// intervals agree to the day.
double round8(double x)
{
    return jsRound(x * 1e8) / 1e8;
}

double grade(Grade g)
{
    return double(int(g));
}

} // namespace

Fsrs::Fsrs(const Weights &weights, double retention)
    : m_w(weights)
{
    for (std::size_t i = 0; i < m_w.size(); ++i)
        m_w[i] = std::clamp(m_w[i], weightBounds[i].first, weightBounds[i].second);
    m_decay = -m_w[20];
    m_factor = round8(std::exp(1 / m_decay * std::log(0.9)) - 1);
    m_intervalFactor = round8((std::pow(retention, 1 / m_decay) - 1) / m_factor);
}

double Fsrs::initialDifficulty(Grade g) const
{
    return round8(m_w[4] - std::exp((grade(g) - 1) * m_w[5]) + 1);
}

MemoryState Fsrs::first(Grade g) const
{
    return {std::max(m_w[int(g) - 1], 0.1), std::clamp(initialDifficulty(g), 1.0, 10.0)};
}

double Fsrs::nextDifficulty(double d, Grade g) const
{
    const double delta = -m_w[6] * (grade(g) - 3);
    // Damped so that difficulty nears 10 ever more slowly instead of piling up there.
    const double damped = d + round8(delta * (10 - d) / 9);
    // Towards the first difficulty of Easy, unclamped, which lies below 1 with the
    // default weights.
    const double reverted = round8(m_w[7] * initialDifficulty(Grade::Easy) + (1 - m_w[7]) * damped);
    return std::clamp(reverted, 1.0, 10.0);
}

double Fsrs::retrievability(double elapsedDays, double stability) const
{
    return round8(std::pow(1 + m_factor * elapsedDays / stability, m_decay));
}

MemoryState Fsrs::next(const MemoryState &memory, int elapsedDays, Grade g) const
{
    const double s = memory.stability;
    const double d = memory.difficulty;
    const double r = retrievability(elapsedDays, s);
    double stability = 0;
    if (elapsedDays == 0) {
        // The same day: the curve has not fallen yet, so the gain comes from the grade
        // alone, and a recall never lowers the stability.
        const double gain = std::pow(s, -m_w[19]) * std::exp(m_w[17] * (grade(g) - 3 + m_w[18]));
        const double kept = g >= Grade::Hard ? std::max(gain, 1.0) : gain;
        stability = round8(std::clamp(s * kept, minimumStability, maximumStability));
    } else if (g == Grade::Again) {
        const double forgotten =
            m_w[11] * std::pow(d, -m_w[12]) * (std::pow(s + 1, m_w[13]) - 1) * std::exp((1 - r) * m_w[14]);
        // Low enough that a Good later the same day, which gains at most e^(w17 w18),
        // cannot lift a forgotten memory above where it stood.
        const double ceiling = round8(s / std::exp(m_w[17] * m_w[18]));
        stability = std::min(std::max(ceiling, minimumStability),
                             round8(std::clamp(forgotten, minimumStability, maximumStability)));
    } else {
        const double hard = g == Grade::Hard ? m_w[15] : 1;
        const double easy = g == Grade::Easy ? m_w[16] : 1;
        const double grown = s * (1 + std::exp(m_w[8]) * (11 - d) * std::pow(s, -m_w[9]) *
                                          (std::exp((1 - r) * m_w[10]) - 1) * hard * easy);
        stability = round8(std::clamp(grown, minimumStability, maximumStability));
    }
    return {stability, nextDifficulty(d, g)};
}

int Fsrs::interval(double stability) const
{
    const double days = std::max(1.0, jsRound(stability * m_intervalFactor));
    return int(std::min(days, double(maximumInterval)));
}

Fsrs::Outcome Fsrs::review(const std::optional<MemoryState> &before, int elapsedDays, Grade g) const
{
    if (!before) {
        const MemoryState memory = first(g);
        return {memory, interval(memory.stability)};
    }
    const MemoryState memory = next(*before, elapsedDays, g);
    if (g == Grade::Again)
        return {memory, interval(memory.stability)};
    // The grades above Again must come back in their order even where their
    // stabilities round to the same day, as on a same-day review of a well-known card.
    const int good = interval(next(*before, elapsedDays, Grade::Good).stability);
    const int hard = std::min(interval(next(*before, elapsedDays, Grade::Hard).stability), good);
    const int goodAfterHard = std::max(good, hard + 1);
    switch (g) {
    case Grade::Hard: return {memory, hard};
    case Grade::Good: return {memory, goodAfterHard};
    default: return {memory, std::max(interval(memory.stability), goodAfterHard + 1)};
    }
}

} // namespace tutor::training
