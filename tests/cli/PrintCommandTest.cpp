/*
 * Drives the batch tool's `print` command in-process through `cli::run`, which writes the tool's
 * output and errors into temporary files that are read back as text. It then turns each PDF back
 * into text with `pdftotext` and checks it. Every test gets a fresh temporary folder in which
 * `SetUp` first imports the sample CSV as the group. The group is then printed and compared with
 * the `score` command's JSON, with the overwrite question, with the usage errors and their exit
 * codes, and with the race office lists and receipts. The whole fixture is skipped where
 * `pdftotext` is not installed.
 */
#include "cli/BatchTool.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Printing lays out text with fonts: the tool's main makes the GUI application, here the test does.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    // Static, so the application is made at most once per test process and `argc`/`argv` outlive
    // it as Qt requires; if another test already made an application, that one is used and `app`
    // stays null.
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Exit status of one tool call and the text it wrote to its output and error streams.
struct Result {
    int status = 0;
    QString out;
    QString err;
};

// Reads back what the tool wrote through this same handle: the flush and rewind are needed because
// the position stands at the end after writing. The handle is closed here, so each file can be
// read only once.
QString slurp(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(n));
    std::fclose(f);
    return QString::fromLocal8Bit(bytes);
}

// The application is ensured first because `print` lays out text with fonts; each call gets two
// new temporary files, and both are closed again by `slurp`.
Result runTool(const QStringList& arguments)
{
    ensureApplication();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Result r;
    r.status = cli::run(arguments, out, err, QString());
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// `-layout` keeps the columns of a row on one text line so rows can be split into cells, and `-`
// sends the text to standard output. If the tool fails or exceeds 60 seconds, whatever it printed
// is returned, possibly empty text.
QString pdfText(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString points(double value)
{
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without pdftotext no PDF can be checked, so the test is skipped before the import.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + QStringLiteral("/data/sample/Beispiel.csv");
        ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample, group}).status, 0);
    }

    // `dir` must stay declared before `group`: members are built in declaration order, and `group`
    // is taken from `dir`.
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
};

