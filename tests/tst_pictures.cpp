// The pictures as the build draws them at their catalogue size, and as the program
// draws them on its panels at the screen's device pixels.

#include "application.h"
#include "builtpictures.h"
#include "catalogue.h"
#include "embedded.h"
#include "form1.h"
#include "picturepanel.h"
#include "startedwindow.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <QtTest>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

QString nameStr(std::string_view n)
{
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

QByteArray pixelHash(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray(QByteArray::number(rgb.width()) + 'x' + QByteArray::number(rgb.height())));
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 4));
    return hash.result();
}

// How far apart two pictures of one size are: the mean difference of their
// channels, 0 to 255.
double meanDifference(const QImage &one, const QImage &other)
{
    double total = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return total / (3.0 * one.width() * one.height());
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

    std::unique_ptr<Form1> m_window;

    PicturePanel *panel(const QString &name) const
    {
        return static_cast<PicturePanel *>(m_window->widget(*controlNamed(name)));
    }

    // Shows the panel alone in the display area and returns what the screen shows.
    QImage showOnly(const QString &name)
    {
        for (const assets::Picture &p : assets::catalogue())
            if (p.family != assets::Family::WindowIcon && p.family != assets::Family::LetterKey &&
                p.family != assets::Family::Background)
                m_window->widget(*controlNamed(nameStr(p.name)))->hide();
        PicturePanel *w = panel(name);
        w->show();
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        setUpApplication();
        QVERIFY(assets::embeddedPictures());
        m_window = testing::startTheWindow(testing::StartKind::First);
        QVERIFY(m_window);
    }

    void everyPanelHasItsPictureAtItsSize()
    {
        int panels = 0;
        for (const assets::Picture &p : assets::catalogue()) {
            const QString name = nameStr(p.name);
            const QImage image = cataloguePicture(name);
            QVERIFY2(!image.isNull(), qPrintable(name));
            QCOMPARE(image.size(), QSize(p.width, p.height));
            if (p.family != assets::Family::WindowIcon)
                QCOMPARE(nameStr(panel(name)->picture().name), name);
            ++panels;
        }
        QCOMPARE(panels, 154);
        // (The icon follows the first frame.)
        QTRY_COMPARE(m_window->windowIcon().availableSizes().value(0), QSize(32, 32));
    }

    // The program draws from the data and fonts the build drew with: at the
    // catalogue's size its pictures are the catalogue's, pixel for pixel.
    void theProgramDrawsTheCataloguesPictures()
    {
        assets::PictureDrawer &drawer = *assets::embeddedPictures();
        for (const assets::Picture &p : assets::catalogue()) {
            const QString name = nameStr(p.name);
            const QImage drawn = drawer.picture(p.name).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(drawn == cataloguePicture(name), qPrintable(name + u" differs from the catalogue's"));
        }
    }

    void noTwoPicturesAlike()
    {
        QHash<QByteArray, QString> seen;
        for (const assets::Picture &p : assets::catalogue()) {
            const QString name = nameStr(p.name);
            const QByteArray hash = pixelHash(cataloguePicture(name));
            QVERIFY2(!seen.contains(hash), qPrintable(name + u" looks exactly like " + seen.value(hash)));
            seen.insert(hash, name);
        }
        QCOMPARE(seen.size(), 154);
    }

    void lessonCoversDifferOnlyInTheirNumeral()
    {
        const QImage one = cataloguePicture(u"Image3"_s);
        const QImage two = cataloguePicture(u"Image10"_s);
        QCOMPARE(one.size(), two.size());
        const QRect numeral(407, 276, 14, 26);
        int inside = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                if (one.pixel(x, y) == two.pixel(x, y))
                    continue;
                QVERIFY2(numeral.contains(x, y), qPrintable(u"differs at %1,%2"_s.arg(x).arg(y)));
                ++inside;
            }
        }
        QVERIFY(inside > 20);
    }

    // A panel shows its picture drawn at the panel's own device pixels, whatever
    // the screen's scale: what the screen shows is the picture drawn at that many
    // pixels (not a smaller drawing enlarged). A panel keeps its drawing only
    // while it is shown.
    void panelsDrawAtTheirDevicePixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("conversion chart") << u"Show_J"_s;
        QTest::newRow("letter-shape chart") << u"SD"_s;
        QTest::newRow("legend") << u"S1"_s;
        QTest::newRow("lesson cover") << u"Image3"_s;
        QTest::newRow("product page, drawn ahead") << u"Image2"_s;
        QTest::newRow("key") << u"W"_s;
        QTest::newRow("background") << u"Image1"_s;
    }

    void panelsDrawAtTheirDevicePixels()
    {
        QFETCH(QString, name);
        PicturePanel *w = panel(name);
        const QImage shown = showOnly(name);
        const qreal ratio = w->devicePixelRatioF();
        const QSize pixels(qRound(w->width() * ratio), qRound(w->height() * ratio));
        QCOMPARE(shown.size(), pixels);
        const QImage drawn = assets::embeddedPictures()->render(w->picture(), pixels);
        const double mean = meanDifference(shown, drawn);
        // (A panel that falls between device pixels, at scale 1.5, may be half a
        // pixel off: crisp edges then differ a little.)
        QVERIFY2(mean < 2.5, qPrintable(u"mean difference %1"_s.arg(mean)));
        QCOMPARE(w->kept().size(), pixels);
        w->hide();
        QVERIFY(w->kept().isNull());
    }

    // The same picture at twice the pixels is the picture drawn at the panel's
    // size: sharper, never different.
    void twiceThePixelsIsTheSamePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("key") << u"Q"_s;
        QTest::newRow("conversion chart") << u"Show_A"_s;
        QTest::newRow("letter-shape chart") << u"SA"_s;
        QTest::newRow("conversion legend") << u"S0"_s;
        QTest::newRow("letter-shape legend") << u"S1"_s;
        QTest::newRow("lesson cover") << u"Image10"_s;
        QTest::newRow("drill cover") << u"Wk1"_s;
        QTest::newRow("background") << u"Image1"_s;
    }

    void twiceThePixelsIsTheSamePicture()
    {
        QFETCH(QString, name);
        assets::PictureDrawer &drawer = *assets::embeddedPictures();
        const assets::Picture &p = panel(name)->picture();
        const QSize size = panel(name)->size();
        // Compared a quarter the size each way, where the two drawings' sharpness
        // no longer counts but a shape out of place or of another colour does.
        // (Strokes and text are thickened by part of a device pixel, so the finer
        // drawing is a little lighter: a few levels on average.)
        const QSize small = size / 4;
        const QImage once = drawer.render(p, size).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage twice = drawer.render(p, size * 2).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double total = 0;
        int far = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                const QRgb a = once.pixel(x, y), b = twice.pixel(x, y);
                const int d = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                total += d;
                far += d > 64;
            }
        const double pixels = double(small.width()) * small.height();
        QVERIFY2(total / pixels < 8, qPrintable(u"mean difference %1"_s.arg(total / pixels)));
        QVERIFY2(far < pixels * 2 / 100, qPrintable(u"%1 pixels far apart"_s.arg(far)));
    }

    // On the screen the code letters come out in the design's full purple and the
    // rest of each character in its full light blue, not smoothed into paler tints.
    void chartsShowTheirFullColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("code letters, A") << u"Show_A"_s << QColor(0x800080) << 300;
        QTest::newRow("rest of characters, A") << u"Show_A"_s << QColor(0x0080FF) << 300;
        QTest::newRow("code letters, J") << u"Show_J"_s << QColor(0x800080) << 300;
        QTest::newRow("rest of characters, J") << u"Show_J"_s << QColor(0x0080FF) << 300;
    }

    void chartsShowTheirFullColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(int, atLeast);
        const QImage shown = showOnly(name);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += (shown.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
        QVERIFY2(count >= atLeast, qPrintable(u"%1 pixels of %2"_s.arg(count).arg(colour.name())));
    }

    void iconFile()
    {
        QFile file(QStringLiteral(TUTOR_ICO_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ico = file.readAll();
        QCOMPARE(ico.size(), 766);
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
        QCOMPARE(u16(0), 0); // reserved
        QCOMPARE(u16(2), 1); // an icon
        QCOMPARE(u16(4), 1); // one entry
        QCOMPARE(quint8(ico[6]), 32);
        QCOMPARE(quint8(ico[7]), 32);
        QCOMPARE(quint8(ico[8]), 16); // colours
        QCOMPARE(u16(12), 4);         // bits per pixel
        QCOMPARE(u32(14), 744u);
        QCOMPARE(u32(18), 22u);
        QCOMPARE(u32(22), 40u); // information header
        QCOMPARE(qint32(u32(26)), 32);
        QCOMPARE(qint32(u32(30)), 64); // image and mask
        QCOMPARE(u16(36), 4);
        const quint8 palette[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                       {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (int i = 0; i < 16; ++i) {
            const int at = 62 + 4 * i; // blue, green, red, zero
            QCOMPARE(quint8(ico[at + 2]), palette[i][0]);
            QCOMPARE(quint8(ico[at + 1]), palette[i][1]);
            QCOMPARE(quint8(ico[at]), palette[i][2]);
        }
        QCOMPARE(ico.mid(766 - 128), QByteArray(128, '\0')); // nothing transparent
        // The pixels are the window's icon, bottom row first.
        const QImage icon = cataloguePicture(u"Form1"_s);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const quint8 pair = quint8(ico[126 + (31 - y) * 16 + x / 2]);
                const int index = x % 2 ? pair & 0xf : pair >> 4;
                QCOMPARE(qRgb(palette[index][0], palette[index][1], palette[index][2]), icon.pixel(x, y));
            }
    }

    void pictureFillsItsPanel_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("small page, enlarged") << u"DM7"_s;
        QTest::newRow("large page, reduced") << u"DMB"_s;
        QTest::newRow("letter-shape chart") << u"SG"_s;
        QTest::newRow("key") << u"K"_s;
        QTest::newRow("background") << u"Image1"_s;
    }

    void pictureFillsItsPanel()
    {
        QFETCH(QString, panel);
        QWidget *w = m_window->widget(*controlNamed(panel));
        // The whole picture, stretched corner to corner: the screen's sharp drawing
        // and the catalogue picture differ only in sharpness, which no longer
        // counts at a quarter of the panel's size each way, or at half the
        // catalogue picture's where that is smaller (a small page).
        const QImage catalogue = cataloguePicture(panel);
        const QSize small = (w->size() / 4).boundedTo(catalogue.size() / 2);
        const QImage shown = showOnly(panel).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage expected = catalogue.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double mean = meanDifference(shown, expected);
        QVERIFY2(mean < 8, qPrintable(u"%1: mean difference %2"_s.arg(panel).arg(mean)));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
