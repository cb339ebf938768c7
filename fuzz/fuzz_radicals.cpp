// The list of radicals: any bytes are read or refused with the place of the fault.
// A list read is spelled from the spellings, checked against the letters, and the
// pages' radical tables are laid out from it, as the build does.

#include "sourcedata.h"

using namespace tutor::assets;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzzing::SourceData &source = fuzzing::sourceData();
    static const PageBook pagesWithoutRadicals = [] {
        PageBook pages = source.pages;
        pages.setSpellings(source.spellings);
        pages.setCharts(source.charts);
        return pages;
    }();

    const QString fileName = u"radicals.txt"_s;
    QString error;
    const auto radicals = RadicalList::parse(fuzzing::dataFileText(data, size), fileName, &error);
    if (!radicals) {
        fuzzing::checkRefusal(error, fileName);
        return 0;
    }
    // Each stroke-count group stands on pages 1 to parts(), none of them empty.
    for (const RadicalForm &form : radicals->forms()) {
        const int parts = radicals->parts(form.strokes);
        if (form.part < 1 || form.part > parts)
            fuzzing::broken("a form on a page its group does not have");
        for (int part = 1; part <= parts; ++part)
            if (radicals->group(form.strokes, part).empty())
                fuzzing::broken("a page of a group without forms");
    }
    PageBook pages = pagesWithoutRadicals;
    pages.setRadicals(*radicals);
    pages.check(source.alphabet, source.outlines);
    return 0;
}
