#pragma once

// The layout of the code table that the build generates (tool/codetable.cpp) and
// codes.cpp reads. Constant data only: nothing of it runs when the program starts.

#include <cstdint>

namespace tutor::assets::codetable {

// Consecutive code points that all have a code; their codes stand in kCodes from
// place `index` on, three bytes each.
struct Run
{
    char32_t first;
    std::uint16_t length;
    std::uint16_t index;
};

// A character as a conversion chart shows it: the chart's key, the code letters it
// teaches there (one or two, then zeros), and whether it is the second form.
struct ChartEntry
{
    char32_t character;
    char key;
    char code[2];
    bool secondForm;
};

// A code of up to five letters A to Z as a number in base 27, its first letter in
// the lowest place: 1 is A, 26 is Z, 0 ends the code. Three bytes, low byte first.
inline constexpr int kCodeBytes = 3;

extern const Run kRuns[];
extern const std::uint32_t kRunCount;
extern const std::uint8_t kCodes[];
extern const std::uint32_t kCodeCount;
extern const ChartEntry kChartEntries[];
extern const std::uint32_t kChartEntryCount;

} // namespace tutor::assets::codetable
