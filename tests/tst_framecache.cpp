// The first frame kept between starts: read back exactly as written, and never
// used when it is of another program or scale, damaged, or short of a picture;
// what was read stays as it was when the file is replaced.

#include "framecache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

// Builds the two pictures every test writes: a 57 by 57 picture named "A" whose pixels vary with x
// and y, and a 3 by 2 black picture named "Image1" with one coloured pixel, so a changed byte in
// either shows up as a different image.
std::map<std::string, QImage> fixture()
{
    QImage key(57, 57, QImage::Format_RGB32);
    for (int y = 0; y < key.height(); ++y)
        for (int x = 0; x < key.width(); ++x)
            key.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    // The single coloured pixel at (2, 1) means a mix-up of rows, columns or pixel order would
    // compare unequal, though the picture is tiny.
    QImage background(3, 2, QImage::Format_RGB32);
    background.fill(Qt::black);
    background.setPixel(2, 1, qRgb(255, 208, 0));
    // std::map keeps the names in order, "A" before "Image1", which the byte searches below rely
    // on to find the key picture first.
    return {{"A", key}, {"Image1", background}};
}

// Gives the size map that read() is handed as what it must find; each name maps to its picture's
// width and height.
std::map<std::string, QSize> sizesOf(const std::map<std::string, QImage> &pictures)
{
    std::map<std::string, QSize> sizes;
    for (const auto &[name, image] : pictures)
        sizes.emplace(name, image.size());
    return sizes;
}

// Each value is one way the written file, or the arguments of the read, are altered before reading
// back.
enum class Change {
    None,
    OtherKey,
    CutShort,
    OneByteMore,
    NotAFrame,
    PictureMissing,
    OtherSize,
    AnySize,
    HugeSide,
    NoFile,
    FlippedPixel,
    WrongSum,
    SizeThatLies,
    NamedPipe,
    LinkToDevice,
    Directory,
};

