/*
 * Exercises the report engine from band layout to PDF. A Fixture builds a report whose detail band
 * prints a counter, and needData advances that counter once per record. Each test adds bands or
 * controls, calls paginate and checks the texts and positions in the resulting PageModel.
 * beforePrint resets the counter, so the same report can be paginated again. The geometry is
 * fixed, so positions can be checked exactly: the first detail row of each page starts at 80,
 * below the 20 margin, the 40 page header and the 20 column header. TextFitter is tested directly
 * for shrinking, eliding and wrapping, and PageRenderer's PDF is read back with pdftotext.
 */
#include "output/report/Report.h"

#include "output/report/PageRenderer.h"
#include "output/report/TextFitter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace output::report;

// Fonts need a GUI application; the tests run with the offscreen platform.
void ensureApplication()
{
    // argc and argv are static because QGuiApplication keeps referring to them for its whole life.
    // The application is created only if none exists yet and is never deleted, so every test in
    // the process shares it.
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Every label is 14 high, which fits inside the 30-high detail band. Text defaults to empty
// because fields fill it from their source.
Control label(const QString& name, double left, double top, double width, const QString& text = {})
{
    Control c;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = 14;
    c.text = text;
    return c;
}

// A report of n records: page header with a page number, column header, detail with the record
// number; paper 400 high with margins 20, so that the body holds a known number of 30-high rows.
struct Fixture {
    // Holds the state the band callbacks read: current is the record being printed (0 before the
    // first), and records is how many records needData hands out.
    Report report;
    int records = 0;
    int current = 0;

    explicit Fixture(int n)
        : records(n)
    {
        ensureApplication();
        report.paper = QSizeF(300, 400);
        // Leaves a printable area from 20 to 380 vertically and from 20 to 280 horizontally.
        report.leftMargin = report.rightMargin = report.topMargin = report.bottomMargin = 20;
        Band& header = report.pageHeader();
        header.height = 40;
        Control page = label(QStringLiteral("page"), 0, 0, 100, QStringLiteral("Seite "));
        page.kind = ControlKind::PageNumber;
        header.add(page);
        report.columnHeader().height = 20;
        report.columnHeader().add(label(QStringLiteral("caption"), 0, 0, 100, QStringLiteral("Name")));
        Band& detail = report.detail();
        detail.height = 30;
        Control field = label(QStringLiteral("row"), 0, 0, 100);
        field.kind = ControlKind::Field;
        // The lambdas capture this, so a Fixture must stay where it was constructed; a copy would
        // still drive the original's counter.
        field.source = [this] { return QString::number(current); };
        detail.add(field);
        // Each true return advances current by one, so the detail band prints 1, 2, ... up to
        // records, after which false ends the data.
        report.needData = [this] {
            if (current >= records)
                return false;
            ++current;
            return true;
        };
        // Resetting here is what lets a second paginate start at record 1 again, as the first test
        // checks.
        report.beforePrint = [this](Report&) { current = 0; };
    }

    // The record numbers printed on each page.
    static std::vector<std::vector<int>> rows(const PageModel& model, const QString& name = QStringLiteral("row"))
    {
        // Holds one inner vector per page, empty for a page with no text of that name, with each
        // text read back as an integer.
        std::vector<std::vector<int>> pages;
        for (const Page& p : model.pages) {
            pages.emplace_back();
            for (const PageText* t : p.textsOf(name))
                pages.back().push_back(t->text.toInt());
        }
        return pages;
    }
};

// Returns the largest top edge of any text on the page, or 0 for a page without texts; callers add
// a row height to it.
double bottomOf(const Page& page)
{
    double bottom = 0;
    for (const PageText& t : page.texts)
        bottom = std::max(bottom, t.rect.top());
    return bottom;
}

TEST(Report, DetailBandsGoOnAsManyPagesAsNeededWithTheHeadersOnEach)
{
    // Body: 400 - 20 - 20 - 40 - 20 = 300, ten rows of 30.
    Fixture f(23);
    const PageModel model = f.report.paginate();
    // 23 records at ten per page give pages of 10, 10 and 3 rows.
    ASSERT_EQ(model.pages.size(), 3u);
    const auto rows = Fixture::rows(model);
    EXPECT_EQ(rows[0].size(), 10u);
    EXPECT_EQ(rows[1].size(), 10u);
    EXPECT_EQ(rows[2], (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(rows[1].front(), 11);
    for (size_t i = 0; i < model.pages.size(); ++i) {
        const Page& p = model.pages[i];
        ASSERT_EQ(p.textsOf(QStringLiteral("page")).size(), 1u);
        EXPECT_EQ(p.textsOf(QStringLiteral("page")).front()->text, QStringLiteral("Seite %1").arg(i + 1));
        EXPECT_EQ(p.textsOf(QStringLiteral("caption")).size(), 1u);
        // 20 margin + 40 page header + 20 column header = 80, so both headers are repeated above
        // the rows of every page.
        EXPECT_DOUBLE_EQ(p.textsOf(QStringLiteral("row")).front()->rect.top(), 80.0);
        // The lowest text plus one 30-high row must end within 380, the bottom margin line.
        EXPECT_LE(bottomOf(p) + 30, 380.0) << "page " << i + 1;
    }
    // A second run starts again from the first record.
    EXPECT_EQ(Fixture::rows(f.report.paginate())[0].front(), 1);
}

TEST(Report, ChildAndLoopPassesStayWithTheirRecordAndMaySuppressThemselves)
{
    Fixture f(7);
    // The child band follows the detail band of the same record and is 30 high, one row.
    Band& child =
        f.report.detail().setChild(std::make_unique<Band>(BandKind::Child, QStringLiteral("ChildVorsch"), 30));
    child.add(label(QStringLiteral("second"), 0, 0, 100));
    // Even records have no second line.
    child.beforePrint = [&f](Band& b) {
        // The text is set before the decision, so it always names the current record; returning
        // false suppresses the child for even records.
        b.control(QStringLiteral("second")).text = QStringLiteral("zweite %1").arg(f.current);
        return f.current % 2 == 1;
    };
    Band& loop = f.report.loop();
    loop.height = 30;
    // Three passes per record, numbered 0 to 2 in b.pass.
    loop.loopCount = 3;
    loop.add(label(QStringLiteral("crew"), 0, 0, 100));
    // Pass 1 is suppressed for every record, so each record prints passes 0 and 2.
    loop.beforePrint = [&f](Band& b) {
        b.control(QStringLiteral("crew")).text = QStringLiteral("%1.%2").arg(f.current).arg(b.pass);
        return b.pass != 1;
    };
    const PageModel model = f.report.paginate();
    int seconds = 0;
    std::vector<QString> crews;
    for (const Page& p : model.pages) {
        // Record r owns the texts from its row down to the next row: never split across pages.
        const auto rows = p.textsOf(QStringLiteral("row"));
        for (const PageText* t : p.textsOf(QStringLiteral("second")))
            EXPECT_EQ(t->text, QStringLiteral("zweite %1").arg(t->text.mid(7).toInt())) << "odd records only";
        seconds += static_cast<int>(p.textsOf(QStringLiteral("second")).size());
        for (const PageText* t : p.textsOf(QStringLiteral("crew"))) {
            crews.push_back(t->text);
            const int record = t->text.section(QLatin1Char('.'), 0, 0).toInt();
            const bool sameRecordOnPage = std::any_of(
                rows.begin(), rows.end(), [record](const PageText* r) { return r->text.toInt() == record; });
            EXPECT_TRUE(sameRecordOnPage) << t->text.toStdString();
        }
    }
    // The odd records among 1..7 are 1, 3, 5 and 7.
    EXPECT_EQ(seconds, 4);
    // Seven records times the two unsuppressed passes.
    EXPECT_EQ(crews.size(), 14u);
    EXPECT_EQ(crews[0], QStringLiteral("1.0"));
    EXPECT_EQ(crews[1], QStringLiteral("1.2"));
    // Record 1 needs 4 rows (detail, second line, two crew lines), record 2 three: 7 rows of 10 fit
    // on page 1; record 3 (4 rows) goes to page 2 whole.
    EXPECT_EQ(Fixture::rows(model)[0], (std::vector<int>{1, 2}));
    EXPECT_EQ(Fixture::rows(model)[1].front(), 3);
}

TEST(Report, SuppressedDetailLeavesNoGap)
{
    Fixture f(6);
    // Suppresses records 2 and 5, leaving 1, 3, 4 and 6 on one page.
    f.report.detail().beforePrint = [&f](Band&) { return f.current != 2 && f.current != 5; };
    const PageModel model = f.report.paginate();
    ASSERT_EQ(model.pages.size(), 1u);
    const auto rows = model.pages[0].textsOf(QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]->text, QStringLiteral("3"));
    // Record 3 sits one row below record 1, in the place record 2 would have taken.
    EXPECT_DOUBLE_EQ(rows[1]->rect.top() - rows[0]->rect.top(), 30.0);
}

TEST(Report, StretchingLabelGrowsItsBandAndWrapsAtBlanks)
{
    Fixture f(2);
    // Placed right of the row field, at 110 with a width of 80. Only record 1 has text, so only
    // its band grows.
    Control remark = label(QStringLiteral("remark"), 110, 0, 80);
    remark.stretch = true;
    remark.wordWrap = true;
    remark.kind = ControlKind::Field;
    remark.source = [&f] {
        return f.current == 1 ? QStringLiteral("Ein langer Hinweis, der in mehreren Zeilen stehen muss") : QString();
    };
    f.report.detail().add(remark);
    const PageModel model = f.report.paginate();
    const auto lines = model.pages[0].textsOf(QStringLiteral("remark"));
    ASSERT_GE(lines.size(), 3u);
    const double lineHeight = TextFitter::lineHeight(FontSpec{});
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(TextFitter::width(lines[i]->text, lines[i]->font), 80.0) << lines[i]->text.toStdString();
        EXPECT_FALSE(lines[i]->text.startsWith(QLatin1Char(' ')));
        // Wrapped lines stack one line height apart, starting from the band top at 80.
        EXPECT_NEAR(lines[i]->rect.top(), 80.0 + static_cast<double>(i) * lineHeight, 0.01);
    }
    QStringList joined;
    for (const PageText* t : lines)
        joined << t->text;
    // Joining with single blanks must give the source text back, so lines break only at blanks and
    // drop them.
    EXPECT_EQ(joined.join(QLatin1Char(' ')), QStringLiteral("Ein langer Hinweis, der in mehreren Zeilen stehen muss"));
    // The second record starts below the stretched band.
    const auto rows = model.pages[0].textsOf(QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 2u);
    // The band grows to the height of the wrapped text but never shrinks below its own 30.
    EXPECT_NEAR(rows[1]->rect.top(), 80.0 + std::max(30.0, static_cast<double>(lines.size()) * lineHeight), 0.01);
}

TEST(Report, BandGrowsOnlyWhereATextReachesBelowIt)
{
    // Record 1 has a note below the band's 30 units; record 2 leaves it empty and keeps 30.
    Fixture f(3);
    // Top 26 plus height 14 reaches 40, ten below the bottom of the 30-high band.
    Control note = label(QStringLiteral("note"), 0, 26, 100);
    note.kind = ControlKind::Field;
    note.source = [&f] { return f.current == 1 ? QStringLiteral("Hinweis") : QString(); };
    f.report.detail().add(note);
    const PageModel model = f.report.paginate();
    const auto rows = model.pages[0].textsOf(QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 3u);
    const PageText* shown = model.pages[0].textsOf(QStringLiteral("note")).front();
    // Record 1's band grows to the note's bottom, 80 + 26 + 14 = 120, where record 2 begins.
    EXPECT_DOUBLE_EQ(rows[1]->rect.top(), shown->rect.bottom());
    // Record 2's note is empty, so its band keeps 30 and record 3 follows at 150.
    EXPECT_DOUBLE_EQ(rows[2]->rect.top() - rows[1]->rect.top(), 30.0);
}

TEST(Report, TooWideTextShrinksThenIsCutWithAMark)
{
    ensureApplication();
    const FontSpec font{10, false};
    const QString text = QStringLiteral("Segelclub Nordstrand");
    const double full = TextFitter::width(text, font);
    // Three widths: more than the text needs, 90 percent of it, and half of it. Only the half
    // width must cut the text.
    struct Case {
        double width;
        bool elided;
    } cases[] = {{full + 1, false}, {full * 0.9, false}, {full * 0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto fitted = TextFitter::fitLine(text, font, c.width);
        EXPECT_LE(TextFitter::width(fitted.text, fitted.font), c.width);
        EXPECT_EQ(fitted.elided, c.elided);
        // Shrinking never goes below kMinimumShrink times the original size; the 1e-9 absorbs
        // rounding in the product.
        EXPECT_GE(fitted.font.points, font.points * TextFitter::kMinimumShrink - 1e-9);
        // A cut text must end in a horizontal ellipsis character.
        if (c.elided)
            EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026)));
        else
            EXPECT_EQ(fitted.text, text);
    }
    // A single word wider than a wrapped box is broken between characters.
    for (const QString& line : TextFitter::wrap(QStringLiteral("Donaudampfschifffahrt"), font, 40))
        EXPECT_LE(TextFitter::width(line, font), 40.0);
}

