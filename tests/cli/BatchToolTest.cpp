/*
 * Exercises the command-line batch tool end to end. Each test runs it through runTool with an
 * argument list, sometimes with a settings home, and checks the exit status, the standard and
 * error output and the files left in the folder. ProgramFiles plays the window program holding a
 * group open in this same process, so locks, working files and refusals between the two programs
 * can be tested. The ScoreCommand fixture builds a group with a hand-worked Laser class and checks
 * the score tables and JSON against it; the list and import tests compare written lists and the
 * entry counts info reports. Across the tests, status 2 means a wrong call, 1 a refusal or failure
 * and 0 success.
 */
#include "cli/BatchTool.h"

#include "PipeFeeder.h"
#include "RegattaBuilder.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "ToolFixture.h"
#include "platform/Cp1252.h"
#include "platform/ErrorReport.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using clitest::ProgramFiles;
using clitest::Result;
using clitest::runTool;

// The sample exchange file under the folder named by the environment variable LUVORA_SOURCE_DIR,
// which a run of these tests has to set.
QString sample()
{
    return qEnvironmentVariable("LUVORA_SOURCE_DIR") + QStringLiteral("/data/sample/Beispiel.csv");
}

} // namespace

TEST(BatchTool, NewInfoAndWrongCalls)
{
    QTemporaryDir dir;
    // A group is named by its .R04 file; new also writes companions such as the .W04 checked
    // below.
    const QString group = dir.filePath(QStringLiteral("Leer.R04"));
    EXPECT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Leer.W04"))));
    // A second new onto the same name is refused unless --yes allows the overwrite.
    EXPECT_EQ(runTool({QStringLiteral("new"), group}).status, 1);
    EXPECT_EQ(runTool({QStringLiteral("--yes"), QStringLiteral("new"), group}).status, 0);

    const Result info = runTool({QStringLiteral("info"), group});
    EXPECT_EQ(info.status, 0) << info.err.toStdString();
    // An empty group reports no entries in its info.
    EXPECT_TRUE(info.out.contains(QStringLiteral("Meldungen: 0")));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db")}).isEmpty()); // no working files left

    // No arguments, a command without its group and an unknown command are wrong calls (2); a
    // group that does not exist is a refusal (1) with its own message.
    EXPECT_EQ(runTool({}).status, 2);
    EXPECT_EQ(runTool({QStringLiteral("info")}).status, 2);
    EXPECT_EQ(runTool({QStringLiteral("dance"), group}).status, 2);
    const Result missing = runTool({QStringLiteral("info"), dir.filePath(QStringLiteral("Fehlt.R04"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("wurde nicht gefunden")));
}

TEST(BatchTool, ImportsExportsAndReimportsTheSample)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    // The import builds a new group from the sample exchange file.
    const Result imported = runTool({QStringLiteral("import-csv"), sample(), group});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    const Result info = runTool({QStringLiteral("info"), group});
    ASSERT_EQ(info.status, 0);
    // The sample has entries, so the count line differs from an empty group's.
    EXPECT_FALSE(info.out.contains(QStringLiteral("Meldungen: 0")));

    // Round trip: export to CSV, import that into a second group, and compare the two groups'
    // info.
    const QString csv = dir.filePath(QStringLiteral("Zurueck.csv"));
    ASSERT_EQ(runTool({QStringLiteral("export-csv"), group, csv}).status, 0);
    const QString again = dir.filePath(QStringLiteral("Nochmal.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), csv, again}).status, 0);
    const Result info2 = runTool({QStringLiteral("info"), again});
    // Same counts, only the file name differs.
    EXPECT_EQ(info2.out.section(QLatin1Char('\n'), 1), info.out.section(QLatin1Char('\n'), 1));
}

TEST(BatchTool, LeavesWorkingFilesOfAnOpenGroupAlone)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Offen.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    // A copy named OffenR.db looks like a working file of the group being open elsewhere; info
    // must then refuse rather than use or remove it.
    QFile::copy(dir.filePath(QStringLiteral("Offen.R04")), dir.filePath(QStringLiteral("OffenR.db")));
    const Result r = runTool({QStringLiteral("info"), group});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Arbeitsdateien")));
    // The refused run leaves that working file where it was.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("OffenR.db"))));
}

TEST(BatchTool, ABrokenCsvFileStoresNoGroup)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("Kaputt.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A header and a class line that the import refuses, written as raw bytes with CRLF line ends.
    file.write("#Reg_V4.6;Test;;\r\n#Kla;eins;x;\r\n");
    file.close();
    const QString group = dir.filePath(QStringLiteral("Kaputt.R04"));
    const Result r = runTool({QStringLiteral("import-csv"), csv, group});
    EXPECT_EQ(r.status, 1);
    // The error output names the import's error number.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fehler-Nr.:")));
    // A failed import leaves no group file behind.
    EXPECT_FALSE(QFile::exists(group));
    // A CSV file that does not exist is refused as well.
    EXPECT_EQ(runTool({QStringLiteral("import-csv"), dir.filePath(QStringLiteral("fehlt.csv")), group}).status, 1);
}

namespace {

// Puts the current folder back when the test ends.
class CurrentFolder {
public:
    // Stores the current folder and switches to folder; the destructor switches back even when an
    // ASSERT ends the test early, so later tests start from the folder they expect.
    explicit CurrentFolder(const QString& folder)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a leftover lock or temporary file cannot slip past the
    // comparisons; entryList sorts by name, so two listings of the same files compare equal.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// What `info` tells about a group, without the line naming its file.
QString classesOf(const QString& group)
{
    const Result r = runTool({QStringLiteral("info"), group});
    // Everything from the second line on, so groups of different names compare equal when their
    // classes and counts do.
    return r.out.section(QLatin1Char('\n'), 1);
}

} // namespace

TEST(BatchTool, NewAndImportWorkInAFolderOfTheirOwn)
{
    QTemporaryDir dir;
    const QString current = dir.filePath(QStringLiteral("aktuell"));
    const QString out = dir.filePath(QStringLiteral("ziel"));
    QDir().mkpath(current);
    QDir().mkpath(out);
    // Relative targets below resolve from "aktuell", so "../ziel/Neu.R04" lands in out.
    CurrentFolder cd(current);

    // The window program has an untitled group open in the current folder, with a class in it.
    ProgramFiles window;
    // The window program's untitled group and its working files live in the current folder, where
    // a batch run could otherwise put its own files.
    window.files.setWorkingFolder(current);
    window.files.newGroup();
    ASSERT_TRUE(window.files.isOpen());
    store::View& k = window.dm.Klassen();
    ASSERT_TRUE(k.insert());
    k.setValue(QStringLiteral("KlNr"), 4);
    k.setValue(QStringLiteral("KlName"), QStringLiteral("Fenster"));
    ASSERT_TRUE(k.post());
    // What the current folder holds now is what it must still hold after every run.
    const QStringList windowFiles = filesIn(current);

    // The cases run in order and build on each other. The first new makes Neu.R04, so the next two
    // are refused. The refused import leaves Neu empty. The --yes import by absolute path replaces
    // Neu with the sample's classes, and the last new empties Import.R04 again.
    const struct {
        const char* what;
        QStringList arguments;
        int status;
        bool sample; // the group holds the sample's classes, else none
    } cases[] = {
        {"new", {QStringLiteral("new"), QStringLiteral("../ziel/Neu.R04")}, 0, false},
        {"new refused", {QStringLiteral("new"), QStringLiteral("../ziel/Neu.R04")}, 1, false},
        {"new --no", {QStringLiteral("--no"), QStringLiteral("new"), QStringLiteral("../ziel/Neu.R04")}, 1, false},
        {"import", {QStringLiteral("import-csv"), sample(), QStringLiteral("../ziel/Import.R04")}, 0, true},
        {"import refused", {QStringLiteral("import-csv"), sample(), QStringLiteral("../ziel/Neu.R04")}, 1, false},
        {"import --yes",
         {QStringLiteral("--yes"), QStringLiteral("import-csv"), sample(), out + QStringLiteral("/Neu.R04")},
         0,
         true},
        {"new --yes", {QStringLiteral("--yes"), QStringLiteral("new"), QStringLiteral("../ziel/Import.R04")}, 0, false},
    };
    // Reference info texts for the sample's classes and for an empty group, made in dir so they
    // add nothing to the target folder.
    const QString sampleClasses = [&] {
        const QString g = dir.filePath(QStringLiteral("Beispiel.R04"));
        EXPECT_EQ(runTool({QStringLiteral("import-csv"), sample(), g}).status, 0);
        return classesOf(g);
    }();
    const QString noClasses = [&] {
        const QString g = dir.filePath(QStringLiteral("Leer.R04"));
        EXPECT_EQ(runTool({QStringLiteral("new"), g}).status, 0);
        return classesOf(g);
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = runTool(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        // Nothing of the run stays behind, in the current folder or beside the group; the window
        // program's working files are untouched and its class went into no group.
        EXPECT_EQ(filesIn(current), windowFiles);
        // The group the case wrote or refused to touch: "../ziel/Neu.R04" gives out + "/Neu.R04".
        const QString target = out + QLatin1Char('/') + QFileInfo(c.arguments.last()).fileName();
        // A refused case must leave the group as the previous case made it; the sample flag says
        // which reference applies.
        EXPECT_EQ(classesOf(target), c.sample ? sampleClasses : noClasses);
        EXPECT_TRUE(
            QDir(out).entryList({QStringLiteral("*.db"), QStringLiteral("*.lck"), QStringLiteral("*~")}).isEmpty());
    }
    // The window program's class is still its only row, so no run took from or added to its
    // tables.
    EXPECT_EQ(window.dm.table(store::TableId::Klassen).rowCount(), 1);
    // The prompter gets a No to answer with when the close asks about the untitled group.
    window.prompter.queue(platform::Answer::No);
    window.files.close();

#ifdef Q_OS_UNIX
    // A current folder that cannot be written is no obstacle (unless the tests run with the rights
    // to write anywhere).
    QFile::setPermissions(current, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Result r = runTool({QStringLiteral("import-csv"), sample(), out + QStringLiteral("/NurLesen.R04")});
    // Write rights come back right after the run, before any check, so the temporary folder can be
    // removed whatever the checks find.
    QFile::setPermissions(current, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The import still wrote the whole group into out.
    EXPECT_EQ(classesOf(out + QStringLiteral("/NurLesen.R04")), sampleClasses);
#endif
}

// The child half of the parallel-run test: one batch run in the folder and with the arguments given.
TEST(BatchToolChild, Run)
{
    // The arguments come joined by '|' in one environment variable; without it, as in an ordinary
    // test run, the test is skipped.
    const QString arguments = qEnvironmentVariable("LUVORA_CLI_ARGUMENTS");
    if (arguments.isEmpty())
        GTEST_SKIP() << "runs only as a child of the parallel-run test";
    const int status = cli::run(arguments.split(QLatin1Char('|')));
    // The parent reads this line from the child's standard output to learn its exit status.
    std::printf("status=%d\n", status);
}

TEST(BatchTool, RunsSideBySideInOneFolderKeepTheirGroupsApart)
{
    QTemporaryDir dir;
    // Four runs in one folder with relative group names: two imports and two new groups.
    const QStringList runs[] = {
        {QStringLiteral("import-csv"), sample(), QStringLiteral("A.R04")},
        {QStringLiteral("new"), QStringLiteral("B.R04")},
        {QStringLiteral("import-csv"), sample(), QStringLiteral("C.R04")},
        {QStringLiteral("new"), QStringLiteral("D.R04")},
    };
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QStringList& arguments : runs) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUVORA_CLI_ARGUMENTS"), arguments.join(QLatin1Char('|')));
        child->setProcessEnvironment(env);
        child->setWorkingDirectory(dir.path());
        // Each child is this test program again, started by the absolute path of its argv[0] and
        // filtered to BatchToolChild.Run; the working folder is set on the child, so the relative
        // names land in dir.
        child->start(QFileInfo(QString::fromStdString(::testing::internal::GetArgvs()[0])).absoluteFilePath(),
                     {QStringLiteral("--gtest_filter=BatchToolChild.Run")});
        children.push_back(std::move(child));
    }
    for (auto& child : children) {
        // Up to 300000 ms, five minutes, per child; all four were started before the first wait,
        // so they run side by side.
        ASSERT_TRUE(child->waitForFinished(300000));
        const QByteArray output = child->readAllStandardOutput();
        EXPECT_TRUE(output.contains("status=0")) << output.constData() << child->readAllStandardError().constData();
    }
    const QString sampleClasses = classesOf(dir.filePath(QStringLiteral("A.R04")));
    // A imported the sample, so it has entries; C must show the same classes and counts, and B and
    // D none.
    EXPECT_FALSE(sampleClasses.contains(QStringLiteral("Meldungen: 0,")));
    EXPECT_EQ(classesOf(dir.filePath(QStringLiteral("C.R04"))), sampleClasses);
    for (const char* name : {"B.R04", "D.R04"})
        EXPECT_TRUE(classesOf(dir.filePath(QString::fromLatin1(name))).contains(QStringLiteral("Meldungen: 0,")));
    // No working file, lock or backup ("~") file stays in the shared folder after the four runs.
    EXPECT_TRUE(
        QDir(dir.path()).entryList({QStringLiteral("*.db"), QStringLiteral("*.lck"), QStringLiteral("*~")}).isEmpty());
}

TEST(BatchTool, AGroupOpenElsewhereIsLeftAloneAndAStaleLockIsTakenOver)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Offen.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    // Info from before the window opens the group, to compare with once everything has been
    // refused.
    const QString before = classesOf(group);

    ProgramFiles window;
    ASSERT_TRUE(window.files.openFile(group));
    // The window program runs in this test's process, so the refusal names this process's number
    // as the holder.
    const QString holder = QStringLiteral("Prozess-Nr. %1").arg(QCoreApplication::applicationPid());
    const QString csv = dir.filePath(QStringLiteral("Offen.csv"));
    // Reading, scoring, exporting, replacing and importing over the group are each refused while
    // the window holds it, whatever --yes or --no says.
    const QStringList calls[] = {
        {QStringLiteral("info"), group},
        {QStringLiteral("--yes"), QStringLiteral("score"), group},
        {QStringLiteral("--no"), QStringLiteral("export-csv"), group, csv},
        {QStringLiteral("--yes"), QStringLiteral("new"), group},
        {QStringLiteral("--yes"), QStringLiteral("import-csv"), sample(), group},
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(QLatin1Char(' ')).toStdString());
        const Result r = runTool(call);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("wird gerade von einem anderen Programm bearbeitet")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(holder));
    }
    // The refused export wrote no CSV file.
    EXPECT_FALSE(QFileInfo::exists(csv));
    // The window program's working file stays in place.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("OffenK.db"))));
    window.files.close();
    EXPECT_EQ(classesOf(group), before);

    // A lock whose holder has ended (here: a finished process) no longer counts.
    QProcess finished;
    // A process that has already ended supplies a process number with no running holder, to write
    // into a lock file.
    finished.start(QString::fromStdString(::testing::internal::GetArgvs()[0]), {QStringLiteral("--gtest_list_tests")});
    ASSERT_TRUE(finished.waitForStarted());
    const qint64 gone = finished.processId();
    ASSERT_TRUE(finished.waitForFinished());
    const QString lockFile = dir.filePath(QStringLiteral("Offen.lck"));
    QByteArray contents;
    {
        // Taking and releasing a real lock yields the layout QLockFile writes; unlock removes the
        // file, and only the contents read before are kept.
        QLockFile lock(lockFile);
        ASSERT_TRUE(lock.tryLock(0));
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
        lock.unlock();
    }
    // The first line, the holder's process number, is replaced by the ended process's number; the
    // rest from the first newline on stays, so the file reads as a lock left by that process.
    contents = QByteArray::number(gone) + contents.mid(contents.indexOf('\n'));
    QFile stale(lockFile);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(contents);
    stale.close();
    const Result r = runTool({QStringLiteral("info"), group});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // info takes the lock over, runs, and leaves no lock file behind.
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

TEST(BatchTool, AsksBeforeOverwritingAndNeverWritesOverAFileOfAnOpenGroup)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Regatta.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);
    // Reference info of the group before the attempts, checked again at the end.
    const QString classes = classesOf(group);
    // Another group, open in the window program.
    const QString other = dir.filePath(QStringLiteral("Andere.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), other}).status, 0);
    ProgramFiles window;
    ASSERT_TRUE(window.files.openFile(other));

    const QString existing = dir.filePath(QStringLiteral("Vorhanden.txt"));
    const QString pipe = dir.filePath(QStringLiteral("Rohr"));
#ifdef Q_OS_UNIX
    // A named pipe, read and write for the owner only; opening it for writing would wait for a
    // reader, so it must be refused unopened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
#endif
    // The error output repeats the question with the answer taken: " -> Nein" without a policy or
    // with --no, " -> Ja" with --yes.
    const QString question = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");
    const QString ownFile = QStringLiteral("gehört zu einer geöffneten Datei-Gruppe und wird nicht überschrieben!");
    // Some targets belong to the group the command itself opens, in either letter case and
    // including its working and lock files; others belong to the group the window holds. --yes may
    // overwrite none of them.
    const struct {
        const char* policy;
        const char* target;
        int status;
        bool written;
        QString message;
    } cases[] = {
        {"", "Vorhanden.txt", 1, false, question + QStringLiteral(" -> Nein")},
        {"--no", "Vorhanden.txt", 1, false, question + QStringLiteral(" -> Nein")},
        {"--yes", "Vorhanden.txt", 0, true, question + QStringLiteral(" -> Ja")},
        {"--yes", "Regatta.S04", 1, false, ownFile},
        {"--yes", "regatta.k04", 1, false, ownFile},
        {"--yes", "RegattaE.db", 1, false, ownFile},
        {"--yes", "Regatta.lck", 1, false, ownFile},
        {"--yes", "Andere.W04", 1, false, ownFile},
        {"--yes", "AndereR.db", 1, false, ownFile},
#ifdef Q_OS_UNIX
        {"--yes", "Rohr", 1, false, QStringLiteral("ist keine gewöhnliche Datei und wird nicht überschrieben!")},
#endif
    };
    // Each case runs for both commands that write a file: export-csv, and score with --json.
    for (const char* command : {"export-csv", "score"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command) + ' ' + c.policy + ' ' + c.target);
            const QString target = dir.filePath(QString::fromLatin1(c.target));
            // Vorhanden.txt is written afresh with three bytes before each case, so an overwrite
            // from an earlier round cannot carry over, and "written" shows as a size other than 3.
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("alt");
            file.close();
            // Size and time stamp of the target before the run; a refused run must leave both
            // unchanged.
            const QFileInfo info(target);
            const QDateTime stamp = info.lastModified();
            const qint64 size = info.size();
            QStringList arguments;
            if (*c.policy)
                arguments << QString::fromLatin1(c.policy);
            // score takes its output file after --json, export-csv as its last argument.
            if (qstrcmp(command, "score") == 0)
                arguments << QStringLiteral("score") << group << QStringLiteral("--json") << target;
            else
                arguments << QStringLiteral("export-csv") << group << target;
            const Result r = runTool(arguments);
            EXPECT_EQ(r.status, c.status) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
            if (c.written) {
                EXPECT_NE(QFileInfo(target).size(), 3);
            } else {
                EXPECT_EQ(QFileInfo(target).size(), size);
                EXPECT_EQ(QFileInfo(target).lastModified(), stamp);
                // Nothing was scored when the results could not be written.
                EXPECT_FALSE(r.out.contains(QStringLiteral("Klasse")));
            }
        }
    }
    // No refused write changed the group's classes or counts.
    EXPECT_EQ(classesOf(group), classes);
    // The window's group keeps its working file through all the attempts.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("AndereR.db"))));
    window.files.close();
}

