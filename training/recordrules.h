#pragma once

// What a try and a typed passage must both be for the store and its CSV: a time of a
// four-digit year, characters that are Unicode scalar values, keys of A-Z. For the
// trainer's library's own files; not part of its interface.

#include <QChar>
#include <QtGlobal>

namespace tutor::training::records {

inline constexpr qint64 kMsPerDay = 86'400'000;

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
inline constexpr qint64 kEarliest = daysFromCivil(0, 1, 1) * kMsPerDay;
inline constexpr qint64 kLatest = daysFromCivil(10000, 1, 1) * kMsPerDay - 1;

constexpr bool inRange(qint64 ms)
{
    return ms >= kEarliest && ms <= kLatest;
}

constexpr bool isScalarValue(char32_t c)
{
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// C0, DEL and C1: what a line of text never holds.
constexpr bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

constexpr bool isKey(QChar k)
{
    return k >= u'A' && k <= u'Z';
}

} // namespace tutor::training::records
