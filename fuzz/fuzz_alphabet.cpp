// The alphabet's data file: any bytes are read or refused with the place of the
// fault; the letters of a file read are drawn, and the spellings, the radicals and
// the pages are checked against them, as the build does.

#include "sourcedata.h"

#include <QImage>
#include <QPainter>

using namespace tutor::assets;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzzing::SourceData &source = fuzzing::sourceData();
    static const PageBook pages = source.completePages();

    const QString fileName = u"tamlo-letters.txt"_s;
    QString error;
    const auto alphabet = Alphabet::parse(fuzzing::dataFileText(data, size), fileName, &error);
    if (!alphabet) {
        fuzzing::checkRefusal(error, fileName);
        return 0;
    }
    // At a key cap's size, where open dots are left out, and at a chart's, where
    // they are drawn.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const TamloLetter &letter : alphabet->letters()) {
        drawLetter(painter, letter, QRectF(1, 1, 9, 9), Qt::black);
        drawLetter(painter, letter, QRectF(4, 4, 40, 40), Qt::red);
    }
    source.spellings.check(*alphabet);
    pages.check(*alphabet, source.outlines);
    return 0;
}
