/*
 * Tests the batch tool's "enter" command, which reads a semicolon-separated result file into one
 * class and race of a group. Before each test the fixture creates the group with "new", adds seven
 * boats to class 3, saves it and closes it. The helpers then write the input file, run the tool,
 * and read the outcome back through the "info" and "score" commands. The tests compare an entered
 * race with the same race imported from CSV, and check that a refused line stores nothing. They
 * also cover file encodings, boats that share a sail number, and inputs that are not plain text
 * files.
 */
#include "PipeFeeder.h"
#include "RegattaBuilder.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "ToolFixture.h"
#include "cli/BatchTool.h"
#include "platform/Cp1252.h"
#include "platform/ErrorReport.h"
#include "platform/TextFile.h"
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

// Converts UTF-8 literals so that the umlauts in the expected German messages and headers compare
// correctly.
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
        // The group must exist before it can be opened below.
        ASSERT_EQ(runTool({s("new"), group}).status, 0);
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder b(program.dm);
        // The value 7 equals the number of boats added below, and the refusal of rank 9 in the
        // later test relies on it.
        b.addClass(3, s("Laser"), {{"Anz_Segler", 7}});
        for (const char* boat : {"1001 GER", "1001 DEN", "1002 GER", "1003 GER", "1004 GER", "1005 GER", "1006 GER"}) {
            // Each string is split at the space into sail number and nation, so "1001 DEN" gives
            // "1001" and "DEN".
            const QStringList parts = s(boat).split(QLatin1Char(' '));
            // The helm name, for example "Name 1001 DEN", appears again in the refusal text of the
            // "two boats 1001" case.
            b.addEntry(parts[0], parts[1], 3, {{"StmName", s("Name %1").arg(s(boat))}});
        }
        program.dm.markModified();
        program.files.save();
        // Closing matters because the last test shows that a group held open by another program
        // makes the tool's lock refuse.
        program.files.close();
    }

    // Each call overwrites Wf1.txt. The content is written as UTF-8 unless raw bytes are passed in
    // encoded, which is how the Windows-1252 test supplies its file.
    Result enter(const QString& content, const QStringList& policy = {}, const QByteArray& encoded = {})
    {
        const QString file = dir.filePath(s("Wf1.txt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encoded.isEmpty() ? content.toUtf8() : encoded);
        f.close();
        // Flags such as --yes go before the command name, and every entry targets class 3, race 1.
        return runTool(QStringList(policy)
                       << s("enter") << group << s("--class") << s("3") << s("--race") << s("1") << file);
    }

    // Scores only race 1; the tests compare the printed output as text.
    Result score(const QString& path) { return runTool({s("score"), path, s("--races"), s("1")}); }

    // Reads the count that follows the 16-character label "Ergebniszeilen: " up to the first
    // comma, so "Ergebniszeilen: 7, …" gives 7.
    int resultRows()
    {
        const Result info = runTool({s("info"), group});
        const qsizetype at = info.out.indexOf(s("Ergebniszeilen: "));
        return info.out.mid(at + 16).section(QLatin1Char(','), 0, 0).toInt();
    }

    QTemporaryDir dir;
    QString group;
};

// Fields follow the header order, and trailing empty fields are left out. Boat 1001 appears twice,
// once as GER and once as lowercase "den", and 1002 and 1004 share rank 4. The test below expects
// the unranked lines for 1003 and 1001 GER to score like the CSV rows that give them ranks 1 and
// 2.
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
    // The exported file is Windows-1252 with CRLF line ends, and it is written back the same way
    // below.
    QStringList lines = platform::cp1252::decode(file.readAll()).split(s("\r\n"));
    file.close();
    // Fills the fixed positions of one "#Er" row with the key built from sail, nation and class 3,
    // plus sail, nation, rank, points, code and ZFP. Every other field stays empty.
    const auto er = [](const char* sail, const char* nat, const char* rank, const char* code, const char* points,
                       int zfp) {
        return s("#Er;%1;1;1;%2;%3;%4;;;;;;;;;%5;%6;;%7;")
            .arg(store::keys::buildSSNr(s(sail), s(nat), 3), s(sail), s(nat), s(rank), s(points), s(code))
            .arg(zfp);
    };
    // Results go after the last "#Seg;" or "#Crw;" line, so they follow the entries. If neither
    // kind of line exists, they go first.
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(s("#Seg;")) || lines[i].startsWith(s("#Crw;")))
            at = i + 1;
    // Every insert uses the same index and pushes the earlier rows down, so the file ends up in
    // the reverse order of these calls.
    lines.insert(at, er("1006", "GER", "", "DNF", "", 0));
    lines.insert(at, er("1003", "GER", "1", "", "", 0));
    lines.insert(at, er("1001", "GER", "2", "", "", 0));
    lines.insert(at, er("1005", "GER", "3", "ZFP", "", 2));
    lines.insert(at, er("1002", "GER", "4", "", "", 0));
    lines.insert(at, er("1004", "GER", "4", "", "", 0));
    // This row gives the nation as "DEN", while kRace writes "den", so the equal scores below need
    // the entered nation to match regardless of letter case.
    lines.insert(at, er("1001", "DEN", "", "RDG", "2,5", 0));
    const QString imported = dir.filePath(s("Importiert.csv"));
    QFile out(imported);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(platform::cp1252::encode(lines.join(s("\r\n"))));
    out.close();
    const QString other = dir.filePath(s("Import.R04"));
    // The import goes into a separate group, so both ways of entering the race can be scored side
    // by side.
    const Result import = runTool({s("import-csv"), imported, other});
    ASSERT_EQ(import.status, 0) << import.err.toStdString();

    const Result entered = enter(s(kRace));
    ASSERT_EQ(entered.status, 0) << entered.err.toStdString();
    // One row is expected for each of the seven lines of kRace.
    EXPECT_EQ(resultRows(), 7);
    const Result a = score(group);
    const Result b = score(other);
    ASSERT_EQ(a.status, 0) << a.err.toStdString();
    EXPECT_EQ(a.out, b.out);
    EXPECT_TRUE(a.out.contains(s("ZFP"))) << a.out.toStdString();
    // The points keep the German decimal comma.
    EXPECT_TRUE(a.out.contains(s("RDG 2,5"))) << a.out.toStdString();

    // Entering again replaces the named boats' results; the others keep theirs.
    const Result again = enter(s("1006;;1\n1003;;;;DNS\n"));
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    // The count stays at 7, so the two results were replaced and not added.
    EXPECT_EQ(resultRows(), 7);
    EXPECT_NE(score(group).out, a.out);
}

