/*
 * Tests the batch tool's "final" command, which plans a final series from a qualification class,
 * undoes the planning and marks the fleet final. The fixture builds 14 boats in class 1 with two
 * races, in which boats 1 and 2 are tied at rank 1. It also adds classes 2, 3 and 6, and writes a
 * pointer file in a home folder that names a separate settings folder. The tool helper passes that
 * home folder, so the command reads and writes those settings. Every check reopens the group just
 * to read one stored value.
 */
#include "RegattaBuilder.h"
#include "ToolFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::ProgramFiles;
using clitest::Result;
using clitest::runTool;
using scoring::test::RegattaBuilder;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A championship of 14 boats after two races in class 1 (the first two boats tied all through),
// the final-series classes 2 (final), 3 (fleet) and 6 (overall), and the program's settings.
class FinalCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        group = dir.filePath(s("Meister.R04"));
        ASSERT_EQ(runTool({s("new"), group}).status, 0);
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        RegattaBuilder b(program.dm);
        b.addClass(1, s("Quali"), {{"ReserveB", true}, {"Gewert_Wf", s("11")}});
        b.addClass(2, s("Finale"), {{"ReserveB", true}});
        b.addClass(3, s("Flotte"), {{"ReserveB", true}});
        // Class 6 gets Kl_Art "S" and is the only class set up this way; the refusal test later
        // rejects it as a final class, calling it a secondary class.
        b.addClass(6, s("Gesamt"), {{"ReserveB", true}, {"Kl_Art", s("S")}});
        for (int i = 1; i <= 14; ++i) {
            keys << b.addEntry(QString::number(i), s("GER"), 1, {{"GesamtRg", i}});
            for (int r = 1; r <= 2; ++r)
                b.addResult(keys.last(), r, {{"GesegRang", QString::number(i <= 2 ? 1 : i)}});
        }
        program.dm.markModified();
        program.files.save();
        program.files.close();

        home = dir.filePath(s("home"));
        folder = dir.filePath(s("Einstellungen"));
        ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(folder));
        QFile pointer(home + s("/IniDateiOrdner.ini"));
        ASSERT_TRUE(pointer.open(QIODevice::WriteOnly));
        // The pointer file names the settings folder with a trailing slash; the tool later writes
        // luvora.ini into that folder.
        pointer.write("[Gemeinsamer]\r\nOrdner=" + folder.toLocal8Bit() + "/\r\nErsterStart=0\r\n");
    }

    // Runs the tool with the group after the command and the program's settings.
    Result tool(QStringList arguments)
    {
        // Skips the leading "--" flags to find the command and inserts the group after it, so
        // {"--yes", "final", "--cancel"} becomes {"--yes", "final", group, "--cancel"}.
        qsizetype command = 0;
        while (command < arguments.size() && arguments[command].startsWith(s("--")))
            ++command;
        arguments.insert(command + 1, group);
        return runTool(arguments, home);
    }

    QString header(const char* field)
    {
        ProgramFiles program;
        // Returns a placeholder instead of failing outright, so a group that cannot be opened
        // shows up as a mismatched value.
        if (!program.files.openFile(group))
            return s("(nicht geöffnet)");
        const store::View& view = program.dm.Regatta();
        const QString text = view.text(QString::fromLatin1(field));
        program.files.close();
        return text;
    }

    QString stored(store::TableId table, const store::Row& key, const char* field)
    {
        ProgramFiles program;
        if (!program.files.openFile(group))
            return s("(nicht geöffnet)");
        const QString text = RegattaBuilder(program.dm).text(table, key, field);
        program.files.close();
        return text;
    }

    QTemporaryDir dir;
    QString group;
    QString home;
    QString folder;
    QStringList keys;
};

