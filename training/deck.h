#pragma once

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace tutor::training {

// A character to learn and what the trainer knows of it.
struct Card
{
    char32_t character = 0;
    QString code;         // the Quick code taught: the input methods' (one or two letters)
    QStringList accepted; // every Quick code taken as right, the taught one first
    QString cangjie;      // the Cangjie code the taught Quick code comes from
    QString dictionary;   // the dictionary's Cangjie code; empty where it has none
    int grade = 0;        // Hong Kong primary grade, 1 to 6; 0 for none
    int frequency = 0;    // 1 (most used) to 5; 0 for none
    QString cantonese;    // Jyutping, space-separated

    QString text() const { return QString::fromUcs4(&character, 1); }
    // The Quick code of the dictionary's Cangjie code, where it differs from the one
    // taught; else empty.
    QString dictionaryQuick() const;
};

// The characters in the order they are learnt.
class Deck
{
public:
    // The deck built into the program: the primary grades' characters first.
    static const Deck &builtIn();

    explicit Deck(std::vector<Card> cards);

    // The Quick code the input methods (Cangjie 5) take for any character, where it
    // is not the dictionary's; empty where they agree or do not know it. Looked up
    // in a constant table: nothing is made.
    static QString inputMethodCode(char32_t character);

    const std::vector<Card> &cards() const { return m_cards; }
    // The card's place in the order; -1 for a character not in the deck.
    int indexOf(char32_t character) const;
    const Card *find(char32_t character) const;

private:
    std::vector<Card> m_cards;
    std::unordered_map<char32_t, int> m_index;
};

} // namespace tutor::training