// Every boat's row of the printed 6-race lists holds the rank, sail number, race points and total
// that the scoring gives.
TEST_F(PrintCommand, PrintedRowsCarryTheScoredNumbers)
{
    const QString json = dir.filePath(QStringLiteral("Ergebnisse.json"));
    // The scoring written as JSON is the reference every printed row is compared with.
    ASSERT_EQ(runTool({QStringLiteral("score"), group, QStringLiteral("--json"), json}).status, 0);
    const QString pdf = dir.filePath(QStringLiteral("Ergebnisse.pdf"));
    const Result printed = runTool({QStringLiteral("print"), group, QStringLiteral("--type"), QStringLiteral("245"),
                                    QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
    // The tool names the written PDF on its standard output.
    EXPECT_TRUE(printed.out.contains(pdf));
    const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'));

    QFile jsonFile(json);
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    const QJsonArray classes =
        QJsonDocument::fromJson(jsonFile.readAll()).object()[QStringLiteral("classes")].toArray();
    ASSERT_FALSE(classes.isEmpty());
    for (const QJsonValue scored : classes) {
        const QString name = scored[QStringLiteral("name")].toString();
        // A class of more boats than a page holds repeats its title on the next page.
        const qsizetype titles =
            lines.filter(QRegularExpression(QStringLiteral(":\\s+%1\\s*$").arg(QRegularExpression::escape(name))))
                .size();
        // Two titles are allowed only for a class of more than 50 entries, taken as more than one
        // page.
        EXPECT_TRUE(titles == 1 || (titles == 2 && scored[QStringLiteral("entries")].toArray().size() > 50))
            << name.toStdString() << ": " << titles << " titles";
        for (const QJsonValue e : scored[QStringLiteral("entries")].toArray()) {
            const QString sail = e[QStringLiteral("sailNumber")].toString();
            SCOPED_TRACE(name.toStdString() + " " + sail.toStdString());
            // A row begins with the entry's rank, one other field and the sail number, e.g. rank 3
            // and sail 4585 match "  3  X  4585 ...".
            const QRegularExpression rowStart(
                QStringLiteral("^\\s*%1\\s+\\S+\\s+%2\\s").arg(e[QStringLiteral("rank")].toInt()).arg(sail));
            const QStringList rows = lines.filter(rowStart);
            ASSERT_GE(rows.size(), 1);
            // A secondary class repeats boats of its primary class: take the row of this class's total.
            const QString total = points(e[QStringLiteral("total")].toDouble());
            // The row must end with the entry's total in print format, e.g. a total of 17 must end
            // the row with "17,0".
            const QStringList own = rows.filter(QRegularExpression(QStringLiteral("\\s%1$").arg(total)));
            ASSERT_EQ(own.size() >= 1, true) << rows.join(QLatin1Char('\n')).toStdString();
            const QStringList cells = own.front().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QJsonValue race : e[QStringLiteral("races")].toArray()) {
                const QString code = race[QStringLiteral("code")].toString();
                const bool discarded = race[QStringLiteral("discarded")].toBool();
                // For these codes and for races without a code, the points are printed; any other
                // code is printed in place of its points, and a discarded race is put in brackets,
                // e.g. "(7,0)" or "(DNF)".
                const bool placed = code.isEmpty() || code == QLatin1String("RDG") || code == QLatin1String("ZFP") ||
                                    code == QLatin1String("SCP") || code == QLatin1String("DPL");
                QString cell = placed ? points(race[QStringLiteral("points")].toDouble()) : code;
                if (discarded)
                    cell = QLatin1Char('(') + cell + QLatin1Char(')');
                // The mark stands in a column of its own, right after the points.
                const QString mark = race[QStringLiteral("mark")].toString();
                const qsizetype at = cells.indexOf(cell);
                const bool found = at >= 0 && (mark.isEmpty() || cells.value(at + 1) == mark);
                // The mark may be the next cell or joined to the cell, e.g. "3,0" then a mark, or
                // both as one cell when the layout leaves no gap.
                EXPECT_TRUE(found || cells.contains(cell + mark))
                    << "race " << race[QStringLiteral("race")].toInt() << ": " << cell.toStdString()
                    << mark.toStdString() << " in " << own.front().toStdString();
            }
        }
    }
}

TEST_F(PrintCommand, AsksBeforeReplacingThePdfAndRefusesWrongCalls)
{
    const QString pdf = dir.filePath(QStringLiteral("Pirat.pdf"));
    const QStringList call{QStringLiteral("print"),   group,
                           QStringLiteral("--type"),  QStringLiteral("235"),
                           QStringLiteral("--class"), QStringLiteral("5"),
                           QStringLiteral("--lang"),  QStringLiteral("en"),
                           QStringLiteral("--pdf"),   pdf};
    // The first call writes the file; `--lang en` gives the English page footer checked below.
    ASSERT_EQ(runTool(call).status, 0);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Pirat"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1")));
    const Result kept = runTool(call);
    // The same call again finds the file there and, without `--yes`, stops with status 1 and the
    // question instead of replacing it.
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(kept.err.contains(QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?")));
    EXPECT_EQ(runTool(QStringList{QStringLiteral("--yes")} + call).status, 0);

    // Each call lacks or misuses one option and must be refused with status 2 and the message
    // given.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--type"), QStringLiteral("235")}, "Bitte genau eine PDF-Datei mit --pdf DATEI angeben."},
        {{QStringLiteral("--type"), QStringLiteral("235"), QStringLiteral("--text"), dir.path()},
         "Unbekannte oder unvollständige Angabe \"--text\"."},
        {{QStringLiteral("--type"), QStringLiteral("131"), QStringLiteral("--pdf"), pdf},
         "Bitte eine Wettfahrt-Nr. eingegeben!"},
        {{QStringLiteral("--type"), QStringLiteral("248"), QStringLiteral("--pdf"), pdf},
         "Für den Listentyp 248 gibt es keine gedruckte Liste"},
        {{QStringLiteral("--type"), QStringLiteral("21"), QStringLiteral("--spalten"), QStringLiteral("4"),
          QStringLiteral("--pdf"), pdf},
         "Ungültige Angabe \"4\" für --spalten: auto, 1, 2 oder 3."},
        {{QStringLiteral("--type"), QStringLiteral("11"), QStringLiteral("--segler"), QStringLiteral("einige"),
          QStringLiteral("--pdf"), pdf},
         "Ungültige Angabe \"einige\" für --segler"},
        {{QStringLiteral("--type"), QStringLiteral("25"), QStringLiteral("--pdf"), pdf},
         "Bitte eine Wettfahrt-Nr. eingegeben!"},
        {{QStringLiteral("--type"), QStringLiteral("15"), QStringLiteral("--pdf"), pdf},
         "Bitte die Segler der Quittungen mit --entries SCHLÜSSEL,... angeben."},
        {{QStringLiteral("--type"), QStringLiteral("14"), QStringLiteral("--entries"), QStringLiteral("X"),
          QStringLiteral("--pdf"), pdf},
         "--entries gilt nur für die Quittungen (Listentyp 15)."},
    };
    for (const auto& c : cases) {
        // `print` and the group come first, followed by the case's options.
        const Result r = runTool(QStringList{QStringLiteral("print"), group} + c.arguments);
        EXPECT_EQ(r.status, 2) << c.message;
        // Only the start of the error text is compared, since the tool may add more after the
        // message.
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // A class without a list of its own writes nothing.
    const QString none = dir.filePath(QStringLiteral("Keine.pdf"));
    const Result empty = runTool({QStringLiteral("print"), group, QStringLiteral("--type"), QStringLiteral("245"),
                                  QStringLiteral("--class"), QStringLiteral("9"), QStringLiteral("--pdf"), none});
    // Status 1 and no PDF at all, not an empty one.
    EXPECT_EQ(empty.status, 1);
    EXPECT_FALSE(QFile::exists(none));
}

} // namespace

