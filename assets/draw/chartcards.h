#pragma once

#include "catalogue.h"
#include "chartinputs.h"
#include "charts.h"

class QPainter;

namespace tutor::assets {

// A conversion chart (two cards side by side) or a letter-shape chart (one card).
void paintChart(QPainter &p, const Picture &picture, const Chart &chart, const ChartInputs &inputs);

// A chart's character in a square box, its parts coloured as its chart colours
// them (conversion: the parts of the first and last code letters; letter shapes:
// the Tamlo letter's part).
void paintChartCharacter(QPainter &p, const ChartEntry &entry, const QRectF &box, const ChartInputs &inputs,
                         bool conversion);

// Faults of the chart data against the outline data: a character without an
// outline, a stroke number the character does not have, a stroke given to both
// parts. Each as "file:line: chart: what".
QStringList checkStrokes(const ChartBook &book, StrokeOutlines &outlines);

} // namespace tutor::assets
