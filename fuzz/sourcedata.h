#pragma once

// The data files the build draws the pictures from, read once, for the fuzz targets
// of the readers that check one file against the others.

#include "alphabet.h"
#include "charts.h"
#include "outlines.h"
#include "pages.h"
#include "radicals.h"
#include "spellings.h"

#include "fuzzing.h"

#include <QFile>

#include <algorithm>

namespace fuzzing {

// The data the build draws the pictures from, read as the build reads it; the
// readers of one file are checked against the others, as the build checks them.
struct SourceData
{
    tutor::assets::Alphabet alphabet;
    tutor::assets::ChartBook charts;
    tutor::assets::PageBook pages; // without the spellings, charts and radicals
    tutor::assets::Spellings spellings;
    tutor::assets::RadicalList radicals;
    // Our own outlines first, then the data set's; every character looked up
    // stays, so that each is read from its file once.
    tutor::assets::StrokeOutlines outlines{
        QStringList{QStringLiteral(TUTOR_OWN_OUTLINES_DIR), QStringLiteral(TUTOR_OUTLINES_DIR)}};

    // The pages with the spellings, charts and radicals given, as the program has them.
    tutor::assets::PageBook completePages() const
    {
        tutor::assets::PageBook book = pages;
        book.setSpellings(spellings);
        book.setRadicals(radicals);
        book.setCharts(charts);
        return book;
    }
};

// The shapes of the spellings with a source that the test accepts, alone: what the
// attestation of a chart or page file reads of the spellings. (Shapes attested
// elsewhere are checked against the build's files only, the same each time.)
template <typename Test>
tutor::assets::Spellings shapesAttestedBy(Test attests)
{
    QFile file(QStringLiteral(TUTOR_SPELLINGS_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        broken("the spellings of the build cannot be read");
    QString kept;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList words = line.section(u'#', 0, 0).split(u' ', Qt::SkipEmptyParts);
        if (words.size() >= 4 && words[0] == u"shape" && std::any_of(words.begin() + 3, words.end(), attests))
            kept += line + u'\n';
    }
    QString error;
    auto spellings = tutor::assets::Spellings::parse(kept, file.fileName(), &error);
    if (!spellings)
        broken("the shapes of the build's spellings are refused");
    return std::move(*spellings);
}

inline SourceData &sourceData()
{
    static SourceData *const data = [] {
        using namespace tutor::assets;
        QString error;
        const auto need = [&error](auto read) {
            auto value = read();
            if (!value) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                std::abort();
            }
            return std::move(*value);
        };
        // Never freed: the targets use it until the end.
        return new SourceData{need([&] { return Alphabet::load(QStringLiteral(TUTOR_LETTERS_FILE), &error); }),
                              need([&] { return ChartBook::load(QStringLiteral(TUTOR_CHARTS_DIR), &error); }),
                              need([&] { return PageBook::load(QStringLiteral(TUTOR_PAGES_DIR), &error); }),
                              need([&] { return Spellings::load(QStringLiteral(TUTOR_SPELLINGS_FILE), &error); }),
                              need([&] { return RadicalList::load(QStringLiteral(TUTOR_RADICALS_FILE), &error); })};
    }();
    return *data;
}

} // namespace fuzzing
