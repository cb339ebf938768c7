#pragma once

// The layout of the passage table that the build generates (tool/passagetable.cpp)
// and passages.cpp reads. Constant data only.

#include <cstdint>

namespace tutor::training::passagetable {

struct Row
{
    const char16_t *name;  // N01, DM10, Wk5-2
    const char16_t *kind;  // notice, letter, report, school, example or lesson
    const char16_t *title; // shown above it, not typed
    const char16_t *text;  // what is typed
    std::uint8_t grade;    // the highest Hong Kong primary grade of its characters; 7 beyond
};

extern const Row kRows[];
extern const std::uint32_t kRowCount;

} // namespace tutor::training::passagetable
