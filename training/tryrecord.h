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
    // What was being drilled: empty for the tutor's own order, else "key:K",
    // "group:red" or "chart:K".
    QString focus;

    int recall() const { return gaps.isEmpty() ? 0 : gaps.front(); }
    friend bool operator==(const Try &, const Try &) = default;
};

} // namespace tutor::training
