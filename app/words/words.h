#pragma once

// The sentences the learner reads about what the trainer's library did: the rule
// behind a slip, the store's condition, what is wrong with a CSV file, the tries that
// wait to be saved, and the command line's answers. The library says what happened
// in values and these words are made from them here, so that the window and the
// command line say the same thing the same way.

#include "exchange.h"
#include "judge.h"
#include "store.h"
#include "storethread.h"

#include <QString>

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
// What is wrong with a CSV file, or with its way to or from the store; empty for none.
QString csvFault(const training::CsvFault &f);
// "FILE:LINE: what", or "FILE: what" when no line is named; empty when it went well.
QString exchangeMessage(const training::ExchangeResult &r);

// The tries that wait to be saved and why; empty when none waits. readOnly: the store
// was opened for reading only, so they wait until the program closes.
QString saveState(const training::SaveState &s, bool readOnly);

// The command line's: its help, in the manual page's words (packaging/brevik.1); an
// option given without its one file, said after the program's name; what an import
// or an export did.
const char *commandUsage();
QString commandWantsFile(const QString &option);
QString commandImported(const QString &file, int added, int tries);
QString commandExported(const QString &file, int tries);

} // namespace tutor::words
