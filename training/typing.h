#pragma once

// Typing a passage with the learner's own input method, without widgets: what was
// committed compared with the text as it comes, every character timed from the
// input method's pre-edit and commits, and the figures of a passage typed or of
// the timed test rehearsed. The view passes it the input method's events as they
// come and draws what it says.

#include "clock.h"
#include "passagerecord.h"

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tutor::training {

// How a character of the passage stands.
enum class Mark : quint8 {
    Untyped, // not reached yet
    Right,
    Wrong,  // another character typed for it
    Missed, // passed over: the characters typed go on after it
};

// Committed text set against the passage: the alignment that costs fewest slips
// (a wrong, a missed or an extra character costs one each), over the passage's
// beginning as far as the typing has come. Where two alignments cost the same, the
// one that reaches further into the passage: a character typed for the one after
// the next is taken as the next missed.
struct Comparison
{
    // One for each character of the passage.
    std::vector<Mark> marks;
    // For each character of the passage marked Wrong, what was typed for it; else 0.
    std::vector<char32_t> typedFor;
    // For each character typed, the place in the passage it was typed for, or -1 for
    // one typed extra (it stands before the place of the next one that has a place).
    std::vector<int> placeOf;
    // The passage's characters reached: up to and with the last one typed for.
    int reached = 0;
    int right = 0;
    int wrong = 0;
    int missed = 0;
    int extra = 0;
    // Of the wrong: half-width punctuation typed for the full-width form due.
    int halfWidth = 0;

    int slips() const { return wrong + missed + extra; }
};

Comparison compare(std::u32string_view passage, std::u32string_view typed);

// The half-width form of a full-width punctuation mark ("，" → ","), or 0.
char32_t halfWidthOf(char32_t fullWidth);

// The keys of a code as an input method shows it in its pre-edit, upper case: as
// letters ("ab", "AB") or as the radicals of the Quick and Cangjie keys ("日月";
// 難 for X); spaces and apostrophes between them are passed over. Empty where the
// pre-edit shows anything else (a candidate, a pinyin syllable).
QString keysOfPreedit(const QString &preedit);

// What a passage typed (or typed so far) comes to.
struct TypingFigures
{
    // From the first character begun to the last committed (or to the end of the
    // timed test).
    qint64 ms = 0;
    // Characters a minute: the right ones (net) and all that stand typed (gross).
    double net = 0;
    double gross = 0;
    // The right ones among all slips and right ones: right / (right + wrong +
    // missed + extra); 1 before anything is typed.
    double accuracy = 1;
    // Where the time went, summed over the characters that stand typed.
    qint64 pausing = 0;
    qint64 composing = 0;
    qint64 choosing = 0;
    // The right characters that took longest (with their time in ms), slowest first,
    // at most five; and the passage's characters most often wrong or missed (with
    // how often), most first, at most five.
    std::vector<std::pair<char32_t, int>> slowest;
    std::vector<std::pair<char32_t, int>> mostMissed;
};

// The timed test's count: the passage's characters reached, less the deduction
// for each slip.
struct TestResult
{
    int reached = 0;
    int slips = 0;
    int deduction = 1;
    int net = 0; // reached - deduction x slips, never below 0
    double perMinute = 0; // net over the test's length
    bool passes(int mark) const { return net >= mark; }
};

// The marks of the test's paper: the passage's length that 15, 20 and 30
// characters a minute come to in five minutes.
inline constexpr int kTestSeconds = 300;
inline constexpr std::pair<int, int> kTestMarks[] = {{15, 75}, {20, 100}, {30, 150}};

// One passage typed, event by event: the view passes on the input method's
// pre-edit and commits, and Backspace where no pre-edit stands.
class PassageTyping
{
public:
    // testSeconds 0 for a practice, else the timed test's length; deduction the
    // test's rule (characters taken off for each slip).
    PassageTyping(const Clock &clock, QString name, const QString &shown, int testSeconds = 0,
                  int deduction = 1);

    const QString &name() const { return m_name; }
    const std::u32string &shown() const { return m_shown; }
    bool isTest() const { return m_testSeconds > 0; }

    // The pre-edit as it stands now (empty when the input method took it away).
    void preedit(const QString &text);
    // Characters committed: each is compared as it comes.
    void commit(const QString &text);
    // The last character committed taken back. False where none stands.
    bool backspace();
    // Ends the passage: by the learner, or when the test's time is up.
    void finish();
    // The characters typed before, with their times, as the store kept them: to work
    // out a kept passage's marks and figures again.
    void restore(const std::vector<TypedCharacter> &typed);

    bool started() const { return m_started; }
    // Every character of the passage reached and the last one right; or finished.
    bool done() const;
    bool finished() const { return m_finished; }
    // Milliseconds since the first character was begun (to the end, once finished).
    qint64 elapsed() const;
    // Of the timed test: milliseconds left (its whole length before it began).
    qint64 remaining() const;
    // Where the next character goes: the place of the passage after the last one
    // typed for.
    int cursor() const { return m_comparison.reached; }
    const QString &currentPreedit() const { return m_preedit; }

    const Comparison &comparison() const { return m_comparison; }
    const std::vector<TypedCharacter> &typed() const { return m_typed; }
    TypingFigures figures() const;
    TestResult testResult() const;
    // The record the learner's store keeps.
    TypedPassage record() const;

private:
    void compareAgain();

    const Clock &m_clock;
    QString m_name;
    std::u32string m_shown;
    int m_testSeconds = 0;
    int m_deduction = 1;

    bool m_started = false;
    bool m_finished = false;
    qint64 m_startedAt = 0;   // wall clock
    qint64 m_startTick = 0;   // monotonic
    qint64 m_endTick = 0;     // monotonic, once finished
    qint64 m_lastTick = 0;    // the last commit or Backspace
    qint64 m_firstPreedit = -1;
    qint64 m_lastPreedit = -1;
    QString m_preedit;
    QString m_keys; // of the last pre-edit that showed a code
    int m_removed = 0;
    std::vector<TypedCharacter> m_typed;
    // Slips seen at each place of the passage as the typing came, kept through
    // corrections: how often each character was got wrong.
    std::vector<int> m_slipsAt;
    Comparison m_comparison;
};

// The characters of a passage typed that the code training should bring back: those
// wrong or missed (corrected ones too), then those typed right but slow (over twice
// the passage's median time for a character and over two seconds), each once, in
// the passage's order.
std::vector<char32_t> charactersToTrain(const PassageTyping &typing);
// The same of a passage the store kept (its corrections are not known, only counted).
std::vector<char32_t> charactersToTrain(const TypedPassage &passage);

} // namespace tutor::training