// The cases share one group, so the one case that succeeds must stay last; otherwise its stored
// row would break the zero-row checks of the cases after it.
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
        {"two boats 1001",
         "1001\n",
         {},
         1,
         "Zeile 1 abgelehnt: Die Segel-Nr. 1001 passt auf mehrere Boote: DEN 1001 Name 1001 DEN (Klasse 3, "
         "Schlüssel \"00      1001DEN&&&0300\"); GER 1001 Name 1001 GER"},
        {"named twice", "1002\n1002\n", {}, 1, "Zeile 2 abgelehnt: Das Boot 1002 steht schon"},
        {"letter in rank", "1002;;1a\n", {}, 1, "Zeile 1 abgelehnt: \"1a\"  ist kein gültiger Rang!"},
        {"points beside DSQ", "1002;;1;;DSQ;3\n", {}, 1, "Zeile 1 abgelehnt: Hier können nur Werte"},
        {"unknown code", "1002;;;;XYZ\n", {}, 1, "Zeile 1 abgelehnt: Der eingegebener Wert \"XYZ\" ist ungültig!"},
        {"rank above the entries, no", "1002;;9\n", {}, 1, "Zeile 1 abgelehnt: Der eingegebene Rangplatz ist grösser"},
        {"place of four digits, --yes",
         "1002;;1234\n",
         {s("--yes")},
         1,
         "Zeile 1 abgelehnt: Der eingegebene Rang  \"1234\"  ist zu groß!"},
        {"code of four letters",
         "1002;;;;DNFX\n",
         {s("--yes")},
         1,
         "Zeile 1 abgelehnt: Der Wert  \"DNFX\"  ist zu lang (höchstens 3 Zeichen)"},
        {"time of nine characters",
         "1002;;;12:00:001\n",
         {s("--yes")},
         1,
         "Zeile 1 abgelehnt: Der Wert  \"12:00:001\"  ist zu lang (höchstens 8 Zeichen)"},
        {"rank above the entries, --yes", "1002;;0009\n", {s("--yes")}, 0, nullptr},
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
            // The accepted case stores exactly the one row for 1002.
            EXPECT_EQ(resultRows(), 1);
        }
    }
}

