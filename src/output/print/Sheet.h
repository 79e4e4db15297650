#pragma once

#include "output/report/PageModel.h"

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

namespace output::print {

// A printed list described as data: the page, its header items, the plan of its columns and the
// rows with their texts. One routine (sheetReport) lays any sheet out on the report engine, so a
// list differs from another only in what it puts here.

inline constexpr int kAlignLeft = 0x0001;
inline constexpr int kAlignRight = 0x0002;
inline constexpr int kAlignCentre = 0x0004;

// One column of a table. Its controls are named "ch" + key (caption) and "dt" + key (cells); in
// the second and third page column "_2" and "_3" are appended.
struct SheetColumn {
    QString key;
    // Caption rows separated by "\n"; a row wider than the column wraps.
    QString caption;
    // Layout units (1/96 inch); 0 shares the width that the fixed columns leave.
    double width = 0;
    int alignment = kAlignLeft;
    // A caption over this column and the columns that follow it with the same group.
    QString group;
    // A long value wraps and lengthens its line instead of shrinking.
    bool wrap = false;
};

inline SheetColumn column(QString key, QString caption, double width, int alignment = kAlignLeft, QString group = {},
                          bool wrap = false)
{
    SheetColumn c;
    c.key = std::move(key);
    c.caption = std::move(caption);
    c.width = width;
    c.alignment = alignment;
    c.group = std::move(group);
    c.wrap = wrap;
    return c;
}

// The columns of a table and how they stand on the page.
struct ColumnPlan {
    std::vector<SheetColumn> columns;
    double gap = 5;            // between two columns
    int pageColumns = 1;       // the columns repeated side by side, filled down then across
    double pageColumnGap = 18; // between two page columns
    bool rowRules = false;     // a thin line under every row, to write on
    report::FontSpec font{8, false};
    report::FontSpec captionFont{8, true};
};

// A column placed on the band.
struct PlacedColumn {
    const SheetColumn* column = nullptr;
    int pageColumn = 0; // 0 based
    double left = 0;
    double width = 0;
    QString suffix; // of the control names: "" in the first page column, "_2", "_3"
};

// Places the columns side by side over width, left to right: fixed widths as given, the columns
// of width 0 share what is left (at least 20 each); with page columns the width is divided into
// equal parts first, each holding all columns.
std::vector<PlacedColumn> placeColumns(const ColumnPlan& plan, double width);

// One line of a row: its texts by column key.
struct SheetLine {
    QHash<QString, QString> cells;
    double height = 18;
};

// One entry of a list: its first line and the lines under it (second person, crew, name column),
// kept together on a page.
struct SheetRow {
    std::vector<SheetLine> lines;
    bool ruleAbove = false; // a line over the row (the totals)
    bool bold = false;
};

// An item of the page header.
struct HeaderItem {
    enum class Pages { All, First, Later };
    QString name;
    QString text;
    double left = 0, top = 0, width = 0;
    report::FontSpec font{11, false};
    int alignment = kAlignLeft;
    Pages pages = Pages::All;
    bool pageNumber = false; // text is the prefix of the page number
    bool writeLine = false;  // a line to write on from the end of the text to the right of the box
    QImage picture;          // a picture box of width by height
    double height = 0;
};

// A header text box; most boxes need only these fields.
inline HeaderItem headerItem(const QString& name, const QString& text, double left, double top, double width,
                             const report::FontSpec& font = {11, false}, int alignment = kAlignLeft,
                             HeaderItem::Pages pages = HeaderItem::Pages::All)
{
    HeaderItem i;
    i.name = name;
    i.text = text;
    i.left = left;
    i.top = top;
    i.width = width;
    i.font = font;
    i.alignment = alignment;
    i.pages = pages;
    return i;
}

struct HeaderPlan {
    std::vector<HeaderItem> items;
    double firstHeight = 90;
    double laterHeight = 90;
};

// A whole list.
struct Sheet {
    QSizeF paper{794, 1123};
    double leftMargin = 38, rightMargin = 38, topMargin = 30, bottomMargin = 23; // 1/96 inch
    HeaderPlan header;
    ColumnPlan plan;
    std::vector<SheetRow> rows;
    QString emptyText; // shown under the captions when there are no rows
    QImage footer;     // the picture of the page footer, 50 high
    QString title;     // of the document (PDF)
};

} // namespace output::print