// Rewrites the sum at the file's end for what it now holds, as a file made that way
// on purpose would have it.
bool sumAgain(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // The last eight bytes are the stored sum; chop leaves only the content it covers.
    bytes.chop(8);
    const quint64 sum = FrameCache::sumOf(bytes);
    // Appends the new sum most significant byte first, eight bytes, so the file keeps its length.
    for (int i = 7; i >= 0; --i)
        bytes.append(char(sum >> (8 * i)));
    // Writes from the start over the same number of bytes, so no truncation is needed.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace

// Lets Change be a QTest data column.
Q_DECLARE_METATYPE(Change)

class TestFrameCache : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatItWrote_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("used");
        QTest::newRow("as written") << Change::None << true;
        QTest::newRow("of another program or scale") << Change::OtherKey << false;
        QTest::newRow("cut short") << Change::CutShort << false;
        QTest::newRow("a byte more") << Change::OneByteMore << false;
        QTest::newRow("not a kept frame") << Change::NotAFrame << false;
        QTest::newRow("a picture missing") << Change::PictureMissing << false;
        QTest::newRow("a picture of another size") << Change::OtherSize << false;
        // An invalid QSize asks for no particular size, so the picture is accepted as it is.
        QTest::newRow("a picture of any size") << Change::AnySize << true;
        QTest::newRow("a damaged size, far too large") << Change::HugeSide << false;
        QTest::newRow("no file") << Change::NoFile << false;
        QTest::newRow("a bit of a picture's pixels flipped") << Change::FlippedPixel << false;
        QTest::newRow("a wrong sum") << Change::WrongSum << false;
        // Its sum made again: the sizes themselves are checked against the file.
        QTest::newRow("a size that lies, summed again") << Change::SizeThatLies << false;
        QTest::newRow("a named pipe") << Change::NamedPipe << false;
        QTest::newRow("a link to a device") << Change::LinkToDevice << false;
        QTest::newRow("a folder") << Change::Directory << false;
    }

    void readsWhatItWrote()
    {
        QFETCH(Change, change);
        QFETCH(bool, used);
        QTemporaryDir dir;
        // The "kept" folder does not exist yet, so the write verified below must make it.
        const QString path = dir.filePath(u"kept/first-frame.bin"_s);
        const std::map<std::string, QImage> pictures = fixture();
        std::map<std::string, QSize> expected = sizesOf(pictures);
        // Only the last field differs from the key used for OtherKey, so a key differing in any
        // part must be refused.
        const QString key = u"/usr/bin/brevik|2200000|1765500000000|Qt 6.4.2|2"_s;
        QVERIFY(FrameCache(path, key).write(pictures));

        // Every row reads with the writing key except OtherKey.
        QString readKey = key;
        // Not opened here; resize and remove work on the closed file by name, and the rows that
        // write open it themselves.
        QFile file(path);
        switch (change) {
        case Change::None: break;
        case Change::OtherKey: readKey = u"/usr/bin/brevik|2200000|1765500000000|Qt 6.4.2|1"_s; break;
        case Change::CutShort: QVERIFY(file.resize(file.size() - 1)); break;
        case Change::OneByteMore:
            QVERIFY(file.open(QIODevice::Append));
            file.write("x");
            file.close();
            break;
        case Change::NotAFrame:
            QVERIFY(file.open(QIODevice::WriteOnly));
            // WriteOnly truncates, so the file becomes 4096 bytes of 0xff with nothing of the
            // frame left.
            file.write(QByteArray(4096, '\xff'));
            file.close();
            break;
        // The file holds no "B", so asking for it must make the whole read fail.
        case Change::PictureMissing: expected.emplace("B", QSize(57, 57)); break;
        case Change::OtherSize: expected["A"] = QSize(114, 114); break;
        case Change::AnySize: expected["A"] = QSize(); break;
        case Change::HugeSide: {
            // The first picture's width, written after the header, the key and its name.
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            // The eight bytes are width and height 57, each a big-endian 32-bit value; the first
            // match belongs to "A".
            const qsizetype at = bytes.indexOf(QByteArray("\0\0\0\x39\0\0\0\x39", 8));
            // A match at 0 would mean no header before it, so the search must land past the start.
            QVERIFY(at > 0);
            file.seek(at);
            file.write(QByteArray("\x7f\xff\xff\xff", 4));
            file.close();
            // The expected size matches the damaged one, so only the size being far too large can
            // make the read fail.
            expected["A"] = QSize(0x7fffffff, 57);
            break;
        }
        case Change::NoFile: QVERIFY(file.remove()); break;
        case Change::FlippedPixel: {
            // A pixel of the key's picture, in the middle of the file.
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 at = file.size() / 2;
            file.seek(at);
            const char byte = file.read(1).at(0);
            file.seek(at);
            // XOR with 0x10 flips one bit while sizes and length stay right, so only the sum can
            // reveal it.
            file.write(QByteArray(1, char(byte ^ 0x10)));
            file.close();
            break;
        }
        case Change::WrongSum: {
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The last byte belongs to the stored sum, so the content is intact but no longer
            // agrees with it.
            file.seek(file.size() - 1);
            const char byte = file.read(1).at(0);
            file.seek(file.size() - 1);
            file.write(QByteArray(1, char(byte ^ 1)));
            file.close();
            break;
        }
        case Change::SizeThatLies: {
            // The background's height, 2, said to be 200: more pixels than the file holds.
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            const qsizetype at = bytes.indexOf(QByteArray("\0\0\0\x03\0\0\0\x02", 8));
            QVERIFY(at > 0);
            // Skips the width, 3, and overwrites the height, 2, with 200.
            file.seek(at + 4);
            file.write(QByteArray("\0\0\0\xc8", 4));
            file.close();
            // With the sum made to agree, the read must catch the lie from the file being too
            // short for 3 by 200 pixels.
            QVERIFY(sumAgain(path));
            // Any size is accepted here, so the refusal cannot come from a size mismatch.
            expected["Image1"] = QSize();
            break;
        }
        case Change::NamedPipe:
#if defined(Q_OS_UNIX)
            QVERIFY(file.remove());
            // A reader opening a FIFO waits for a writer; the row expects no frame from it.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#else
            QSKIP("no named pipes in the file system here");
#endif
            break;
        case Change::LinkToDevice:
            QVERIFY(file.remove());
            // The link leads to an endless stream of zero bytes rather than a regular file.
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
            break;
        case Change::Directory:
            QVERIFY(file.remove());
            QVERIFY(QDir().mkdir(path));
            break;
        }

        // read() gives a map of name to picture, or nothing when the file is not used.
        const auto read = FrameCache(path, readKey).read(expected);
        QCOMPARE(read.has_value(), used);
        if (used) {
            // On success every written picture comes back pixel for pixel, and no extra ones.
            QCOMPARE(read->size(), pictures.size());
            for (const auto &[name, image] : pictures)
                QCOMPARE(read->at(name), image);
        }
    }

    // The pictures read are the file's pages: another start replacing the file,
    // or the file going, leaves the pictures read as they were.
    void picturesReadOutliveTheirFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"first-frame.bin"_s);
        const std::map<std::string, QImage> pictures = fixture();
        // One cache object writes, reads, writes again and reads again, all at the same path.
        const FrameCache cache(path, u"key"_s);
        QVERIFY(cache.write(pictures));
        const auto read = cache.read(sizesOf(pictures));
        QVERIFY(read.has_value());

        std::map<std::string, QImage> other = pictures;
        // Every picture turned white differs from the first write, so the second read shows the
        // replacement.
        for (auto &[name, image] : other)
            image.fill(Qt::white);
        QVERIFY(cache.write(other));
        // Only the new file can give a white "A", so this shows the file was replaced before it is
        // removed.
        QCOMPARE(cache.read(sizesOf(other))->at("A"), other.at("A"));
        QVERIFY(QFile::remove(path));
        for (const auto &[name, image] : pictures)
            QCOMPARE(read->at(name), image);
    }

    // The file a start keeps replaces the two that earlier versions kept for
    // the same program and scale; other programs' files stay.
    void replacesTheFilesOfEarlierVersions()
    {
        QTemporaryDir dir;
        // The "0123" files share the suffix of the file written below; the "4567" ones stand for
        // another program or scale.
        const QStringList earlier{u"first-frame-0123.bin"_s, u"window-0123.bin"_s};
        const QStringList others{u"first-frame-4567.bin"_s, u"window-4567.bin"_s, u"start-4567.bin"_s};
        for (const QString &name : earlier + others) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(FrameCache(dir.filePath(u"start-0123.bin"_s), u"key"_s).write(fixture()));
        // Only files are listed, so the temporary folder's own entries do not count.
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.sort();
        QStringList expected = others + QStringList{u"start-0123.bin"_s};
        expected.sort();
        QCOMPARE(left, expected);
    }

    // Where nothing can be written, nothing is, and nothing breaks.
    void writesNowhereQuietly()
    {
        QTemporaryDir dir;
        // A regular file at the place of a folder makes any path beneath it impossible to create.
        QFile blocker(dir.filePath(u"file"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const FrameCache cache(blocker.fileName() + u"/under-a-file/first-frame.bin", u"key"_s);
        QVERIFY(!cache.write(fixture()));
        // An empty path neither writes nor reads, and gives no frame.
        QVERIFY(!FrameCache(QString(), u"key"_s).write(fixture()));
        QVERIFY(!FrameCache(QString(), u"key"_s).read(sizesOf(fixture())).has_value());
    }
};

QTEST_MAIN(TestFrameCache)
#include "tst_framecache.moc"