namespace {

// The race office's lists with the Drucken tab's choices as options: the check-in list with its
// empty lines, the start check list in two page columns, the secondary class refused.
TEST_F(PrintCommand, PrintsTheRaceOfficeListsWithTheTabsChoices)
{
    const QString pdf = dir.filePath(QStringLiteral("Check.pdf"));
    const Result checkIn = runTool({QStringLiteral("print"), group, QStringLiteral("--type"), QStringLiteral("11"),
                                    QStringLiteral("--class"), QStringLiteral("2"), QStringLiteral("--leerzeilen"),
                                    QStringLiteral("3"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(checkIn.status, 0) << checkIn.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Check-Liste fürs Meldebüro")));
    // 16 boats of the 420er and three empty lines with their running numbers.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\n\\s*19\\s*\n"))));

    const QString start = dir.filePath(QStringLiteral("Start.pdf"));
    const Result columns = runTool({QStringLiteral("print"), group, QStringLiteral("--type"), QStringLiteral("21"),
                                    QStringLiteral("--class"), QStringLiteral("1"), QStringLiteral("--spalten"),
                                    QStringLiteral("2"), QStringLiteral("--pdf"), start});
    ASSERT_EQ(columns.status, 0) << columns.err.toStdString();
    // With two page columns, each column has its own header, so "Segel-Nr" appears exactly twice.
    EXPECT_EQ(pdfText(start).count(QStringLiteral("Segel-Nr")), 2);

    const Result secondary = runTool({QStringLiteral("print"), group, QStringLiteral("--type"), QStringLiteral("21"),
                                      QStringLiteral("--class"), QStringLiteral("3"), QStringLiteral("--pdf"),
                                      dir.filePath(QStringLiteral("Sekundaer.pdf"))});
    // A secondary class is refused with status 1 for this list type.
    EXPECT_EQ(secondary.status, 1);
    EXPECT_TRUE(secondary.err.contains(QStringLiteral("gehört zu einer Sekundär-Klasse")));
}

// The receipts of the entries named by their keys, one page each; a key without an entry is
// reported and fails the call, the other receipts are written all the same.
TEST_F(PrintCommand, PrintsTheReceiptsOfTheEntriesGiven)
{
    // Entry keys are passed exactly as stored, inner spaces included, and joined with commas for
    // `--entries`.
    const QString pirat = QStringLiteral("00      4585GER&&&0500");
    const QString crew420 = QStringLiteral("00     53184GER&&&0200");
    const QString pdf = dir.filePath(QStringLiteral("Quittungen.pdf"));
    const Result two =
        runTool({QStringLiteral("print"), group, QStringLiteral("--type"), QStringLiteral("15"),
                 QStringLiteral("--entries"), pirat + QLatin1Char(',') + crew420, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(two.status, 0) << two.err.toStdString();
    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, and the empty text after the last one is dropped,
    // so the parts are the pages.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Bestätigung / Quittung")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("4585")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Pirat")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("53184")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("420er")));
    EXPECT_TRUE(text.contains(QStringLiteral("An Meldegeld wurden")));

    const QString one = dir.filePath(QStringLiteral("Eine.pdf"));
    const Result unknown =
        runTool({QStringLiteral("print"), group, QStringLiteral("--type"), QStringLiteral("15"),
                 QStringLiteral("--entries"), QStringLiteral("KEINER,") + pirat, QStringLiteral("--pdf"), one});
    // The unknown key fails the call with status 1, yet the PDF is still written for the known
    // key.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Keine Meldung mit dem Schlüssel \"KEINER\" gefunden")))
        << unknown.err.toStdString();
    EXPECT_EQ(pdfText(one).count(QStringLiteral("Quittung")), 1);
}

} // namespace
