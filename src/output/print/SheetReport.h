#pragma once

#include "output/print/Sheet.h"
#include "output/report/Report.h"

#include <memory>

namespace output::print {

// The banded report of a sheet: the header items in the page header, the captions in the column
// header, one detail band per row (its further lines in the loop band) and the footer picture.
// With page columns the rows run down the first column of a page, then down the next; on the
// last page the rows are shared out evenly over the columns.
std::unique_ptr<report::Report> sheetReport(Sheet sheet);

// The sheet laid out on pages.
report::PageModel sheetPages(Sheet sheet);

// How many rows of the given height fit under a page header of headerHeight and a column header
// of captionHeight on the sheet's paper.
int rowsPerPage(const Sheet& sheet, double headerHeight, double captionHeight, double rowHeight);

} // namespace output::print
