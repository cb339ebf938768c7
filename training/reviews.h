#pragma once

#include "calendar.h"
#include "fsrs.h"
#include "tryrecord.h"

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tutor::training {

// The memory of every character the learner has tried, kept by FSRS from the log of
// tries: each try is a review, graded by how it went. A wrong try is Again; a right
// one is Hard when its recall took well over the learner's own median for codes of
// its length (one letter or two) so far, else Good. Days are the learner's calendar
// days, in the time zone of the computer at each try.
class Reviews
{
public:
    explicit Reviews(const Fsrs &fsrs = Fsrs());

    // The grade of a right try taken this much over the median: Hard.
    static constexpr double kHesitant = 1.5;
    // Right tries of a code length before hesitation is judged at all.
    static constexpr int kEnoughToJudge = 5;

    // Takes a try, in the order they were made; `codeLetters` is the length of the
    // character's Quick code. Returns its grade.
    Grade add(const Try &t, int codeLetters);

    struct Memory
    {
        MemoryState state;
        qint64 lastDay = 0; // the day of the last review
        qint64 dueDay = 0;  // the day it comes back
    };
    const Memory *memoryOf(char32_t character) const;
    // How many characters have a memory: every one tried.
    std::size_t met() const { return m_memory.size(); }

    // The characters due on the day of `now` (ms since the epoch) or before, the most
    // forgotten first.
    std::vector<char32_t> due(qint64 now) const;
    // How many are due on that day, and on each of the next `days` days.
    std::vector<int> forecast(qint64 now, int days) const;

    // The calendar day of a moment, in the computer's time zone then (see calendar.h).
    static qint64 dayOf(qint64 msSinceEpoch) { return training::dayOf(msSinceEpoch); }

private:
    Fsrs m_fsrs;
    std::unordered_map<char32_t, Memory> m_memory;
    std::deque<int> m_recalls[2]; // the last right recalls, by code length
};

} // namespace tutor::training
