// An SVG path of a page's "path" element: any text is read or refused, and a path
// read can be measured.

#include "outlines.h"

#include "fuzzing.h"

using namespace tutor::assets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto path = parseSvgPath(fuzzing::dataFileText(data, size));
    if (path)
        path->boundingRect();
    return 0;
}
