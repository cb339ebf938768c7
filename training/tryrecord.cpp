/*
 * Checks one try against the rules of the learner's log. problemOf runs its tests in a fixed order
 * and returns the first that fails, with validFocus as the last test.
 */
#include "tryrecord.h"

#include "recordrules.h"

#include <algorithm>
#include <array>

namespace tutor::training {

namespace {

// The highest Slip value: a slip cast from any int above it or below zero is refused.
constexpr int kLastSlip = int(Slip::Other);

} // namespace

using records::isKey;
using records::isScalarValue;

bool validFocus(const QString &focus)
{
    if (focus.isEmpty())
        return true;
    // "key:" is four characters and "chart:" six, so these sizes leave exactly one character after
    // the prefix, which isKey must accept.
    if (focus.size() == 5 && focus.startsWith(u"key:") && isKey(focus.back()))
        return true;
    if (focus.size() == 7 && focus.startsWith(u"chart:") && isKey(focus.back()))
        return true;
    if (focus.startsWith(u"group:")) {
        // The text after "group:" must equal one of kGroupNames exactly.
        const QStringView name = QStringView(focus).mid(6);
        return std::any_of(std::begin(kGroupNames), std::end(kGroupNames),
                           [&](const char16_t *g) { return name == QStringView(g); });
    }
    return false;
}

TryProblem problemOf(const Try &t)
{
    if (!records::inRange(t.shownAt))
        return TryProblem::TimeOutOfRange;
    if (!isScalarValue(t.character))
        return TryProblem::NotACharacter;
    if (t.keys.isEmpty())
        return TryProblem::NoKeys;
    if (!std::all_of(t.keys.begin(), t.keys.end(), isKey))
        return TryProblem::KeyNotAToZ;
    // Negative gaps are reported before a count mismatch, so a try with both shows GapNegative.
    if (std::any_of(t.gaps.begin(), t.gaps.end(), [](int g) { return g < 0; }))
        return TryProblem::GapNegative;
    if (t.gaps.size() != t.keys.size())
        return TryProblem::GapsNotOnePerKey;
    if (int(t.slip) < 0 || int(t.slip) > kLastSlip)
        return TryProblem::SlipUnknown;
    if (t.right != (t.slip == Slip::None))
        return TryProblem::RightDisagreesWithSlip;
    if (!validFocus(t.focus))
        return TryProblem::FocusUnknown;
    return TryProblem::None;
}

} // namespace tutor::training
