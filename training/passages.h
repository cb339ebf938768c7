#pragma once

// The passages to type, built into the program: a graded set of notices, letters,
// reports and school texts, and the sentences of the worked examples and the
// lessons; and which of them a learner meets next.

#include <QString>

#include <functional>
#include <vector>

namespace tutor::training {

struct Passage
{
    enum class Kind { Notice, Letter, Report, School, Example, Lesson };
    QString name;
    Kind kind = Kind::School;
    QString title;
    QString text;
    // The highest Hong Kong primary grade of its characters (1 to 6); 7 where one
    // has no primary grade.
    int grade = 1;
    // Its characters, punctuation included.
    int length = 0;
};

// Every passage, in the order of the passages file, then the worked examples' and
// the lessons' sentences.
const std::vector<Passage> &builtInPassages();
const Passage *findPassage(const QString &name);

// What passages are picked from: every passage written to be typed, one kind of
// them, or the worked examples' and the lessons' sentences.
enum class PassageSet { All, Notices, Letters, Reports, School, Sentences };
inline constexpr int kPassageSets = 6;
bool inSet(PassageSet set, Passage::Kind kind);
// The shortest passage of a set that is offered: the sentences are short.
int leastLength(PassageSet set);

// The timed test needs a passage long enough for its highest mark and more.
inline constexpr int kTestLength = 200;

// The passage to type next, of the kinds `kinds` takes and at least `least`
// characters long: the one typed fewest times before (`typedBefore`), then the one
// with the largest share of its Chinese characters known (`known`), then the
// lower grade, then the shorter. Null where none is left.
const Passage *nextPassage(const std::function<bool(Passage::Kind)> &kinds, int least,
                           const std::function<bool(char32_t)> &known,
                           const std::function<int(const QString &)> &typedBefore);

} // namespace tutor::training
