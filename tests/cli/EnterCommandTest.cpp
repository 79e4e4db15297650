#include "RegattaBuilder.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "ToolFixture.h"
#include "cli/BatchTool.h"
#include "platform/Cp1252.h"
#include "platform/ErrorReport.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"
#include "store/Keys.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using clitest::ProgramFiles;
using clitest::Result;
using clitest::runTool;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A group with class 3 "Laser" of seven boats (two of them share the sail number 1001) and no
// results yet.
class EnterCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        group = dir.filePath(s("Test.R04"));
        ASSERT_EQ(runTool({s("new"), group}).status, 0);
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder b(program.dm);
        b.addClass(3, s("Laser"), {{"Anz_Segler", 7}});
        for (const char* boat : {"1001 GER", "1001 DEN", "1002 GER", "1003 GER", "1004 GER", "1005 GER", "1006 GER"}) {
            const QStringList parts = s(boat).split(QLatin1Char(' '));
            b.addEntry(parts[0], parts[1], 3, {{"StmName", s("Name %1").arg(s(boat))}});
        }
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }

    Result enter(const QString& content, const QStringList& policy = {}, const QByteArray& encoded = {})
    {
        const QString file = dir.filePath(s("Wf1.txt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encoded.isEmpty() ? content.toUtf8() : encoded);
        f.close();
        return runTool(QStringList(policy)
                       << s("enter") << group << s("--class") << s("3") << s("--race") << s("1") << file);
    }

    Result score(const QString& path) { return runTool({s("score"), path, s("--races"), s("1")}); }

    int resultRows()
    {
        const Result info = runTool({s("info"), group});
        const qsizetype at = info.out.indexOf(s("Ergebniszeilen: "));
        return info.out.mid(at + 16).section(QLatin1Char(','), 0, 0).toInt();
    }

    QTemporaryDir dir;
    QString group;
};

const char* const kRace = "Segel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP\n"
                          "1006;;;;DNF\n"
                          "1003\n"
                          "1001;GER\n"
                          "1005;;3;;ZFP;;2\n"
                          "1002;;4\n"
                          "1004;;4\n"
                          "1001;den;;;RDG;2,5\n";

} // namespace

// The same race entered through the batch tool and imported through the CSV exchange file scores
// the same.
TEST_F(EnterCommand, EnteredRaceScoresAsTheSameRaceImported)
{
    // The CSV way: the group exported, its results added as the exchange file carries them.
    const QString csv = dir.filePath(s("Basis.csv"));
    ASSERT_EQ(runTool({s("export-csv"), group, csv}).status, 0);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = platform::cp1252::decode(file.readAll()).split(s("\r\n"));
    file.close();
    const auto er = [](const char* sail, const char* nat, const char* rank, const char* code, const char* points,
                       int zfp) {
        return s("#Er;%1;1;1;%2;%3;%4;;;;;;;;;%5;%6;;%7;")
            .arg(store::keys::buildSSNr(s(sail), s(nat), 3), s(sail), s(nat), s(rank), s(points), s(code))
            .arg(zfp);
    };
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(s("#Seg;")) || lines[i].startsWith(s("#Crw;")))
            at = i + 1;
    lines.insert(at, er("1006", "GER", "", "DNF", "", 0));
    lines.insert(at, er("1003", "GER", "1", "", "", 0));
    lines.insert(at, er("1001", "GER", "2", "", "", 0));
    lines.insert(at, er("1005", "GER", "3", "ZFP", "", 2));
    lines.insert(at, er("1002", "GER", "4", "", "", 0));
    lines.insert(at, er("1004", "GER", "4", "", "", 0));
    lines.insert(at, er("1001", "DEN", "", "RDG", "2,5", 0));
    const QString imported = dir.filePath(s("Importiert.csv"));
    QFile out(imported);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(platform::cp1252::encode(lines.join(s("\r\n"))));
    out.close();
    const QString other = dir.filePath(s("Import.R04"));
    const Result import = runTool({s("import-csv"), imported, other});
    ASSERT_EQ(import.status, 0) << import.err.toStdString();

    const Result entered = enter(s(kRace));
    ASSERT_EQ(entered.status, 0) << entered.err.toStdString();
    EXPECT_EQ(resultRows(), 7);
    const Result a = score(group);
    const Result b = score(other);
    ASSERT_EQ(a.status, 0) << a.err.toStdString();
    EXPECT_EQ(a.out, b.out);
    EXPECT_TRUE(a.out.contains(s("ZFP"))) << a.out.toStdString();
    EXPECT_TRUE(a.out.contains(s("RDG 2,5"))) << a.out.toStdString();

    // Entering again replaces the named boats' results; the others keep theirs.
    const Result again = enter(s("1006;;1\n1003;;;;DNS\n"));
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(resultRows(), 7);
    EXPECT_NE(score(group).out, a.out);
}

