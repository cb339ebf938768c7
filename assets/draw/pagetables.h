#pragma once

// Page elements drawn from the program's own tables: a fragment of a conversion
// chart, read from the chart data, and a table of radicals, read from the list of
// radicals. The page files only say where they stand.

#include "charts.h"
#include "pageelement.h"
#include "radicals.h"

#include <QRectF>

#include <array>
#include <vector>

class QPainter;

namespace tutor::assets {

// Where the parts of a chart fragment stand: the Tamlo letter at the left and, in
// each row, the cells of its entries, each a character over its code letters in a
// row. The first row has four cells beside the letter, the others five across.
struct FragmentCell
{
    int row = 0, column = 0; // from 1
    QRectF character;
    std::array<QRectF, 2> code;
};

struct FragmentLayout
{
    QRectF letter;
    std::vector<FragmentCell> cells;
};

// The inside of the card's frame holds the rows, one above another.
FragmentLayout fragmentLayout(const QRectF &box, int rows);

// The entries a fragment shows, row by row, from the chart data; nothing where
// the chart or the letter is missing.
std::vector<std::vector<const ChartEntry *>> fragmentEntries(const PageElement &e, const ChartBook &charts);

// A fragment of a chart card in the older layout: the card's frame, the Tamlo
// letter large in black, and its entries with their parts coloured as on the
// chart, the code letters written in a row under each character.
void paintChartFragment(QPainter &p, const PageElement &e, const ChartBook &charts, const PageInputs &in);

// The forms of the stroke counts from e.strokesFrom to e.strokesTo, each group's
// forms of page e.part, flowing in rows across the box: each group opens with its
// badge, each form stands over its Tamlo letters, thin orange rules between rows.
void paintRadicalTable(QPainter &p, const PageElement &e, const RadicalList &radicals, const PageInputs &in);

// What is wrong with a radical table's element, or nothing: a group the list
// lacks, or forms that take more room than the box has.
QString radicalTableFault(const PageElement &e, const RadicalList &radicals);

} // namespace tutor::assets