TEST_F(EnterCommand, ReadsWindows1252AndOlderCodesAndRefusesWrongCalls)
{
    // "RET" is the older name of RAF; the header line is written in Windows-1252 with an umlaut.
    const QString content = s("Segel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP (Strafe für Z-Flagge)\r\n1002;;1;;RET\r\n"
                              "1001;GER\r\n1001;DEN\r\n1003\r\n1004\r\n1005\r\n1006\r\n");
    // The content argument is empty, so the enter helper writes these encoded bytes unchanged.
    const Result r = enter(QString(), {}, platform::cp1252::encode(content));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const Result scored = score(group);
    // The code entered as RET is expected to show up as RAF once the race is scored.
    EXPECT_TRUE(scored.out.contains(s("RAF"))) << scored.out.toStdString() << scored.err.toStdString();

    // A call without a race or a file is refused with status 2, and so is class 16.
    EXPECT_EQ(runTool({s("enter"), group, s("--class"), s("3")}).status, 2);
    EXPECT_EQ(runTool({s("enter"), group, s("--class"), s("16"), s("--race"), s("1"), s("x")}).status, 2);
    // A missing input file or an unknown class such as 4 gives status 1 instead.
    EXPECT_EQ(runTool({s("enter"), group, s("--class"), s("3"), s("--race"), s("1"), dir.filePath(s("fehlt"))}).status,
              1);
    const Result noClass =
        runTool({s("enter"), group, s("--class"), s("4"), s("--race"), s("1"), dir.filePath(s("Wf1.txt"))});
    EXPECT_EQ(noClass.status, 1);
    EXPECT_TRUE(noClass.err.contains(s("Die Klassen-Nr. 4 existiert nicht!"))) << noClass.err.toStdString();
}