TEST_F(EnterCommand, ARefusedLineStoresNothing)
{
    struct Case {
        const char* name;
        const char* content;
        QStringList policy;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"unknown boat", "1003\n1002\n9999\n", {}, 1, "Zeile 3 abgelehnt: Die Segel-Nr. 9999 wurde in der Klasse 3"},
        {"two boats 1001", "1001\n", {}, 1, "Zeile 1 abgelehnt: Die Segel-Nr. 1001 gibt es mehrfach"},
        {"named twice", "1002\n1002\n", {}, 1, "Zeile 2 abgelehnt: Das Boot 1002 steht schon"},
        {"letter in rank", "1002;;1a\n", {}, 1, "Zeile 1 abgelehnt: \"1a\"  ist kein gültiger Rang!"},
        {"points beside DSQ", "1002;;1;;DSQ;3\n", {}, 1, "Zeile 1 abgelehnt: Hier können nur Werte"},
        {"unknown code", "1002;;;;XYZ\n", {}, 1, "Zeile 1 abgelehnt: Der eingegebener Wert \"XYZ\" ist ungültig!"},
        {"rank above the entries, no", "1002;;9\n", {}, 1, "Zeile 1 abgelehnt: Der eingegebene Rangplatz ist grösser"},
        {"rank above the entries, --yes", "1002;;9\n", {s("--yes")}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = enter(s(c.content), c.policy);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        if (c.message) {
            EXPECT_TRUE(r.err.contains(s(c.message))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(s("Es wurde nichts gespeichert.")));
            EXPECT_EQ(resultRows(), 0);
        } else {
            EXPECT_EQ(resultRows(), 1);
        }
    }
}

TEST_F(EnterCommand, ReadsWindows1252AndOlderCodesAndRefusesWrongCalls)
{
    // "RET" is the older name of RAF; the header line is written in Windows-1252 with an umlaut.
    const QString content = s("Segel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP (Strafe für Z-Flagge)\r\n1002;;1;;RET\r\n"
                              "1001;GER\r\n1001;DEN\r\n1003\r\n1004\r\n1005\r\n1006\r\n");
    const Result r = enter(QString(), {}, platform::cp1252::encode(content));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const Result scored = score(group);
    EXPECT_TRUE(scored.out.contains(s("RAF"))) << scored.out.toStdString() << scored.err.toStdString();

    EXPECT_EQ(runTool({s("enter"), group, s("--class"), s("3")}).status, 2);
    EXPECT_EQ(runTool({s("enter"), group, s("--class"), s("16"), s("--race"), s("1"), s("x")}).status, 2);
    EXPECT_EQ(runTool({s("enter"), group, s("--class"), s("3"), s("--race"), s("1"), dir.filePath(s("fehlt"))}).status,
              1);
    const Result noClass =
        runTool({s("enter"), group, s("--class"), s("4"), s("--race"), s("1"), dir.filePath(s("Wf1.txt"))});
    EXPECT_EQ(noClass.status, 1);
    EXPECT_TRUE(noClass.err.contains(s("Die Klassen-Nr. 4 existiert nicht!"))) << noClass.err.toStdString();
}
