#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tutor::assets {

// A character's Cangjie code as the dictionary gives it (Unihan's kCangjie): one
// to five letters. Its Quick code is its first and last letter, or its one letter.
struct CangjieCode
{
    std::array<char, 5> letters{};
    int length = 0;

    QString text() const { return QString::fromLatin1(letters.data(), length); }
    QString quick() const
    {
        return length > 1 ? QString::fromLatin1(&letters[0], 1) + QLatin1Char(letters[std::size_t(length - 1)])
                          : text();
    }
};

// The radical that a Quick code letter stands for ('A' ... 'Y'; 'X' is 難); none
// for anything else.
inline QChar quickRadical(QChar letter)
{
    constexpr char16_t radicals[] = u"日月金木水火土竹戈十大中一弓人心手口尸廿山女田難卜";
    const int i = letter.unicode() - u'A';
    return i >= 0 && i < 25 ? QChar(radicals[i]) : QChar();
}

// The radicals of a code's letters, in order ("AB": 日月).
inline QString quickRadicals(const QString &code)
{
    QString out;
    for (const QChar letter : code)
        out += quickRadical(letter);
    return out;
}

// The dictionary's code of a character, built into the program; none for a code
// point that has none (or is no character at all).
std::optional<CangjieCode> cangjieCode(char32_t character);

// Where a conversion chart shows the character: the chart's key, the code it
// teaches there, and whether the entry is the character's second form.
struct ChartMention
{
    QChar key;
    QString code;
    bool secondForm = false;
};

// Every conversion chart entry: the character, then as chartMentions gives it.
struct ChartEntryOf
{
    char32_t character;
    ChartMention mention;
};

// Every conversion chart entry of the character, by key; none for most characters.
std::vector<ChartMention> chartMentions(char32_t character);
// Every conversion chart entry, by character.
std::vector<ChartEntryOf> chartEntries();

// How many characters have a code, and the bytes the table takes in the program.
std::size_t codedCharacterCount();
std::size_t codeTableBytes();

} // namespace tutor::assets
