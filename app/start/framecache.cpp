#include "framecache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstring>
#include <memory>
#include <mutex>
#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kMagic = 0x42524646; // "BRFF"
constexpr quint32 kFormat = 3;
// Each picture's pixels start at a multiple of this in the file, so that they are
// read where they lie, mapped into memory.
constexpr qint64 kAlign = 64;
// Far more than the first frame takes at any screen scale; a count or size beyond
// it is a damaged file, not a reason to allocate.
constexpr quint32 kMostPictures = 1000;
constexpr quint32 kMostSide = 16384;

// The file the pictures are mapped from, open while one of them lives; each
// unmaps its own pages when it goes, on whichever thread lets it go last.
struct MappedFile
{
    QFile file;
    std::mutex lock;
};

struct MappedPicture
{
    std::shared_ptr<MappedFile> from;
    uchar *pixels;
};

// A sum of the file's whole content, kept at its end: a bit flipped anywhere (in a
// picture's pixels too) makes the file unused, not a wrong picture on the screen.
// Not a defence against someone who writes the user's files, who needs none; fast
// enough to run over the 9 MB of a start at scale 2 in a millisecond or two: four
// lanes of 64-bit multiply and rotate, each step a bijection of its lane, so that
// no change of one word can cancel out.
quint64 contentSum(const uchar *data, qint64 size)
{
    constexpr quint64 k1 = 0x9E3779B185EBCA87ull;
    constexpr quint64 k2 = 0xC2B2AE3D27D4EB4Full;
    constexpr quint64 k3 = 0x165667B19E3779F9ull;
    auto rotl = [](quint64 x, int r) { return (x << r) | (x >> (64 - r)); };
    auto step = [&](quint64 lane, quint64 word) { return rotl(lane + word * k2, 31) * k1; };
    auto word = [](const uchar *at) {
        quint64 w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    quint64 lanes[4] = {k1 + k2, k2, 0, 0 - k1};
    qint64 i = 0;
    for (; i + 32 <= size; i += 32)
        for (int l = 0; l < 4; ++l)
            lanes[l] = step(lanes[l], word(data + i + 8 * l));
    quint64 sum = rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18);
    for (const quint64 lane : lanes)
        sum = (sum ^ step(0, lane)) * k1 + k3;
    sum += quint64(size);
    for (; i + 8 <= size; i += 8)
        sum = rotl(sum ^ step(0, word(data + i)), 27) * k1 + k3;
    for (; i < size; ++i)
        sum = rotl(sum ^ (data[i] * k3), 11) * k1;
    sum ^= sum >> 33;
    sum *= k2;
    sum ^= sum >> 29;
    sum *= k3;
    return sum ^ (sum >> 32);
}

// Opens the file for reading where it is a plain file: never a named pipe (whose
// open would wait for a writer), a device or a link to one.
bool openPlainFile(QFile &file, const QString &path)
{
#if defined(Q_OS_UNIX)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

// Maps the pages in at once, not one by one as the thread that first draws them
// reads them. (Linux 5.14 and later.)
void populate([[maybe_unused]] const uchar *at, [[maybe_unused]] qint64 bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_READ)
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr start = quintptr(at) & ~(page - 1);
    madvise(reinterpret_cast<void *>(start), size_t(quintptr(at) + quintptr(bytes) - start), MADV_POPULATE_READ);
#endif
}

} // namespace

FrameCache::FrameCache(QString path, QString key)
    : m_path(std::move(path))
    , m_key(std::move(key))
{}

FrameCache FrameCache::forProgram(qreal ratio)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString key = QStringLiteral("%1|%2|%3|Qt %4|%5")
                            .arg(program.absoluteFilePath())
                            .arg(program.size())
                            .arg(program.lastModified().toMSecsSinceEpoch())
                            .arg(QString::fromLatin1(qVersion()))
                            .arg(ratio, 0, 'g', 17);
    // One file for each program and scale, so that programs do not take turns
    // replacing each other's.
    const QString where =
        QString::fromLatin1(QCryptographicHash::hash(
                                QStringLiteral("%1|%2").arg(program.absoluteFilePath()).arg(ratio, 0, 'g', 17).toUtf8(),
                                QCryptographicHash::Sha1)
                                .toHex()
                                .left(16));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return FrameCache(folder.isEmpty() ? QString() : folder + u"/brevik/start-" + where + u".bin", key);
}

