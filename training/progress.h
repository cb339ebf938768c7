#pragma once

#include "deck.h"
#include "reviews.h"
#include "tryrecord.h"

#include <QChar>

#include <array>
#include <deque>
#include <map>
#include <vector>

namespace tutor::training {

// Everything the learner's progress is shown from, kept up to date try by try: the
// log is read once, then each new try is added. The figures follow the same rules as
// summarize(), byDay() and confusions(), which compute them from a list of tries.
class Progress
{
public:
    explicit Progress(const Deck &deck);

    // Takes a try, in the order of the log.
    void add(const Try &t);
    qint64 tries() const { return m_tries; }

    const Reviews &reviews() const { return m_reviews; }

    // One calendar day's practice (the day in the computer's time zone at the try).
    struct Day
    {
        int tries = 0;
        int right = 0;
        qint64 spent = 0;         // ms at the tries, each counted up to a limit
        std::vector<int> recalls; // of the right tries

        double accuracy() const { return tries > 0 ? double(right) / tries : 0; }
        double codesPerMinute() const { return spent > 0 ? right * 60000.0 / double(spent) : 0; }
        int medianRecall() const;
    };
    // By Julian day.
    const std::map<qint64, Day> &days() const { return m_days; }

    // A key of the letter keyboard, over its most recent codes.
    struct Key
    {
        // This many of the last codes with the key are kept.
        static constexpr std::size_t kKept = 200;
        std::deque<bool> missed;            // each code with the key: whether the key was missed there
        std::deque<int> recalls;            // right tries whose code begins with the key
        std::array<int, 26> typedInstead{}; // over all time: the keys typed in its place

        int uses() const { return int(missed.size()); }
        int misses() const;
        double missRate() const { return missed.empty() ? 0 : double(misses()) / double(missed.size()); }
        int medianRecall() const;
        // The key typed in its place most often (the first in the alphabet between
        // equals); null where none was.
        QChar mostTyped(int *count = nullptr) const;
    };
    // 'A' to 'Z'.
    const Key &key(QChar letter) const;

    // A shape's key typed for its Quick letter: how often, for each pair.
    struct ShapeSlip
    {
        QChar shapeKey; // the key the shape's Tamlo letter lies on
        QChar quick;    // the Quick letter that was wanted
        int count = 0;
    };
    // Most first.
    std::vector<ShapeSlip> shapeSlips() const;

private:
    const Deck &m_deck;
    Reviews m_reviews;
    qint64 m_tries = 0;
    std::map<qint64, Day> m_days;
    std::array<Key, 26> m_keys;
    std::map<std::pair<QChar, QChar>, int> m_shapeSlips;
};

// What the learner has learnt, by one rule wherever it is shown. A character is
// learnt once it has been tried, right or wrong; of those, due are the ones whose
// review falls on the day of `now` or before; new are those unlocked and not tried
// yet (every character tried is unlocked: the store unlocks it with its first try).
struct Learning
{
    int learnt = 0;
    int due = 0;
    int fresh = 0;
};
Learning learning(const Reviews &reviews, int unlocked, qint64 now);

} // namespace tutor::training
