/*
 * Keeps the learner's running figures, updated one Try at a time in log order. Each try goes into
 * the review schedule and its calendar day's totals. When the deck has a card with a code, the try
 * also goes into per-key statistics. For each key, missed and recalls are windows of the last
 * kKept entries, while typedInstead adds up over all time. Shape slips are counted for each pair
 * of chart key and wanted letter. The Deck is held by reference and must outlive the Progress.
 */
#include "progress.h"

#include "judge.h"
#include "statistics.h"

#include <algorithm>

namespace tutor::training {

namespace {

int slot(QChar letter)
{
    // Other characters are clamped into A's or Z's slot; '[' and 'a' both read Z.
    return std::clamp(letter.unicode() - u'A', 0, 25);
}

} // namespace

Progress::Progress(const Deck &deck)
    : m_deck(deck)
{}

int Progress::Day::medianRecall() const
{
    return median(recalls);
}

int Progress::Key::misses() const
{
    return int(std::count(missed.begin(), missed.end(), true));
}

int Progress::Key::medianRecall() const
{
    return median(std::vector<int>(recalls.begin(), recalls.end()));
}

QChar Progress::Key::mostTyped(int *count) const
{
    // max_element returns the first of equal maxima, so ties go to the earlier letter; with all
    // counts zero the result is null.
    const auto most = std::max_element(typedInstead.begin(), typedInstead.end());
    if (count)
        *count = *most;
    return *most > 0 ? QChar(u'A' + int(most - typedInstead.begin())) : QChar();
}

const Progress::Key &Progress::key(QChar letter) const
{
    return m_keys[std::size_t(slot(letter))];
}

void Progress::add(const Try &t)
{
    ++m_tries;
    const Card *card = m_deck.find(t.character);
    // A try whose character has no card is scheduled as if its code had two keys.
    m_reviews.add(t, card ? int(card->code.size()) : 2);

    Day &day = m_days[Reviews::dayOf(t.shownAt)];
    ++day.tries;
    day.spent += timeSpent(t);
    if (t.right) {
        ++day.right;
        day.recalls.push_back(t.recall());
    }
    if (!card || card->code.isEmpty())
        return;

    // Each key of the code, once: missed where the first wrong key stood in its place.
    Judgement j;
    // A right try leaves j at its defaults, with position -1, so missedKey stays null and no key
    // is marked missed.
    if (!t.right)
        j = judge(*card, t.keys);
    const QChar missedKey = j.position >= 0 && j.position < card->code.size() ? card->code[j.position] : QChar();
    QString seen;
    for (const QChar k : card->code) {
        // A repeated letter such as the A of "AA" adds a single entry, and non-letters are
        // skipped.
        if (seen.contains(k) || k < u'A' || k > u'Z')
            continue;
        seen += k;
        Key &key = m_keys[std::size_t(slot(k))];
        key.missed.push_back(k == missedKey);
        if (key.missed.size() > Key::kKept)
            key.missed.pop_front();
    }
    if (t.right) {
        // A right try's recall time goes only to the key its code begins with.
        Key &first = m_keys[std::size_t(slot(card->code[0]))];
        first.recalls.push_back(t.recall());
        if (first.recalls.size() > Key::kKept)
            first.recalls.pop_front();
        return;
    }
    // The typed key is counted in the missed key's row, in the typed key's column.
    if (!missedKey.isNull() && j.typed >= u'A' && j.typed <= u'Z')
        ++m_keys[std::size_t(slot(missedKey))].typedInstead[std::size_t(slot(j.typed))];
    if (j.slip == Slip::ShapeKey && !j.chart.isNull() && !missedKey.isNull())
        ++m_shapeSlips[{j.chart, missedKey}];
}

Learning learning(const Reviews &reviews, int unlocked, qint64 now)
{
    Learning l;
    l.learnt = int(reviews.met());
    l.due = int(reviews.due(now).size());
    l.fresh = std::max(0, unlocked - l.learnt);
    return l;
}

std::vector<Progress::ShapeSlip> Progress::shapeSlips() const
{
    std::vector<ShapeSlip> out;
    for (const auto &[pair, n] : m_shapeSlips)
        out.push_back({pair.first, pair.second, n});
    std::stable_sort(out.begin(), out.end(), [](const ShapeSlip &a, const ShapeSlip &b) { return a.count > b.count; });
    return out;
}

} // namespace tutor::training
