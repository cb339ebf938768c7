// Every Tamlo letter a page teaches with can be told from the other 64 at the
// size the window shows it on a screen of scale 1: drawn again alone, exactly as
// the page drew it, it looks more like itself drawn large than like any other
// letter drawn large.

#include "alphabet.h"
#include "catalogue.h"
#include "embedded.h"
#include "pages.h"
#include "pictures.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

namespace {

// The letter as drawn, alone on white, pixel for pixel.
QImage alone(const DrawnLetter &d)
{
    const QSizeF shown(d.box.width() * d.scaleX, d.box.height() * d.scaleY);
    QImage image(int(std::ceil(shown.width())), int(std::ceil(shown.height())), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(d.scaleX, d.scaleY);
    drawLetter(p, d.letter, QRectF(QPointF(0, 0), d.box.size()), d.ink);
    return image;
}

// Its ink, softened over neighbouring pixels (an eye forgives a pixel's shift),
// less its mean, of length one: two drawings of one size compare by the product
// of theirs, whatever their inks.
std::vector<double> inkOf(const QImage &image)
{
    const int w = image.width(), h = image.height();
    std::vector<double> ink(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[std::size_t(y * w + x)] = 255 - qGray(image.pixel(x, y));
    std::vector<double> v(ink.size());
    double mean = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0, weight = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) {
                        const double k = (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
                        sum += k * ink[std::size_t((y + dy) * w + x + dx)];
                        weight += k;
                    }
            v[std::size_t(y * w + x)] = sum / weight;
            mean += sum / weight;
        }
    mean /= double(v.size());
    double length = 0;
    for (double &a : v) {
        a -= mean;
        length += a * a;
    }
    length = std::sqrt(std::max(length, 1e-9));
    for (double &a : v)
        a /= length;
    return v;
}

double likeness(const std::vector<double> &a, const std::vector<double> &b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

} // namespace

class TestLegibility : public QObject
{
    Q_OBJECT

    PictureDrawer *m_drawer = nullptr;
    std::optional<PageBook> m_pages;
    std::vector<std::pair<QString, QImage>> m_large; // every letter drawn large

private slots:
    void initTestCase()
    {
        QString error;
        m_drawer = embeddedPictures(&error);
        QVERIFY2(m_drawer, qPrintable(error));
        m_pages = PageBook::load(QStringLiteral(TUTOR_PAGES_DIR), &error);
        QVERIFY2(m_pages, qPrintable(error));
        std::optional<Alphabet> alphabet = Alphabet::load(QStringLiteral(TUTOR_LETTERS_FILE), &error);
        QVERIFY2(alphabet, qPrintable(error));
        for (const TamloLetter &letter : alphabet->letters())
            m_large.emplace_back(letter.id, alone({letter, QRectF(0, 0, 96, 96), 1, 1, Qt::black, {}}));
        QCOMPARE(m_large.size(), std::size_t(65));
    }

    // The pages and the letters they teach with; "*" stands for every letter the
    // page draws.
    void toldApartAtScaleOne_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("letters");
        for (int i = 1; i <= 11; ++i)
            QTest::newRow(qPrintable(u"HD"_s + QString::number(i)))
                << u"HD"_s + QString::number(i) << QStringList{u"*"_s};
        for (int i = 4; i <= 9; ++i)
            QTest::newRow(qPrintable(u"Image"_s + QString::number(i)))
                << u"Image"_s + QString::number(i) << QStringList{u"*"_s};
        QTest::newRow("Image11") << u"Image11"_s << QStringList{u"I-2"_s, u"J-2"_s, u"L-2"_s, u"M-2"_s};
        QTest::newRow("Image13") << u"Image13"_s << QStringList{u"S-3"_s, u"L-3"_s};
        QTest::newRow("Image14") << u"Image14"_s << QStringList{u"C-1"_s, u"C-2"_s};
        QTest::newRow("Image15") << u"Image15"_s
                                 << QStringList{u"C-1"_s, u"C-2"_s, u"F-2"_s, u"E-2"_s, u"S-2"_s, u"D-2"_s};
        QTest::newRow("Image19") << u"Image19"_s << QStringList{u"B-4"_s, u"B-2"_s, u"Y-3"_s};
        for (const int i : {12, 16, 17, 18, 20, 21, 22, 23})
            QTest::newRow(qPrintable(u"Image"_s + QString::number(i)))
                << u"Image"_s + QString::number(i) << QStringList{u"*"_s};
        QTest::newRow("Wk17") << u"Wk17"_s << QStringList{u"*"_s};
        QTest::newRow("Wk18") << u"Wk18"_s << QStringList{u"*"_s};
        QTest::newRow("Wk19") << u"Wk19"_s << QStringList{u"*"_s};
        QTest::newRow("Wk21") << u"Wk21"_s << QStringList{u"B-4"_s, u"B-2"_s, u"O-3"_s};
        QTest::newRow("Wk22") << u"Wk22"_s << QStringList{u"L-3"_s, u"S-3"_s};
        for (int i = 2; i <= 13; ++i)
            QTest::newRow(qPrintable(u"DM"_s + QString::number(i)))
                << u"DM"_s + QString::number(i) << QStringList{u"*"_s};
    }

    void toldApartAtScaleOne()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, letters);
        const Picture *picture = pictureFor(page.toStdString());
        QVERIFY(picture);
        std::vector<DrawnLetter> drawn;
        const QSize pixels = panelPixelsOf(*picture, 1);
        recordDrawnLetters(&drawn);
        m_drawer->render(*picture, pixels);
        recordDrawnLetters(nullptr);
        // The miniature keyboards show where the keys lie, not what their letters
        // look like: the letters on their caps are left out.
        std::vector<QRectF> keyboards;
        const QTransform toPanel =
            QTransform::fromScale(double(pixels.width()) / picture->width, double(pixels.height()) / picture->height);
        if (const Page *p = m_pages->page(page))
            for (const PageElement &e : p->elements)
                if (e.kind == PageElement::Keyboard)
                    keyboards.push_back(toPanel.mapRect(e.box));
        QStringList faults, seen;
        for (const DrawnLetter &d : drawn) {
            const QString id = d.letter.id;
            if (!letters.contains(u"*"_s) && !letters.contains(id))
                continue;
            if (std::any_of(keyboards.begin(), keyboards.end(),
                            [&](const QRectF &k) { return k.contains(d.shown.center()); }))
                continue;
            seen << id;
            const QImage small = alone(d);
            const std::vector<double> ink = inkOf(small);
            // Each letter drawn large, brought down to the same pixels.
            QString nearest;
            double best = -2;
            for (const auto &[other, large] : m_large) {
                const double like =
                    likeness(ink, inkOf(large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
                if (like > best) {
                    best = like;
                    nearest = other;
                }
            }
            if (nearest != id)
                faults << QStringLiteral("%1 at %2 x %3 pixels looks like %4")
                              .arg(id)
                              .arg(d.box.width() * d.scaleX, 0, 'f', 1)
                              .arg(d.box.height() * d.scaleY, 0, 'f', 1)
                              .arg(nearest);
        }
        faults.removeDuplicates();
        for (const QString &id : letters)
            QVERIFY2(id == u"*" || seen.contains(id), qPrintable(page + u" draws no " + id));
        QVERIFY2(!seen.isEmpty(), qPrintable(page + u" draws no letter"));
        QVERIFY2(faults.isEmpty(), qPrintable(page + u": " + faults.join(u"; ")));
    }
};

QTEST_MAIN(TestLegibility)
#include "tst_legibility.moc"
