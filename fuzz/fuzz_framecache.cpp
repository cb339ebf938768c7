// The first frame kept in the user's cache folder: any bytes in the file are read
// or refused, never a crash; pictures read are exactly those expected, at their
// sizes, and every pixel of them can be read.

#include "framecache.h"

#include "framecachefixture.h"
#include "fuzzing.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tutor;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(u"start.bin"_s);
    static const std::map<std::string, QSize> expected = fuzzing::expectedFrame();

    // The file ends with the sum of everything before it, which a mutation all but
    // always breaks: most inputs have it made right, so that the fuzzer reaches the
    // reading behind the check; one in eight keeps the sum it was given.
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.size() > 8 && (data[0] & 7) != 0) {
        const quint64 sum = FrameCache::sumOf(QByteArrayView(bytes).first(bytes.size() - 8));
        for (int i = 0; i < 8; ++i)
            bytes[bytes.size() - 8 + i] = char(sum >> (8 * (7 - i)));
    }
    {
        // Replaced whole, as the cache's writer does: the pictures of the last
        // input are gone, and so is its mapping.
        QFile::remove(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fuzzing::broken("the fuzz target cannot write its file");
    }
    const auto read = FrameCache(path, fuzzing::frameCacheKey()).read(expected);
    if (!read)
        return 0;
    if (read->size() != expected.size())
        fuzzing::broken("pictures read other than those expected");
    for (const auto &[name, wanted] : expected) {
        const auto picture = read->find(name);
        if (picture == read->end() || picture->second.isNull() ||
            (wanted.isValid() && picture->second.size() != wanted))
            fuzzing::broken("a picture missing or of another size");
        // Every pixel is read, from the mapped pages, and copied.
        if (picture->second.copy() != picture->second)
            fuzzing::broken("a picture that reads differently twice");
    }
    return 0;
}
