/*
 * Ties a Trainer to the learner's history and to a session's limits. The constructor fixes the
 * focuses, restore loads the last tries and settings so keys are taken, and beginLogRead with
 * handOver swaps in a Progress built from the whole log, replaying tries made meanwhile. forget
 * starts all of it over. begin, press and next run a session until its tries or its time run out,
 * while learning and figures keep their results until the inputs they depend on change.
 */
#include "session.h"

#include <algorithm>

namespace tutor::training {

Session::Session(const Deck &deck, const Clock &clock, const std::vector<FocusGroup> &groups, quint32 seed)
    : m_deck(deck)
    , m_clock(clock)
    , m_seed(seed)
{
    // The trainer sits in an optional so that forget can build it again with the same deck, clock
    // and seed.
    m_trainer.emplace(m_deck, m_clock, m_seed);
    // The order is the whole order, then the groups, then 26 chart focuses, then 25 key focuses;
    // the indexes the view passes rely on it.
    m_focuses.push_back(Focus::whole());
    for (const FocusGroup &g : groups)
        m_focuses.push_back(Focus::group(g.name, g.keys));
    for (char k = 'A'; k <= 'Z'; ++k)
        m_focuses.push_back(Focus::chart(QLatin1Char(k)));
    // No code has Z.
    for (char k = 'A'; k <= 'Y'; ++k)
        m_focuses.push_back(Focus::key(QLatin1Char(k)));
}

int Session::focusIndex() const
{
    const auto at = std::find_if(m_focuses.begin(), m_focuses.end(),
                                 [&](const Focus &f) { return f.id == trainer().focus().id; });
    // A focus held by the trainer that is not in the list reads as index 0, the whole order.
    return at == m_focuses.end() ? 0 : int(at - m_focuses.begin());
}

bool Session::chooseFocus(int index)
{
    if (index < 0 || index >= int(m_focuses.size()))
        return false;
    trainer().setFocus(m_focuses[std::size_t(index)]);
    return true;
}

int Session::targetIndex() const
{
    const auto at = std::find(kTargets.begin(), kTargets.end(), trainer().rules().targetRecall);
    // A target that is not among kTargets reads as index 2, the 2000 ms entry.
    return at == kTargets.end() ? 2 : int(at - kTargets.begin());
}

bool Session::chooseTarget(int index)
{
    if (index < 0 || index >= int(kTargets.size()))
        return false;
    trainer().setTargetRecall(kTargets[std::size_t(index)]);
    return true;
}

int Session::goalIndex() const
{
    const auto at = std::find(kGoals.begin(), kGoals.end(), m_goal);
    return at == kGoals.end() ? -1 : int(at - kGoals.begin());
}

bool Session::chooseGoal(int index)
{
    if (index < 0 || index >= int(kGoals.size()))
        return false;
    m_goal = kGoals[std::size_t(index)];
    return true;
}

void Session::restore(const std::vector<Try> &tries, const QList<QPair<char32_t, qint64>> &unlocked,
                      const QVariantMap &settings)
{
    trainer().restore(tries, unlocked);
    // The kept target is applied as it stands, even outside kTargets; targetIndex then reports 2.
    if (const QVariant target = settings.value(QString::fromUtf16(kTargetSetting)); target.isValid())
        trainer().setTargetRecall(target.toInt());
    const QString focus = settings.value(QString::fromUtf16(kFocusSetting)).toString();
    // A missing or unknown focus id leaves the trainer's focus as it was.
    for (const Focus &f : m_focuses)
        if (f.id == focus)
            trainer().setFocus(f);
    if (const QVariant goal = settings.value(QString::fromUtf16(kGoalSetting)); goal.isValid())
        m_goal = std::clamp(goal.toInt(), 1, 10000);
    m_loaded = true;
}

Session::LogRead Session::beginLogRead()
{
    m_logRead = false;
    m_whileReading.clear();
    // The returned id is the count after this read, so any read begun earlier carries a smaller id
    // and handOver refuses it. Until then, finished tries wait in m_whileReading.
    return {++m_reads, std::make_shared<Progress>(m_deck)};
}

bool Session::handOver(const LogRead &read)
{
    if (read.id != m_reads || !read.progress)
        return false;
    m_progress = read.progress;
    // Tries finished during the read are added after the log, in the order they were made, and
    // std::exchange empties the buffer.
    for (const Try &t : std::exchange(m_whileReading, {}))
        m_progress->add(t);
    m_logRead = true;
    // The cached figures are dropped so the next figures() call works from the new progress.
    m_figures.reset();
    trainer().setReviews(&m_progress->reviews());
    return true;
}

void Session::forget()
{
    // A read under way is dropped when it ends: its id is no longer the last.
    ++m_reads;
    m_trainer.reset();
    m_trainer.emplace(m_deck, m_clock, m_seed);
    m_loaded = false;
    m_logRead = false;
    m_progress.reset();
    m_whileReading.clear();
    m_figures.reset();
    // A tries count of -1 in the key makes sure learning() recomputes after the next read.
    m_learningOf = {-1, 0, 0};
    m_passages.clear();
    m_timesTyped.clear();
}

void Session::begin()
{
    m_summary = false;
    m_sessionTries = 0;
    m_sessionStart = m_clock.elapsed();
    trainer().beginSession();
    next();
}

void Session::next()
{
    const bool over = m_sessionTries >= kTries || m_clock.elapsed() - m_sessionStart >= kLength;
    // A session with no try yet never ends, even after kLength, so the call from begin always
    // shows a character.
    if (m_sessionTries > 0 && over)
        m_summary = true;
    else
        trainer().showNext();
}

Trainer::Step Session::press(QChar key)
{
    // An empty step is returned when nothing is loaded, a summary is up, or no character is shown.
    if (!m_loaded || m_summary || !trainer().current())
        return {};
    Trainer::Step step = trainer().press(key);
    if (!step.finished)
        return step;
    // Before the log is read, finished tries are held back and added to the progress in handOver.
    if (m_logRead)
        m_progress->add(*step.done);
    else
        m_whileReading.push_back(*step.done);
    ++m_sessionTries;
    next();
    return step;
}

Session::Advice Session::advise(const Summary &summary, int targetRecall)
{
    Advice a;
    // For example, an accuracy of 0.85 drills the first missed key listed. An accuracy of 0.95
    // with a median of 2400 ms against a 2000 ms target gives Faster with up to three of the
    // slowest. Without missed keys, accuracy alone never gives DrillKey.
    if (!summary.missedKeys.isEmpty() && summary.accuracy() < 0.9) {
        a.kind = Advice::Kind::DrillKey;
        a.key = summary.missedKeys.front();
    } else if (summary.medianRecall > targetRecall) {
        a.kind = Advice::Kind::Faster;
        a.slow = summary.slow.mid(0, 3);
    }
    return a;
}

Learning Session::learning() const
{
    if (!m_logRead)
        return {};
    const qint64 now = m_clock.now();
    // The key is the number of tries in the progress, today's day and the number unlocked;
    // learning is worked out again only when one of them changes.
    const auto of = std::make_tuple(m_progress->tries(), dayOf(now), qsizetype(trainer().unlocked().size()));
    if (of != m_learningOf) {
        m_learning = training::learning(m_progress->reviews(), int(trainer().unlocked().size()), now);
        m_learningOf = of;
    }
    return m_learning;
}

void Session::setPassages(const std::vector<TypedPassage> &passages)
{
    m_passages.clear();
    // setPassages replaces the list and the counts, while addPassages appends and counts each
    // passage by its text.
    m_timesTyped.clear();
    addPassages(passages);
}

void Session::addPassages(const std::vector<TypedPassage> &passages)
{
    for (const TypedPassage &p : passages) {
        m_passages.push_back(p);
        ++m_timesTyped[p.passage];
    }
}

int Session::timesTyped(const QString &passage) const
{
    const auto it = m_timesTyped.find(passage);
    return it == m_timesTyped.end() ? 0 : it->second;
}

std::shared_ptr<const ProgressFigures> Session::figures() const
{
    if (!m_logRead)
        return nullptr;
    const qint64 now = m_clock.now();
    const int unlocked = int(trainer().unlocked().size());
    const auto of = std::make_tuple(m_progress->tries(), dayOf(now), qsizetype(unlocked), m_goal, m_passages.size());
    if (!m_figures || of != m_figuresOf) {
        // Holders of an earlier pointer keep their figures while a new object replaces m_figures.
        // A null m_figures, after handOver or forget, always forces a new computation.
        m_figures = std::make_shared<const ProgressFigures>(
            progressFigures(*m_progress, now, unlocked, m_goal, m_passages));
        m_figuresOf = of;
    }
    return m_figures;
}

} // namespace tutor::training
