/*
 * Builds the character deck once from the constant table and answers lookups on it. builtIn turns
 * each row into a Card, reading codes as Latin-1, Jyutping as UTF-8 and accepted codes split on
 * spaces. The constructor then builds a hash index from character to position, which indexOf and
 * find use. inputMethodCode binary-searches a separate sorted table and needs no deck.
 */
#include "deck.h"

#include "decktable.h"

#include <algorithm>
#include <span>

namespace tutor::training {

using namespace Qt::StringLiterals;

QString Card::dictionaryQuick() const
{
    if (dictionary.isEmpty())
        return {};
    // The Quick code is the first and last letters of the dictionary's Cangjie code, so "ABC"
    // gives "AC". A one-letter code stays as it is.
    const QString quick = dictionary.size() > 1 ? dictionary.left(1) + dictionary.right(1) : dictionary;
    return quick == code ? QString() : quick;
}

const Deck &Deck::builtIn()
{
    // The static local is built on first use only. Its initialisation is thread-safe by the
    // language's rules.
    static const Deck deck = [] {
        std::vector<Card> cards;
        cards.reserve(decktable::kRowCount);
        for (const decktable::Row &row : std::span(decktable::kRows, decktable::kRowCount)) {
            Card card;
            card.character = row.character;
            card.code = QString::fromLatin1(row.code);
            card.accepted = QString::fromLatin1(row.accepted).split(u' ', Qt::SkipEmptyParts);
            card.cangjie = QString::fromLatin1(row.cangjie);
            card.dictionary = QString::fromLatin1(row.dictionary);
            card.grade = row.grade;
            card.frequency = row.frequency;
            card.cantonese = QString::fromUtf8(row.cantonese);
            cards.push_back(std::move(card));
        }
        return Deck(std::move(cards));
    }();
    return deck;
}

Deck::Deck(std::vector<Card> cards)
    : m_cards(std::move(cards))
{
    // emplace keeps the first entry for a repeated character, so indexOf gives its earliest card.
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        m_index.emplace(m_cards[i].character, int(i));
}

QString Deck::inputMethodCode(char32_t character)
{
    const auto *end = decktable::kDiffering + decktable::kDifferingCount;
    // lower_bound relies on kDiffering being sorted by code point. A miss or an unequal hit gives
    // an empty string.
    const auto *it = std::lower_bound(decktable::kDiffering, end, character,
                                      [](const decktable::Differing &d, char32_t c) { return d.character < c; });
    return it != end && it->character == character ? QString::fromLatin1(it->code) : QString();
}

int Deck::indexOf(char32_t character) const
{
    const auto it = m_index.find(character);
    return it == m_index.end() ? -1 : it->second;
}

const Card *Deck::find(char32_t character) const
{
    const int i = indexOf(character);
    return i < 0 ? nullptr : &m_cards[std::size_t(i)];
}

} // namespace tutor::training
