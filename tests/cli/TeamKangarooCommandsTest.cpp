/*
 * Runs the batch tool's team scoring and kangaroo start-list commands against the imported sample
 * regatta. SetUp imports the sample into a fresh temporary group before each test, and every call
 * goes through run, which makes the GUI application first. The tests check three kinds of output:
 * the team part of the score JSON, the team list as PDF and HTML, and the kangaroo start list as
 * text and PDF. PDF output is read back through pdftotext, and those checks are skipped when the
 * program is missing.
 */
#include "ToolFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::Result;

// Printing lays out text with fonts: the tool's main makes the GUI application, here the test does.
Result run(const QStringList& arguments)
{
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    // The static is initialised once per process, so the application is made at most once and only
    // when no Qt application exists yet; it is never deleted.
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    return clitest::runTool(arguments);
}

// Decodes as UTF-8, which the literals with umlauts such as "Känguruh" need.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

QString pdfText(const QString& path)
{
    QProcess tool;
    // The "-" target makes pdftotext write the text to its standard output, and -layout keeps the
    // columns apart with runs of spaces. If the program cannot start or takes longer than 60 s,
    // the returned text is empty or cut short.
    tool.start(s("pdftotext"), {s("-layout"), path, s("-")});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The sample regatta: class 13 is scored by teams (five club teams of four or five boats and two
// boats without a team), class 14 sails a kangaroo start.
class TeamAndKangarooCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
        // A failed import ends the test here, before any command runs on a missing group.
        ASSERT_EQ(run({s("import-csv"), sample, group}).status, 0);
    }

    QTemporaryDir dir;
    // Declared after dir and initialised in that order, so dir exists before its path is taken.
    const QString group = dir.filePath(s("Beispiel.R04"));
};

// The teams of the JSON add up: the counted members' totals make the team's total, their number
// the counting members, the average is the total over them and the ranks follow the averages.
TEST_F(TeamAndKangarooCommands, ScoreJsonCarriesTheTeamsOfATeamClass)
{
    const QString json = dir.filePath(s("Teams.json"));
    const Result scored =
        run({s("score"), group, s("--class"), s("13"), s("--team-discards"), s("1"), s("--json"), json});
    ASSERT_EQ(scored.status, 0) << scored.err.toStdString();
    EXPECT_TRUE(scored.out.contains(s("Teamwertung (1 Team-Streicher)")));
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only class 13 was asked for, so the first class of the array is the team class.
    const QJsonObject klass = QJsonDocument::fromJson(file.readAll())[s("classes")].toArray().first().toObject();
    EXPECT_EQ(klass[s("teamDiscards")].toInt(), 1);
    const QJsonArray teams = klass[s("teams")].toArray();
    // The two boats without a team belong to no entry here.
    ASSERT_EQ(teams.size(), 5);
    std::vector<std::pair<double, int>> byAverage;
    int members = 0;
    for (const QJsonValue v : teams) {
        const QJsonObject team = v.toObject();
        SCOPED_TRACE(team[s("team")].toInt());
        double total = 0;
        int counted = 0;
        int lastRank = 0;
        bool discarded = false;
        for (const QJsonValue m : team[s("members")].toArray()) {
            const QJsonObject member = m.toObject();
            // Ranks must rise strictly within a team.
            EXPECT_GT(member[s("rank")].toInt(), lastRank) << "members in series order";
            lastRank = member[s("rank")].toInt();
            // Once a member is not counted, no later member may count, so the counted members are
            // the best-ranked ones.
            if (member[s("counted")].toBool()) {
                EXPECT_FALSE(discarded) << "the best members count";
                total += member[s("total")].toDouble();
                ++counted;
            } else {
                discarded = true;
            }
            ++members;
        }
        // With one team discard, a team counts one member fewer than it has: five members give
        // four counting, four give three.
        EXPECT_EQ(team[s("members")].toArray().size() - 1, team[s("counting")].toInt());
        EXPECT_EQ(counted, team[s("counting")].toInt());
        EXPECT_DOUBLE_EQ(team[s("total")].toDouble(), total);
        // The tolerance allows for an average given rounded.
        EXPECT_NEAR(team[s("average")].toDouble(), total / counted, 0.006);
        byAverage.emplace_back(team[s("average")].toDouble(), team[s("team")].toInt());
    }
    // 22 members in five teams of four or five boats.
    EXPECT_EQ(members, 22);
    // Sorted by ascending average, with ties broken by team number; the lowest average must hold
    // rank 1.
    std::sort(byAverage.begin(), byAverage.end());
    for (size_t i = 0; i < byAverage.size(); ++i)
        for (const QJsonValue v : teams) {
            if (v.toObject()[s("team")].toInt() == byAverage[i].second) {
                EXPECT_EQ(v.toObject()[s("rank")].toInt(), static_cast<int>(i) + 1);
            }
        }

    // A class without the team mark has no teams.
    const QString plain = dir.filePath(s("Opti.json"));
    // Class 1 carries no team mark, so its class object must have no "teams" key.
    ASSERT_EQ(run({s("score"), group, s("--class"), s("1"), s("--json"), plain}).status, 0);
    QFile other(plain);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_FALSE(
        QJsonDocument::fromJson(other.readAll())[s("classes")].toArray().first().toObject().contains(s("teams")));
}

