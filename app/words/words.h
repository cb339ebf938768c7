#pragma once

// The sentences the learner reads about the training: the rule behind a slip, the
// store's condition, what is wrong with a CSV file, the tries that wait to be saved,
// a session's summary and status, the focuses, and the command line's answers. The
// trainer's library says what happened in values and these words are made from them
// here, so that the window and the command line say the same thing the same way.

#include "exchange.h"
#include "judge.h"
#include "session.h"
#include "store.h"
#include "storethread.h"
#include "passages.h"
#include "typing.h"

#include <QString>
#include <QStringList>

namespace tutor::words {

// The rule behind a slip at the card, in one sentence; empty where none applies.
QString slipRule(const training::Judgement &j, const training::Card &card);
// What the exercise says after a slip: the rule, the dictionary's code where the
// input methods differ, the chart that shows the part, and the code to type again.
QString hint(const training::Judgement &j, const training::Card &card);

// What the learner is told of the store once it is opened; empty when all is well.
QString storeCondition(const training::OpenResult &r);

// Why a try cannot be in the log; empty for none.
QString tryProblem(training::TryProblem p);
// Why a typed passage cannot be in the store; empty for none.
QString passageProblem(training::PassageProblem p);
// What is wrong with a CSV file, or with its way to or from the store; empty for none.
QString csvFault(const training::CsvFault &f);
// "FILE:LINE: what", or "FILE: what" when no line is named; empty when it went well.
QString exchangeMessage(const training::ExchangeResult &r);

// The tries that wait to be saved and why; empty when none waits. readOnly: the store
// was opened for reading only, so they wait until the program closes.
QString saveState(const training::SaveState &s, bool readOnly);

// Seconds to a tenth: "1.5".
QString seconds(int ms);
// Characters, a space between each.
QString characters(const QList<char32_t> &list);

// How the focus chooser names a focus.
QString focusName(const training::Focus &f);
// A character's reading, with its school grade where it has one: "jat6　小一".
QString reading(const training::Card &card);
// How the last character went, and the characters it unlocked when they are named.
QString previousTry(const training::Card &card, const training::Try &t, const QList<char32_t> &unlocked);
// The session's status line: what is learnt and due (null: not yet known), its tries
// and their accuracy.
QString sessionStatus(const training::Learning *learning, const training::Summary &session);
// The progress's page and how to turn it.
QString pageStatus(int page, int pages);

// A session's summary: its title, its figures and what to do next. `chooserText`:
// what the focus chooser shows now, where the advice points to it.
struct SummaryWords
{
    QString title;
    QStringList lines;
    QString next;
};
SummaryWords summary(const training::Summary &s, int targetRecall, const training::Session::Advice &advice,
                     const QString &chooserText);
// A focus with no character to drill.
SummaryWords emptyFocus(const QString &chooserText);

// What the exercise says of the store's work: the tries from the side file added at
// start, an import or an export under way, and what one did.
QString recovered(int tries);
QString exchanging(bool import);
QString exchanged(const training::ExchangeResult &r, bool import);

// Typing passages. The exercises as the chooser at the foot names them.
QStringList exerciseNames();
// What the passage exercise says when letters come as keys: no input method takes them.
QString noInputMethod();
// A slip in a passage: the character due, what was typed for it (0: left out), and
// the code of the one due where it has one.
QString passageSlip(char32_t due, char32_t typed, const QString &code);
// The status line while a passage is typed: characters a minute, accuracy, and for
// the test the time left and the marks reached.
QString passageStatus(const training::TypingFigures &f, const training::PassageTyping &typing);
// The result of a passage typed, or of the timed test at `aim` characters a minute.
SummaryWords passageResult(const training::PassageTyping &typing, int aim);
// The passage chooser's names of the sets.
QString passageSetName(training::PassageSet set);
// A passage's title as the field shows it: its title, grade and length.
QString passageTitle(const training::Passage &p, bool test);
// None left to offer (not expected: the sets are never empty).
QString noPassage();
// The keys' help under a passage's result, or under none.
QString passageHelp(bool result);
// What a screen reader says of the passage: the text, where the learner is, the slip.
QString passageDescription(const training::PassageTyping &typing, const QString &slip);
// The timed test's rules, as its choosers name them.
QString testAim(int perMinute);
QString testDeduction(int characters);

// The command line's: its help, in the manual page's words (packaging/brevik.1); an
// option given without its one file, said after the program's name; what an import
// or an export did.
const char *commandUsage();
QString commandWantsFile(const QString &option);
QString commandImported(const QString &file, const training::ExchangeResult &r);
QString commandExported(const QString &file, const training::ExchangeResult &r);

} // namespace tutor::words