TEST(BatchTool, EmptyFileNamesAreRefused)
{
    QTemporaryDir dir;
    // With the test folder as the current folder, an empty or blank name taken as relative would
    // make a file here, and the listing below would show it.
    CurrentFolder cd(dir.path());
    const QString group = dir.filePath(QStringLiteral("G.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    // An empty name, a name of two blanks (even with --yes), and an empty name in each file
    // position of each command.
    const QStringList calls[] = {
        {QStringLiteral("new"), QString()},
        {QStringLiteral("--yes"), QStringLiteral("new"), QStringLiteral("  ")},
        {QStringLiteral("info"), QString()},
        {QStringLiteral("export-csv"), group, QString()},
        {QStringLiteral("import-csv"), sample(), QString()},
        {QStringLiteral("import-csv"), QString(), group},
        {QStringLiteral("score"), group, QStringLiteral("--json"), QString()},
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(QLatin1Char('|')).toStdString());
        const Result r = runTool(call);
        // Each is a wrong call: status 2 and the usage text.
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Aufruf: luvora-cli")));
        // The group's files with its change journal, and nothing else.
        EXPECT_EQ(filesIn(dir.path()),
                  (QStringList{QStringLiteral("G.E04"), QStringLiteral("G.J04"), QStringLiteral("G.K04"),
                               QStringLiteral("G.R04"), QStringLiteral("G.S04"), QStringLiteral("G.W04")}));
    }
}

// ---- score --------------------------------------------------------------------------------------

namespace {

using scoring::test::RegattaBuilder;

// A group built in the tables as result entry would leave it. Class 3 "Laser" is checked by hand:
//              Wf 1     Wf 2  Wf 3      Wf 4    Gesamt
//   1002 Berg   (2)      1     2         1        4
//   1004 Dorn   (4)      3     1         2        6    level with Adam on places 1, 2, 3:
//   1001 Adam    1       2    ZFP (4)z   3        6    the last race puts Dorn ahead
//   1003 Christ  3       4     4        (4,5)    11    dead heat with Ernst in race 4
//   1005 Ernst  DNF (6)  5    RDG 4w     4,5     13,5
// Class 5 has one race of two boats, class 7 an entry but no results.
class ScoreCommand : public ::testing::Test {
protected:
    // Each test starts from a new group holding classes 3, 5 and 7 as described above, made by new
    // and filled in the program's own tables.
    void SetUp() override
    {
        group = dir.filePath(QStringLiteral("Test.R04"));
        ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
        fill([](RegattaBuilder& b) {
            // The four digits of Gewert_Wf go with races 1 to 4, which the JSON test reads back as
            // the scored races; Anz_Strei gives the one discard.
            b.addClass(3, QStringLiteral("Laser"), {{"Gewert_Wf", QStringLiteral("1111")}, {"Anz_Strei", 1}});
            struct Boat {
                const char* sailNumber;
                const char* name;
                const char* firstName;
                const char* places[4]; // a rank, a code, or a code and the rank or points after a "/"
            };
            const Boat boats[] = {{"1001", "Adam", "Anna", {"1", "2", "ZFP/3", "3"}},
                                  {"1002", "Berg", "Ben", {"2", "1", "2", "1"}},
                                  {"1003", "Christ", "Carl", {"3", "4", "4", "4"}},
                                  {"1004", "Dorn", "Emil", {"4", "3", "1", "2"}},
                                  {"1005", "Ernst", "Eva", {"DNF", "5", "RDG/4,0", "4"}}};
            for (const Boat& boat : boats) {
                const QString key = b.addEntry(
                    QString::fromLatin1(boat.sailNumber), QStringLiteral("GER"), 3,
                    {{"StmName", QString::fromLatin1(boat.name)}, {"StmVName", QString::fromLatin1(boat.firstName)}});
                for (int r = 1; r <= 4; ++r) {
                    const QStringList parts = QString::fromLatin1(boat.places[r - 1]).split(QLatin1Char('/'));
                    // "ZFP/3" splits into the code and sailed rank 3, stored with ReserveS set;
                    // "RDG/4,0" into the code and redress points "4,0"; a plain "2" stays one part
                    // and is stored as the sailed rank.
                    if (parts[0] == QLatin1String("ZFP"))
                        b.addResult(key, r, {{"DNF", parts[0]}, {"GesegRang", parts[1]}, {"ReserveS", 1}});
                    else if (parts[0] == QLatin1String("RDG"))
                        b.addResult(key, r, {{"DNF", parts[0]}, {"WiedgutPkt", parts[1]}});
                    else if (parts[0] == QLatin1String("DNF"))
                        b.addResult(key, r, {{"DNF", parts[0]}});
                    else
                        b.addResult(key, r, {{"GesegRang", parts[0]}});
                }
            }
            b.addClass(5, QStringLiteral("Pirat"), {{"Gewert_Wf", QStringLiteral("1")}});
            // Class 5: 4002 sailed first and 4001 second in its one race.
            b.addResult(b.addEntry(QStringLiteral("4001"), QStringLiteral("GER"), 5), 1,
                        {{"GesegRang", QStringLiteral("2")}});
            b.addResult(b.addEntry(QStringLiteral("4002"), QStringLiteral("GER"), 5), 1,
                        {{"GesegRang", QStringLiteral("1")}});
            b.addClass(7, QStringLiteral("Europe"));
            // Class 7 has an entry but no result row, so score passes it over.
            b.addEntry(QStringLiteral("7001"), QStringLiteral("GER"), 7);
        });
    }

    // Opens the group as the program would, lets the builder add rows and saves it.
    void fill(const std::function<void(RegattaBuilder&)>& add)
    {
        // A fresh in-process program for each call opens, adds to, saves and closes the group, so
        // the tool's runs find the rows on disk.
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        RegattaBuilder builder(program.dm);
        add(builder);
        // Marks the data as changed, as an edit in the window would, before the save.
        program.dm.markModified();
        program.files.save();
        program.files.close();
        // The prompter must have shown nothing: no question or warning came up while opening,
        // saving or closing.
        ASSERT_TRUE(program.prompter.messages().isEmpty())
            << program.prompter.texts().join(QLatin1Char('\n')).toStdString();
    }

    Result score(QStringList arguments, const QString& policy = {}, const QString& settingsHome = {})
    {
        // The arguments are put in front in reverse: score({"--class", "3"}, "--no") runs "--no
        // score <group> --class 3".
        arguments.prepend(group);
        arguments.prepend(QStringLiteral("score"));
        if (!policy.isEmpty())
            arguments.prepend(policy);
        return runTool(arguments, settingsHome);
    }

    // A field of a stored row, read from the saved group.
    QString stored(store::TableId table, const store::Row& key, const char* field)
    {
        // Opens the group in a fresh in-process program to read one stored field; a group that
        // cannot be opened gives a text no field holds, so the comparison fails visibly.
        ProgramFiles program;
        if (!program.files.openFile(group))
            return QStringLiteral("(nicht geöffnet)");
        const QString text = RegattaBuilder(program.dm).text(table, key, field);
        program.files.close();
        return text;
    }

    // The results as JSON, through a file.
    QJsonArray scoredClasses(QStringList arguments = {})
    {
        const QString json = dir.filePath(QStringLiteral("Ergebnisse.json"));
        // The old file is removed first, so a run that writes nothing cannot pass on earlier
        // results.
        QFile::remove(json);
        const Result r = score(arguments << QStringLiteral("--json") << json);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QFile file(json);
        // Without a file, the empty array makes the callers' size checks fail.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return doc.object().value(QStringLiteral("classes")).toArray();
    }

    static QStringList sailNumbers(const QJsonObject& scoredClass)
    {
        QStringList numbers;
        // The sail numbers in the order of the entries array, which is the ranking.
        for (const QJsonValue entry : scoredClass.value(QStringLiteral("entries")).toArray())
            numbers << entry[QStringLiteral("sailNumber")].toString();
        return numbers;
    }

    QTemporaryDir dir;
    QString group;
};

} // namespace

TEST_F(ScoreCommand, PrintsAResultsTablePerClassAndSavesTheGroup)
{
    // With no options, every class with results is scored with its stored races and discards.
    const Result r = score({});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The hand-worked table: Berg has 2+1+2+1 = 6, less the discarded 2, giving 4. Ernst's DNF
    // scores 6 points with five starters, and 6+5+4+4,5 = 19,5, less the discarded 6, gives 13,5.
    const QString laser = QStringLiteral(
        "Klasse 3  Laser  (LPS, 4 Wettfahrten, 1 Streicher)\n"
        "Rang  Segel-Nr        Steuermann/frau      Wf 1        Wf 2        Wf 3        Wf 4          Gesamt\n"
        "   1  GER 1002        Berg  B.             (2,0)       1,0         2,0         1,0              4,0\n"
        "   2  GER 1004        Dorn  E.             (4,0)       3,0         1,0         2,0              6,0\n"
        "   3  GER 1001        Adam  A.             1,0         2,0         ZFP (4,0)z  3,0              6,0\n"
        "   4  GER 1003        Christ  C.           3,0         4,0         4,0         (4,5)           11,0\n"
        "   5  GER 1005        Ernst  E.            DNF (6,0)   5,0         RDG 4,0w    4,5             13,5\n"
        "( ) = Streicher\n"
        "w = Wiedergutmachung (RDG)\n"
        "z = Z-Flaggenstrafe (ZFP)\n\n");
    // Laser is the first class printed.
    EXPECT_TRUE(r.out.startsWith(laser)) << r.out.toStdString();
    // Every class with results in turn; the class without results is passed over quietly.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Klasse 5  Pirat  (LPS, 1 Wettfahrt, 0 Streicher)")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("Klasse 7")));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // No working file of the group stays after the run.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db")}).isEmpty());

    // Saved: the next run finds its own results unchanged.
    const Result again = score({});
    EXPECT_EQ(again.status, 0);
    // The second run uses the races and discards the first one saved, so its output is identical.
    EXPECT_EQ(again.out, r.out);
}

// A yardstick class on stop-watch times: the start offset of the race and the yardsticks give
// sailed and corrected times, which the JSON carries per race.
TEST_F(ScoreCommand, JsonCarriesTheTimesOfClassesScoredByTime)
{
    // Class 9 is scored by yardstick on times. It has fifteen start times, one per race: race 1
    // starts 00:10:00 after zero, the other fourteen at zero.
    fill([](RegattaBuilder& b) {
        b.addClass(9, QStringLiteral("Jollen"),
                   {{"Wert_Art", QStringLiteral("Y")},
                    {"Erg_Art", QStringLiteral("Z")},
                    {"Gewert_Wf", QStringLiteral("11")},
                    {"StartZeit", QStringLiteral("00:10:00") + QStringLiteral("00:00:00").repeated(14)}});
        const QString fast =
            b.addEntry(QStringLiteral("9001"), QStringLiteral("GER"), 9, {{"Ystck", QStringLiteral("100")}});
        const QString slow =
            b.addEntry(QStringLiteral("9002"), QStringLiteral("GER"), 9, {{"Ystck", QStringLiteral("110")}});
        // Race 1: 01:10:00 less the 00:10:00 start is 01:00:00 sailed for 9001, and 01:15:00 less
        // 00:10:00 is 01:05:00 for 9002. Race 2 starts at zero, so 01:00:00 stopped is also
        // 01:00:00 sailed.
        b.addResult(fast, 1, {{"GestopZeit", QStringLiteral("01:10:00")}});
        b.addResult(slow, 1, {{"GestopZeit", QStringLiteral("01:15:00")}});
        b.addResult(fast, 2, {{"GestopZeit", QStringLiteral("01:00:00")}});
        b.addResult(slow, 2, {{"DNF", QStringLiteral("DNF")}});
    });
    // Only class 9 is scored.
    const QJsonArray classes = scoredClasses({QStringLiteral("--class"), QStringLiteral("9")});
    ASSERT_EQ(classes.size(), 1);
    const QJsonArray entries = classes[0][QStringLiteral("entries")].toArray();
    ASSERT_EQ(entries.size(), 2);
    struct Expected {
        int entry;
        int race;
        const char* sailed; // nullptr: null
        const char* corrected;
    } expected[] = {
        {0, 1, "01:00:00", "01:00:00"},
        {1, 1, "01:05:00", "00:59:05"}, // 3900 s x 100 / 110
        {0, 2, "01:00:00", "01:00:00"},
        {1, 2, nullptr, nullptr},
    };
    // 9001 leads, so entries[0] is the yardstick-100 boat, whose corrected time equals its sailed
    // time.
    ASSERT_EQ(entries[0][QStringLiteral("sailNumber")].toString(), QStringLiteral("9001"));
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << "entry " << e.entry << ", race " << e.race);
        const QJsonObject r = entries[e.entry][QStringLiteral("races")][e.race - 1].toObject();
        if (e.sailed) {
            EXPECT_EQ(r.value(QStringLiteral("sailedTime")).toString(), QString::fromLatin1(e.sailed));
            EXPECT_EQ(r.value(QStringLiteral("correctedTime")).toString(), QString::fromLatin1(e.corrected));
        } else {
            // A DNF has no times: both fields are JSON null, not missing and not empty.
            EXPECT_TRUE(r.value(QStringLiteral("sailedTime")).isNull());
            EXPECT_TRUE(r.value(QStringLiteral("correctedTime")).isNull());
        }
    }
}

