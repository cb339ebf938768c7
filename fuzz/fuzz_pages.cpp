// A page file: any bytes are read or refused with the place of the fault. A file
// read stands for its page's file among the others, as the build reads them all,
// and the book is checked against the letters, outlines, spellings, charts and
// radicals, and the shapes of the spellings that pages attest against it, as the
// build does.

#include "sourcedata.h"

#include <QDir>
#include <QFile>

#include <map>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

namespace {

// Every page of the build's files but one: what the file of that page is read into.
PageBook pagesWithout(const QString &name)
{
    const QDir folder(QStringLiteral(TUTOR_PAGES_DIR));
    PageBook book;
    for (const QString &file : folder.entryList({u"*.txt"_s}, QDir::Files, QDir::Name)) {
        if (file == name + u".txt")
            continue;
        QFile page(folder.filePath(file));
        if (!page.open(QIODevice::ReadOnly | QIODevice::Text))
            fuzzing::broken("a page file of the build cannot be read");
        QString error;
        auto next = PageBook::parse(QString::fromUtf8(page.readAll()), page.fileName(), &error, std::move(book));
        if (!next)
            fuzzing::broken("a page file of the build is refused");
        book = std::move(*next);
    }
    return book;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzzing::SourceData &source = fuzzing::sourceData();
    static std::map<QString, PageBook> others;
    static const Spellings shapesOnPages =
        fuzzing::shapesAttestedBy([](const QString &source) { return !source.contains(u':'); });

    const QString text = fuzzing::dataFileText(data, size);
    // A page file is named after its page; one of a page the build has no file of
    // goes in beside them all.
    QString name = fuzzing::firstNamed(text, u"page");
    if (name.isEmpty() || name.contains(u'/'))
        name = u"Image4"_s;
    const PageBook *book = &source.pages;
    if (source.pages.page(name)) {
        auto without = others.find(name);
        if (without == others.end())
            without = others.emplace(name, pagesWithout(name)).first;
        book = &without->second;
    }

    const QString fileName = name + u".txt";
    QString error;
    auto pages = PageBook::parse(text, fileName, &error, *book);
    if (!pages) {
        fuzzing::checkRefusal(error, fileName);
        return 0;
    }
    pages->setSpellings(source.spellings);
    pages->setRadicals(source.radicals);
    pages->setCharts(source.charts);
    pages->check(source.alphabet, source.outlines);
    shapesOnPages.attestationFaults(source.charts, *pages, source.outlines);
    return 0;
}
