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

#include <memory>
#include <mutex>
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kMagic = 0x42524646; // "BRFF"
constexpr quint32 kFormat = 2;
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
    file->setFileName(m_path);
    if (!file->open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file->size();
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
        if (bytes == 0 || at + bytes > size || !file->seek(at + bytes))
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
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return pictures;
}

bool FrameCache::write(const std::map<std::string, QImage> &pictures) const
{
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kFormat << m_key << quint32(pictures.size());
    for (const auto &[name, picture] : pictures) {
        const QImage image = picture.convertToFormat(QImage::Format_RGB32);
        out << QByteArray::fromStdString(name) << quint32(image.width()) << quint32(image.height());
        const QByteArray padding((kAlign - file.pos() % kAlign) % kAlign, '\0');
        out.writeRawData(padding.constData(), int(padding.size()));
        // (An image of 32 bits a pixel has no padding at its lines' ends.)
        const qint64 bytes = qint64(image.bytesPerLine()) * image.height();
        if (out.writeRawData(reinterpret_cast<const char *>(image.constBits()), bytes) != bytes)
            return false;
    }
    if (out.status() != QDataStream::Ok || !file.commit())
        return false;
    // Earlier versions kept the first frame's pictures and the window's frame apart.
    const QFileInfo kept(m_path);
    if (kept.fileName().startsWith(u"start-"))
        for (const QString &old : {u"first-frame-"_s, u"window-"_s})
            QFile::remove(kept.absolutePath() + u'/' + old + kept.fileName().mid(6));
    return true;
}

} // namespace tutor