TEST_F(ScoreCommand, WritesTheResultsAsJson)
{
    const QJsonArray classes = scoredClasses();
    // Classes 3 and 5; class 7 has no results and is left out.
    ASSERT_EQ(classes.size(), 2);
    const QJsonObject laser = classes[0].toObject();
    EXPECT_EQ(laser.value(QStringLiteral("class")).toInt(), 3);
    EXPECT_EQ(laser.value(QStringLiteral("name")).toString(), QStringLiteral("Laser"));
    EXPECT_EQ(laser.value(QStringLiteral("races")).toArray(), (QJsonArray{1, 2, 3, 4}));
    EXPECT_EQ(laser.value(QStringLiteral("discards")).toInt(), 1);
    // toBool(true) gives true for a missing value, so this check also needs the field present as
    // false.
    EXPECT_FALSE(laser.value(QStringLiteral("primaryTakeover")).toBool(true));
    EXPECT_EQ(laser.value(QStringLiteral("starters")).toInt(), 5);
    EXPECT_EQ(sailNumbers(laser), (QStringList{QStringLiteral("1002"), QStringLiteral("1004"), QStringLiteral("1001"),
                                               QStringLiteral("1003"), QStringLiteral("1005")}));

    const QJsonArray entries = laser.value(QStringLiteral("entries")).toArray();
    const QJsonObject berg = entries[0].toObject();
    // The key as stored for the entry, compared as a whole string.
    EXPECT_EQ(berg.value(QStringLiteral("key")).toString(), QStringLiteral("00      1002GER&&&0300"));
    EXPECT_EQ(berg.value(QStringLiteral("nationality")).toString(), QStringLiteral("GER"));
    EXPECT_EQ(berg.value(QStringLiteral("helmsman")).toString(), QStringLiteral("Berg  B."));
    EXPECT_EQ(berg.value(QStringLiteral("rank")).toInt(), 1);
    EXPECT_DOUBLE_EQ(berg.value(QStringLiteral("total")).toDouble(), 4.0);
    // No ranking-list points were computed for this group, so the field is null.
    EXPECT_TRUE(berg.value(QStringLiteral("rankingListPoints")).isNull());

    // Per race: code, computed rank, points (positive also when discarded), discard and mark.
    struct Race {
        int entry;
        int race;
        const char* code;
        int rank;
        double points;
        bool discarded;
        const char* mark;
    };
    // Berg's discarded race 1 (2 points); Adam's ZFP in race 3, rank 4, 4 points, mark z,
    // discarded; Christ's shared fourth place in race 4, 4.5, discarded; Ernst's DNF, rank 0, 6
    // points, discarded; his RDG, rank 4, 4 points, mark w, counted; his shared fourth, 4.5,
    // counted.
    const Race races[] = {
        {0, 1, "", 2, 2.0, true, ""},    {2, 3, "ZFP", 4, 4.0, true, "z"},  {3, 4, "", 4, 4.5, true, ""},
        {4, 1, "DNF", 0, 6.0, true, ""}, {4, 3, "RDG", 4, 4.0, false, "w"}, {4, 4, "", 4, 4.5, false, ""},
    };
    for (const Race& expected : races) {
        SCOPED_TRACE(testing::Message() << "entry " << expected.entry << ", race " << expected.race);
        const QJsonArray results = entries[expected.entry][QStringLiteral("races")].toArray();
        // Every entry has one result per scored race: four.
        ASSERT_EQ(results.size(), 4);
        const QJsonObject r = results[expected.race - 1].toObject();
        EXPECT_EQ(r.value(QStringLiteral("race")).toInt(), expected.race);
        EXPECT_EQ(r.value(QStringLiteral("code")).toString(), QString::fromLatin1(expected.code));
        EXPECT_EQ(r.value(QStringLiteral("rank")).toInt(), expected.rank);
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("points")).toDouble(), expected.points);
        EXPECT_EQ(r.value(QStringLiteral("discarded")).toBool(), expected.discarded);
        EXPECT_EQ(r.value(QStringLiteral("mark")).toString(), QString::fromLatin1(expected.mark));
    }
    EXPECT_DOUBLE_EQ(entries[4][QStringLiteral("total")].toDouble(), 13.5);
    // The gross total counts the discarded race too; a class scored by ranks has no times.
    EXPECT_DOUBLE_EQ(berg[QStringLiteral("grossTotal")].toDouble(), 6.0);
    // Berg 4 + discarded 2 = 6; Ernst 13.5 + discarded 6 = 19.5.
    EXPECT_DOUBLE_EQ(entries[4][QStringLiteral("grossTotal")].toDouble(), 19.5);
    // Race objects of a class scored by ranks have no sailedTime key at all.
    EXPECT_FALSE(entries[0][QStringLiteral("races")][0].toObject().contains(QStringLiteral("sailedTime")));

    // "-" puts the same document on standard output after the tables.
    const Result r = score({QStringLiteral("--json"), QStringLiteral("-")});
    ASSERT_EQ(r.status, 0);
    // The JSON begins at the first line starting with "{"; the text before it holds the tables.
    const qsizetype start = r.out.indexOf(QStringLiteral("\n{"));
    ASSERT_GT(start, 0);
    EXPECT_TRUE(r.out.left(start).contains(QStringLiteral("Klasse 3  Laser")));
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.mid(start + 1).toUtf8());
    EXPECT_EQ(doc.object().value(QStringLiteral("classes")).toArray(), classes);
}

