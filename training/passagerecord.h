#pragma once

// A passage typed with the learner's own input method, as the learner's store and
// its CSV keep it: what was shown, what stood committed at the end, and each
// character's times.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace tutor::training {

// One character committed by the input method, with how its time went.
struct TypedCharacter
{
    char32_t character = 0;
    // Milliseconds: from the commit before (or the start) to the first pre-edit (the
    // pause), from there to the pre-edit's last change (the composing), and from
    // there to the commit (the choosing). A character committed with no pre-edit (a
    // punctuation key) has only a pause. Where several characters came in one
    // commit, its times are shared among them.
    int pause = 0;
    int composing = 0;
    int choosing = 0;
    // The keys read back from the pre-edit, upper case A-Z; empty where the input
    // method did not show them.
    QString keys;

    int total() const { return pause + composing + choosing; }
    friend bool operator==(const TypedCharacter &, const TypedCharacter &) = default;
};

// A passage typed: a practice or a rehearsal of the timed test.
struct TypedPassage
{
    // When the first character was begun: milliseconds since the epoch, UTC.
    qint64 startedAt = 0;
    // The passage's name in the tutor's list ("N01", "DM10"); what was shown is
    // kept whole in `shown` all the same.
    QString passage;
    QString shown;
    // What stood committed when the passage ended, in order: corrections made with
    // Backspace are gone from it.
    std::vector<TypedCharacter> typed;
    // Characters taken back with Backspace.
    int removed = 0;
    // Milliseconds from the first character begun to the end.
    qint64 elapsed = 0;
    // 0 for a practice; for the timed test, its length in seconds (300).
    int testSeconds = 0;
    // The timed test's rule: characters taken off the count for each one wrong,
    // missed or extra (1 by default). 0 for a practice.
    int deduction = 0;

    QString typedText() const;
    friend bool operator==(const TypedPassage &, const TypedPassage &) = default;
};

// What keeps a typed passage out of the learner's store.
enum class PassageProblem {
    None,
    TimeOutOfRange,     // startedAt before the year 0000 or after 9999
    NameNotValid,       // passage: 1 to 16 of A-Z, a-z, 0-9 and '-'
    NothingShown,       // shown is empty
    ShownNotText,       // shown holds a control character or a lone surrogate
    NothingTyped,       // typed is empty
    NotACharacter,      // a typed character that is not one Unicode scalar value or a control
    TimeNegative,       // a pause, composing, choosing, removed or elapsed below 0
    KeyNotAToZ,         // a character's keys
    TestNotValid,       // testSeconds below 0, or deduction below 0 or above 9, or a deduction with no test
};

// The first thing wrong with a typed passage for the store and the CSV, or None.
PassageProblem problemOf(const TypedPassage &p);

} // namespace tutor::training
