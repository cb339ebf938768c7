// The outlines the program carries, as compact text: any bytes are taken, and
// every character on a line of them is looked up, its strokes read from its paths
// or none where a path is damaged.

#include "outlines.h"

#include "fuzzing.h"

using namespace tutor::assets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    StrokeOutlines outlines = StrokeOutlines::fromCompact(text);
    // Each line's character, as the program looks it up: the text before the tab.
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        const QString character = QString::fromUtf8(line.left(tab < 0 ? 0 : tab));
        const auto &strokes = outlines.strokes(character);
        if (strokes && strokes->empty())
            fuzzing::broken("a character with an outline of no strokes");
        for (const QPainterPath &stroke : strokes ? *strokes : std::vector<QPainterPath>())
            stroke.boundingRect();
    }
    return 0;
}