TEST_F(ScoreCommand, ChosenClassRacesAndDiscardsAreScoredAndKept)
{
    // Races 1 to 3, with no discard.
    QJsonArray classes = scoredClasses({QStringLiteral("--class"), QStringLiteral("3"), QStringLiteral("--races"),
                                        QStringLiteral("1-3"), QStringLiteral("--discards"), QStringLiteral("0")});
    ASSERT_EQ(classes.size(), 1);
    QJsonObject laser = classes[0].toObject();
    EXPECT_EQ(laser.value(QStringLiteral("races")).toArray(), (QJsonArray{1, 2, 3}));
    EXPECT_EQ(laser.value(QStringLiteral("discards")).toInt(), 0);
    // Totals 5, 7, 8, 11 and 15 over the first three races.
    EXPECT_EQ(sailNumbers(laser), (QStringList{QStringLiteral("1002"), QStringLiteral("1001"), QStringLiteral("1004"),
                                               QStringLiteral("1003"), QStringLiteral("1005")}));
    EXPECT_DOUBLE_EQ(laser[QStringLiteral("entries")][4][QStringLiteral("total")].toDouble(), 15.0);

    // The races and discards are stored with the class: the next run without options uses them.
    classes = scoredClasses({QStringLiteral("--class"), QStringLiteral("3")});
    laser = classes[0].toObject();
    EXPECT_EQ(laser.value(QStringLiteral("races")).toArray(), (QJsonArray{1, 2, 3}));
    EXPECT_EQ(laser.value(QStringLiteral("discards")).toInt(), 0);

    // "--races 4,1-2" is races 1, 2 and 4.
    classes = scoredClasses(
        {QStringLiteral("--class"), QStringLiteral("3"), QStringLiteral("--races"), QStringLiteral("4,1-2")});
    EXPECT_EQ(classes[0][QStringLiteral("races")].toArray(), (QJsonArray{1, 2, 4}));
}

