#pragma once

#include "calendar.h"
#include "deck.h"
#include "tryrecord.h"

#include <QChar>
#include <QList>
#include <QString>

#include <vector>

namespace tutor::training {

// How the learner's figures stand over a stretch of tries.
struct Summary
{
    int tries = 0;
    int right = 0;
    double codesPerMinute = 0; // right codes over the time spent at them
    int medianRecall = 0;      // ms, over the right tries
    QList<char32_t> missed;    // most missed first, at most five
    QList<char32_t> slow;      // slowest first, at most five
    QString missedKeys;        // the keys of the codes most missed, most first
    QString slowKeys;          // the keys whose codes are recalled slowest
    QList<char32_t> unlocked;  // characters tried for the first time in the stretch, in order

    double accuracy() const { return tries > 0 ? double(right) / tries : 0; }
};

// The time a try counts for in the speed: its keys' times, up to 20 s (a learner who
// walks away does not make a session slow).
qint64 timeSpent(const Try &t);

// The figures of a stretch of tries, by one rule wherever they are shown.
Summary summarize(const std::vector<Try> &tries, const Deck &deck);

// The figures of each calendar day with tries (in the computer's time zone at each
// try), in the order of the days, whatever the order of the tries.
struct DayFigures
{
    qint64 day = 0; // Julian day
    Summary figures;
};
std::vector<DayFigures> byDay(const std::vector<Try> &tries, const Deck &deck);

// What was typed instead: for each key of a code that was missed, the key typed in
// its place most often (between equals, the first in the alphabet), most missed
// first.
struct Confusion
{
    QChar right;
    QChar typed;
    int count = 0;  // how often it was typed for it
    int misses = 0; // how often the right key was missed at all
};
std::vector<Confusion> confusions(const std::vector<Try> &tries, const Deck &deck);

} // namespace tutor::training