TEST_F(TeamAndKangarooCommands, PrintAndListWriteTheTeamListOfTheTeamClasses)
{
    if (QStandardPaths::findExecutable(s("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = dir.filePath(s("Teams.pdf"));
    // Type 240 without --class prints every class marked for team scoring.
    const Result printed =
        run({s("print"), group, s("--type"), s("240"), s("--team-discards"), s("1"), s("--pdf"), pdf});
    ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
    const QString text = pdfText(pdf);
    // The regex allows for the varying number of spaces that -layout puts between columns.
    EXPECT_TRUE(text.contains(QRegularExpression(s("Team-Ergebnis: +Opti B Teams")))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Gesamtpunkte pro Boot und Team")));
    EXPECT_TRUE(text.contains(s("Punktedurchschnitt pro Team")));
    EXPECT_TRUE(text.contains(s("() = Team-Streicher")));
    EXPECT_FALSE(text.contains(s("Optimist A"))) << "only the classes marked for team scoring";

    // A class named without the mark is refused as the Drucken tab refuses it.
    const Result refused =
        run({s("print"), group, s("--type"), s("240"), s("--class"), s("1"), s("--pdf"), dir.filePath(s("Opti.pdf"))});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(s("nicht als \"Teamwertung\" gekennzeichnet"))) << refused.err.toStdString();

    // Four discards do not exist.
    EXPECT_EQ(run({s("print"), group, s("--type"), s("240"), s("--team-discards"), s("4"), s("--pdf"), pdf}).status, 2);

    const Result listed =
        run({s("list"), group, s("--type"), s("240"), s("--team-discards"), s("1"), s("--html"), dir.path()});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    // The HTML file name is "Team_" followed by the class name.
    EXPECT_TRUE(QFile::exists(dir.filePath(s("Team_Opti B Teams.htm"))));
}

// The start list of class 14 at 01:30: the zero boat (Europe, 118) first, the three boats of 110
// (8 x 5400 / 118 = 366.1 s) by their right-aligned sail numbers.
TEST_F(TeamAndKangarooCommands, KangarooWritesTheStartListOfTheKangarooClass)
{
    const QString text = dir.filePath(s("Start.txt"));
    const Result written =
        run({s("kangaroo"), group, s("--duration"), s("01:30"), s("--race"), s("2"), s("--text"), text});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    // The tool names the written file on its standard output.
    EXPECT_TRUE(written.out.contains(text));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The list is written as Latin-1 text with CRLF line ends.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(s("\r\n"));
    // At least 16 lines, since line index 15 is read below.
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[0], s("Känguruh-Startliste"));
    EXPECT_EQ(lines[1], s("Wertungsklasse:  14 - Känguruh-Jollen"));
    EXPECT_EQ(lines[3], s("Wettfahrt:\t2"));
    EXPECT_EQ(lines[4], s("Yardstick des Nullbootes:\t118"));
    EXPECT_EQ(lines[5], s("Geplante Wettfahrtlänge (hh:mm):\t01:30"));
    // The zero boat with yardstick 118 starts with no delay.
    EXPECT_TRUE(lines[8].startsWith(s("118\t00:00:00\t1377\t\tEurope\t"))) << lines[8].toStdString();
    QStringList tens;
    // Only the first three fields are compared: yardstick, start delay and sail number. The sail
    // numbers sort as right-aligned text, so 88 comes before 512 and 4380.
    for (int i = 11; i <= 13; ++i)
        tens << lines[i].section(QLatin1Char('\t'), 0, 2);
    EXPECT_EQ(tens, (QStringList{s("110\t00:06:06\t88"), s("110\t00:06:06\t512"), s("110\t00:06:06\t4380")}));
    // Yardstick 103 is 15 below 118: 15 × 5400 / 118 = 686.4 s, which is 00:11:26.
    EXPECT_TRUE(lines[15].startsWith(s("103\t00:11:26\t5790\t"))) << lines[15].toStdString();

    // Durations that give no start list are refused before anything is opened.
    const Result zero = run({s("kangaroo"), group, s("--duration"), s("00:00"), s("--text"), text});
    EXPECT_EQ(zero.status, 2);
    EXPECT_TRUE(zero.err.contains(s("Eine geplante Dauer von 00:00 ergibt keine Startzeiten")));
    const Result minutes = run({s("kangaroo"), group, s("--duration"), s("00:60"), s("--text"), text});
    EXPECT_EQ(minutes.status, 2);
    EXPECT_TRUE(minutes.err.contains(s("Der Minutenwert darf 59 nicht übersteigen!")));
    // Without --text or --pdf there is no output target, and the call is refused with status 2.
    EXPECT_EQ(run({s("kangaroo"), group, s("--duration"), s("01:30")}).status, 2);

    // Returns instead of skipping, so the text-list checks above still count when pdftotext is
    // missing.
    if (QStandardPaths::findExecutable(s("pdftotext")).isEmpty())
        return;
    const QString pdf = dir.filePath(s("Start.pdf"));
    ASSERT_EQ(run({s("kangaroo"), group, s("--duration"), s("01:30"), s("--pdf"), pdf}).status, 0);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(s("Känguruh-Startliste")));
    EXPECT_TRUE(printed.contains(QRegularExpression(s("118 +00:00:00 +1377")))) << printed.toStdString();
}

} // namespace