TEST_F(ScoreCommand, WrongCallsAreRefusedBeforeTheGroupIsOpened)
{
    // Reversed, zero, malformed or too-far race ranges, class numbers that are too high or not
    // numbers, seven discards, --json without a file and an unknown option: each is a wrong call.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--races"), QStringLiteral("3-1")}, "Ungültige Wettfahrten \"3-1\""},
        {{QStringLiteral("--races"), QStringLiteral("0")}, "Ungültige Wettfahrten"},
        {{QStringLiteral("--races"), QStringLiteral("1-16")}, "Ungültige Wettfahrten"},
        {{QStringLiteral("--races"), QStringLiteral("1-2-3")}, "Ungültige Wettfahrten"},
        {{QStringLiteral("--races"), QStringLiteral("eins")}, "Ungültige Wettfahrten"},
        {{QStringLiteral("--races"), QStringLiteral(",")}, "Ungültige Wettfahrten"},
        {{QStringLiteral("--races"), QStringLiteral("2-")}, "Ungültige Wettfahrten"},
        {{QStringLiteral("--class"), QStringLiteral("16")}, "Ungültige Klassen-Nr. \"16\""},
        {{QStringLiteral("--class"), QStringLiteral("x")}, "Ungültige Klassen-Nr."},
        {{QStringLiteral("--discards"), QStringLiteral("7")}, "Ungültige Anzahl Streicher"},
        {{QStringLiteral("--json")}, "Unbekannte oder unvollständige Angabe \"--json\""},
        {{QStringLiteral("--streicher"), QStringLiteral("1")}, "Unbekannte oder unvollständige Angabe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Result r = score(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Aufruf: luvora-cli")));
        // A wrong call prints nothing on standard output.
        EXPECT_TRUE(r.out.isEmpty());
    }
    // score without its group is a wrong call too.
    EXPECT_EQ(runTool({QStringLiteral("score")}).status, 2);
    // Nothing was scored by any of them.
    EXPECT_EQ(scoredClasses({QStringLiteral("--class"), QStringLiteral("3")})[0][QStringLiteral("races")].toArray(),
              (QJsonArray{1, 2, 3, 4}));
}

// A class with a finish before the start: the loading tells it once, the run does not load again.
TEST_F(ScoreCommand, TellsANegativeSailedTimeOncePerClass)
{
    fill([](RegattaBuilder& b) {
        // Races of class 9 start at 10:30:00; 901 stopped at 10:29:59, one second before its
        // start, which gives the negative sailed time.
        b.addClass(9, QStringLiteral("Uhrzeit"),
                   {{"Erg_Art", QStringLiteral("U")},
                    {"StartZeit", QStringLiteral("10:30:00").repeated(15)},
                    {"Gewert_Wf", QStringLiteral("1")}});
        b.addResult(b.addEntry(QStringLiteral("901"), QStringLiteral("GER"), 9), 1,
                    {{"GestopZeit", QStringLiteral("10:29:59")}, {"DNF", QStringLiteral("DNF")}});
        b.addResult(b.addEntry(QStringLiteral("902"), QStringLiteral("GER"), 9), 1,
                    {{"GestopZeit", QStringLiteral("11:00:00")}});
    });
    const Result r = score({QStringLiteral("--class"), QStringLiteral("9")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("Die errechnete gesegelte Zeit hat einen negativen Wert!")), 1)
        << r.err.toStdString();
}

