/*
 * Chooses which character to drill next, judges the keys typed at it, and unlocks new characters
 * as the learner gets better. Each finished or restored try goes through record, which keeps a
 * short window of marks per character and a longer one per key. showNext first calls
 * unlockWhereReady, then picks a brought-back character, then a due one, and otherwise draws at
 * random among the focus's unlocked cards, weighted by weight(). press judges each key; when a try
 * ends it is recorded, added to the session and may unlock more. The focus filters every list, and
 * setFocus resets the current card.
 */
#include "trainer.h"

#include "codes.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

namespace tutor::training {

using namespace Qt::StringLiterals;

namespace {

// How many recent marks each character and each key keeps for choosing what comes next.
constexpr std::size_t kCardMarks = 5;
// A key is shared by many characters, so it keeps a longer window of marks than a single character
// does.
constexpr std::size_t kKeyMarks = 30;

// Appends the mark and drops the oldest ones until at most count are left.
template <typename T>
void keepLast(std::deque<T> &marks, const T &mark, std::size_t count)
{
    marks.push_back(mark);
    while (marks.size() > count)
        marks.pop_front();
}

// Only upper-case letters count; press upper-cases the key before it asks.
bool isKey(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

Focus Focus::key(QChar key)
{
    return {u"key:"_s + key, QString(key), false, Focus::Kind::Key, {}};
}

Focus Focus::chart(QChar key)
{
    return {u"chart:"_s + key, QString(key), true, Focus::Kind::Chart, {}};
}

Focus Focus::group(const QString &name, const QString &keys)
{
    return {u"group:"_s + name, keys, true, Focus::Kind::Group, name};
}

// An empty key list covers the whole deck. Otherwise a card is covered if any key of its code is
// in keys, or, for a chart focus, if any chart that mentions the character belongs to one of the
// keys.
bool Focus::covers(const Card &card) const
{
    if (keys.isEmpty())
        return true;
    if (!onCharts)
        return std::any_of(card.code.begin(), card.code.end(), [&](QChar c) { return keys.contains(c); });
    for (const assets::ChartMention &m : assets::chartMentions(card.character))
        if (keys.contains(m.key))
            return true;
    return false;
}

Trainer::Trainer(const Deck &deck, const Clock &clock, quint32 seed)
    : m_deck(deck)
    , m_clock(clock)
    , m_random(seed)
{}

// The stable sort by time keeps the given order for equal times. Characters missing from the deck
// and repeated characters are skipped. Tries are replayed in order, so each window ends up holding
// the latest marks.
void Trainer::restore(const std::vector<Try> &tries, const QList<QPair<char32_t, qint64>> &unlocked)
{
    QList<QPair<char32_t, qint64>> byTime = unlocked;
    std::stable_sort(byTime.begin(), byTime.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    for (const auto &[character, at] : byTime) {
        Q_UNUSED(at)
        if (m_deck.find(character) && m_unlocked.insert(character).second)
            m_unlockedOrder.push_back(character);
    }
    for (const Try &t : tries)
        record(t);
}

// Kept between 300 and 20000 ms; for example, 100 becomes 300.
void Trainer::setTargetRecall(int ms)
{
    m_rules.targetRecall = std::clamp(ms, 300, 20000);
}

void Trainer::setFocus(const Focus &focus)
{
    m_focus = focus;
    // Clearing the last shown characters stops the repeat rule from reaching across a change of
    // focus.
    m_current = nullptr;
    m_lastShown.clear();
}

bool Trainer::hasCards() const
{
    return std::any_of(m_deck.cards().begin(), m_deck.cards().end(), [&](const Card &c) { return m_focus.covers(c); });
}

std::vector<const Card *> Trainer::focusCards(bool unlockedOnly) const
{
    std::vector<const Card *> out;
    if (unlockedOnly) {
        for (const char32_t c : m_unlockedOrder)
            if (const Card *card = m_deck.find(c); card && m_focus.covers(*card))
                out.push_back(card);
        return out;
    }
    for (const Card &card : m_deck.cards())
        if (m_focus.covers(card))
            out.push_back(&card);
    return out;
}

void Trainer::unlock(char32_t character)
{
    if (!m_unlocked.insert(character).second)
        return;
    m_unlockedOrder.push_back(character);
    m_newlyUnlocked << character;
}

// If fewer than firstSet are unlocked, the focus is topped up. Otherwise the last currentSet
// unlocked must each have at least min(2, triesPerCard) marks, and their last triesPerCard marks
// must reach the accuracy and median-recall rules. With the defaults, 8×3=24 tries with 23 right
// gives 0.958 and passes; 22 right gives 0.917 and unlocks nothing.
void Trainer::unlockWhereReady()
{
    const std::vector<const Card *> known = focusCards(true);
    int wanted = 0;
    if (int(known.size()) < m_rules.firstSet) {
        wanted = m_rules.firstSet - int(known.size());
    } else {
        // The set unlocked last must be recalled accurately and fast.
        const std::size_t from = known.size() > std::size_t(m_rules.currentSet) ? known.size() - m_rules.currentSet : 0;
        std::vector<int> recalls;
        int tries = 0;
        int right = 0;
        for (std::size_t i = from; i < known.size(); ++i) {
            const auto it = m_byCard.find(known[i]->character);
            if (it == m_byCard.end() || int(it->second.size()) < std::min(2, m_rules.triesPerCard))
                return;
            const std::deque<Mark> &marks = it->second;
            for (std::size_t k = marks.size() > std::size_t(m_rules.triesPerCard) ? marks.size() - m_rules.triesPerCard
                                                                                  : 0;
                 k < marks.size(); ++k) {
                ++tries;
                if (marks[k].right) {
                    ++right;
                    recalls.push_back(marks[k].recall);
                }
            }
        }
        if (tries == 0 || double(right) / tries < m_rules.accuracy || median(recalls) > m_rules.targetRecall)
            return;
        wanted = m_rules.batch;
    }
    // New characters are taken in the deck's order among the focus's cards not yet unlocked.
    for (const Card *card : focusCards(false)) {
        if (wanted == 0)
            break;
        if (!isUnlocked(card->character)) {
            unlock(card->character);
            --wanted;
        }
    }
}

// Worked example: 5 marks, 1 miss, a median right recall of 3000 ms against a 2000 ms target, so
// slowness is 1.5 and w = 1 + 6·0.2 + 2·0.75 = 3.7. Each key then adds 2·(its miss rate)/(code
// length), so the keys together add at most 2. A key that appears twice in a code is counted twice
// here.
double Trainer::weight(const Card &card) const
{
    double w = 4; // a character met less than twice comes back soon
    if (const auto it = m_byCard.find(card.character); it != m_byCard.end() && it->second.size() >= 2) {
        const std::deque<Mark> &marks = it->second;
        const auto misses = std::count_if(marks.begin(), marks.end(), [](const Mark &m) { return !m.right; });
        std::vector<int> recalls;
        for (const Mark &m : marks)
            if (m.right)
                recalls.push_back(m.recall);
        const double slowness = recalls.empty() ? 1.0 : double(median(recalls)) / m_rules.targetRecall;
        w = 1 + 6.0 * double(misses) / double(marks.size()) + 2.0 * std::clamp(slowness - 0.75, 0.0, 2.0);
    }
    // The keys missed often make every code with them come more often.
    for (const QChar key : card.code) {
        const auto it = m_byKey.find(key.unicode());
        if (it == m_byKey.end() || it->second.empty())
            continue;
        const auto misses = std::count_if(it->second.begin(), it->second.end(), [](const Mark &m) { return !m.right; });
        w += 2.0 * double(misses) / double(it->second.size()) / double(card.code.size());
    }
    return w;
}

std::vector<char32_t> Trainer::due() const
{
    std::vector<char32_t> out;
    if (!m_reviews)
        return out;
    for (const char32_t c : m_reviews->due(m_clock.now()))
        if (const Card *card = m_deck.find(c); card && isUnlocked(c) && m_focus.covers(*card))
            out.push_back(c);
    return out;
}

void Trainer::bringBack(const std::vector<char32_t> &characters)
{
    for (const char32_t c : characters)
        if (m_deck.find(c) && std::find(m_broughtBack.begin(), m_broughtBack.end(), c) == m_broughtBack.end())
            m_broughtBack.push_back(c);
}

void Trainer::showNext()
{
    unlockWhereReady();
    std::vector<const Card *> cards = focusCards(true);
    m_current = nullptr;
    if (cards.empty())
        return;
    // Not the same character twice running, nor two of the last three where there
    // are enough to choose from.
    const std::size_t avoid = cards.size() >= 4 ? 2 : cards.size() >= 2 ? 1 : 0;
    // Looks only at the last `avoid` shown characters. Since avoid is always less than
    // cards.size(), at least one card stays eligible for the weighted draw.
    auto recent = [&](char32_t c) {
        return std::find(m_lastShown.end() - std::ptrdiff_t(std::min(avoid, m_lastShown.size())), m_lastShown.end(),
                         c) != m_lastShown.end();
    };
    // Each brought-back character is popped whether or not it is used. One outside the focus or
    // shown just now is dropped, not kept for later.
    while (!m_current && !m_broughtBack.empty()) {
        const Card *card = m_deck.find(m_broughtBack.front());
        m_broughtBack.pop_front();
        if (card && m_focus.covers(*card) && !recent(card->character)) {
            unlock(card->character);
            m_current = card;
        }
    }
    // Takes the first due character, in the order the reviews give, that was not shown just now.
    for (const char32_t c : due()) {
        if (m_current)
            break;
        if (!recent(c)) {
            m_current = m_deck.find(c);
            break;
        }
    }
    if (!m_current) {
        std::vector<const Card *> choice;
        std::vector<double> weights;
        for (const Card *card : cards) {
            if (recent(card->character))
                continue;
            choice.push_back(card);
            weights.push_back(weight(*card));
        }
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        m_current = choice[pick(m_random)];
    }
    // Two entries are kept because avoid never looks further back than that.
    keepLast(m_lastShown, m_current->character, 2);
    m_keys.clear();
    m_gaps.clear();
    m_judgement = {};
    m_wrong = false;
    m_shownAt = m_clock.now();
    // The first key's gap is measured from the moment the card appears.
    m_lastKeyAt = m_clock.elapsed();
}

Trainer::Step Trainer::press(QChar key)
{
    Step step;
    key = key.toUpper();
    // Anything other than A to Z leaves the state unchanged and returns the current judgement.
    if (!m_current || !isKey(key) || key.unicode() > 0x7F) {
        step.judgement = m_judgement;
        return step;
    }
    const qint64 now = m_clock.elapsed();
    m_keys += key;
    // A backwards clock gives a gap of 0, and a very long pause is capped at the largest int.
    m_gaps << int(std::clamp<qint64>(now - m_lastKeyAt, 0, std::numeric_limits<int>::max()));
    m_lastKeyAt = now;

    bool finished = false;
    if (!m_wrong) {
        m_judgement = judge(*m_current, m_keys);
        if (m_judgement.state == Judgement::State::Right) {
            finished = true;
        } else if (m_judgement.state == Judgement::State::Wrong) {
            m_wrong = true;
            // Marks the index of the first wrong key; the keys after it are taken as the retyped
            // code.
            m_wrongAt = m_keys.size() - 1;
            step.wrongNow = true;
        }
    } else {
        // Keys that go on with the whole Cangjie code make it that slip.
        m_judgement = judge(*m_current, m_keys);
        // For example, with accepted code "AB" and keys "AX" (wrong at 1), typing "AB" makes the
        // keys "AXAB"; the part after the wrong key is "AB", which ends with an accepted code, so
        // the try finishes.
        const QString corrected = m_keys.mid(m_wrongAt + 1);
        finished = std::any_of(m_current->accepted.begin(), m_current->accepted.end(),
                               [&](const QString &code) { return corrected.endsWith(code); });
    }
    step.judgement = m_judgement;
    if (!finished)
        return step;

    Try t;
    t.shownAt = m_shownAt;
    t.character = m_current->character;
    t.keys = m_keys;
    t.gaps = m_gaps;
    t.right = !m_wrong;
    // A wrong try always names its slip, so that the log can tell it from a right one.
    t.slip = m_wrong && m_judgement.slip == Slip::None ? Slip::Other : m_wrong ? m_judgement.slip : Slip::None;
    t.focus = m_focus.id;
    // New to the learner: never tried before, in the whole log where it is known.
    const bool firstTry = m_reviews ? m_reviews->memoryOf(t.character) == nullptr : m_byCard.count(t.character) == 0;
    if (firstTry && std::find(m_sessionNew.begin(), m_sessionNew.end(), t.character) == m_sessionNew.end())
        m_sessionNew.push_back(t.character);
    record(t);
    m_session.push_back(t);
    // Runs after record so the new mark counts. Characters unlocked by showNext since the last
    // finished try are handed over as well, then the list is cleared.
    unlockWhereReady();
    step.finished = true;
    step.done = t;
    step.unlocked = m_newlyUnlocked;
    m_newlyUnlocked.clear();
    return step;
}

void Trainer::record(const Try &t)
{
    const Card *card = m_deck.find(t.character);
    if (!card)
        return;
    // A key that repeats in a code gets only one mark per try.
    const Mark mark{t.right, t.recall()};
    keepLast(m_byCard[t.character], mark, kCardMarks);
    QString seen;
    for (const QChar key : card->code) {
        if (seen.contains(key))
            continue;
        seen += key;
        keepLast(m_byKey[key.unicode()], mark, kKeyMarks);
    }
}

void Trainer::beginSession()
{
    m_session.clear();
    m_sessionNew.clear();
}

Summary Trainer::sessionSummary() const
{
    Summary s = summaryOf(m_session);
    s.unlocked = QList<char32_t>(m_sessionNew.begin(), m_sessionNew.end());
    return s;
}

QString Trainer::retyped() const
{
    // After a wrong key, only the keys typed after it form the code being retyped.
    return m_wrong ? m_keys.mid(m_wrongAt + 1) : m_keys;
}

Summary Trainer::summaryOf(const std::vector<Try> &tries) const
{
    return summarize(tries, m_deck);
}

} // namespace tutor::training
