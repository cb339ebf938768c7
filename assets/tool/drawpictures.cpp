// Draws every picture of the catalogue at its own size into a folder: one PNG per
// picture, for people and the tests to look at; the outlines of every character
// drawn (outlines.txt), which the program carries to draw the same pictures at the
// size of its panels; and the window icon as a Windows icon file and a PNG, and,
// for the desktop's icon theme, as brevik-N.png at each size N given to --icon-sizes.
//
//   drawpictures --letters FILE --charts DIR --pages DIR --spellings FILE --radicals FILE --outlines DIR ...
//                --ming FILE --sans FILE --sans-bold FILE --out DIR [--icon-sizes N,N,...]
//   drawpictures --letters FILE --ming FILE --sans FILE --sans-bold FILE --contact-sheet PNG
//   drawpictures --letters FILE --charts DIR --pages DIR --spellings FILE --radicals FILE --outlines DIR ...
//                --ming FILE --sans FILE --sans-bold FILE --page-sheet DIR
//
// The second form draws only a sheet of all Tamlo letters, large and named, at
// the sizes they are used at, for people to check them by eye; the third only
// sheets of every page (page-sheet-N.png), each at its own size and named.

#include "alphabet.h"
#include "catalogue.h"
#include "chartcards.h"
#include "charts.h"
#include "fonts.h"
#include "icon.h"
#include "outlines.h"
#include "pages.h"
#include "pictures.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "drawpictures: %s\n", qPrintable(message));
    std::exit(1);
}