// The current factor is an option of the program, kept in its main settings file: the batch tool
// finds that file as the program does and scores with it.
TEST_F(ScoreCommand, CurrentFormulaTakesTheFactorOfTheProgramsSettings)
{
    QString key;
    fill([&key](RegattaBuilder& b) {
        // Class 9 uses Wert_Art "S" and is scored by time: one boat of yardstick 100 stopped at
        // 02:00:00, and a race-1 protocol with BahnL 10 and StromG 1.
        b.addClass(
            9, QStringLiteral("Fluss"),
            {{"Wert_Art", QStringLiteral("S")}, {"Erg_Art", QStringLiteral("Z")}, {"Gewert_Wf", QStringLiteral("1")}});
        key = b.addEntry(QStringLiteral("901"), QStringLiteral("GER"), 9, {{"Ystck", QStringLiteral("100")}});
        b.addResult(key, 1, {{"GestopZeit", QStringLiteral("02:00:00")}});
        b.addProtocol(9, 1, QStringLiteral("Gültige Wf"),
                      {{"BahnL", QStringLiteral("10")}, {"StromG", QStringLiteral("1")}});
    });
    // The home holds the pointer file naming the settings folder, which holds the main file.
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString folder = dir.filePath(QStringLiteral("Einstellungen"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(folder));
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // The pointer file in the home names the settings folder with a trailing slash; both files use
    // CRLF lines, and the factor is written with a decimal comma.
    ASSERT_TRUE(write(home + QStringLiteral("/IniDateiOrdner.ini"),
                      "[Gemeinsamer]\r\nOrdner=" + folder.toLocal8Bit() + "/\r\nErsterStart=0\r\n"));
    ASSERT_TRUE(write(folder + QStringLiteral("/luvora.ini"), "[Daten]\r\nStromFaktor=0,75\r\n"));

    // Without a settings home the factor 1,00 gives 02:30:00, 9000 s; with 0,75 from luvora.ini
    // the stored corrected time is 02:21:11, 8471 s.
    const struct {
        QString home;
        const char* corrected;
    } cases[] = {
        {QString(), "02:30:00"}, // no settings: 1,00
        {home, "02:21:11"},      // 0,75: 8471 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corrected);
        const Result r = score({QStringLiteral("--class"), QStringLiteral("9")}, {}, c.home);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // The corrected time is read from the saved group, which also shows that the score run
        // saved it.
        EXPECT_EQ(stored(store::TableId::Ergeb, {key, 1}, "BerechZeit"), QString::fromLatin1(c.corrected));
    }
    // Nothing was written into the program's settings.
    EXPECT_EQ(QDir(home).entryList(QDir::Files), QStringList{QStringLiteral("IniDateiOrdner.ini")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("luvora.ini")});
}

TEST_F(ScoreCommand, ExitStatusSaysWhetherEveryChosenClassWasScored)
{
    // Class 8: a boat without a result in race 1 and race 2.
    fill([](RegattaBuilder& b) {
        // Class 8 has two races; 802's result rows carry no values, so its data is incomplete.
        b.addClass(8, QStringLiteral("Finn"), {{"Gewert_Wf", QStringLiteral("11")}});
        const QString complete = b.addEntry(QStringLiteral("801"), QStringLiteral("GER"), 8);
        b.addResult(complete, 1, {{"GesegRang", QStringLiteral("1")}});
        b.addResult(complete, 2, {{"GesegRang", QStringLiteral("1")}});
        const QString missing = b.addEntry(QStringLiteral("802"), QStringLiteral("GER"), 8);
        b.addResult(missing, 1);
        b.addResult(missing, 2);
    });
    const QString incomplete = QStringLiteral("Ergebnis-Daten unvollständig eingegeben!");
    const QString refused = QStringLiteral("Die Auswertung wurde abgebrochen!");
    const QString question = QStringLiteral("Die Auswertung abbrechen?");
    // messages and counts run in step: messages[i] must occur counts[i] times in the error output.
    const struct {
        QStringList arguments;
        QString policy;
        int status;
        QStringList messages; // in the error output, each the number of times it occurs
        QList<int> counts;
        bool laserScored;
    } cases[] = {
        {{QStringLiteral("--class"), QStringLiteral("3")}, {}, 0, {}, {}, true},
        // A class number that does not exist; the other chosen class is scored and saved.
        {{QStringLiteral("--class"), QStringLiteral("9"), QStringLiteral("--class"), QStringLiteral("3")},
         {},
         1,
         {QStringLiteral("Die Klassen-Nr. 9  existiert nicht!")},
         {1},
         true},
        {{QStringLiteral("--class"), QStringLiteral("7")},
         {},
         1,
         {QStringLiteral("Für die Klassen-Nr. 7  wurden bisher keine Ergebnisse eingegeben!")},
         {1},
         false},
        // Every failing item, then the refusal; --no cancels at the first item.
        {{QStringLiteral("--class"), QStringLiteral("8")}, {}, 1, {incomplete, refused}, {2, 1}, false},
        {{QStringLiteral("--class"), QStringLiteral("8")},
         QStringLiteral("--no"),
         1,
         {incomplete, refused},
         {1, 0},
         false},
        // Every class by default: the refused class makes the status 1, the others are scored.
        {{}, {}, 1, {incomplete}, {2}, true},
        // As many discards as races: without --yes the run goes on.
        {{QStringLiteral("--class"), QStringLiteral("3"), QStringLiteral("--discards"), QStringLiteral("4")},
         {},
         0,
         {question},
         {1},
         true},
        {{QStringLiteral("--class"), QStringLiteral("3"), QStringLiteral("--discards"), QStringLiteral("4")},
         QStringLiteral("--yes"),
         1,
         {question},
         {1},
         false},
        {{QStringLiteral("--class"), QStringLiteral("3"), QStringLiteral("--json"), QStringLiteral("/nicht/da/x.json")},
         {},
         1,
         {QStringLiteral("konnte nicht geschrieben werden")},
         {1},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.policy + QLatin1Char(' ') + c.arguments.join(QLatin1Char(' '))).toStdString());
        // An empty policy gives the tool no answer. The cases show it then keeps an existing file
        // and does not cancel at the discards question, as --no would.
        const Result r = score(c.arguments, c.policy);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(r.err.count(c.messages[i]), c.counts[i]) << r.err.toStdString();
        // Laser appears only when class 3 is among the chosen classes and the run was not
        // cancelled; the failed JSON write still printed it.
        EXPECT_EQ(r.out.contains(QStringLiteral("Klasse 3  Laser")), c.laserScored);
        // Class 8 is never printed, whether it is refused at the first item or after every item.
        EXPECT_FALSE(r.out.contains(QStringLiteral("Klasse 8")));
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db")}).isEmpty());
    }
}

namespace {

// Reads a written results text list: its column captions and the boat rows (those that begin with
// a rank), cells split at the tabs.
struct TextList {
    QStringList header;
    QList<QStringList> rows;
};

// Decodes the list from Windows-1252 and splits it at CRLF. The first line with more than three
// tab-separated cells is taken as the column captions, and every later line beginning with a digit
// as a boat row. A file that cannot be opened gives an empty list, whose row count then fails the
// test.
TextList readTextList(const QString& path)
{
    QFile file(path);
    TextList list;
    if (!file.open(QIODevice::ReadOnly))
        return list;
    const QStringList lines = platform::cp1252::decode(file.readAll()).split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (list.header.isEmpty() && cells.size() > 3)
            list.header = cells;
        else if (!list.header.isEmpty() && !line.isEmpty() && line.at(0).isDigit())
            list.rows << cells;
    }
    return list;
}

double decimal(QString text)
{
    // "(4,5)" becomes "4.5", that is 4.5; an empty cell gives 0.
    return text.remove(QLatin1Char('('))
        .remove(QLatin1Char(')'))
        .replace(QLatin1Char(','), QLatin1Char('.'))
        .toDouble();
}

} // namespace

TEST(ListCommand, EveryNumberOfTheResultListsIsTheScoredOne)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);
    const QString json = dir.filePath(QStringLiteral("Ergebnisse.json"));
    // The scored JSON is the reference the text lists are checked against.
    ASSERT_EQ(runTool({QStringLiteral("score"), group, QStringLiteral("--json"), json}).status, 0);
    const QString folder = dir.filePath(QStringLiteral("Listen"));
    // List type 235 is written as text files into folder.
    const Result written = runTool({QStringLiteral("list"), group, QStringLiteral("--type"), QStringLiteral("235"),
                                    QStringLiteral("--text"), folder});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();

    QFile jsonFile(json);
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    const QJsonArray classes =
        QJsonDocument::fromJson(jsonFile.readAll()).object()[QStringLiteral("classes")].toArray();
    ASSERT_FALSE(classes.isEmpty());
    for (const QJsonValue scored : classes) {
        const QString name = scored[QStringLiteral("name")].toString();
        // One file per class, Erg_ followed by the class name (Erg_Laser.txt); the tool's output
        // names each path.
        const QString path = QDir(folder).filePath(QStringLiteral("Erg_%1.txt").arg(name));
        EXPECT_TRUE(written.out.contains(path)) << path.toStdString();
        const TextList list = readTextList(path);
        const QJsonArray entries = scored[QStringLiteral("entries")].toArray();
        // One boat row per scored entry, in the same order.
        ASSERT_EQ(list.rows.size(), entries.size()) << name.toStdString();
        const qsizetype sail = list.header.indexOf(QStringLiteral("Segel_Nr"));
        const qsizetype total = list.header.indexOf(QStringLiteral("Ges.Pkt"));
        ASSERT_GE(sail, 0);
        ASSERT_GE(total, 0);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QJsonValue e = entries[i];
            const QStringList& row = list.rows[i];
            SCOPED_TRACE(name.toStdString() + " " + e[QStringLiteral("sailNumber")].toString().toStdString());
            // The rank is each row's first cell.
            EXPECT_EQ(row[0].toInt(), e[QStringLiteral("rank")].toInt());
            EXPECT_EQ(row[sail], e[QStringLiteral("sailNumber")].toString());
            EXPECT_DOUBLE_EQ(decimal(row[total]), e[QStringLiteral("total")].toDouble());
            for (const QJsonValue race : e[QStringLiteral("races")].toArray()) {
                const int r = race[QStringLiteral("race")].toInt();
                // The final race of a final series has columns of its own.
                qsizetype place = list.header.indexOf(QStringLiteral("W%1 Pl").arg(r));
                qsizetype points = list.header.indexOf(QStringLiteral("W%1 Pkt").arg(r));
                // Neither per-race column exists, so this race is the final one with the Fin
                // columns.
                if (place < 0 && points < 0) {
                    place = list.header.indexOf(QStringLiteral("Fin.Pl"));
                    points = list.header.indexOf(QStringLiteral("Fin.Pkt"));
                }
                ASSERT_GE(place, 0);
                ASSERT_GE(points, 0);
                const QString code = race[QStringLiteral("code")].toString();
                const int rank = race[QStringLiteral("rank")].toInt();
                // The place cell shows the code when there is one, else the rank, and is empty for
                // rank 0.
                EXPECT_EQ(row[place], code.isEmpty() ? (rank ? QString::number(rank) : QString()) : code);
                QString cell = row[points];
                const QString mark = race[QStringLiteral("mark")].toString();
                // The mark ends the points cell, as in "(4,0)z"; once it is chopped, "(4,0)" shows
                // by its parenthesis that the race is discarded and gives 4.0 points.
                EXPECT_TRUE(cell.endsWith(mark));
                cell.chop(mark.size());
                EXPECT_EQ(cell.startsWith(QLatin1Char('(')), race[QStringLiteral("discarded")].toBool());
                // The printed points must lie within 0.05 of the scored ones.
                EXPECT_NEAR(decimal(cell), race[QStringLiteral("points")].toDouble(), 0.05);
            }
        }
    }
}

