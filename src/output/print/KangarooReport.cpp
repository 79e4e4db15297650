/*
 * Builds the kangaroo start list as paginated pages. KangarooLayout lays out three bands on a
 * report: a page header with the sheet's particulars, a caption row with a rule, and one detail
 * band filled from the lines of kangarooLines. The report's beforePrint hook resets the line
 * counter and the previous yardstick, so every paginate run starts again at the first line.
 * KangarooPrinter gets page settings and a clock through optional callbacks and hands the finished
 * pages to PageOutput, for a preview under the list's file name or for printing.
 */
#include "output/print/KangarooReport.h"

#include "output/print/PrintedReports.h"
#include "output/report/Report.h"
#include "output/report/TextFitter.h"

namespace output::print {

namespace {

using report::Band;
using report::Control;
using report::ControlKind;
using report::FontSpec;

// Alignment bit flags stored in Control::alignment.
constexpr int kLeft = 0x0001;
constexpr int kRight = 0x0002;
constexpr int kCentre = 0x0004;
// Printable width of the list; the margins in the constructor centre this width on the paper.
constexpr double kWidth = 684;

// Each label is exactly one text line high for its font, as measured by TextFitter.
Control label(const QString& name, const QString& text, double left, double top, double width, FontSpec font,
              int alignment = kLeft)
{
    Control c;
    c.name = name;
    c.text = text;
    c.moveTo(left, top);
    c.resize(width, report::TextFitter::lineHeight(font));
    c.font = font;
    c.alignment = alignment;
    return c;
}

// The columns of the list: name, caption, left, width, alignment.
struct Column {
    const char* name;
    double left, width;
    int alignment;
};
// The six detail columns from left to right; kCaptionNames gives the caption control for each
// column at the same index. The last column ends at 525 + 159 = 684, which is kWidth.
constexpr Column kColumns[] = {
    {"dtLaYst", 0, 50, kCentre},     {"dtLaStartZt", 60, 75, kCentre},  {"dtLaSNr", 145, 90, kLeft},
    {"dtLaYachtN", 240, 125, kLeft}, {"dtLaBootsTyp", 370, 150, kLeft}, {"dtLaStm", 525, 159, kLeft},
};
constexpr const char* kCaptionNames[] = {"chLaYst", "chLaStartZt", "chLaSNr", "chLaYachtN", "chLaBootsTyp", "chLaStm"};

class KangarooLayout : public report::Report {
public:
    KangarooLayout(const KangarooSheet& sheet, const QString& club, const QDateTime& stamp)
        : m_lines(kangarooLines(sheet.list))
    {
        // Equal side margins place the 684-wide area in the middle of the paper; the top and
        // bottom margins come from the sheet in millimetres.
        leftMargin = rightMargin = (paper.width() - kWidth) / 2;
        topMargin = mm(sheet.topMargin);
        bottomMargin = mm(sheet.bottomMargin);
        const FontSpec row{11, false};
        Band& h = pageHeader();
        h.height = 104;
        // Header rows: title and print stamp at 0, page number at 0 with the club below it at 15,
        // class at 30, then two rows of caption and value pairs at 60 and 79 inside the 104-high
        // band.
        h.add(label(QStringLiteral("tiLaTitel"), QStringLiteral("Känguruh-Startliste"), 120, 0, kWidth - 240,
                    {16, true}, kCentre));
        h.add(label(QStringLiteral("tiLaKlasse"),
                    QStringLiteral("Wertungsklasse:  %1 - %2").arg(sheet.classNumber).arg(sheet.className), 0, 30,
                    kWidth, {12, true}, kCentre));
        h.add(label(QStringLiteral("tiSysTime"),
                    QStringLiteral("Gedruckt:  ") + stamp.date().toString(QStringLiteral("dd.MM.yyyy")) +
                        QStringLiteral("  ") + stamp.time().toString(QStringLiteral("hh:mm")),
                    0, 0, 150, {9, false}));
        Control page =
            label(QStringLiteral("tiSysSeite"), QStringLiteral("Seite: "), kWidth - 120, 0, 120, {9, false}, kRight);
        page.kind = ControlKind::PageNumber;
        h.add(page);
        h.add(label(QStringLiteral("tiLaVeranstalter"), club, kWidth - 120, 15, 120, {9, false}, kRight));
        h.add(label(QStringLiteral("tiLaRegDatum"), QStringLiteral("Regatta-Datum:"), 0, 60, 190, row));
        h.add(label(QStringLiteral("tiDatum"), sheet.regattaDate, 190, 60, 180, row));
        h.add(label(QStringLiteral("tiLaWf"), QStringLiteral("Wettfahrt:"), 380, 60, 230, row));
        h.add(label(QStringLiteral("tiWf"), QString::number(sheet.race), 610, 60, 74, row));
        h.add(label(QStringLiteral("tiLaNullboot"), QStringLiteral("Yardstick des Nullbootes:"), 0, 79, 190, row));
        h.add(label(QStringLiteral("tiNullboot"), QString::number(sheet.list.zeroYardstick), 190, 79, 180, row));
        h.add(
            label(QStringLiteral("tiLaDauer"), QStringLiteral("Geplante Wettfahrtlänge (hh:mm):"), 380, 79, 230, row));
        h.add(label(QStringLiteral("tiDauer"), sheet.duration, 610, 79, 74, row));

        Band& c = columnHeader();
        c.height = 26;
        const QStringList captions = kangarooCaptions();
        // The captions come from kangarooCaptions by index 0 to 5; the first two, yardstick and
        // start time, are centred and the rest are left aligned.
        for (int i = 0; i < 6; ++i) {
            const Column& col = kColumns[i];
            c.add(label(QLatin1String(kCaptionNames[i]), captions[i], col.left, 0, col.width, {11, true},
                        i < 2 ? kCentre : kLeft));
        }
        // A rule across the full width at 22, inside the 26-high caption band.
        Control line;
        line.name = QStringLiteral("chLine");
        line.kind = ControlKind::Line;
        line.moveTo(0, 22);
        line.resize(kWidth, 1);
        c.add(line);

        Band& d = detail();
        d.height = 19;
        // The detail controls start with empty text; detailBeforePrint fills them for each line.
        for (const Column& col : kColumns)
            d.add(label(QLatin1String(col.name), QString(), col.left, 0, col.width, row, col.alignment));
        d.beforePrint = [this](Band& band) { return detailBeforePrint(band); };
        // Resetting here rather than once in the constructor lets paginate be called more than
        // once on the same layout.
        beforePrint = [this](Report&) {
            m_line = 0;
            m_previous.clear();
        };
        // The report keeps asking for detail bands while unread lines remain; each detail band
        // uses up exactly one line.
        needData = [this] { return m_line < m_lines.size(); };
    }

private:
    bool detailBeforePrint(Band& band)
    {
        // The first character of each line is dropped and the rest is split at tabs; value(i)
        // turns missing cells into empty text, so a short line leaves its later columns blank.
        const QStringList cells = m_lines.at(m_line++).mid(1).split(QLatin1Char('\t'));
        for (int i = 0; i < 6; ++i)
            band.control(QLatin1String(kColumns[i].name)).text = cells.value(i);
        // The first boat of each yardstick: yardstick and start time bold.
        const bool first = cells.value(0) != m_previous || m_line == 1;
        band.control(QStringLiteral("dtLaYst")).font.bold = first;
        band.control(QStringLiteral("dtLaStartZt")).font.bold = first;
        m_previous = cells.value(0);
        return true;
    }

