// The spellings: any bytes are read or refused with the place of the fault. The
// spellings read are checked against the letters, their shapes' sources against
// the charts and pages, and the radicals and pages are spelled from them, as the
// build does.

#include "sourcedata.h"

using namespace tutor::assets;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzzing::SourceData &source = fuzzing::sourceData();
    static const PageBook pages = source.completePages();

    const QString fileName = u"spellings.txt"_s;
    QString error;
    const auto spellings = Spellings::parse(fuzzing::dataFileText(data, size), fileName, &error);
    if (!spellings) {
        fuzzing::checkRefusal(error, fileName);
        return 0;
    }
    // Every character is spelled by the letters of its shapes, one for one.
    for (const auto &[character, letters] : spellings->all()) {
        const QStringList *shapes = spellings->shapes(character);
        if (!shapes || shapes->size() != letters.size())
            fuzzing::broken("a character's letters are not those of its shapes");
    }
    spellings->check(source.alphabet);
    spellings->attestationFaults(source.charts, pages, source.outlines);
    PageBook spelled = pages;
    spelled.setSpellings(*spellings);
    spelled.setRadicals(source.radicals);
    spelled.check(source.alphabet, source.outlines);
    return 0;
}