TEST(Report, SummaryFollowsTheLastRecordAndTheFooterIsOnEveryPage)
{
    // With the 40 footer the body is 400 - 20 - 20 - 40 - 20 - 40 = 260, room for eight rows of
    // 30. The summary's top follows from where the last row ends.
    struct Case {
        int records;
        size_t pages;
        double summaryTop;
    } cases[] = {
        {3, 1, 80 + 3 * 30},  // room on the page: right under the last row
        {8, 2, 80},           // eight rows fill 240 of 260 (footer 40): summary and banner (50) go over
        {9, 2, 80 + 30},      // the ninth row goes over, the summary under it
        {20, 3, 80 + 4 * 30}, // eight rows per page with the footer: 8 + 8 + 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        Fixture f(c.records);
        Band& footer = f.report.pageFooter();
        footer.height = 40;
        footer.add(label(QStringLiteral("footer"), 0, 0, 100, QStringLiteral("Fuß")));
        Band& summary = f.report.summary();
        summary.height = 30;
        summary.add(label(QStringLiteral("summary"), 0, 0, 100, QStringLiteral("Legende")));
        Band& remark = summary.setChild(std::make_unique<Band>(BandKind::Child, QStringLiteral("SuChildBand1"), 30));
        remark.add(label(QStringLiteral("remark"), 0, 0, 100, QStringLiteral("Hinweis")));
        Band& banner = remark.setChild(std::make_unique<Band>(BandKind::Child, QStringLiteral("SuChildBand2"), 20));
        banner.add(label(QStringLiteral("banner"), 0, 0, 100, QStringLiteral("Banner")));
        // The remark child suppresses itself, yet its own child, the banner, still prints directly
        // under the summary at summaryTop + 30.
        remark.beforePrint = [](Band&) { return false; };
        const PageModel model = f.report.paginate();
        ASSERT_EQ(model.pages.size(), c.pages);
        // Earlier pages never carry the summary; it prints once, after the last record.
        for (size_t i = 0; i + 1 < model.pages.size(); ++i)
            EXPECT_TRUE(model.pages[i].textsOf(QStringLiteral("summary")).empty());
        const Page& last = model.pages.back();
        ASSERT_EQ(last.textsOf(QStringLiteral("summary")).size(), 1u);
        EXPECT_DOUBLE_EQ(last.textsOf(QStringLiteral("summary")).front()->rect.top(), c.summaryTop);
        EXPECT_TRUE(last.textsOf(QStringLiteral("remark")).empty());
        ASSERT_EQ(last.textsOf(QStringLiteral("banner")).size(), 1u);
        EXPECT_DOUBLE_EQ(last.textsOf(QStringLiteral("banner")).front()->rect.top(), c.summaryTop + 30);
        for (const Page& p : model.pages) {
            ASSERT_EQ(p.textsOf(QStringLiteral("footer")).size(), 1u);
            // The footer's top is paper height minus bottom margin minus footer height, 340, on
            // every page whatever the body holds.
            EXPECT_DOUBLE_EQ(p.textsOf(QStringLiteral("footer")).front()->rect.top(), 400.0 - 20 - 40);
        }
        int rows = 0;
        for (const auto& page : Fixture::rows(model))
            rows += static_cast<int>(page.size());
        // No record is lost or doubled across page breaks.
        EXPECT_EQ(rows, c.records);
    }
}

TEST(Report, PdfHoldsTheTextOfEveryPage)
{
    // On machines without pdftotext the test is skipped instead of failing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    Fixture f(23);
    // Widened so the name label, at 120 with width 200, fits within the margins.
    f.report.paper = QSizeF(794, 400);
    f.report.detail().add(label(QStringLiteral("name"), 120, 0, 200, QStringLiteral("Müller-Lüdenscheidt")));
    const QByteArray pdf = PageRenderer::pdf(f.report.paginate(), QStringLiteral("Ergebnisliste"));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess tool;
    // -layout keeps the page layout, and "-" sends the text to standard output, with pages
    // separated by form feeds.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite 1")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Seite 3")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("23")));
    // There is one name per record, so all 23 must come through the PDF with their umlauts intact.
    EXPECT_EQ(text.count(QStringLiteral("Müller-Lüdenscheidt")), 23);
}

} // namespace
