/*
 * Follows one passage as it is typed through an input method. PassageTyping takes pre-edit, commit
 * and Backspace events and times each committed character by the clock. After every change it
 * aligns all committed text against the passage again with compare(). The figures, the test's
 * count and the stored record are read from that alignment, together with per-place slip counts
 * kept through corrections. charactersToTrain picks characters to drill from the figures, and
 * replays a stored passage on a clock that reads zero.
 */
#include "typing.h"

#include "codes.h"

#include <QList>

#include <algorithm>
#include <map>

namespace tutor::training {

namespace {

std::u32string toU32(const QString &s)
{
    std::u32string out;
    // The UTF-16 length is an upper bound on the number of code points, so the string never grows
    // past the reserved size.
    out.reserve(std::size_t(s.size()));
    for (const uint c : s.toUcs4())
        out.push_back(char32_t(c));
    return out;
}

// What an alignment step does, for the way back through the table.
enum Step : quint8 { Diagonal, Skip, Extra };

} // namespace

char32_t halfWidthOf(char32_t fullWidth)
{
    // The full-width forms of ASCII (U+FF01 ... U+FF5E), and the marks an input
    // method's punctuation keys give that have a plain key of their own.
    if (fullWidth >= 0xFF01 && fullWidth <= 0xFF5E)
        return fullWidth - 0xFF01 + u'!';
    switch (fullWidth) {
    case U'。':
        return U'.';
    case U'、':
        return U'\\';
    case U'「':
    case U'」':
    case U'『':
    case U'』':
        return U'"';
    case U'《':
        return U'<';
    case U'》':
        return U'>';
    case U'…':
        return U'^';
    case U'—':
        return U'_';
    default:
        return 0;
    }
}

Comparison compare(std::u32string_view passage, std::u32string_view typed)
{
    const int n = int(passage.size());
    const int m = int(typed.size());
    Comparison out;
    // Places the alignment never reaches stay Untyped, and typed characters never given a place
    // keep -1, meaning extra.
    out.marks.assign(std::size_t(n), Mark::Untyped);
    out.typedFor.assign(std::size_t(n), 0);
    out.placeOf.assign(std::size_t(m), -1);
    if (m == 0)
        return out;

    // cost[i][j]: the fewest slips that make the first i characters typed out of the
    // passage's first j. Row by row; the steps kept for the way back.
    const int width = n + 1;
    const auto cells = std::size_t(width);
    std::vector<int> previous(cells), row(cells);
    // Only two rows of costs are kept, but the way back needs the whole (m+1) x (n+1) table of
    // steps.
    std::vector<Step> steps(std::size_t(m + 1) * cells);
    // Row 0 and column 0: j passage characters missed with nothing typed cost j, and i characters
    // typed against no passage are all extra and cost i.
    for (int j = 0; j <= n; ++j) {
        previous[std::size_t(j)] = j;
        steps[std::size_t(j)] = Skip;
    }
    for (int i = 1; i <= m; ++i) {
        row[0] = i;
        steps[std::size_t(i) * std::size_t(width)] = Extra;
        for (int j = 1; j <= n; ++j) {
            const int diagonal = previous[std::size_t(j - 1)] + (typed[std::size_t(i - 1)] == passage[std::size_t(j - 1)] ? 0 : 1);
            const int skip = row[std::size_t(j - 1)] + 1;
            const int extra = previous[std::size_t(j)] + 1;
            // On a tie: typed for this place, else this place missed, else extra.
            int best = diagonal;
            Step step = Diagonal;
            // The strict comparisons keep the earlier choice on a tie, so ties go Diagonal, then
            // Skip, then Extra.
            if (skip < best) {
                best = skip;
                step = Skip;
            }
            if (extra < best) {
                best = extra;
                step = Extra;
            }
            row[std::size_t(j)] = best;
            steps[std::size_t(i) * std::size_t(width) + std::size_t(j)] = step;
        }
        std::swap(previous, row);
    }
    // previous is now the last row: the end that costs least, the furthest on a tie.
    int j = 0;
    // Because of <=, j moves on at every equal cost. Passage "abc" typed as "ac" gives a last row
    // of 2,1,1,1, so j = 3: 'b' Missed and 'c' Right, not 'c' Wrong for 'b'.
    for (int k = 1; k <= n; ++k)
        if (previous[std::size_t(k)] <= previous[std::size_t(j)])
            j = k;
    out.reached = j;

    // Walks back from (m, reached) to (0, 0). Row 0 holds only Skip and column 0 only Extra, so
    // both indices reach zero.
    for (int i = m; i > 0 || j > 0;) {
        switch (steps[std::size_t(i) * std::size_t(width) + std::size_t(j)]) {
        case Diagonal: {
            --i;
            --j;
            out.placeOf[std::size_t(i)] = j;
            const char32_t c = typed[std::size_t(i)];
            if (c == passage[std::size_t(j)]) {
                out.marks[std::size_t(j)] = Mark::Right;
                ++out.right;
            } else {
                out.marks[std::size_t(j)] = Mark::Wrong;
                out.typedFor[std::size_t(j)] = c;
                ++out.wrong;
                // A wrong character that is the due mark's half-width form also counts in
                // halfWidth, and still counts as wrong.
                if (c == halfWidthOf(passage[std::size_t(j)]))
                    ++out.halfWidth;
            }
            break;
        }
        case Skip:
            --j;
            out.marks[std::size_t(j)] = Mark::Missed;
            ++out.missed;
            break;
        case Extra:
            --i;
            ++out.extra;
            break;
        }
    }
    return out;
}

QString keysOfPreedit(const QString &preedit)
{
    QString keys;
    for (const QChar c : preedit) {
        // Separators are dropped. Any other character must read as a key, or the whole pre-edit
        // gives no keys.
        if (c == u' ' || c == u'\'')
            continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            keys += c.toUpper();
            continue;
        }
        QChar key;
        // Searches keys A to Y for the one whose Quick radical is this character, and the first
        // match wins.
        for (char16_t k = u'A'; k <= u'Y' && key.isNull(); ++k)
            if (assets::quickRadical(QChar(k)) == c)
                key = QChar(k);
        if (key.isNull())
            return {};
        keys += key;
    }
    return keys;
}

