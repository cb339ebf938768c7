#pragma once

// A training session and what it stands on, without widgets: the focuses that can
// be drilled, the learner's history as it is read back (first the last tries, then
// the whole log on the store's thread, handed over here), what a session is (its
// tries, its end, its summary and the advice in it), the one count of what is learnt
// and due, and the figures of the progress pages. The training's view
// (app/training/) draws what it says and passes it the keys and the choices.

#include "clock.h"
#include "deck.h"
#include "progress.h"
#include "progressfigures.h"
#include "trainer.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tutor::training {

// A colour group as the lessons name it, with its keys: a focus of its own.
struct FocusGroup
{
    QString name;
    QString keys;
};

class Session
{
public:
    // A session is this many tries or this long, whichever comes first.
    static constexpr int kTries = 50;
    static constexpr qint64 kLength = 5 * 60 * 1000;
    // The tries read back at start, to know the weak and the strong.
    static constexpr int kTriesRestored = 5000;
    // The recall times a learner can aim at, in milliseconds, and the daily goals, in tries.
    static constexpr std::array<int, 5> kTargets{1000, 1500, 2000, 3000, 5000};
    static constexpr std::array<int, 5> kGoals{20, 50, 100, 200, 300};
    // The settings the store keeps for it.
    static constexpr const char16_t *kFocusSetting = u"focus";
    static constexpr const char16_t *kTargetSetting = u"targetRecall";
    static constexpr const char16_t *kGoalSetting = u"dailyGoal";

    // The groups make focuses of their own, after the whole order and before the
    // charts of each key and the codes with each key.
    Session(const Deck &deck, const Clock &clock, const std::vector<FocusGroup> &groups,
            quint32 seed = std::random_device{}());

    Trainer &trainer() { return *m_trainer; }
    const Trainer &trainer() const { return *m_trainer; }

    // The focuses, in the order they are offered; the index of the one drilled.
    const std::vector<Focus> &focuses() const { return m_focuses; }
    int focusIndex() const;
    // Drills another focus from the next character on (a new session is the
    // caller's to begin). False for an index out of range.
    bool chooseFocus(int index);
    // The index of the recall time aimed at in kTargets (2 s where it is none of them).
    int targetIndex() const;
    bool chooseTarget(int index);
    int goal() const { return m_goal; }
    // The index of the daily goal in kGoals, or -1.
    int goalIndex() const;
    bool chooseGoal(int index);

    // The history, as the store reads it back: the last tries (oldest first), the
    // characters unlocked, and the settings kept. Training can begin after it.
    void restore(const std::vector<Try> &tries, const QList<QPair<char32_t, qint64>> &unlocked,
                 const QVariantMap &settings);
    bool loaded() const { return m_loaded; }

    // The whole log, read on the store's thread into a progress of its own and
    // handed over when it is done. Only the last read begun is taken: one begun
    // before it (an import began another) is dropped. Tries made while it is read
    // are added after it.
    struct LogRead
    {
        quint64 id = 0;
        std::shared_ptr<Progress> progress;
    };
    LogRead beginLogRead();
    // False where the read is not the last begun.
    bool handOver(const LogRead &read);
    bool logRead() const { return m_logRead; }
    // The progress, once the whole log is read; null before.
    const Progress *progress() const { return m_logRead ? m_progress.get() : nullptr; }
    // The history changed under it (an import added tries): all of it is read again.
    void forget();

    // A session begins: its figures start afresh and the first character is shown.
    void begin();
    // A key typed at the character shown. A finished try is counted, kept in the
    // progress (or until the log is read), and the next character or the summary
    // follows; the step says what the key did. Nothing happens in a summary, before
    // the history is known or without a character.
    Trainer::Step press(QChar key);
    // A session is over after kTries tries or kLength, whichever comes first, once
    // a try was made; then its summary is shown until a new one begins.
    bool inSummary() const { return m_summary; }
    int sessionTries() const { return m_sessionTries; }
    // Shows the next character, or the summary where the session is over.
    void next();

    // What the summary advises next.
    struct Advice
    {
        enum class Kind {
            DrillKey,      // accuracy under 90 %: drill the codes with the most missed key
            Faster,        // recall slower than aimed at: the slowest characters again
            NewCharacters, // on to new characters
        };
        Kind kind = Kind::NewCharacters;
        QChar key;             // DrillKey: the key
        QList<char32_t> slow;  // Faster: up to three of the slowest
    };
    static Advice advise(const Summary &summary, int targetRecall);

    // What is learnt, due and new, now: one count for the button, the status line
    // and the progress. Known once the log is read (zeros before).
    Learning learning() const;
    int dueToday() const { return learning().due; }

    // Passages typed: those the store kept, handed over once read, and each typed
    // since. The progress's typing page is drawn from them, and the passage to type
    // next is the one typed fewest times.
    void setPassages(const std::vector<TypedPassage> &passages);
    void addPassages(const std::vector<TypedPassage> &passages);
    const std::vector<TypedPassage> &passages() const { return m_passages; }
    int timesTyped(const QString &passage) const;

    // The progress pages' figures, now; worked out again only when a try, the day,
    // the characters unlocked or the goal changed. Null before the log is read.
    std::shared_ptr<const ProgressFigures> figures() const;

private:
    const Deck &m_deck;
    const Clock &m_clock;
    quint32 m_seed;
    std::optional<Trainer> m_trainer; // made again when the history is read again
    std::vector<Focus> m_focuses;
    int m_goal = 50;

    bool m_loaded = false;
    bool m_logRead = false;
    quint64 m_reads = 0; // the log reads begun
    std::shared_ptr<Progress> m_progress;
    std::vector<Try> m_whileReading;

    bool m_summary = false;
    int m_sessionTries = 0;
    qint64 m_sessionStart = 0;

    mutable Learning m_learning;
    mutable std::tuple<qint64, qint64, qsizetype> m_learningOf{-1, 0, 0}; // tries, day, unlocked
    std::vector<TypedPassage> m_passages;
    std::unordered_map<QString, int> m_timesTyped;
    mutable std::shared_ptr<const ProgressFigures> m_figures;
    // tries, day, unlocked, goal, passages
    mutable std::tuple<qint64, qint64, qsizetype, int, std::size_t> m_figuresOf{-1, 0, 0, 0, 0};
};

} // namespace tutor::training
