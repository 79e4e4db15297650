/*
 * Builds the printed change log as paginated pages and as a PDF. changeLogPages fills a Report
 * with four bands: a page header holding the title and the filter text, a column header, a detail
 * band with one field per column, and a page footer holding the page number. It then paginates the
 * report. The detail band reads its data through needData and each field's source. These lambdas
 * share a cursor and capture the entries by reference, and they are used by the paginate call made
 * before the function returns. changeLogPdf renders those pages under a fixed document title.
 */
#include "ChangeLogReport.h"

#include "output/report/PageRenderer.h"
#include "output/report/Report.h"

#include <memory>

namespace output::print {

using namespace output::report;

report::PageModel changeLogPages(const std::vector<store::ChangeLogEntry>& entries, const QString& regatta,
                                 const QString& filterText)
{
    Report report;
    report.paper = QSizeF(1123, 794); // A4 landscape
    // Printable width between the margins; every control is placed by x relative to the left
    // margin, so the columns have to fit inside this width.
    const double width = report.paper.width() - report.leftMargin - report.rightMargin;
    // Time, station, action, change, reason.
    const double widths[] = {118, 130, 200, 0, 170};
    // The fixed columns add up to 118 + 130 + 200 + 170 = 618. The change column's 0 adds nothing,
    // so changeWidth is whatever the other four leave; with a printable width of 1043 it would be
    // 425.
    double fixed = 0;
    for (const double w : widths)
        fixed += w;
    const double changeWidth = width - fixed;

    Band& top = report.pageHeader();
    top.height = 44;
    Control title;
    title.name = QStringLiteral("Title");
    title.text = regatta.isEmpty() ? QStringLiteral("Änderungsprotokoll")
                                   : QStringLiteral("Änderungsprotokoll  %1").arg(regatta);
    title.font = {12, true};
    title.resize(width, 22);
    top.add(title);
    Control subtitle;
    subtitle.name = QStringLiteral("Filter");
    subtitle.text = filterText;
    subtitle.font = {8, false};
    subtitle.moveTo(0, 24);
    subtitle.resize(width, 14);
    top.add(subtitle);

    Band& columns = report.columnHeader();
    columns.height = 18;
    const QStringList titles = store::changelog::columnTitles();
    double x = 0;
    // The titles are indexed into the five-entry widths table, so the column titles must come in
    // the order time, station, action, change, reason. A zero width selects changeWidth, the same
    // rule the detail band uses, so headers and fields line up.
    for (int i = 0; i < titles.size(); ++i) {
        Control c;
        c.name = QStringLiteral("Col%1").arg(i);
        c.text = titles[i];
        c.font = {8, true};
        c.frameBottom = true;
        const double w = widths[i] > 0 ? widths[i] : changeWidth;
        c.moveTo(x, 0);
        // Each control is 4 narrower than its slot while x advances by the full slot, which leaves
        // a gap of 4 before the next column.
        c.resize(w - 4, 16);
        columns.add(c);
        x += w;
    }

    // Shared cursor starting at -1. needData pre-increments it, so the first call selects entry 0.
    // For two entries the calls yield true, true, false. Each field's source indexes entries with
    // the current cursor, so it may only be read after needData has returned true.
    auto at = std::make_shared<int>(-1);
    report.needData = [&entries, at] { return ++*at < static_cast<int>(entries.size()); };
    Band& detail = report.detail();
    detail.height = 15;
    x = 0;
    for (int i = 0; i < titles.size(); ++i) {
        Control c;
        c.name = QStringLiteral("Field%1").arg(i);
        c.kind = ControlKind::Field;
        // QList::value returns an empty string when an entry yields fewer columns than i + 1, so a
        // short row prints blank cells instead of failing.
        c.source = [&entries, at, i] { return store::changelog::columns(entries[static_cast<size_t>(*at)]).value(i); };
        c.font = {8, false};
        c.wordWrap = true;
        c.stretch = true;
        const double w = widths[i] > 0 ? widths[i] : changeWidth;
        c.moveTo(x, 1);
        c.resize(w - 4, 13);
        detail.add(c);
        x += w;
    }

    Band& footer = report.pageFooter();
    footer.height = 16;
    Control page;
    page.name = QStringLiteral("Page");
    page.kind = ControlKind::PageNumber;
    page.text = QStringLiteral("Seite ");
    page.font = {7, false};
    page.alignment = 0x0002; // right
    page.resize(width, 14);
    footer.add(page);
    return report.paginate();
}

QByteArray changeLogPdf(const std::vector<store::ChangeLogEntry>& entries, const QString& regatta,
                        const QString& filterText)
{
    // The PDF title is the plain German heading, without the regatta name that the page title may
    // carry.
    return PageRenderer::pdf(changeLogPages(entries, regatta, filterText), QStringLiteral("Änderungsprotokoll"));
}

} // namespace output::print
