#pragma once

#include "deck.h"
#include "tryrecord.h"

#include <QChar>
#include <QString>

namespace tutor::training {

// What the keys typed so far at a card amount to.
struct Judgement
{
    enum class State {
        Pending, // right so far, the code not yet complete
        Right,   // a code the input methods take
        Wrong,   // a key that no accepted code has there
    };
    State state = State::Pending;
    Slip slip = Slip::None;
    // The wrong key, the code's letter it was typed for, and the place in the code
    // where it was typed (0 first, 1 last).
    QChar typed;
    QChar expected;
    int position = -1;
    // For a shape's key typed instead of its Quick letter: the key whose conversion
    // chart converts that shape.
    QChar chart;
};

// Judges the keys typed at a card (upper case, in order) up to the first wrong one;
// keys typed after it only tell a whole Cangjie code from its second letter.
Judgement judge(const Card &card, const QString &keys);

// Whether two keys are neighbours on a QWERTY keyboard.
bool neighbours(QChar a, QChar b);

} // namespace tutor::training
