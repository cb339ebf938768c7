// A training log's CSV, as an import reads it: any bytes are read or refused with
// the line at fault; every try read is one the store takes, and the tries read are
// written out and read back the same.

#include "exchange.h"
#include "store.h"

#include "fuzzing.h"

using namespace tutor::training;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<Try> tries{Try{}};
    const ExchangeResult read = parseTries(bytes, &tries);
    if (!read.ok) {
        if (!tries.empty() || read.what.isEmpty() || read.line < 0 || read.line > bytes.count('\n') + 1)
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
