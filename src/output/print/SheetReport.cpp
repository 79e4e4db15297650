/*
 * Turns a Sheet into a banded report and paginates it. The constructor of the one layout class
 * builds every band from the sheet: header items, caption rows with group captions, a detail band
 * plus a loop band for extra lines, an empty-list summary and a footer picture. It then groups the
 * rows into physical rows of up to three page columns. During pagination, needData steps through
 * those physical rows and each band's beforePrint fills its reused controls from the current one.
 * placeColumns and rowsPerPage are the free helpers that decide where columns stand and how many
 * rows fit on a page.
 */
#include "output/print/SheetReport.h"

#include "output/report/TextFitter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace output::print {

namespace {

using report::Band;
using report::BandKind;
using report::Control;
using report::ControlKind;
using report::FontSpec;
using report::TextFitter;

// The height is one text line of the font; a caption of several rows is built from several labels
// stacked by the caller.
Control label(const QString& name, const QString& text, double left, double top, double width, const FontSpec& font,
              int alignment)
{
    Control c;
    c.name = name;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = TextFitter::lineHeight(font);
    c.font = font;
    c.alignment = alignment;
    return c;
}

// A line control keeps its stroke in lineWidth and never sets a height.
Control rule(const QString& name, double left, double top, double width, double thickness)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Line;
    c.left = left;
    c.top = top;
    c.width = width;
    c.lineWidth = thickness;
    return c;
}

// Page column 0 gives "", 1 gives "_2", 2 gives "_3"; fillLine parses these suffixes back from the
// names of the rule controls.
QString suffixOf(int pageColumn)
{
    return pageColumn == 0 ? QString() : QStringLiteral("_%1").arg(pageColumn + 1);
}

