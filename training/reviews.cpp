/*
 * Keeps the memory of each tried character, fed one try at a time in the log's order. add grades a
 * try against the learner's earlier right recalls for codes of the same length, asks Fsrs for the
 * memory that follows, and stores it with the day of the review and the day it comes back. due and
 * forecast read only those stored memories, so they reflect exactly the tries added so far.
 */
#include "reviews.h"

#include "calendar.h"

#include <algorithm>

namespace tutor::training {

namespace {

// The learner's own median is taken over this many of the last right tries.
constexpr std::size_t kRecallsKept = 50;

} // namespace

Reviews::Reviews(const Fsrs &fsrs)
    : m_fsrs(fsrs)
{}

Grade Reviews::add(const Try &t, int codeLetters)
{
    // Codes of two letters or more share one window and one-letter codes the other, so slower
    // two-letter recalls do not make one-letter ones look hesitant.
    std::deque<int> &recalls = m_recalls[codeLetters > 1 ? 1 : 0];
    Grade grade = Grade::Again;
    if (t.right) {
        grade = Grade::Good;
        // Judged against the tries before it only, so that the log read again gives
        // every try the grade it had.
        if (recalls.size() >= std::size_t(kEnoughToJudge) &&
            t.recall() > kHesitant * median(std::vector<int>(recalls.begin(), recalls.end())))
            grade = Grade::Hard;
        // A right recall joins the window only after its own grade is set, and at most 50 are
        // kept. For example, with five or more kept and a median of 800 ms, a recall of 1300 ms is
        // over 1.5 × 800 = 1200, so it is Hard.
        recalls.push_back(t.recall());
        if (recalls.size() > kRecallsKept)
            recalls.pop_front();
    }

    const qint64 day = dayOf(t.shownAt);
    const auto it = m_memory.find(t.character);
    std::optional<MemoryState> before;
    int elapsed = 0;
    if (it != m_memory.end()) {
        before = it->second.state;
        // A clock set back makes no day negative.
        elapsed = int(std::max<qint64>(0, day - it->second.lastDay));
    }
    // The last review day never moves back: a try dated before the stored day counts as a review
    // on that stored day, with 0 days elapsed.
    const qint64 last = it != m_memory.end() ? std::max(day, it->second.lastDay) : day;
    const Fsrs::Outcome outcome = m_fsrs.review(before, elapsed, grade);
    m_memory[t.character] = {outcome.memory, last, last + outcome.days};
    return grade;
}

const Reviews::Memory *Reviews::memoryOf(char32_t character) const
{
    const auto it = m_memory.find(character);
    return it == m_memory.end() ? nullptr : &it->second;
}

std::vector<char32_t> Reviews::due(qint64 now) const
{
    const qint64 today = dayOf(now);
    // Pairs of retrievability and character; sorting them ascending puts the lowest
    // retrievability, the most forgotten, first, with ties going to the lower character code.
    std::vector<std::pair<double, char32_t>> due;
    for (const auto &[character, m] : m_memory)
        if (m.dueDay <= today)
            due.emplace_back(m_fsrs.retrievability(double(today - m.lastDay), m.state.stability), character);
    std::sort(due.begin(), due.end());
    std::vector<char32_t> out;
    out.reserve(due.size());
    for (const auto &[r, c] : due)
        out.push_back(c);
    return out;
}

std::vector<int> Reviews::forecast(qint64 now, int days) const
{
    const qint64 today = dayOf(now);
    std::vector<int> out(std::size_t(std::max(0, days) + 1), 0);
    for (const auto &[character, m] : m_memory) {
        // Overdue memories are clamped into slot 0, today. A memory due later than `days` ahead is
        // left out, and a negative `days` still gives one slot.
        const qint64 in = std::max<qint64>(0, m.dueDay - today);
        if (in < qint64(out.size()))
            ++out[std::size_t(in)];
    }
    return out;
}

} // namespace tutor::training