// Two boats of one class may share sail number and nation: a line names its boat by the helm's
// last name or the entry key after the older fields; a line that still fits both is refused
// naming them, and nothing is stored.
TEST_F(EnterCommand, NamesABoatByHelmOrKeyWhereSailNumberAndNationAreShared)
{
    // Only the last argument differs, which gives the two keys ending "0300" and "0301" quoted in
    // the messages.
    const QString alpha = store::keys::buildSSNr(s("2001"), s("GER"), 3, 0);
    const QString beta = store::keys::buildSSNr(s("2001"), s("GER"), 3, 1);
    {
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder b(program.dm);
        b.addEntry(s("2001"), s("GER"), 3, {{"StmName", s("Alpha")}});
        store::Table& t = program.dm.table(store::TableId::Segler);
        // Alpha's stored row is copied, given Beta's key in field 0 and a new helm name, and
        // inserted as a second boat with the same sail number and nation.
        store::Row row = *t.row(*t.findKey({alpha}));
        row[0] = beta;
        row[static_cast<size_t>(t.def().fieldIndex(s("StmName")))] = s("Beta");
        t.insert(row);
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }
    struct Case {
        const char* name;
        const char* content;
        int status;
        const char* message; // for a refused line
        int rows;            // result rows afterwards
    };
    // The fields after ZFP are the helm (eighth) and the key (ninth). The cases run in order on
    // one group, so rows accumulate: two after the helm case, still two after the key case
    // replaces Beta's result, and two after each later refusal.
    const Case cases[] = {
        {"sail number and nation only", "2001;GER;1\n", 1,
         "Zeile 1 abgelehnt: Die Segel-Nr. 2001 passt auf mehrere Boote: GER 2001 Alpha (Klasse 3, Schlüssel "
         "\"00      2001GER&&&0300\"); GER 2001 Beta (Klasse 3, Schlüssel \"00      2001GER&&&0301\").",
         0},
        {"unknown helm", "2001;GER;1;;;;;Gamma\n", 1,
         "Zeile 1 abgelehnt: Die Segel-Nr. 2001 (GER), Steuermann Gamma wurde in der Klasse 3 nicht gefunden.", 0},
        {"by the helm, any letter case", "2001;GER;1;;;;;beta\n2001;;2;;;;;ALPHA\n", 0, nullptr, 2},
        {"by the key, in place of the earlier result", "2001;;3;;;;;;00      2001GER&&&0301\n", 0, nullptr, 2},
        {"helm and key that do not fit together", "2001;;3;;;;;Alpha;00      2001GER&&&0301\n", 1,
         "wurde in der Klasse 3 nicht gefunden", 2},
        {"the same boat twice", "2001;;1;;;;;Beta\n2001;;2;;;;;;00      2001GER&&&0301\n", 1,
         "Zeile 2 abgelehnt: Das Boot 2001 steht schon", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = enter(s(c.content));
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        if (c.message) {
            EXPECT_TRUE(r.err.contains(s(c.message))) << r.err.toStdString();
        }
        EXPECT_EQ(resultRows(), c.rows);
    }
}

// What is not a plain text file is refused before the group is opened (so the window program
// holding the group does not matter), and a file without a single result line enters nothing.
TEST_F(EnterCommand, RefusesInputsThatAreNoPlainTextFileAndFilesWithoutResults)
{
    // Builds UTF-16 little-endian text: the byte-order mark first, then each character as its low
    // byte followed by its high byte.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : s("1002;;1\r\n"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    const QString big = dir.filePath(s("gross.txt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is one byte over the limit, so only its size can cause the refusal.
        ASSERT_TRUE(f.resize(platform::textfile::kMaxInputBytes + 1)); // sparse: takes no room on disk
    }
#ifdef Q_OS_UNIX
    const QString pipePath = dir.filePath(s("rohr.txt"));
    // At the end the test checks that the pipe was never opened, so the tool must judge the file's
    // kind without reading from it.
    testsupport::PipeFeeder pipe(pipePath, "1002;;1\n");
    ASSERT_TRUE(pipe.made());
#endif
    struct Case {
        const char* name;
        QString path;
        QByteArray content; // written to Wf1.txt when path is empty
        const char* message;
    };
    const Case cases[] = {
#ifdef Q_OS_UNIX
        {"named pipe", pipePath, {}, "ist keine gewöhnliche Datei und kann nicht gelesen werden!"},
        {"device", s("/dev/null"), {}, "ist keine gewöhnliche Datei und kann nicht gelesen werden!"},
#endif
        {"folder", dir.path(), {}, "ist keine gewöhnliche Datei und kann nicht gelesen werden!"},
        {"too big", big, {}, "zu groß und wird nicht gelesen!"},
        {"UTF-16", {}, utf16, "keine Textdatei in Windows-1252 (ANSI) oder UTF-8"},
        {"empty", {}, QByteArray(""), "keine Ergebniszeile: es wurde nichts eingetragen."},
        {"heading only",
         {},
         QByteArray("\r\nSegel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP\r\n\r\n"),
         "keine Ergebniszeile: es wurde nichts eingetragen."},
    };
    // The window program holds the group: only the file's own reason may come out, and only
    // where the file is readable does the group's lock refuse.
    ProgramFiles program;
    // The group stays open here for the whole loop, so every refusal has to come from the file
    // itself and not from the lock.
    ASSERT_TRUE(program.files.openFile(group));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = c.path;
        // Cases without a path of their own write their bytes to Wf1.txt.
        if (path.isEmpty()) {
            path = dir.filePath(s("Wf1.txt"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // --yes keeps a confirmation question from being the reason for any refusal.
        const Result r = runTool({s("--yes"), s("enter"), group, s("--class"), s("3"), s("--race"), s("1"), path});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(s(c.message))) << r.err.toStdString();
    }
    program.files.close();
    // Checked after closing, so that the "info" command can open the group.
    EXPECT_EQ(resultRows(), 0);
#ifdef Q_OS_UNIX
    EXPECT_FALSE(pipe.opened());
#endif
}
