// A training log's CSV, as an import reads it, and the file of tries not yet saved,
// as a start reads it: any bytes are read or refused with the line at fault; every
// try read is one the store takes, and the tries read are written out and read back
// the same.

#include "exchange.h"
#include "store.h"

#include "fuzzing.h"

using namespace tutor::training;

namespace {

// The same bytes as the file of tries not yet saved: the header with "unlocked".
void unsaved(const QByteArray &bytes)
{
    std::vector<Try> tries{Try{}};
    std::vector<QList<char32_t>> unlocked{{U'x'}};
    const ExchangeResult read = parseUnsaved(bytes, &tries, &unlocked);
    if (!read.ok) {
        if (!tries.empty() || !unlocked.empty() || read.fault.kind == CsvFault::Kind::None)
            fuzzing::broken("a refused side file without what is wrong, or with tries");
        return;
    }
    if (tries.size() != unlocked.size())
        fuzzing::broken("a side file's tries without their unlocked characters");
    for (const Try &t : tries)
        if (!Store::valid(t))
            fuzzing::broken("a try of the side file that the store does not take");
    QByteArray written;
    if (!writeUnsaved(tries, unlocked, &written).ok)
        fuzzing::broken("a side file's tries that cannot be written");
    std::vector<Try> again;
    std::vector<QList<char32_t>> unlockedAgain;
    if (!parseUnsaved(written, &again, &unlockedAgain).ok || again != tries || unlockedAgain != unlocked)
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
    const ExchangeResult read = parseTries(bytes, &tries);
    if (!read.ok) {
        if (!tries.empty() || read.fault.kind == CsvFault::Kind::None || read.line < 0 ||
            read.line > bytes.count('\n') + 1)
            fuzzing::broken("a refused file without its line and what is wrong, or with tries");
        return 0;
    }
    if (read.tries != int(tries.size()))
        fuzzing::broken("a count of tries that is not the tries read");
    for (const Try &t : tries)
        if (!Store::valid(t))
            fuzzing::broken("a try read that the store does not take");
    QByteArray written;
    if (!writeTries(tries, &written).ok)
        fuzzing::broken("tries read that cannot be written");
    std::vector<Try> again;
    if (!parseTries(written, &again).ok || again != tries)
        fuzzing::broken("tries written that do not read back the same");
    return 0;
}
