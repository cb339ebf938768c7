#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace tutor::training {

// What kind of slip a wrong try was, judged on the keys typed before the right code.
// The numbers are kept in the learner's store: append, never renumber.
enum class Slip : int {
    None = 0,          // right
    Swapped = 1,       // the first and the last code typed the other way round
    CangjieSecond = 2, // the Cangjie code's second letter typed for the last code
    WholeCangjie = 3,  // the whole Cangjie code typed
    ShapeKey = 4,      // the key of the part's Tamlo letter typed for its Quick letter
    Neighbour = 5,     // a key next to the right one
    Other = 6,
};

// One try at one character, as the learner's store keeps it.
struct Try
{
    // When the character appeared: milliseconds since the epoch, UTC.
    qint64 shownAt = 0;
    char32_t character = 0;
    // Every key typed at this character, in order, upper case, up to and with the
    // right code (a wrong try goes on until the right code is typed).
    QString keys;
    // Milliseconds from the character's appearance to the first key (the recall
    // time), then from each key to the next: one figure per key.
    QList<int> gaps;
    // Whether the first keys typed were a code the input methods accept.
    bool right = false;
    Slip slip = Slip::None;
    // What was being drilled: empty for the tutor's own order, else "key:K" or
    // "chart:K" (K a key A to Z) or "group:" and the name of a colour group as the
    // lessons give it ("group:青色"; see kGroupNames).
    QString focus;

    int recall() const { return gaps.isEmpty() ? 0 : gaps.front(); }
    friend bool operator==(const Try &, const Try &) = default;
};

// The colour groups' names, as the lessons give them and a focus on a group carries.
inline constexpr const char16_t *kGroupNames[] = {u"青色", u"黃色", u"紫色", u"紅色", u"粉紅色", u"灰色"};

// Whether a focus is one of those a try can carry (see Try::focus).
bool validFocus(const QString &focus);

// What keeps a try out of the learner's log (see problemOf()).
enum class TryProblem {
    None,
    TimeOutOfRange, // shown_at before the year 0000 or after 9999
    NotACharacter,  // not one Unicode scalar value
    NoKeys,
    KeyNotAToZ,
    GapNegative,
    GapsNotOnePerKey,
    SlipUnknown,
    RightDisagreesWithSlip, // right with a slip, or wrong without one
    FocusUnknown,           // one validFocus() refuses
};

// The first thing wrong with a try for the learner's log, or None: a try the store
// keeps is one its CSV can carry, and back. Times from the year 0000 to 9999, a
// character that is a Unicode scalar value, keys of A-Z only and at least one, a gap
// for each key and none negative, a slip the log knows that agrees with right, and a
// focus validFocus() takes.
TryProblem problemOf(const Try &t);

} // namespace tutor::training