TEST_F(FinalCommand, TakesTheFinalOverAndTheQualificationClassReachesLaterRuns)
{
    const QStringList parameters{s("final"), s("--race"),    s("3"), s("--final-class"), s("2"),  s("--fleet-classes"),
                                 s("3"),     s("--overall"), s("6"), s("--multiplier"),  s("1,5")};
    // The confirmation of the planning is answered only by --yes.
    Result r = tool(parameters);
    // Without --yes the confirmation containing "WICHTIG!" is refused with status 1, and boat 1
    // keeps class 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(s("WICHTIG!"))) << r.err.toStdString();
    EXPECT_EQ(stored(store::TableId::Segler, {keys[0]}, "PKl"), s("1"));

    r = tool(QStringList{s("--yes")} + parameters);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // After planning, boat 1 moves to final class 2, and boat 11 moves to fleet class 3 with 6 in
    // SK1.
    EXPECT_EQ(stored(store::TableId::Segler, {keys[0]}, "PKl"), s("2"));
    EXPECT_EQ(stored(store::TableId::Segler, {keys[10]}, "PKl"), s("3"));
    EXPECT_EQ(stored(store::TableId::Segler, {keys[10]}, "SK1"), s("6"));
    EXPECT_EQ(header("ResA20").left(4), s("1032"));
    // Exactly one backup copy, named after the group and the class "Quali", is expected.
    EXPECT_EQ(QDir(dir.path()).entryList({s("Meister_Quali_*.R04")}).size(), 1);
    EXPECT_TRUE(r.err.contains(s("Sicherungskopie"))) << r.err.toStdString();
    // The qualification class went into the program's settings.
    QFile settings(folder + s("/luvora.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("QualiPKl=1"));

    // The fleet final can be marked only once the final race has been scored.
    r = tool({s("final"), s("--fleet-final"), s("not-held")});
    // Status 1 here because race 3 has not been scored yet.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(s("Die Finalwettfahrt wurde noch nicht gewertet!")));

    // Undoing the planning asks first; the boats get their class back.
    r = tool({s("--yes"), s("final"), s("--cancel")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Cancelling restores class 1 and clears SK1.
    EXPECT_EQ(stored(store::TableId::Segler, {keys[0]}, "PKl"), s("1"));
    EXPECT_EQ(stored(store::TableId::Segler, {keys[10]}, "SK1"), QString());
    // The qualification class of the settings reaches the score run: the two boats still tied
    // share first place.
    r = tool({s("score"), s("--class"), s("1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(stored(store::TableId::Segler, {keys[0]}, "GesamtRg"), s("1"));
    EXPECT_EQ(stored(store::TableId::Segler, {keys[1]}, "GesamtRg"), s("1"));
    // Boats 1 and 2 both ranked 1 in each race and share first place, so boat 3 takes third place,
    // not second.
    EXPECT_EQ(stored(store::TableId::Segler, {keys[2]}, "GesamtRg"), s("3"));
}

// Every case must leave boat 1 in class 1. Malformed calls give status 2, and class checks that
// need the group give status 1.
TEST_F(FinalCommand, RefusesWrongCallsAndWrongClasses)
{
    const struct {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{s("final")}, 2, "Bitte geben Sie entweder die Parameter des Finales, --cancel oder --fleet-final an."},
        {{s("final"), s("--race"), s("16")}, 2, "Ungültiger Wert \"16\" bei --race: gültig sind 1 bis 15."},
        {{s("final"), s("--multiplier"), s("3")}, 2, "Ungültiger Multiplikator \"3\""},
        {{s("final"), s("--fleet-classes"), s("3,4,5,7")}, 2, "höchstens drei Klassen"},
        {{s("final"), s("--cancel"), s("--race"), s("3")}, 2, "Bitte geben Sie entweder"},
        {{s("--yes"), s("final"), s("--race"), s("3"), s("--final-class"), s("6"), s("--fleet-classes"), s("3")},
         1,
         "Klassennummer 6 ist eine Sekundärklasse!"},
        {{s("--yes"), s("final"), s("--race"), s("3"), s("--final-class"), s("2")},
         1,
         "Für das Flottenfinale muß eine Primärklassen-Nr. angegeben werden!"},
    };
    for (const auto& c : cases) {
        // The expected message doubles as the trace label, which tells the cases apart in a
        // failure.
        SCOPED_TRACE(c.message);
        const Result r = tool(c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.err.contains(s(c.message))) << r.err.toStdString();
        EXPECT_EQ(stored(store::TableId::Segler, {keys[0]}, "PKl"), s("1"));
    }
}

} // namespace