// A negative testSeconds counts as practice, and a practice keeps a deduction of 0 whatever is
// passed.
PassageTyping::PassageTyping(const Clock &clock, QString name, const QString &shown, int testSeconds, int deduction)
    : m_clock(clock)
    , m_name(std::move(name))
    , m_shown(toU32(shown))
    , m_testSeconds(std::max(0, testSeconds))
    , m_deduction(testSeconds > 0 ? std::max(0, deduction) : 0)
{
    // One slip counter per passage place. The comparison is built at once, so marks and placeOf
    // are sized before any event arrives.
    m_slipsAt.assign(m_shown.size(), 0);
    compareAgain();
}

void PassageTyping::preedit(const QString &text)
{
    if (m_finished || text == m_preedit)
        return;
    const qint64 tick = m_clock.elapsed();
    // The first event of any kind starts the passage: wall time for the record, and monotonic
    // ticks for every duration.
    if (!m_started) {
        m_started = true;
        m_startedAt = m_clock.now();
        m_startTick = m_lastTick = tick;
    }
    if (!text.isEmpty()) {
        if (m_firstPreedit < 0)
            m_firstPreedit = tick;
        m_lastPreedit = tick;
        const QString keys = keysOfPreedit(text);
        // Keys are replaced only when the pre-edit reads as a code, so a later candidate display
        // keeps the keys of the code.
        if (!keys.isEmpty())
            m_keys = keys;
    }
    m_preedit = text;
}

