#pragma once

// The trainer's library, without widgets: the deck and how a try is judged
// (judge.h), what comes next (this file), the session (session.h), the memory of
// each character (reviews.h, fsrs.h), the figures (statistics.h, progress.h,
// progressfigures.h), the learner's store (store.h, storethread.h) and its CSV
// (exchange.h).

#include "clock.h"
#include "deck.h"
#include "judge.h"
#include "reviews.h"
#include "statistics.h"
#include "tryrecord.h"

#include <QList>
#include <QPair>
#include <QString>

#include <deque>
#include <optional>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tutor::training {

// What is drilled: the tutor's own order, or the characters of one key's code, of
// one conversion chart, or of the charts of one colour group's keys.
struct Focus
{
    enum class Kind { Whole, Key, Chart, Group };
    QString id;            // as the store keeps it: "", "key:K", "chart:K", "group:紅色"
    QString keys;          // the keys it covers; empty for the whole order
    bool onCharts = false; // the characters the keys' conversion charts show, not those typed with the keys
    Kind kind = Kind::Whole;
    QString groupName; // a colour group's name, for a focus on its charts

    static Focus whole() { return {}; }
    static Focus key(QChar key);
    static Focus chart(QChar key);
    static Focus group(const QString &name, const QString &keys);
    bool covers(const Card &card) const;
};

// The trainer's model: which character comes next, how the keys typed at it are
// judged, and when new characters join. It keeps no widget and no file: the window
// shows a card and hands over the keys; each finished try goes to the store.
class Trainer
{
public:
    // What the learner can change, and the rules of unlocking.
    struct Rules
    {
        int targetRecall = 2000; // ms: the median recall a set must reach to grow
        double accuracy = 0.95;  // of the set's last tries
        int firstSet = 4;        // characters a focus starts with
        int batch = 3;           // characters unlocked at once
        int currentSet = 8;      // the most recently unlocked, which must be known before more come
        int triesPerCard = 3;    // of each, the last tries that count
    };

    Trainer(const Deck &deck, const Clock &clock, quint32 seed = std::random_device{}());

    // The learner's history from the store: the last tries, oldest first, and the
    // characters unlocked so far.
    void restore(const std::vector<Try> &tries, const QList<QPair<char32_t, qint64>> &unlocked);

    const Rules &rules() const { return m_rules; }
    void setTargetRecall(int ms);

    void setFocus(const Focus &focus);
    const Focus &focus() const { return m_focus; }
    // Whether the focus has characters at all.
    bool hasCards() const;

    // The memory of the characters met, kept by the caller from the whole log and
    // each try after it: with it, the characters due come first. Null: none yet.
    void setReviews(const Reviews *reviews) { m_reviews = reviews; }
    // The characters of the focus due today, the most forgotten first.
    std::vector<char32_t> due() const;

    // Characters a passage typed found wrong or slow: each comes next, once, where
    // the focus covers it (unlocked with it where it was not yet), before those due.
    void bringBack(const std::vector<char32_t> &characters);
    const std::deque<char32_t> &broughtBack() const { return m_broughtBack; }

    // Picks the next character (one brought back, else a due one where there is one
    // not shown just now) and notes when it appears.
    void showNext();
    const Card *current() const { return m_current; }
    // The keys typed at the current character so far.
    const QString &typed() const { return m_keys; }
    // The keys of the code being typed now: after a wrong key, those typed after it.
    QString retyped() const;
    // The judgement of the first keys, once they are wrong or right.
    const Judgement &judgement() const { return m_judgement; }

    struct Step
    {
        Judgement judgement;      // of the try's first keys
        bool wrongNow = false;    // this key made the try wrong
        bool finished = false;    // the right code is typed: the try is over
        std::optional<Try> done;  // the finished try, for the store
        QList<char32_t> unlocked; // characters unlocked since the last finished try
    };
    // A key A to Z typed at the current character. After a wrong key the learner
    // types the right code; the try ends when its last keys are an accepted code.
    Step press(QChar key);

    // The figures of the tries since the session began (the trainer was made or
    // beginSession was called).
    void beginSession();
    Summary sessionSummary() const;
    Summary summaryOf(const std::vector<Try> &tries) const;

    // The characters unlocked, in the order of unlocking.
    const std::vector<char32_t> &unlocked() const { return m_unlockedOrder; }
    bool isUnlocked(char32_t character) const { return m_unlocked.count(character) != 0; }

private:
    struct Mark
    {
        bool right;
        int recall;
    };
    void record(const Try &t);
    void unlockWhereReady();
    void unlock(char32_t character);
    std::vector<const Card *> focusCards(bool unlockedOnly) const;
    double weight(const Card &card) const;

    const Deck &m_deck;
    const Clock &m_clock;
    const Reviews *m_reviews = nullptr;
    std::mt19937 m_random;
    Rules m_rules;
    Focus m_focus;

    std::unordered_set<char32_t> m_unlocked;
    std::vector<char32_t> m_unlockedOrder;
    QList<char32_t> m_newlyUnlocked;
    std::unordered_map<char32_t, std::deque<Mark>> m_byCard;
    std::unordered_map<char16_t, std::deque<Mark>> m_byKey;

    const Card *m_current = nullptr;
    std::deque<char32_t> m_lastShown;
    qint64 m_shownAt = 0;
    qint64 m_lastKeyAt = 0;
    QString m_keys;
    QList<int> m_gaps;
    Judgement m_judgement;
    bool m_wrong = false;
    std::deque<char32_t> m_broughtBack;
    qsizetype m_wrongAt = 0; // where in the keys the first wrong one stands

    std::vector<Try> m_session;
    std::vector<char32_t> m_sessionNew; // tried for the first time in the session
};

} // namespace tutor::training
