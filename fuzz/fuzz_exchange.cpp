// A training log's CSV, as an import reads it, and the file of tries not yet saved,
// as a start reads it, each with its passages' section: any bytes are read or refused
// with the line at fault; every try and passage read is one the store takes, and what
// is read is written out and read back the same.

#include "exchange.h"
#include "store.h"

#include "fuzzing.h"

#include <limits>

using namespace tutor::training;

namespace {

// The same bytes as the file of tries not yet saved: the header with "unlocked".
void unsaved(const QByteArray &bytes)
{
    std::vector<Try> tries{Try{}};
    std::vector<QList<char32_t>> unlocked{{U'x'}};
    std::vector<TypedPassage> passages{TypedPassage{}};
    const ExchangeResult read = parseUnsaved(bytes, &tries, &unlocked, &passages);
    if (!read.ok) {
        if (!tries.empty() || !unlocked.empty() || !passages.empty() || read.fault.kind == CsvFault::Kind::None)
            fuzzing::broken("a refused side file without what is wrong, or with tries");
        return;
    }
    if (tries.size() != unlocked.size())
        fuzzing::broken("a side file's tries without their unlocked characters");
    for (const Try &t : tries)
        if (!Store::valid(t))
            fuzzing::broken("a try of the side file that the store does not take");
    for (const TypedPassage &p : passages)
        if (!Store::valid(p))
            fuzzing::broken("a passage of the side file that the store does not take");
    QByteArray written;
    if (!writeUnsaved(tries, unlocked, &written, passages).ok)
        fuzzing::broken("a side file's tries that cannot be written");
    std::vector<Try> again;
    std::vector<QList<char32_t>> unlockedAgain;
    std::vector<TypedPassage> passagesAgain;
    if (!parseUnsaved(written, &again, &unlockedAgain, &passagesAgain).ok || again != tries ||
        unlockedAgain != unlocked || passagesAgain != passages)
        fuzzing::broken("a side file written that does not read back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // An input that begins with the byte 1 is read as a side file, its header put first.
    if (size > 0 && data[0] == 1) {
        unsaved("shown_at,character,keys,gaps,right,slip,focus,unlocked\n" + bytes.mid(1));
        return 0;
    }
    std::vector<Try> tries{Try{}};
    std::vector<TypedPassage> passages{TypedPassage{}};
    const ExchangeResult read = parseTries(bytes, &tries, std::numeric_limits<qint64>::max(), &passages);
    if (!read.ok) {
        if (!tries.empty() || !passages.empty() || read.fault.kind == CsvFault::Kind::None || read.line < 0 ||
            read.line > bytes.count('\n') + 1)
            fuzzing::broken("a refused file without its line and what is wrong, or with tries");
        return 0;
    }
    if (read.tries != int(tries.size()) || read.passages != int(passages.size()))
        fuzzing::broken("a count of tries or passages that is not those read");
    for (const Try &t : tries)
        if (!Store::valid(t))
            fuzzing::broken("a try read that the store does not take");
    for (const TypedPassage &p : passages)
        if (!Store::valid(p))
            fuzzing::broken("a passage read that the store does not take");
    QByteArray written;
    if (!writeTries(tries, &written, passages).ok)
        fuzzing::broken("tries read that cannot be written");
    std::vector<Try> again;
    std::vector<TypedPassage> passagesAgain;
    if (!parseTries(written, &again, std::numeric_limits<qint64>::max(), &passagesAgain).ok || again != tries ||
        passagesAgain != passages)
        fuzzing::broken("tries written that do not read back the same");
    return 0;
}