// A caption row broken at blanks into lines of the column's width; a word wider than the column
// stays whole (the label shrinks it rather than break it between letters).
QStringList wrapWords(const QString& row, const FontSpec& font, double width)
{
    // A line is closed only when it already holds a word, so a word wider than the column becomes
    // a line of its own. For example, "Total points" wraps into "Total" and "points" when both
    // words together are wider than the column.
    QStringList lines;
    QString line;
    for (const QString& word : row.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && TextFitter::width(longer, font) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // A row that is empty or all blanks still yields one line holding the row as given, so every
    // "\n" part of a caption counts as at least one caption row.
    if (!line.isEmpty() || lines.isEmpty())
        lines << (line.isEmpty() ? row : line);
    return lines;
}

// The caption rows of a column: its own rows, each wrapped into the column.
QStringList captionLines(const PlacedColumn& p, const FontSpec& font)
{
    // An empty caption gives no lines; such a column adds nothing to the caption rows.
    QStringList lines;
    if (p.column->caption.isEmpty())
        return lines;
    for (const QString& row : p.column->caption.split(QLatin1Char('\n')))
        lines << wrapWords(row, font, p.width);
    return lines;
}

// A plan whose columns have no caption prints no column header (a form rather than a table).
bool hasCaptions(const ColumnPlan& plan)
{
    // A group alone is enough to print the column header, even when no column has a caption of its
    // own.
    return std::any_of(plan.columns.begin(), plan.columns.end(),
                       [](const SheetColumn& c) { return !c.caption.isEmpty() || !c.group.isEmpty(); });
}

bool hasGroups(const ColumnPlan& plan)
{
    return std::any_of(plan.columns.begin(), plan.columns.end(),
                       [](const SheetColumn& c) { return !c.group.isEmpty(); });
}

// The row of group captions over the column captions, with the line under it.
double groupHeight(const ColumnPlan& plan)
{
    // The 4 extra units hold the group line, which buildColumnHeader draws at one line height plus
    // 1.
    return hasGroups(plan) ? TextFitter::lineHeight(plan.captionFont) + 4 : 0;
}

// The tallest caption in lines sets the rows for all columns; shorter captions are pushed down to
// match.
int captionRows(const ColumnPlan& plan, const std::vector<PlacedColumn>& placed)
{
    int rows = 0;
    for (const PlacedColumn& p : placed)
        rows = std::max(rows, static_cast<int>(captionLines(p, plan.captionFont).size()));
    return rows;
}

// This must equal the height buildColumnHeader gives the band (base + rows * lh + 2 + 4); arrange
// relies on it to count rows per page.
double captionHeightOf(const ColumnPlan& plan, const std::vector<PlacedColumn>& placed)
{
    if (!hasCaptions(plan))
        return 0;
    const double lh = TextFitter::lineHeight(plan.captionFont);
    return groupHeight(plan) + captionRows(plan, placed) * lh + 6;
}

// Only the declared line heights are summed; the extra height that wrapped values add in fillLine
// is not counted.
double rowHeightOf(const SheetRow& row)
{
    double h = 0;
    for (const SheetLine& l : row.lines)
        h += l.height;
    return h;
}

// Where a cell's text of `lines` lines stands in its line: in the middle of a ruled row (to write
// in), else at its top.
double cellTop(double lineHeight, const FontSpec& font, int lines, bool ruled)
{
    // If the font's line height were 12, a one-line cell in a ruled line of 18 would give 18 > 14,
    // so its top is floor(6 / 2) = 3; unruled cells, or ones too tall to centre, sit at 1.
    const double height = TextFitter::lineHeight(font) * std::max(1, lines);
    return ruled && lineHeight > height + 2 ? std::floor((lineHeight - height) / 2) : 1;
}

class SheetLayout : public report::Report {
public:
    // The order matters: m_width feeds placeColumns, m_placed feeds the column header and arrange,
    // and m_pageColumns must be set before slice and addCells run.
    explicit SheetLayout(Sheet sheet)
        : m_sheet(std::move(sheet))
    {
        paper = m_sheet.paper;
        leftMargin = m_sheet.leftMargin;
        rightMargin = m_sheet.rightMargin;
        topMargin = m_sheet.topMargin;
        bottomMargin = m_sheet.bottomMargin;
        m_width = paper.width() - leftMargin - rightMargin;
        m_placed = placeColumns(m_sheet.plan, m_width);
        m_pageColumns = std::max(1, m_sheet.plan.pageColumns);
        buildHeader();
        buildColumnHeader();
        buildDetail();
        buildSummary();
        buildFooter();
        arrange();
        // Resetting here lets a second pagination start again at the first physical row with the
        // first-page header.
        beforePrint = [this](Report&) {
            m_next = 0;
            m_firstPage = true;
        };
        // needData reports no more data once every physical row has been handed out.
        needData = [this] { return nextRecord(); };
    }

private:
    void buildHeader()
    {
        // The band starts at the first-page height; its beforePrint switches it for later pages.
        Band& b = pageHeader();
        b.height = m_sheet.header.firstHeight;
        for (const HeaderItem& item : m_sheet.header.items) {
            Control c;
            // A positive height alone makes a picture box, even with a null image.
            if (!item.picture.isNull() || item.height > 0) {
                c.name = item.name;
                c.kind = ControlKind::Picture;
                c.image = item.picture;
                c.moveTo(item.left, item.top);
                c.resize(item.width, item.height);
            } else {
                c = label(item.name, item.text, item.left, item.top, item.width, item.font, item.alignment);
                if (item.pageNumber)
                    c.kind = ControlKind::PageNumber;
                if (item.writeLine) {
                    // The line to write on starts after the caption and runs to the end of the box.
                    const double start = item.left + TextFitter::width(item.text, item.font) + 4;
                    const double top = item.top + TextFitter::lineHeight(item.font) - 2;
                    Control line =
                        rule(item.name + QStringLiteral("Line"), start, top, item.left + item.width - start, 0.5);
                    // The line carries the caption's pages tag, so it shows and hides together
                    // with its caption.
                    line.tag = static_cast<int>(item.pages);
                    b.add(line);
                    c.width = start - item.left;
                }
            }
            // The tag stores the Pages value, which the band's beforePrint reads back to decide
            // visibility.
            c.tag = static_cast<int>(item.pages);
            b.add(c);
        }
        // First items show only while m_firstPage is set, Later items only after it. The flag is
        // cleared after the first header, which is why the report's beforePrint has to set it
        // again.
        b.beforePrint = [this](Band& band) {
            for (Control& c : band.controls()) {
                const auto pages = static_cast<HeaderItem::Pages>(c.tag);
                c.visible = pages == HeaderItem::Pages::All || (pages == HeaderItem::Pages::First) == m_firstPage;
            }
            band.height = m_firstPage ? m_sheet.header.firstHeight : m_sheet.header.laterHeight;
            m_firstPage = false;
            return true;
        };
    }

    void buildColumnHeader()
    {
        const ColumnPlan& plan = m_sheet.plan;
        // A plan without captions or groups gets no column header band at all.
        if (!hasCaptions(plan))
            return;
        Band& b = columnHeader();
        const FontSpec font = plan.captionFont;
        const double lh = TextFitter::lineHeight(font);
        const double base = groupHeight(plan);
        const int rows = captionRows(plan, m_placed);
        for (size_t i = 0; i < m_placed.size(); ++i) {
            const PlacedColumn& p = m_placed[i];
            const QStringList lines = captionLines(p, font);
            // Captions stand on the line under them, however many rows they have.
            const double top = base + (rows - lines.size()) * lh;
            for (qsizetype k = 0; k < lines.size(); ++k)
                b.add(label(QStringLiteral("ch") + p.column->key + p.suffix, lines[k], p.left, top + k * lh, p.width,
                            font, p.column->alignment));
            // A group caption spans the columns of its group, with a line under it.
            const QString& group = p.column->group;
            // A group run starts anew at a change of group or of page column, so each page column
            // prints its own group caption.
            const bool first = !group.isEmpty() && (i == 0 || m_placed[i - 1].column->group != group ||
                                                    m_placed[i - 1].pageColumn != p.pageColumn);
            if (first) {
                size_t last = i;
                while (last + 1 < m_placed.size() && m_placed[last + 1].column->group == group &&
                       m_placed[last + 1].pageColumn == p.pageColumn)
                    ++last;
                // The right edge of the run's last column bounds both the group caption and its
                // line.
                const double right = m_placed[last].left + m_placed[last].width;
                b.add(label(QStringLiteral("chGroup") + p.column->key + p.suffix, group, p.left, 0, right - p.left,
                            font, kAlignCentre));
                b.add(rule(QStringLiteral("chGroupLine") + p.column->key + p.suffix, p.left, lh + 1, right - p.left,
                           0.5));
            }
        }
        // One rule per page column spans the whole slice under the captions.
        const double bottom = base + rows * lh + 2;
        for (int pc = 0; pc < m_pageColumns; ++pc) {
            const auto [left, width] = slice(pc);
            b.add(rule(QStringLiteral("chLine") + suffixOf(pc), left, bottom, width, 0.75));
        }
        b.height = bottom + 4;
    }

    // Left edge and width of a page column.
    std::pair<double, double> slice(int pageColumn) const
    {
        // This is the same split as placeColumns: on 718 units with 2 page columns and a gap of
        // 18, each slice is 350 wide and the second starts at 368.
        const double gap = m_sheet.plan.pageColumnGap;
        const double width = (m_width - gap * (m_pageColumns - 1)) / m_pageColumns;
        return {pageColumn * (width + gap), width};
    }

    void addCells(Band& b)
    {
        // Cells are created empty; fillLine sets their text, font and top on every line.
        for (const PlacedColumn& p : m_placed) {
            Control c = label(QStringLiteral("dt") + p.column->key + p.suffix, QString(), p.left, 1, p.width,
                              m_sheet.plan.font, p.column->alignment);
            c.stretch = p.column->wrap;
            c.wordWrap = p.column->wrap;
            b.add(c);
        }
        for (int pc = 0; pc < m_pageColumns; ++pc) {
            const auto [left, width] = slice(pc);
            // Tag 1 marks the thin rule under a row and tag 2 the thicker rule over it; fillLine
            // tells them apart by this tag.
            Control under = rule(QStringLiteral("dtRule") + suffixOf(pc), left, 0, width, 0.25);
            under.tag = 1;
            b.add(under);
            Control over = rule(QStringLiteral("dtRuleAbove") + suffixOf(pc), left, 0, width, 0.75);
            over.tag = 2;
            b.add(over);
        }
    }

    void buildDetail()
    {
        Band& b = detail();
        addCells(b);
        b.beforePrint = [this](Band& band) { return fillLine(band, 0); };
        // The loop count follows the row with the most lines; fillLine returns false on passes
        // beyond a row's own lines.
        size_t lines = 1;
        for (const SheetRow& row : m_sheet.rows)
            lines = std::max(lines, row.lines.size());
        if (lines > 1) {
            Band& more = loop();
            more.loopCount = static_cast<int>(lines) - 1;
            addCells(more);
            more.beforePrint = [this](Band& band) { return fillLine(band, band.pass + 1); };
        }
    }

    // Fills the cells of line `line` of the current rows; false when none of them has that line.
    bool fillLine(Band& b, size_t line)
    {
        // These are the row pointers of the current physical row, one per page column; a slot is
        // null where a page column has no entry.
        const auto& parts = m_physical[m_current];
        double height = 0;
        bool any = false;
        for (const SheetRow* row : parts)
            if (row && line < row->lines.size()) {
                // Entries side by side share one band, so the tallest declared line among them
                // sets its height.
                height = std::max(height, row->lines[line].height);
                any = true;
            }
        if (!any)
            return false;
        // A wrapped value lengthens its line, and the rule under the row moves down with it.
        for (const PlacedColumn& p : m_placed) {
            const SheetRow* row = parts[static_cast<size_t>(p.pageColumn)];
            if (!p.column->wrap || !row || line >= row->lines.size())
                continue;
            const QString text = row->lines[line].cells.value(p.column->key);
            if (!text.isEmpty())
                height = std::max(height, TextFitter::wrap(text, m_sheet.plan.font, p.width).size() *
                                                  TextFitter::lineHeight(m_sheet.plan.font) +
                                              4);
        }
        b.height = height;
        for (Control& c : b.controls()) {
            if (c.kind == ControlKind::Line) {
                // The page column comes from the name suffix: "dtRule_2" gives section "2" and so
                // index 1, while names without "_" belong to column 0.
                const int pc = c.name.contains(QLatin1Char('_')) ? c.name.section(QLatin1Char('_'), 1).toInt() - 1 : 0;
                const SheetRow* row = parts[static_cast<size_t>(pc)];
                if (c.tag == 1) {
                    // Under the last line of a row, to write on.
                    c.visible = m_sheet.plan.rowRules && row && line + 1 == row->lines.size();
                    // The rule follows the band's final height, so it sits under a line that
                    // wrapping has lengthened.
                    c.top = height - 0.5;
                } else {
                    // The rule over a row shows only on the row's first line and stays at the
                    // band's top.
                    c.visible = row && row->ruleAbove && line == 0;
                }
            }
        }
        for (const PlacedColumn& p : m_placed) {
            const SheetRow* row = parts[static_cast<size_t>(p.pageColumn)];
            Control* c = b.find(QStringLiteral("dt") + p.column->key + p.suffix);
            // Controls are reused from record to record, so a missing line must clear the text
            // left by the previous record.
            c->text = row && line < row->lines.size() ? row->lines[line].cells.value(p.column->key) : QString();
            c->font = m_sheet.plan.font;
            // The font is reset from the plan first, so a bold row does not leave the next row
            // bold.
            c->font.bold = row && row->bold;
            const int lines = p.column->wrap && !c->text.isEmpty()
                                  ? static_cast<int>(TextFitter::wrap(c->text, c->font, c->width).size())
                                  : 1;
            c->top = cellTop(height, c->font, lines, m_sheet.plan.rowRules);
        }
        return true;
    }

    void buildSummary()
    {
        // The summary exists only for a sheet with no rows that has an empty text to show.
        if (!m_sheet.rows.empty() || m_sheet.emptyText.isEmpty())
            return;
        Band& b = summary();
        b.height = 30;
        Control c =
            label(QStringLiteral("suEmpty"), m_sheet.emptyText, 0, 10, m_width, FontSpec{10, false}, kAlignLeft);
        b.add(c);
    }

    void buildFooter()
    {
        // The 50 high footer matches the 50 that rowsPerPage keeps free for it.
        if (m_sheet.footer.isNull())
            return;
        Band& b = pageFooter();
        b.height = 50;
        Control picture;
        picture.name = QStringLiteral("SponsorImage");
        picture.kind = ControlKind::Picture;
        picture.image = m_sheet.footer;
        picture.resize(m_width, 50);
        b.add(picture);
    }

    // The rows as printed side by side: one row per page column, down the columns of a page.
    void arrange()
    {
        // With one page column, each row becomes one physical row, in order.
        const auto& rows = m_sheet.rows;
        if (m_pageColumns == 1) {
            for (const SheetRow& row : rows)
                m_physical.push_back({&row, nullptr, nullptr});
            return;
        }
        // Every row is counted at the tallest row's height, so a page's capacity never assumes
        // rows shorter than the longest one. The start value of 1 keeps the division in
        // rowsPerPage away from zero.
        double rowHeight = 1;
        for (const SheetRow& row : rows)
            rowHeight = std::max(rowHeight, rowHeightOf(row));
        const double captions = captionHeightOf(m_sheet.plan, m_placed);
        // At least one row per column is assumed, so the loop below always moves forward.
        const int first = std::max(1, rowsPerPage(m_sheet, m_sheet.header.firstHeight, captions, rowHeight));
        const int later = std::max(1, rowsPerPage(m_sheet, m_sheet.header.laterHeight, captions, rowHeight));
        size_t next = 0;
        bool firstPage = true;
        while (next < rows.size()) {
            const size_t capacity = static_cast<size_t>(firstPage ? first : later);
            const size_t left = rows.size() - next;
            // A full page fills its columns; the last page shares its rows out evenly.
            const size_t perColumn =
                left >= capacity * static_cast<size_t>(m_pageColumns)
                    ? capacity
                    : (left + static_cast<size_t>(m_pageColumns) - 1) / static_cast<size_t>(m_pageColumns);
            for (size_t r = 0; r < perColumn; ++r) {
                std::array<const SheetRow*, 3> parts{};
                for (int pc = 0; pc < m_pageColumns; ++pc) {
                    const size_t index = next + static_cast<size_t>(pc) * perColumn + r;
                    // Indexes past this page's block, or past the list's end, leave the slot null.
                    if (index < rows.size() && index < next + perColumn * static_cast<size_t>(m_pageColumns))
                        parts[static_cast<size_t>(pc)] = &rows[index];
                }
                m_physical.push_back(parts);
            }
            // Next moves past the rows placed on this page, which is all of them on the last page.
            next += std::min(left, perColumn * static_cast<size_t>(m_pageColumns));
            firstPage = false;
        }
    }

    // m_current is what fillLine reads for the record just handed out.
    bool nextRecord()
    {
        if (m_next >= m_physical.size())
            return false;
        m_current = m_next++;
        return true;
    }

    // The report's own copy of the sheet; the row pointers in m_physical point into its rows,
    // which are not changed after arrange.
    Sheet m_sheet;
    double m_width = 0;
    int m_pageColumns = 1;
    std::vector<PlacedColumn> m_placed;
    // One entry per printed detail record, holding up to three rows side by side.
    std::vector<std::array<const SheetRow*, 3>> m_physical;
    // Index of the next physical row for nextRecord; beforePrint resets it.
    size_t m_next = 0;
    size_t m_current = 0;
    bool m_firstPage = true;
};

} // namespace

