/*
 * Builds the built-in passage list once from the generated table, and picks the passage a learner
 * types next. builtInPassages converts every table row on its first call and keeps the list in a
 * function-local static, so the pointers that findPassage and nextPassage return stay valid while
 * the program runs. inSet and leastLength define the sets a learner chooses from. nextPassage
 * scans the whole list, using tests the caller passes for kind, known characters and times typed
 * before.
 */
#include "passages.h"

#include "passagetable.h"

#include <QList>

#include <algorithm>
#include <tuple>

namespace tutor::training {

namespace {

// Any kind string not listed, "school" among them, becomes School.
Passage::Kind kindOf(const QString &kind)
{
    if (kind == u"notice")
        return Passage::Kind::Notice;
    if (kind == u"letter")
        return Passage::Kind::Letter;
    if (kind == u"report")
        return Passage::Kind::Report;
    if (kind == u"example")
        return Passage::Kind::Example;
    if (kind == u"lesson")
        return Passage::Kind::Lesson;
    return Passage::Kind::School;
}

// Code points in U+3400 to U+9FFF and U+20000 to U+3FFFF count as Chinese characters; punctuation
// and Latin letters fall outside.
bool isHan(char32_t c)
{
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

} // namespace

const std::vector<Passage> &builtInPassages()
{
    // Built on the first call; C++ runs a static local's initialiser once, even with concurrent
    // callers.
    static const std::vector<Passage> all = [] {
        std::vector<Passage> out;
        out.reserve(passagetable::kRowCount);
        for (std::uint32_t i = 0; i < passagetable::kRowCount; ++i) {
            const passagetable::Row &r = passagetable::kRows[i];
            Passage p;
            p.name = QString::fromUtf16(r.name);
            p.kind = kindOf(QString::fromUtf16(r.kind));
            p.title = QString::fromUtf16(r.title);
            p.text = QString::fromUtf16(r.text);
            p.grade = r.grade;
            // Counts code points, so a character beyond U+FFFF counts once although it takes two
            // UTF-16 units.
            p.length = int(p.text.toUcs4().size());
            out.push_back(std::move(p));
        }
        return out;
    }();
    return all;
}

bool inSet(PassageSet set, Passage::Kind kind)
{
    using K = Passage::Kind;
    switch (set) {
    // All leaves out the example and lesson sentences, which only Sentences offers.
    case PassageSet::All: return kind != K::Example && kind != K::Lesson;
    case PassageSet::Notices: return kind == K::Notice;
    case PassageSet::Letters: return kind == K::Letter;
    case PassageSet::Reports: return kind == K::Report;
    case PassageSet::School: return kind == K::School;
    case PassageSet::Sentences: return kind == K::Example || kind == K::Lesson;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

int leastLength(PassageSet set)
{
    return set == PassageSet::Sentences ? 1 : 50;
}

const Passage *findPassage(const QString &name)
{
    const std::vector<Passage> &all = builtInPassages();
    // A linear search that returns the first passage with the name, or nullptr when none has it.
    const auto it = std::find_if(all.begin(), all.end(), [&](const Passage &p) { return p.name == name; });
    return it == all.end() ? nullptr : &*it;
}

const Passage *nextPassage(const std::function<bool(Passage::Kind)> &kinds, int least,
                           const std::function<bool(char32_t)> &known,
                           const std::function<int(const QString &)> &typedBefore)
{
    const Passage *best = nullptr;
    // Fewest times typed, then the most known (as a share: known x all of best
    // against known of best x all, to stay in whole numbers), then grade, then length.
    int bestTyped = 0, bestKnown = 0, bestHan = 1;
    for (const Passage &p : builtInPassages()) {
        if (p.length < least || !kinds(p.kind))
            continue;
        int han = 0, knownHere = 0;
        for (const uint c : p.text.toUcs4())
            if (isHan(char32_t(c))) {
                ++han;
                knownHere += known(char32_t(c)) ? 1 : 0;
            }
        // Counted as 1 so that a passage with no Chinese characters has a share of 0, instead of
        // tying with every share through a zero product.
        han = std::max(han, 1);
        const int typed = typedBefore(p.name);
        const bool better =
            !best || typed < bestTyped ||
            (typed == bestTyped &&
             (qint64(knownHere) * bestHan > qint64(bestKnown) * han ||
              (qint64(knownHere) * bestHan == qint64(bestKnown) * han &&
               std::tie(p.grade, p.length) < std::tie(best->grade, best->length))));
        // Only a strictly better passage replaces the best, so among full ties the earlier one in
        // the list stays.
        if (better) {
            best = &p;
            bestTyped = typed;
            bestKnown = knownHere;
            bestHan = han;
        }
    }
    return best;
}

} // namespace tutor::training
