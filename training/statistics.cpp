/*
 * Works out figures from a list of tries. summarize counts tries and right ones, the speed and the
 * median recall, and ranks the most missed and slowest characters and keys. byDay groups tries by
 * calendar day and summarizes each day, and confusions tallies the key typed in place of each code
 * key. A miss is tied to a key through the position judge reports in the card's code and, for
 * confusions, the key it reports typed there.
 */
#include "statistics.h"

#include "judge.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace tutor::training {

qint64 timeSpent(const Try &t)
{
    constexpr qint64 kLongestTry = 20000;
    // A try counts for at most 20 s of the gaps it adds up, so one left standing does not sink the
    // speed.
    return std::min(std::accumulate(t.gaps.begin(), t.gaps.end(), qint64(0)), kLongestTry);
}

Summary summarize(const std::vector<Try> &tries, const Deck &deck)
{
    Summary s;
    qint64 spent = 0;
    std::vector<int> recalls;
    std::map<char32_t, int> misses;
    std::map<char32_t, std::vector<int>> recallsOf;
    std::map<QChar, int> missedKeys;
    std::map<QChar, std::vector<int>> recallsByKey;
    std::vector<char32_t> firstSeen;
    for (const Try &t : tries) {
        ++s.tries;
        spent += timeSpent(t);
        // firstSeen keeps the order in which characters were first met and serves only to break
        // ties in the rankings.
        if (std::find(firstSeen.begin(), firstSeen.end(), t.character) == firstSeen.end())
            firstSeen.push_back(t.character);
        const Card *card = deck.find(t.character);
        if (t.right) {
            ++s.right;
            recalls.push_back(t.recall());
            recallsOf[t.character].push_back(t.recall());
            // A right recall is filed under the first key of its code. Characters missing from the
            // deck, or with an empty code, still count in the overall recall.
            if (card && !card->code.isEmpty())
                recallsByKey[card->code[0]].push_back(t.recall());
            continue;
        }
        ++misses[t.character];
        if (card) {
            const Judgement j = judge(*card, t.keys);
            // A wrong try always counts against its character, but against a key only when judge
            // gives a position inside the code.
            if (j.position >= 0 && j.position < card->code.size())
                ++missedKeys[card->code[j.position]];
        }
    }
    // Right tries per minute of time spent: 30 right over 90 000 ms gives 30 × 60000 / 90000 = 20;
    // with no time spent, 0.
    s.codesPerMinute = spent > 0 ? s.right * 60000.0 / double(spent) : 0;
    s.medianRecall = median(recalls);

    // Most first; between equals, the one met first.
    auto rankOf = [&](char32_t c) { return std::find(firstSeen.begin(), firstSeen.end(), c) - firstSeen.begin(); };
    std::vector<std::pair<char32_t, int>> byMisses(misses.begin(), misses.end());
    // Most misses first, with equal counts going to the character met first; the top five are
    // kept.
    std::stable_sort(byMisses.begin(), byMisses.end(), [&](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : rankOf(a.first) < rankOf(b.first);
    });
    for (std::size_t i = 0; i < byMisses.size() && i < 5; ++i)
        s.missed << byMisses[i].first;
    std::vector<std::pair<char32_t, int>> bySlowness;
    for (const auto &[c, r] : recallsOf)
        bySlowness.emplace_back(c, median(r));
    std::stable_sort(bySlowness.begin(), bySlowness.end(), [&](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : rankOf(a.first) < rankOf(b.first);
    });
    for (std::size_t i = 0; i < bySlowness.size() && i < 5; ++i)
        s.slow << bySlowness[i].first;

    std::vector<std::pair<QChar, int>> keys(missedKeys.begin(), missedKeys.end());
    // Equal counts keep the map's order, so ties among keys go alphabetically.
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (std::size_t i = 0; i < keys.size() && i < 5; ++i)
        s.missedKeys += keys[i].first;
    std::vector<std::pair<QChar, int>> slowKeys;
    for (const auto &[k, r] : recallsByKey)
        slowKeys.emplace_back(k, median(r));
    std::stable_sort(slowKeys.begin(), slowKeys.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    for (std::size_t i = 0; i < slowKeys.size() && i < 5; ++i)
        s.slowKeys += slowKeys[i].first;
    return s;
}

std::vector<DayFigures> byDay(const std::vector<Try> &tries, const Deck &deck)
{
    // Grouping in a std::map keyed by day puts the output oldest day first.
    std::map<qint64, std::vector<Try>> days;
    for (const Try &t : tries)
        days[dayOf(t.shownAt)].push_back(t);
    std::vector<DayFigures> out;
    out.reserve(days.size());
    for (const auto &[day, its] : days)
        out.push_back({day, summarize(its, deck)});
    return out;
}

std::vector<Confusion> confusions(const std::vector<Try> &tries, const Deck &deck)
{
    std::map<QChar, std::map<QChar, int>> typedFor;
    for (const Try &t : tries) {
        if (t.right)
            continue;
        const Card *card = deck.find(t.character);
        if (!card)
            continue;
        const Judgement j = judge(*card, t.keys);
        // Tries whose judged position falls outside the code, or with no typed key, are left out.
        if (j.position < 0 || j.position >= card->code.size() || j.typed.isNull())
            continue;
        ++typedFor[card->code[j.position]][j.typed];
    }
    std::vector<Confusion> out;
    for (const auto &[right, typed] : typedFor) {
        Confusion c{right, {}, 0, 0};
        // In the alphabet's order, so that the first of equals stays.
        for (const auto &[key, n] : typed) {
            // misses totals every wrong key for this right key, while typed and count keep the
            // most frequent one. With A typed as S 3 times, D 3 times and F once, D is reached
            // first and S does not beat it, giving D, 3 and 7 misses.
            c.misses += n;
            if (n > c.count) {
                c.typed = key;
                c.count = n;
            }
        }
        out.push_back(c);
    }
    // Most missed right keys first; ties keep alphabetical order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Confusion &a, const Confusion &b) { return a.misses > b.misses; });
    return out;
}

} // namespace tutor::training
