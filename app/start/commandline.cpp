#include "commandline.h"

#include "application.h"
#include "exchange.h"
#include "store.h"
#include "words.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace tutor {

namespace {

void say(std::FILE *to, const QString &text)
{
    std::fprintf(to, "%s\n", inLocaleEncoding(text).c_str());
}

} // namespace

bool isCommand(const char *argument)
{
    for (const char *command : {"--export", "--import", "--help", "-h"})
        if (std::strcmp(argument, command) == 0)
            return true;
    return false;
}

int runCommand(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name, which says where the store lives.
    QCoreApplication::setApplicationName(u"brevik"_s);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString &command = args.first();
    if (command == u"--help" || command == u"-h") {
        std::fputs(words::commandUsage(), stdout);
        return 0;
    }
    if (args.size() != 2 || args.at(1).isEmpty()) {
        say(stderr, u"brevik: "_s + words::commandWantsFile(command));
        std::fputs(words::commandUsage(), stderr);
        return 1;
    }
    const QString &file = args.at(1);
    const bool import = command == u"--import";
    using namespace tutor::training;
    const QString path = Store::defaultPath();
    const auto sayImported = [&file](const ExchangeResult &r) { say(stdout, words::commandImported(file, r)); };
    // One moment for the check below and the import, which refuses a try more than a
    // day after it: both judge the file alike.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (import) {
        // A file that cannot be read or is wrong is told before the store is opened,
        // so that it makes none.
        std::vector<Try> tries;
        const ExchangeResult checked = readTries(file, &tries, now);
        if (!checked.ok) {
            say(stderr, words::exchangeMessage(checked));
            return 1;
        }
        // Nor does a file of the column names alone, which has nothing to add.
        if (checked.tries == 0 && checked.passages == 0 && !QFileInfo::exists(path)) {
            sayImported(checked);
            return 0;
        }
    }
    Store store;
    // A learner who has never trained has no store: an export gives the column names
    // alone and leaves it so.
    if (import || QFileInfo::exists(path)) {
        const OpenResult opened = store.open(path);
        if (const QString condition = words::storeCondition(opened); !condition.isEmpty())
            say(stderr, u"brevik: "_s + condition);
        // An export of the new store in place of one set aside would be empty.
        if (!opened.ok || (!import && !opened.setAsideAs.isEmpty()))
            return 1;
    }
    const ExchangeResult r = import ? importTries(store, file, now) : exportTries(store, file);
    if (!r.ok) {
        say(stderr, words::exchangeMessage(r));
        return 1;
    }
    if (import)
        sayImported(r);
    else
        say(stdout, words::commandExported(file, r));
    return 0;
}

} // namespace tutor