TEST(ListCommand, WrongCallsExitWithTwo)
{
    QTemporaryDir dir;
    // The group is never made, so every case is refused on its arguments alone.
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--type"), QStringLiteral("11"), QStringLiteral("--text"), dir.path()},
         "Der Listentyp 11 hat keine Text-Datei."},
        {{QStringLiteral("--type"), QStringLiteral("248"), QStringLiteral("--html"), dir.path()},
         "Der Listentyp 248 hat keine HTML-Datei."},
        {{QStringLiteral("--type"), QStringLiteral("249"), QStringLiteral("--text"), dir.path()},
         "Der Listentyp 249 hat keine Text-Datei."},
        {{QStringLiteral("--type"), QStringLiteral("131"), QStringLiteral("--html"), dir.path()},
         "Bitte eine Wettfahrt-Nr. eingegeben!"},
        {{QStringLiteral("--type"), QStringLiteral("235")}, "Bitte genau eine Ausgabe angeben"},
        {{QStringLiteral("--type"), QStringLiteral("235"), QStringLiteral("--text"), dir.path(),
          QStringLiteral("--html"), dir.path()},
         "Bitte genau eine Ausgabe angeben"},
        {{QStringLiteral("--text"), dir.path()}, "Bitte den Listentyp mit --type angeben."},
        {{QStringLiteral("--type"), QStringLiteral("235"), QStringLiteral("--class"), QStringLiteral("16"),
          QStringLiteral("--text"), dir.path()},
         "Ungültige Klassen-Nr. \"16\""},
        {{QStringLiteral("--type"), QStringLiteral("131"), QStringLiteral("--race"), QStringLiteral("0"),
          QStringLiteral("--text"), dir.path()},
         "Ungültige Wettfahrt-Nr. \"0\""},
        {{QStringLiteral("--type"), QStringLiteral("235"), QStringLiteral("--lang"), QStringLiteral("fr"),
          QStringLiteral("--text"), dir.path()},
         "Ungültige Sprache \"fr\""},
        {{QStringLiteral("--type"), QStringLiteral("235"), QStringLiteral("--status"), QStringLiteral("3"),
          QStringLiteral("--text"), dir.path()},
         "Ungültiger Ergebnis-Status \"3\""},
    };
    for (const auto& c : cases) {
        const Result r = runTool(QStringList{QStringLiteral("list"), group} + c.arguments);
        EXPECT_EQ(r.status, 2) << c.message;
        // The message begins the error output.
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

TEST(ListCommand, AsksBeforeReplacingAListAndWritesEnglishPages)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);
    // Class 5 as list type 245, in English, as an HTML page written into dir.
    const QStringList call{QStringLiteral("list"),    group,
                           QStringLiteral("--type"),  QStringLiteral("245"),
                           QStringLiteral("--class"), QStringLiteral("5"),
                           QStringLiteral("--lang"),  QStringLiteral("en"),
                           QStringLiteral("--html"),  dir.path()};
    ASSERT_EQ(runTool(call).status, 0);
    const QString page = dir.filePath(QStringLiteral("Erg_Pirat.htm"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    // Either heading, whether or not the results are marked preliminary.
    EXPECT_TRUE(first.contains("Results:  Pirat") || first.contains("Preliminary Results:  Pirat"));
    file.close();
    // Without an answer the file stays; --no says the same; --yes replaces it.
    const Result kept = runTool(call);
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(kept.err.contains(QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?")));
    EXPECT_EQ(runTool(QStringList{QStringLiteral("--no")} + call).status, 1);
    EXPECT_EQ(runTool(QStringList{QStringLiteral("--yes")} + call).status, 0);
}

TEST(BatchTool, ImportEntriesSavesOnlyWhatTheUserWouldKeep)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Meldungen.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    const auto write = [&](const QString& name, const QString& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return file.fileName();
    };
    // The mapping gives the CSV column of each entry field: sail number 1, helmsman's name 2,
    // yardstick 3, and Farbe at 4.
    const QString mapping =
        write(QStringLiteral("map.ini"), QStringLiteral("[MeldeDatenfelder in der CSV-Datei]\nSegel-Nr=1\n"
                                                        "Steuermann-Name=2\nYardstick=3\nFarbe=4\n"));
    // The "##Kopf" line and two entries; the second file has the invalid yardstick "1x" in its
    // first line.
    const QString clean = write(QStringLiteral("gut.csv"), QStringLiteral("##Kopf\n11;Müller;105\n12;Schulz;99\n"));
    const QString faulty = write(QStringLiteral("schlecht.csv"), QStringLiteral("13;Ahr;1x\n14;Berg;100\n"));
    // Reads the entry count from info: the number after "Meldungen: " (11 characters) up to the
    // next comma, so "Meldungen: 4, ..." gives 4.
    const auto entries = [&] {
        const Result info = runTool({QStringLiteral("info"), group});
        const qsizetype at = info.out.indexOf(QStringLiteral("Meldungen: "));
        return info.out.mid(at + 11).section(QLatin1Char(','), 0, 0).toInt();
    };

    const Result first =
        runTool({QStringLiteral("import-entries"), group, clean, QStringLiteral("--mapping"), mapping});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    // The unknown field Farbe is named in the protocol, yet the import succeeds.
    EXPECT_TRUE(first.err.contains(QStringLiteral("Farbe"))) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("von  2  Booten  erfolgreich importiert!")));
    EXPECT_EQ(entries(), 2);
    // Again: the entries are updated, none is added.
    EXPECT_EQ(runTool({QStringLiteral("import-entries"), group, clean, QStringLiteral("--mapping"), mapping}).status,
              0);
    EXPECT_EQ(entries(), 2);

    // With a discrepancy the protocol names the line and the reason, and only --yes saves.
    const QStringList call{QStringLiteral("import-entries"), group, faulty, QStringLiteral("--mapping"), mapping};
    const Result refused = runTool(call);
    EXPECT_EQ(refused.status, 1);
    // The protocol line gives the sail number right-aligned, an empty nationality, the name, the
    // line and the reason.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("        13\t\tAhr\tZeile 1\tYardstick \"1x\" ist ungültig")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("wurde nicht gespeichert")));
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(runTool(QStringList{QStringLiteral("--yes")} + call).status, 0);
    // With --yes both lines of the faulty file are kept: 2 + 2 = 4.
    EXPECT_EQ(entries(), 4);

    // Wrong calls and a missing mapping.
    EXPECT_EQ(runTool({QStringLiteral("import-entries"), group}).status, 2);
    EXPECT_EQ(runTool({QStringLiteral("import-entries"), group, clean, QStringLiteral("--farbe")}).status, 2);
    // Without --mapping, or with column 0 in the mapping, the import is refused with 1, and the
    // group keeps its four entries.
    const Result noMapping = runTool({QStringLiteral("import-entries"), group, clean});
    EXPECT_EQ(noMapping.status, 1);
    EXPECT_TRUE(noMapping.err.contains(QStringLiteral("--mapping")));
    const Result badMapping = runTool({QStringLiteral("import-entries"), group, clean, QStringLiteral("--mapping"),
                                       write(QStringLiteral("bad.ini"), QStringLiteral("[MeldeDatenfelder in der "
                                                                                       "CSV-Datei]\nSegel-Nr=0\n"))});
    EXPECT_EQ(badMapping.status, 1);
    EXPECT_TRUE(badMapping.err.contains(QStringLiteral("keine gültige Spalten-Nr")));
    EXPECT_EQ(entries(), 4);
}