void PassageTyping::commit(const QString &text)
{
    if (m_finished || text.isEmpty())
        return;
    const qint64 tick = m_clock.elapsed();
    if (!m_started) {
        m_started = true;
        m_startedAt = m_clock.now();
        m_startTick = m_lastTick = tick;
    }
    // Without a pre-edit (a punctuation key), the whole wait is the pause.
    const qint64 first = m_firstPreedit >= 0 ? m_firstPreedit : tick;
    const qint64 last = m_lastPreedit >= 0 ? m_lastPreedit : tick;
    const qint64 times[3] = {std::max<qint64>(0, first - m_lastTick), std::max<qint64>(0, last - first),
                             std::max<qint64>(0, tick - last)};
    const std::u32string characters = toU32(text);
    const qint64 count = qint64(characters.size());
    for (std::size_t k = 0; k < characters.size(); ++k) {
        // A phrase's times shared among its characters, what does not divide to the first.
        const auto share = [&](qint64 t) { return int(t / count + (k == 0 ? t % count : 0)); };
        TypedCharacter c;
        c.character = characters[k];
        c.pause = share(times[0]);
        c.composing = share(times[1]);
        c.choosing = share(times[2]);
        // The keys read back belong to a character committed alone.
        if (count == 1)
            c.keys = m_keys;
        m_typed.push_back(c);
    }
    m_lastTick = tick;
    m_firstPreedit = m_lastPreedit = -1;
    m_keys.clear();
    m_preedit.clear();
    compareAgain();
}

bool PassageTyping::backspace()
{
    if (m_finished || m_typed.empty())
        return false;
    // compareAgain runs after each change, so placeOf has one entry per typed character and back()
    // is the place of the last one.
    const int place = m_comparison.placeOf.back();
    // A wrong character taken back is still counted at its place, so corrected slips reach
    // mostMissed.
    if (place >= 0 && m_comparison.marks[std::size_t(place)] == Mark::Wrong)
        ++m_slipsAt[std::size_t(place)];
    m_typed.pop_back();
    ++m_removed;
    m_lastTick = m_clock.elapsed();
    compareAgain();
    return true;
}

void PassageTyping::restore(const std::vector<TypedCharacter> &typed)
{
    // Restored characters keep their stored times, and no tick or slip count is touched.
    m_started = m_started || !typed.empty();
    m_typed.insert(m_typed.end(), typed.begin(), typed.end());
    compareAgain();
}

void PassageTyping::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // A test ends no later than its length after the start: 300 s gives start + 300000. A practice
    // ends at its last commit or Backspace.
    m_endTick = m_started ? m_clock.elapsed() : 0;
    if (isTest() && m_started)
        m_endTick = std::min(m_endTick, m_startTick + qint64(m_testSeconds) * 1000);
    else if (m_started)
        m_endTick = std::max(m_startTick, m_lastTick);
}

bool PassageTyping::done() const
{
    return m_finished ||
           (!m_shown.empty() && m_comparison.reached == int(m_shown.size()) && m_comparison.marks.back() == Mark::Right);
}

qint64 PassageTyping::elapsed() const
{
    if (!m_started)
        return 0;
    return (m_finished ? m_endTick : m_clock.elapsed()) - m_startTick;
}

qint64 PassageTyping::remaining() const
{
    return std::max<qint64>(0, qint64(m_testSeconds) * 1000 - elapsed());
}

void PassageTyping::compareAgain()
{
    std::u32string typed;
    typed.reserve(m_typed.size());
    for (const TypedCharacter &c : m_typed)
        typed.push_back(c.character);
    m_comparison = compare(m_shown, typed);
}