    QStringList m_lines;
    qsizetype m_line = 0;
    QString m_previous;
};

} // namespace

report::PageModel kangarooPages(const KangarooSheet& sheet, const QString& clubAbbreviation, const QDateTime& stamp)
{
    KangarooLayout layout(sheet, clubAbbreviation, stamp);
    return layout.paginate();
}

QString kangarooFileName(const KangarooSheet& sheet)
{
    // The class name made safe for a file name as the lists' names are.
    QString name = listFileName(0, sheet.className, QStringLiteral(".pdf"));
    return name.replace(0, 4, QStringLiteral("Känguruh-Startliste "));
}

report::PageModel KangarooPrinter::pages(const KangarooSheet& sheet) const
{
    // Without a page callback the default PageSettings are used; without a clock the current time
    // is printed.
    const PageSettings page = m_page ? m_page() : PageSettings{};
    return kangarooPages(sheet, page.abbreviation, m_clock ? m_clock() : QDateTime::currentDateTime());
}

void KangarooPrinter::preview(const KangarooSheet& sheet)
{
    // A preview also gets a file name, which printing does not need.
    m_output.preview(pages(sheet), kangarooFileName(sheet));
}

void KangarooPrinter::print(const KangarooSheet& sheet, int copies)
{
    m_output.print(pages(sheet), copies);
}

} // namespace output::print