// The entry file is looked at before the group is opened and locked: a named pipe or a device is
// refused at once (here while the window program holds the group, whose lock would refuse
// otherwise), and nothing waits on it with the group locked.
TEST(BatchTool, ImportEntriesRefusesAPipeOrDeviceBeforeTheGroupIsLocked)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Meldungen.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    const QString mapping = dir.filePath(QStringLiteral("map.ini"));
    {
        QFile file(mapping);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[MeldeDatenfelder in der CSV-Datei]\nSegel-Nr=1\nSteuermann-Name=2\n");
    }
#ifdef Q_OS_UNIX
    // A named pipe that would feed one entry line to whoever opens it; opened() tells afterwards
    // whether anyone did.
    testsupport::PipeFeeder pipe(dir.filePath(QStringLiteral("rohr.csv")), "11;Rohr\n");
    ASSERT_TRUE(pipe.made());
#endif
    ProgramFiles program;
    // The window program holds the group, so a check made after locking would fail on the lock;
    // the file-type message shows that this check came first.
    ASSERT_TRUE(program.files.openFile(group));
    // A named pipe, a device and a folder are each refused as the entry file.
    const QString inputs[] = {
#ifdef Q_OS_UNIX
        dir.filePath(QStringLiteral("rohr.csv")),
        QStringLiteral("/dev/null"),
#endif
        dir.path(),
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const Result r =
            runTool({QStringLiteral("import-entries"), group, input, QStringLiteral("--mapping"), mapping});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("ist keine gewöhnliche Datei und kann nicht gelesen werden!")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Es wurde nichts importiert.")));
    }
    // The mapping file is checked alike.
    const Result badMapping = runTool(
        {QStringLiteral("import-entries"), group, mapping, QStringLiteral("--mapping"), QStringLiteral("/dev/null")});
    EXPECT_EQ(badMapping.status, 1);
    EXPECT_TRUE(badMapping.err.contains(QStringLiteral("keine gewöhnliche Datei"))) << badMapping.err.toStdString();
    program.files.close();
#ifdef Q_OS_UNIX
    // Nothing ever opened the pipe.
    EXPECT_FALSE(pipe.opened());
#endif
}

// Where the window program never ran (no settings), the DSV numbers are still looked up: in the
// clubs database the program ships, as the window program makes it at its first start. Where the
// settings name a clubs database that cannot be opened, the protocol says the look-up was not made.
TEST(BatchTool, ImportEntriesChecksTheDsvNumbersWithTheShippedClubsOrSaysItDidNot)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Meldungen.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    const auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    // Five columns are mapped, with the DSV number in the fifth.
    const QString mapping = write(QStringLiteral("map.ini"), "[MeldeDatenfelder in der CSV-Datei]\nLandeskenner=1\n"
                                                             "Segel-Nr=2\nSteuermann-Name=3\nSteuermann-Club=4\n"
                                                             "Steuermann-DSV-Nr=5\n");
    // A header line, then N001 for Nord and N999 for West; only West's number gives a discrepancy.
    const QString entries =
        write(QStringLiteral("m.csv"), "Land;Segel-Nr;Name;Club;DSV-Nr\nGER;11;Nord;SCN;N001\nGER;12;West;YCW;N999\n");
    // Program settings whose clubs database is a named pipe, and others where it is missing.
    const auto settings = [&](const char* name, const QString& clubs) {
        // Makes a home whose pointer file names its Einstellungen folder, and a luvora.ini there
        // that names the given path as the clubs database.
        const QString home = dir.filePath(QString::fromLatin1(name));
        const QString folder = home + QStringLiteral("/Einstellungen");
        write(QString::fromLatin1(name) + QStringLiteral("/IniDateiOrdner.ini"),
              "[Gemeinsamer]\r\nOrdner=" + folder.toLocal8Bit() + "/\r\nErsterStart=0\r\n");
        write(QString::fromLatin1(name) + QStringLiteral("/Einstellungen/luvora.ini"),
              "[Verzeichnis]\r\nClubLesen=" + clubs.toLocal8Bit() + "\r\n");
        return home;
    };
    // The folder of this named clubs database does not exist.
    const QString missing = settings("fehlt", dir.filePath(QStringLiteral("weg/Clubs.db")));
#ifdef Q_OS_UNIX
    // The pipe would feed the start of a SQLite file to a reader; it must stay unopened.
    testsupport::PipeFeeder pipe(dir.filePath(QStringLiteral("Rohr.db")), "SQLite format 3");
    ASSERT_TRUE(pipe.made());
    const QString piped = settings("rohr", dir.filePath(QStringLiteral("Rohr.db")));
#endif
    const QString checked = QStringLiteral("        12\tGER\tWest\tZeile 3\tDSV-Nr \"N999\" wurde in Club-Datei nicht "
                                           "gefunden");
    const QString notChecked = QStringLiteral("Keine Club-Datei geöffnet: die DSV-Nummern wurden nicht mit den Clubs "
                                              "verglichen");
    // shipped: the clubs database shipped with the program is used; otherwise the tool says no
    // clubs file was opened.
    const struct {
        const char* name;
        QString home;
        bool shipped;
    } cases[] = {
        {"no settings folder", QString(), true},
        {"the program never ran", dir.filePath(QStringLiteral("nie-gestartet")), true},
        {"clubs database missing", missing, false},
#ifdef Q_OS_UNIX
        {"clubs database a named pipe", piped, false},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r =
            runTool({QStringLiteral("import-entries"), group, entries, QStringLiteral("--mapping"), mapping}, c.home);
        // Only the unknown DSV number is a discrepancy, which keeps the group unsaved without --yes.
        EXPECT_EQ(r.status, c.shipped ? 1 : 0) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("mit der mitgelieferten Club-Datei geprüft")), c.shipped)
            << r.err.toStdString();
        EXPECT_EQ(r.err.contains(checked), c.shipped) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(notChecked), !c.shipped) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Nord\tZeile 2"))) << r.err.toStdString();
        // In every case the first line is recognised as column captions.
        EXPECT_TRUE(r.err.contains(QStringLiteral("Kopfzeile mit Spaltenüberschriften"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("von  2  Booten  "))) << r.err.toStdString();
    }
    // The tool made no settings in a home where there were none.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nie-gestartet"))));
#ifdef Q_OS_UNIX
    EXPECT_FALSE(pipe.opened());
#endif
}

// Texts of the exchange file longer than their field are stored cut, and the user is told which.
TEST(BatchTool, ImportCsvNamesTheTextsItCuts)
{
    QTemporaryDir dir;
    QFile in(sample());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Finds the sample's first "#Seg;" line, decoded from Windows-1252, and puts a 34-character
    // name into its seventh field.
    QStringList lines = platform::cp1252::decode(in.readAll()).split(QStringLiteral("\r\n"));
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
        if (lines[i].startsWith(QStringLiteral("#Seg;")))
            at = i;
    ASSERT_GE(at, 0);
    QStringList fields = lines[at].split(QLatin1Char(';'));
    const QString longName = QStringLiteral("Freiherr-von-Langenstein-Hohenberg"); // 34 of 20 characters
    fields[6] = longName;                                                          // StmName
    lines[at] = fields.join(QLatin1Char(';'));
    const QString csv = dir.filePath(QStringLiteral("Lang.csv"));
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Written back in Windows-1252 with CRLF lines, like the sample.
    out.write(platform::cp1252::encode(lines.join(QStringLiteral("\r\n"))));
    out.close();

    const Result r = runTool({QStringLiteral("import-csv"), csv, dir.filePath(QStringLiteral("Lang.R04"))});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The protocol gives the line as at + 1, counted from 1, and the name cut to its first 20
    // characters.
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 Texte der CSV-Datei sind länger als ihr Feld und wurden gekürzt "
                                              "gespeichert:\nZeile %1, StmName \"%2\" (34 Zeichen, gespeichert: "
                                              "\"%3\")")
                                   .arg(at + 1)
                                   .arg(longName, longName.left(20))))
        << r.err.toStdString();
}

// Drawing the qualification column or clearing the split is refused on the sample, whose group
// classes have sailed races; the user is told why, and nothing changes.
TEST(BatchTool, GroupsRandomAndResetSayWhyTheyAreRefused)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);
    const QString before = runTool({QStringLiteral("info"), group}).out;
    for (const char* step : {"random", "reset"}) {
        SCOPED_TRACE(step);
        // Even with --yes both steps are refused, naming group classes 6 and 7 and saying this
        // works only before the first start.
        const Result r = runTool({QStringLiteral("--yes"), QStringLiteral("groups"), group, QString::fromLatin1(step)});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("In der Gruppenwertung (Klassen 6  und  7) wurden schon Wettfahrten "
                                                  "gesegelt.")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("geht nur vor dem ersten Start.")));
    }
    // info reports the same after both refusals.
    EXPECT_EQ(runTool({QStringLiteral("info"), group}).out, before);
}