TypingFigures PassageTyping::figures() const
{
    TypingFigures f;
    const Comparison &c = m_comparison;
    // A practice's time runs to its last commit; the test's to its end.
    f.ms = isTest() ? elapsed() : (m_started ? (m_finished ? m_endTick : m_lastTick) - m_startTick : 0);
    if (f.ms > 0) {
        f.net = c.right * 60000.0 / double(f.ms);
        f.gross = double(m_typed.size()) * 60000.0 / double(f.ms);
    }
    const int all = c.right + c.slips();
    f.accuracy = all > 0 ? double(c.right) / all : 1.0;

    std::vector<std::pair<char32_t, int>> slowest;
    for (std::size_t i = 0; i < m_typed.size(); ++i) {
        const TypedCharacter &t = m_typed[i];
        f.pausing += t.pause;
        f.composing += t.composing;
        f.choosing += t.choosing;
        const int place = c.placeOf[i];
        // Only characters that now stand Right are ranked, and stable_sort keeps typing order
        // among equal times.
        if (place >= 0 && c.marks[std::size_t(place)] == Mark::Right)
            slowest.emplace_back(t.character, t.total());
    }
    std::stable_sort(slowest.begin(), slowest.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    if (slowest.size() > 5)
        slowest.resize(5);
    f.slowest = std::move(slowest);

    std::map<char32_t, int> missed;
    std::vector<char32_t> order;
    for (std::size_t p = 0; p < m_shown.size(); ++p) {
        // Slips counted as they were taken back, plus one for a place now Wrong or Missed. Places
        // of the same character add together.
        const int count = m_slipsAt[p] + (c.marks[p] == Mark::Wrong || c.marks[p] == Mark::Missed ? 1 : 0);
        if (count == 0)
            continue;
        // order keeps each character at its first place in the passage, so equal counts stay in
        // passage order after stable_sort.
        if (!missed.contains(m_shown[p]))
            order.push_back(m_shown[p]);
        missed[m_shown[p]] += count;
    }
    for (const char32_t ch : order)
        f.mostMissed.emplace_back(ch, missed[ch]);
    std::stable_sort(f.mostMissed.begin(), f.mostMissed.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    if (f.mostMissed.size() > 5)
        f.mostMissed.resize(5);
    return f;
}

TestResult PassageTyping::testResult() const
{
    TestResult r;
    r.reached = m_comparison.reached;
    r.slips = m_comparison.slips();
    r.deduction = m_deduction;
    // For example, reached 120, 3 slips and deduction 1 give net 117, and over 300 s a perMinute
    // of 23.4. Extra characters count as slips too.
    r.net = std::max(0, r.reached - r.deduction * r.slips);
    r.perMinute = m_testSeconds > 0 ? r.net * 60.0 / m_testSeconds : 0;
    return r;
}

TypedPassage PassageTyping::record() const
{
    TypedPassage p;
    p.startedAt = m_startedAt;
    p.passage = m_name;
    // elapsed is read at the call, so a record taken before finish holds the time so far.
    p.shown = QString::fromUcs4(m_shown.data(), qsizetype(m_shown.size()));
    p.typed = m_typed;
    p.removed = m_removed;
    p.elapsed = elapsed();
    p.testSeconds = m_testSeconds;
    p.deduction = m_deduction;
    return p;
}

std::vector<char32_t> charactersToTrain(const TypedPassage &passage)
{
    // Typed again on a clock that stands still: the same marks and times.
    struct Still final : Clock
    {
        qint64 now() const override { return 0; }
        qint64 elapsed() const override { return 0; }
    } still;
    // Rebuilt as a practice from the stored characters. slipsAt starts at zero, so only places
    // still Wrong or Missed are counted.
    PassageTyping again(still, passage.passage, passage.shown);
    again.restore(passage.typed);
    return charactersToTrain(again);
}

std::vector<char32_t> charactersToTrain(const PassageTyping &typing)
{
    std::vector<char32_t> out;
    const auto add = [&out](char32_t c) {
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    };
    const TypingFigures f = typing.figures();
    for (const auto &[c, count] : f.mostMissed)
        add(c);
    std::vector<int> times;
    for (const TypedCharacter &t : typing.typed())
        times.push_back(t.total());
    if (times.empty())
        return out;
    // times.size() / 2 picks the upper middle for an even count: times of 400, 800, 1200 and 3000
    // give 1200.
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    // A median of 900 ms gives the 2000 floor, and a median of 1500 gives 3000. Only the five
    // slowest right characters are checked against it.
    const int slow = std::max(2000, 2 * times[times.size() / 2]);
    for (const auto &[c, ms] : f.slowest)
        if (ms > slow)
            add(c);
    return out;
}

} // namespace tutor::training
