/*
 * Lays out a printed protocol as report bands and pages it. The page header holds the title and
 * subtitle, the column header holds one bold caption per column, and the footer holds a
 * right-aligned page-number control. The detail band is fed by the needData callback, which steps
 * `current` through `lines` and splits the current line into `cells`. Each detail control's source
 * lambda reads those `cells` by reference, so everything has to be consumed by `paginate()` before
 * this function returns.
 */
#include "ProtocolReport.h"

#include "output/report/Report.h"

#include <algorithm>

namespace output::print {

using report::Control;
using report::ControlKind;
using report::Report;

namespace {

// Default height of every text control; the column header band is 4 taller so the caption frames
// have room.
constexpr double kRow = 16;
constexpr int kRight = 0x0002; // Qt::AlignRight

Control text(const QString& name, double left, double top, double width, double points, bool bold = false)
{
    Control c;
    c.name = name;
    c.moveTo(left, top);
    c.resize(width, kRow);
    c.font = {points, bold};
    return c;
}

} // namespace

report::PageModel protocolPages(const QString& title, const QString& subtitle, const QStringList& captions,
                                const QStringList& lines)
{
    Report r;
    const double width = r.paper.width() - r.leftMargin - r.rightMargin;
    // At least one column even with no captions, so a detail column still exists to hold each
    // whole line.
    const int columns = std::max<int>(1, static_cast<int>(captions.size()));
    // The leading columns share a third of the width; the last one takes the rest.
    const double narrow = columns > 1 ? width / 3.0 / (columns - 1) : 0;
    // Worked example: width 600 with 4 captions gives narrow = 600 / 3 / 3 = 200/3 (about 66.7).
    // Columns 0 to 2 start at 0, 66.7 and 133.3 and are 62.7 wide (4 points gap each). The last
    // column starts at 200 and takes the remaining 400. With one column, narrow is 0 and that
    // column spans the full width.
    const auto left = [&](int column) { return column * narrow; };
    const auto columnWidth = [&](int column) { return column == columns - 1 ? width - left(column) : narrow - 4; };

    report::Band& header = r.pageHeader();
    header.height = 44;
    Control heading = text(QStringLiteral("lbTitel"), 0, 0, width, 12, true);
    heading.resize(width, 22);
    heading.text = title;
    header.add(heading);
    Control second = text(QStringLiteral("lbUntertitel"), 0, 24, width, 9);
    second.text = subtitle;
    header.add(second);

    report::Band& columnHeader = r.columnHeader();
    columnHeader.height = kRow + 4;
    for (int c = 0; c < columns; ++c) {
        Control caption = text(QStringLiteral("lbSpalte%1").arg(c), left(c), 0, columnWidth(c), 8, true);
        // Only empty when there are no captions at all, because columns never falls below
        // captions.size() otherwise.
        caption.text = c < captions.size() ? captions[c] : QString();
        caption.frameBottom = true;
        columnHeader.add(caption);
    }

    int current = -1;
    QStringList cells;
    r.needData = [&] {
        if (++current >= lines.size())
            return false;
        cells = lines[current].split(QLatin1Char('\t'));
        return true;
    };
    report::Band& detail = r.detail();
    detail.height = kRow;
    for (int c = 0; c < columns; ++c) {
        Control cell = text(QStringLiteral("tiSpalte%1").arg(c), left(c), 0, columnWidth(c), 8);
        cell.kind = ControlKind::Field;
        // The cells past the last column stay with the last one.
        cell.source = [&cells, c, columns] {
            if (c >= cells.size())
                return QString();
            if (c < columns - 1)
                return cells[c].trimmed();
            // Example with 3 columns: "a\tb\tc\td" shows "a", "b" and "c d", since the spare cells
            // are joined with spaces.
            return cells.mid(c).join(QLatin1Char(' ')).trimmed();
        };
        // Only the last column wraps and stretches, because it is the one that may carry long
        // text.
        if (c == columns - 1) {
            cell.wordWrap = true;
            cell.stretch = true;
        }
        detail.add(cell);
    }

    report::Band& footer = r.pageFooter();
    footer.height = 20;
    Control page = text(QStringLiteral("tiSeite"), width - 120, 4, 120, 8);
    page.kind = ControlKind::PageNumber;
    page.text = QStringLiteral("Seite ");
    page.alignment = kRight;
    footer.add(page);

    return r.paginate();
}

} // namespace output::print
