#include "tryrecord.h"

#include <algorithm>
#include <array>

namespace tutor::training {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
constexpr int kLastSlip = int(Slip::Other);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar (Howard
// Hinnant's algorithm).
constexpr qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return qint64(era) * 146097 + doe - 719468;
}

// The times a log can hold: four-digit years.
constexpr qint64 kEarliest = daysFromCivil(0, 1, 1) * kMsPerDay;
constexpr qint64 kLatest = daysFromCivil(10000, 1, 1) * kMsPerDay - 1;

bool isScalarValue(char32_t c)
{
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool isKey(QChar k)
{
    return k >= u'A' && k <= u'Z';
}

} // namespace

bool validFocus(const QString &focus)
{
    if (focus.isEmpty())
        return true;
    if (focus.size() == 5 && focus.startsWith(u"key:") && isKey(focus.back()))
        return true;
    if (focus.size() == 7 && focus.startsWith(u"chart:") && isKey(focus.back()))
        return true;
    if (focus.startsWith(u"group:")) {
        const QStringView name = QStringView(focus).mid(6);
        return std::any_of(std::begin(kGroupNames), std::end(kGroupNames),
                           [&](const char16_t *g) { return name == QStringView(g); });
    }
    return false;
}

TryProblem problemOf(const Try &t)
{
    if (t.shownAt < kEarliest || t.shownAt > kLatest)
        return TryProblem::TimeOutOfRange;
    if (!isScalarValue(t.character))
        return TryProblem::NotACharacter;
    if (t.keys.isEmpty())
        return TryProblem::NoKeys;
    if (!std::all_of(t.keys.begin(), t.keys.end(), isKey))
        return TryProblem::KeyNotAToZ;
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