void save(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage contactSheet(const Alphabet &alphabet, const DrawingFonts &fonts)
{
    const int columns = 6, cellWidth = 170, cellHeight = 112;
    const int rows = int((alphabet.letters().size() + columns - 1) / columns);
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    int i = 0;
    for (const TamloLetter &letter : alphabet.letters()) {
        const QPoint cell((i % columns) * cellWidth, (i / columns) * cellHeight);
        p.setPen(QColor(0xd0, 0xd0, 0xd0));
        p.drawRect(QRect(cell, QSize(cellWidth - 1, cellHeight - 1)));
        p.fillRect(QRect(cell + QPoint(8, 8), QSize(72, 72)), QColor(0xf4, 0xf4, 0xf4));
        drawLetter(p, letter, QRectF(cell + QPoint(12, 12), QSizeF(64, 64)), Qt::black);
        drawLetter(p, letter, QRectF(cell + QPoint(92, 12), QSizeF(40, 40)), Qt::black);
        drawLetter(p, letter, QRectF(cell + QPoint(92, 58), QSizeF(18, 18)), Qt::black);
        drawLetter(p, letter, QRectF(cell + QPoint(118, 62), QSizeF(9, 9)), Qt::black);
        p.setPen(Qt::black);
        p.setFont(fonts.mingFont(16));
        p.drawText(QRect(cell + QPoint(8, 84), QSize(cellWidth - 16, 22)), Qt::AlignLeft | Qt::AlignVCenter,
                   letter.id + u"  " + letter.name);
        ++i;
    }
    return sheet;
}

// Every picture drawn from a page file, and the covers, at its own size and named,
// a few to a sheet.
std::vector<QImage> pageSheets(PictureDrawer &drawer, const DrawingFonts &fonts)
{
    std::vector<const Picture *> pictures;
    for (const Picture &picture : catalogue()) {
        const auto routine = drawer.routineFor(picture);
        if (routine == PictureDrawer::Routine::Page || routine == PictureDrawer::Routine::Cover)
            pictures.push_back(&picture);
    }
    const int columns = 2, rows = 4, gap = 16, label = 26;
    int cellWidth = 0, cellHeight = 0;
    for (const Picture *picture : pictures) {
        cellWidth = std::max(cellWidth, std::min(picture->width, 560));
        cellHeight = std::max(cellHeight, std::min(picture->height, 380));
    }
    std::vector<QImage> sheets;
    for (std::size_t first = 0; first < pictures.size(); first += columns * rows) {
        const int count = int(std::min<std::size_t>(columns * rows, pictures.size() - first));
        const int usedRows = (count + columns - 1) / columns;
        QImage sheet(columns * (cellWidth + gap) + gap, usedRows * (cellHeight + label + gap) + gap,
                     QImage::Format_RGB32);
        sheet.fill(QColor(0x90, 0x90, 0x90));
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count; ++i) {
            const Picture &picture = *pictures[first + std::size_t(i)];
            const QPoint cell(gap + (i % columns) * (cellWidth + gap),
                              gap + (i / columns) * (cellHeight + label + gap));
            p.setPen(Qt::white);
            p.setFont(fonts.sansFont(16, true));
            p.drawText(QRect(cell, QSize(cellWidth, label)), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size())) +
                           QStringLiteral("  %1 x %2").arg(picture.width).arg(picture.height));
            // The banner, wider than a cell, is shown at half its size.
            const QSize size = picture.width > cellWidth ? QSize(picture.width / 2, picture.height / 2)
                                                         : QSize(picture.width, picture.height);
            p.drawImage(cell + QPoint(0, label), drawer.render(picture, size));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{u"out"_s, u"Folder to draw into."_s, u"dir"_s},
         {u"ming"_s, u"Ming font file for Chinese text."_s, u"file"_s},
         {u"sans"_s, u"Sans-serif font file."_s, u"file"_s},
         {u"sans-bold"_s, u"Bold sans-serif font file."_s, u"file"_s},
         {u"letters"_s, u"The Tamlo letters' data file."_s, u"file"_s},
         {u"charts"_s, u"The folder of chart data files."_s, u"dir"_s},
         {u"pages"_s, u"The folder of page files."_s, u"dir"_s},
         {u"spellings"_s, u"The worked examples' spellings in Tamlo letters."_s, u"file"_s},
         {u"radicals"_s, u"The radicals of the radical tables, with their Tamlo letters."_s, u"file"_s},
         {u"outlines"_s, u"A folder of character outlines; the first given that has a character wins."_s, u"dir"_s},
         {u"contact-sheet"_s, u"Draw only the sheet of all letters, to this PNG."_s, u"file"_s},
         {u"page-sheet"_s, u"Draw only the sheets of all pages, into this folder."_s, u"dir"_s},
         {u"shown"_s, u"Also draw every picture as its panel shows it, at --scale, into this folder."_s, u"dir"_s},
         {u"scale"_s, u"The screen's scale for --shown (default 1)."_s, u"factor"_s},
         {u"icon-sizes"_s, u"Also draw the icon at these sizes, comma-separated."_s, u"sizes"_s}});
    parser.process(app);
    const bool sheetOnly = parser.isSet(u"contact-sheet"_s);
    const bool pageSheetOnly = parser.isSet(u"page-sheet"_s);
    QList<int> iconSizes;
    for (const QString &item : parser.value(u"icon-sizes"_s).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int size = item.trimmed().toInt(&ok);
        if (!ok || size < 16 || size > 1024)
            fail(QStringLiteral("--icon-sizes: %1 is not a size from 16 to 1024").arg(item));
        iconSizes.append(size);
    }
    for (const char *option :
         {"ming", "sans", "sans-bold", "letters",
          sheetOnly       ? "contact-sheet"
          : pageSheetOnly ? "page-sheet"
                          : "out",
          sheetOnly ? "ming" : "charts", sheetOnly ? "ming" : "outlines", sheetOnly ? "ming" : "pages",
          sheetOnly ? "ming" : "spellings", sheetOnly ? "ming" : "radicals"})
        if (parser.value(QLatin1StringView(option)).isEmpty())
            fail(QStringLiteral("--%1 is missing").arg(QLatin1StringView(option)));

    // Only the named files: nothing is left to the machine's font matching.
    QString error;
    const std::optional<DrawingFonts> loaded =
        DrawingFonts::load(parser.value(u"ming"_s), parser.value(u"sans"_s), parser.value(u"sans-bold"_s), &error);
    if (!loaded)
        fail(error);
    const DrawingFonts &fonts = *loaded;
    std::optional<Alphabet> alphabet = Alphabet::load(parser.value(u"letters"_s), &error);
    if (!alphabet)
        fail(error);
    if (sheetOnly) {
        save(parser.value(u"contact-sheet"_s), pngBytes(contactSheet(*alphabet, fonts)));
        return 0;
    }

    const QDir out(parser.value(pageSheetOnly ? u"page-sheet"_s : u"out"_s));
    if (!QDir().mkpath(out.path()))
        fail(QStringLiteral("cannot make %1").arg(out.path()));

    std::optional<ChartBook> charts = ChartBook::load(parser.value(u"charts"_s), &error);
    if (!charts)
        fail(error);
    StrokeOutlines outlines(parser.values(u"outlines"_s));
    if (const QStringList faults = checkStrokes(*charts, outlines); !faults.isEmpty())
        fail(faults.join(u'\n'));
    int unrecorded = 0;
    for (const auto &[name, chart] : charts->charts())
        for (const ChartCard &card : chart.cards)
            for (const ChartLetter &letter : card.letters)
                for (const ChartRow &row : letter.rows)
                    for (const ChartEntry &entry : row)
                        unrecorded += !entry.recorded;
    if (unrecorded > 0)
        std::fprintf(stderr,
                     "drawpictures: %d chart entries have no parts recorded yet; they are drawn in one colour\n",
                     unrecorded);

    std::optional<PageBook> pages = PageBook::load(parser.value(u"pages"_s), &error);
    if (!pages)
        fail(error);
    std::optional<Spellings> spellings = Spellings::load(parser.value(u"spellings"_s), &error);
    if (!spellings)
        fail(error);
    if (const QStringList faults = spellings->check(*alphabet); !faults.isEmpty())
        fail(faults.join(u'\n'));
    pages->setSpellings(std::move(*spellings));
    std::optional<RadicalList> radicals = RadicalList::load(parser.value(u"radicals"_s), &error);
    if (!radicals)
        fail(error);
    pages->setRadicals(std::move(*radicals));
    pages->setCharts(*charts);
    if (const QStringList faults = pages->check(*alphabet, outlines); !faults.isEmpty())
        fail(faults.join(u'\n'));

    PictureDrawer drawer(fonts, std::move(*alphabet), std::move(*charts), std::move(*pages), std::move(outlines));
    for (const Picture &picture : catalogue())
        if (!drawer.hasData(picture))
            fail(QStringLiteral("%1 has neither chart data nor a page file to be drawn from")
                     .arg(QLatin1StringView(picture.name.data(), qsizetype(picture.name.size()))));
    if (pageSheetOnly) {
        int n = 0;
        for (const QImage &sheet : pageSheets(drawer, fonts))
            save(out.filePath(u"page-sheet-%1.png"_s.arg(++n)), pngBytes(sheet));
        return 0;
    }
    for (const Picture &picture : catalogue()) {
        const QString name = QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size()));
        QImage image = drawer.picture(picture.name);
        if (image.size() != QSize(picture.width, picture.height))
            fail(QStringLiteral("%1 came out %2 x %3, not %4 x %5")
                     .arg(name)
                     .arg(image.width())
                     .arg(image.height())
                     .arg(picture.width)
                     .arg(picture.height));
        save(out.filePath(name + u".png"), pngBytes(image.convertToFormat(QImage::Format_RGB32)));
    }

    // For people to look at: every picture as the window shows it.
    if (parser.isSet(u"shown"_s)) {
        const QDir shown(parser.value(u"shown"_s));
        bool ok = true;
        const double scale = parser.isSet(u"scale"_s) ? parser.value(u"scale"_s).toDouble(&ok) : 1.0;
        if (!ok || scale < 0.5 || scale > 4)
            fail(QStringLiteral("--scale: %1 is not a scale from 0.5 to 4").arg(parser.value(u"scale"_s)));
        if (!QDir().mkpath(shown.path()))
            fail(QStringLiteral("cannot make %1").arg(shown.path()));
        for (const Picture &picture : catalogue()) {
            const QSize pixels = panelPixelsOf(picture, scale);
            const QString name = QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size()));
            save(shown.filePath(name + u".png"), pngBytes(drawer.render(picture, pixels)));
        }
    }
    // The outlines of every character drawn, for the program to draw with.
    save(out.filePath(u"outlines.txt"_s), drawer.outlines().compact());

    const QImage icon = drawer.picture("Form1");
    const QByteArray ico = icoFile(icon);
    if (ico.size() != 766)
        fail(QStringLiteral("the window icon uses colours outside the 16-colour palette"));
    save(out.filePath(u"brevik.ico"_s), ico);
    save(out.filePath(u"brevik.png"_s), pngBytes(icon));
    for (int size : iconSizes)
        save(out.filePath(u"brevik-%1.png"_s.arg(size)), pngBytes(drawIcon(size, fonts)));
    return 0;
}