// Page columns are clamped to 1–3. Example: on 718 units with columns of width 30, 0, 0 and 40 and
// a gap of 5, the fixed widths are 70 and the gaps 15. Each of the two width-0 columns then gets
// (718 − 70 − 15) / 2 = 316.5.
std::vector<PlacedColumn> placeColumns(const ColumnPlan& plan, double width)
{
    const int pageColumns = std::clamp(plan.pageColumns, 1, 3);
    const double sliceWidth = (width - plan.pageColumnGap * (pageColumns - 1)) / pageColumns;
    double fixed = 0;
    int flexible = 0;
    for (const SheetColumn& c : plan.columns) {
        fixed += c.width;
        flexible += c.width <= 0 ? 1 : 0;
    }
    const double gaps = plan.columns.empty() ? 0 : plan.gap * static_cast<double>(plan.columns.size() - 1);
    // The share never drops below 20, even when the fixed columns already overfill the slice.
    const double share = flexible > 0 ? std::max(20.0, (sliceWidth - fixed - gaps) / flexible) : 0;
    std::vector<PlacedColumn> placed;
    for (int pc = 0; pc < pageColumns; ++pc) {
        // Each page column repeats all columns, starting at the left edge of its slice.
        double x = pc * (sliceWidth + plan.pageColumnGap);
        for (const SheetColumn& c : plan.columns) {
            const double w = c.width > 0 ? c.width : share;
            placed.push_back({&c, pc, x, w, suffixOf(pc)});
            x += w + plan.gap;
        }
    }
    return placed;
}

int rowsPerPage(const Sheet& sheet, double headerHeight, double captionHeight, double rowHeight)
{
    const double footer = sheet.footer.isNull() ? 0 : 50;
    const double available =
        sheet.paper.height() - sheet.bottomMargin - footer - sheet.topMargin - headerHeight - captionHeight;
    return static_cast<int>(std::floor((available + 1e-6) / rowHeight));
}

// The report takes the sheet by value and keeps its own copy.
std::unique_ptr<report::Report> sheetReport(Sheet sheet)
{
    return std::make_unique<SheetLayout>(std::move(sheet));
}

report::PageModel sheetPages(Sheet sheet)
{
    // The report exists only while it paginates; the page model it returns is what is kept.
    return sheetReport(std::move(sheet))->paginate();
}

} // namespace output::print