std::optional<std::map<std::string, QImage>> FrameCache::read(const std::map<std::string, QSize> &expected) const
{
    if (m_path.isEmpty())
        return std::nullopt;
    auto mapped = std::make_shared<MappedFile>();
    QFile *file = &mapped->file;
    if (!openPlainFile(*file, m_path))
        return std::nullopt;
    const qint64 size = file->size();
    // The whole content against its sum before anything of it is used.
    constexpr qint64 kSumBytes = 8;
    if (size <= kSumBytes)
        return std::nullopt;
    {
        uchar *all = file->map(0, size);
        if (!all)
            return std::nullopt;
        populate(all, size);
        quint64 kept = 0;
        for (int i = 0; i < kSumBytes; ++i)
            kept = kept << 8 | all[size - kSumBytes + i];
        const bool sound = kept == contentSum(all, size - kSumBytes);
        file->unmap(all);
        if (!sound)
            return std::nullopt;
    }
    QDataStream in(file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0, count = 0;
    QString key;
    in >> magic >> format >> key >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat || key != m_key ||
        count != expected.size() || count > kMostPictures)
        return std::nullopt;
    std::map<std::string, QImage> pictures;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray name;
        quint32 width = 0, height = 0;
        in >> name >> width >> height;
        const auto wanted = expected.find(name.toStdString());
        if (in.status() != QDataStream::Ok || wanted == expected.end() || pictures.count(wanted->first) ||
            width > kMostSide || height > kMostSide ||
            (wanted->second.isValid() && QSize(int(width), int(height)) != wanted->second))
            return std::nullopt;
        const qint64 at = (file->pos() + kAlign - 1) / kAlign * kAlign;
        const qint64 bytesPerLine = qint64(width) * 4;
        const qint64 bytes = bytesPerLine * height;
        if (bytes == 0 || at + bytes > size - kSumBytes || !file->seek(at + bytes))
            return std::nullopt;
        // Each picture is the file's own pages, mapped: nothing is copied, and a
        // picture no longer used takes no memory. (The file is replaced whole,
        // never rewritten, so a mapping stays as it was.)
        uchar *pixels = file->map(at, bytes);
        if (!pixels)
            return std::nullopt;
        populate(pixels, bytes);
        const uchar *readOnly = pixels; // (a painter on the picture draws on a copy)
        QImage image(
            readOnly, int(width), int(height), bytesPerLine, QImage::Format_RGB32,
            [](void *holder) {
                auto *picture = static_cast<MappedPicture *>(holder);
                {
                    const std::lock_guard lock(picture->from->lock);
                    picture->from->file.unmap(picture->pixels);
                }
                delete picture;
            },
            new MappedPicture{mapped, pixels});
        pictures.emplace(wanted->first, std::move(image));
    }
    quint64 sum = 0;
    in >> sum;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return pictures;
}

quint64 FrameCache::sumOf(QByteArrayView content)
{
    return contentSum(reinterpret_cast<const uchar *>(content.data()), content.size());
}

bool FrameCache::write(const std::map<std::string, QImage> &pictures) const
{
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    // Made whole in memory, for its sum, then written at once.
    QByteArray content;
    {
        QDataStream out(&content, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << kFormat << m_key << quint32(pictures.size());
        for (const auto &[name, picture] : pictures) {
            const QImage image = picture.convertToFormat(QImage::Format_RGB32);
            out << QByteArray::fromStdString(name) << quint32(image.width()) << quint32(image.height());
            const QByteArray padding((kAlign - content.size() % kAlign) % kAlign, '\0');
            out.writeRawData(padding.constData(), int(padding.size()));
            // (An image of 32 bits a pixel has no padding at its lines' ends.)
            const qint64 bytes = qint64(image.bytesPerLine()) * image.height();
            if (out.writeRawData(reinterpret_cast<const char *>(image.constBits()), bytes) != bytes)
                return false;
        }
        out << contentSum(reinterpret_cast<const uchar *>(content.constData()), content.size());
        if (out.status() != QDataStream::Ok)
            return false;
    }
    // A link (which the new file would be written through) or a named pipe in its
    // place goes first: the new file takes the place itself.
    const QFileInfo found(m_path);
    if (found.isSymLink() || (found.exists() && !found.isFile() && !found.isDir()))
        QFile::remove(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return false;
    // Earlier versions kept the first frame's pictures and the window's frame apart.
    const QFileInfo kept(m_path);
    if (kept.fileName().startsWith(u"start-"))
        for (const QString &old : {u"first-frame-"_s, u"window-"_s})
            QFile::remove(kept.absolutePath() + u'/' + old + kept.fileName().mid(6));
    return true;
}

} // namespace tutor
