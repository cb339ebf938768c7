/*
 * Decodes the generated code tables. cangjieCode binary-searches the runs for the character, then
 * turns its three-byte base-27 number into letters. chartMentions and chartEntries turn raw chart
 * entries into ChartMentions through mentionOf. The searches rely on kRuns being sorted by first
 * code point and kChartEntries by character.
 */
#include "codes.h"

#include "codetable.h"

#include <algorithm>
#include <span>

namespace tutor::assets {

using namespace codetable;

namespace {

ChartMention mentionOf(const ChartEntry &e)
{
    // A zero second byte marks a one-letter code.
    const qsizetype letters = e.code[1] != 0 ? 2 : 1;
    return {QLatin1Char(e.key), QString::fromLatin1(e.code, letters), e.secondForm};
}

} // namespace

std::optional<CangjieCode> cangjieCode(char32_t character)
{
    // The last run that starts at or before the character.
    const Run *end = kRuns + kRunCount;
    // upper_bound returns the first run that starts after the character. If that is the first run,
    // the character precedes every run.
    const Run *run = std::upper_bound(kRuns, end, character, [](char32_t c, const Run &r) { return c < r.first; });
    if (run == kRuns)
        return std::nullopt;
    --run;
    const char32_t offset = character - run->first;
    // The character lies after the end of the run it follows, in a gap between runs.
    if (offset >= run->length)
        return std::nullopt;
    // For example, a run with index 10 and an offset of 2 reads bytes 36 to 38 of kCodes.
    const std::uint8_t *bytes = kCodes + std::size_t(run->index + offset) * kCodeBytes;
    std::uint32_t number = bytes[0] | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
    CangjieCode code;
    // Each digit is taken from the low end, so the first letter comes out first. For example, 55 =
    // 1 + 2·27 gives 1 → 'A', then 2 → 'B', then 0 stops: "AB". No more than five letters are
    // taken.
    for (; number != 0 && code.length < int(code.letters.size()); number /= 27)
        code.letters[std::size_t(code.length++)] = char('A' + int(number % 27) - 1);
    return code;
}

std::vector<ChartMention> chartMentions(char32_t character)
{
    const ChartEntry *end = kChartEntries + kChartEntryCount;
    // Finds the first entry for the character. The loop then collects all the adjacent equal
    // entries, keeping table order.
    const ChartEntry *from = std::lower_bound(kChartEntries, end, character,
                                              [](const ChartEntry &e, char32_t c) { return e.character < c; });
    std::vector<ChartMention> out;
    for (; from != end && from->character == character; ++from)
        out.push_back(mentionOf(*from));
    return out;
}

std::vector<ChartEntryOf> chartEntries()
{
    std::vector<ChartEntryOf> out;
    out.reserve(kChartEntryCount);
    for (const ChartEntry &e : std::span(kChartEntries, kChartEntryCount))
        out.push_back({e.character, mentionOf(e)});
    return out;
}

std::size_t codedCharacterCount()
{
    return kCodeCount;
}

std::size_t codeTableBytes()
{
    // Counts the three arrays only: the runs, the three-byte codes and the chart entries.
    return sizeof(Run) * kRunCount + std::size_t(kCodeBytes) * kCodeCount + sizeof(ChartEntry) * kChartEntryCount;
}

} // namespace tutor::assets
