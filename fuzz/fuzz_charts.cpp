// A chart data file: any bytes are read or refused with the place of the fault. A
// file read stands for its key's file among the others, as the build reads them
// all; the pages' chart fragments, and the shapes of the spellings that its key's
// charts attest, are checked against the charts it gives, as the build does.

#include "sourcedata.h"

#include <QDir>
#include <QFile>

#include <map>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

namespace {

// Every key's charts but one, read from the build's files: what the file of that
// key is read into.
ChartBook chartsWithout(QChar key)
{
    ChartBook book;
    for (char k = 'A'; k <= 'Z'; ++k) {
        if (QLatin1Char(k) == key)
            continue;
        const QString path = QDir(QStringLiteral(TUTOR_CHARTS_DIR)).filePath(QString(QLatin1Char(k)) + u".txt");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            fuzzing::broken("a chart file of the build cannot be read");
        QString error;
        auto next = ChartBook::parse(QString::fromUtf8(file.readAll()), path, &error, std::move(book));
        if (!next)
            fuzzing::broken("a chart file of the build is refused");
        book = std::move(*next);
    }
    return book;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzzing::SourceData &source = fuzzing::sourceData();
    static std::map<QChar, std::pair<ChartBook, Spellings>> others;
    static const PageBook pagesWithoutCharts = [] {
        PageBook pages = source.pages;
        pages.setSpellings(source.spellings);
        pages.setRadicals(source.radicals);
        return pages;
    }();

    const QString text = fuzzing::dataFileText(data, size);
    // The key its first chart names (Show_K or SK), else the last file read.
    const QString chart = fuzzing::firstNamed(text, u"chart");
    QChar key = u'Z';
    if (chart.size() == 2 && chart[0] == u'S' && chart[1] >= u'A' && chart[1] <= u'Z')
        key = chart[1];
    else if (chart.size() == 6 && chart.startsWith(u"Show_") && chart[5] >= u'A' && chart[5] <= u'Z')
        key = chart[5];
    auto book = others.find(key);
    if (book == others.end()) {
        const auto ofKey = [key](const QString &source) {
            return source.startsWith(u'S' + QString(key) + u':') || source.startsWith(u"Show_" + QString(key) + u':');
        };
        book = others.emplace(key, std::pair(chartsWithout(key), fuzzing::shapesAttestedBy(ofKey))).first;
    }
    const auto &[otherCharts, shapes] = book->second;

    const QString fileName = QString(key) + u".txt";
    QString error;
    const auto charts = ChartBook::parse(text, fileName, &error, otherCharts);
    if (!charts) {
        fuzzing::checkRefusal(error, fileName);
        return 0;
    }
    PageBook pages = pagesWithoutCharts;
    pages.setCharts(*charts);
    pages.check(source.alphabet, source.outlines);
    shapes.attestationFaults(*charts, pages, source.outlines);
    return 0;
}
