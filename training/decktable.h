#pragma once

// The layout of the deck table that the build generates (tool/decktable.cpp) and
// deck.cpp reads. Constant data only.

#include <cstdint>

namespace tutor::training::decktable {

// A character to learn, in the order a Hong Kong learner meets them.
struct Row
{
    char32_t character;
    char code[3];           // the Quick code the input methods take (Cangjie 5), taught
    char accepted[12];      // every Quick code accepted, space-separated (the taught one first)
    char cangjie[6];        // the Cangjie 5 code the taught Quick code comes from
    char dictionary[6];     // the dictionary's (Unihan's) Cangjie code, where it has one
    std::uint8_t grade;     // Hong Kong primary grade 1 to 6; 0 for none
    std::uint8_t frequency; // 1 (most used) to 5; 0 for none
    const char *cantonese;  // Jyutping readings, space-separated (UTF-8)
};

extern const Row kRows[];
extern const std::uint32_t kRowCount;

// A character whose Quick code in the input methods differs from the dictionary's.
struct Differing
{
    char32_t character;
    char code[3];
};

extern const Differing kDiffering[]; // in code point order
extern const std::uint32_t kDifferingCount;

} // namespace tutor::training::decktable
