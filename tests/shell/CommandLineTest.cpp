/*
 * Checks how the command line is read into one action, with an optional group file or a problem
 * text, and how the program finds its data and home folders from where it runs. CommandLine::parse
 * is tested from a table of argument lists. The ProgramLayout tests build fake folder trees in a
 * temporary directory, so the folders that exist decide what find returns. provideSample is then
 * checked for copying the shipped samples into a home folder once and keeping the user's changes.
 */
#include "shell/CommandLine.h"

#include "shell/ProgramLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using shell::CommandLine;
using shell::ProgramLayout;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(CommandLineTest, ReadsTheGroupAndTheOptions)
{
    using A = CommandLine::Action;
    const struct {
        QStringList arguments;
        A action;
        QString groupFile;
        const char* problem;
    } cases[] = {
        {{}, A::Start, QString(), ""},
        {{s("Kiel.R04")}, A::Start, s("Kiel.R04"), ""},
        {{s("/tmp/Woche mit Leerzeichen.r04")}, A::Start, s("/tmp/Woche mit Leerzeichen.r04"), ""},
        {{s("--version")}, A::Version, QString(), ""},
        {{s("Kiel.R04"), s("--help")}, A::Help, QString(), ""},
        {{s("-h")}, A::Help, QString(), ""},
        // Options win over anything wrong beside them.
        {{s("--gibtsnicht"), s("--version")}, A::Version, QString(), ""},
        // After "--" a name that starts with a dash is a file.
        {{s("--"), s("-Kiel.R04")}, A::Start, s("-Kiel.R04"), ""},
        {{s("--gibtsnicht")}, A::Wrong, QString(), "Die Angabe \"--gibtsnicht\" kennt Luvora nicht."},
        {{s("A.R04"), s("B.R04")}, A::Wrong, QString(), "Luvora öffnet beim Start nur eine Datei-Gruppe, nicht 2."},
        {{s("  ")}, A::Wrong, QString(), "Der Name der Datei-Gruppe ist leer."},
    };
    // A help option drops the file given with it. Each Wrong case leaves groupFile empty, and a
    // name made only of blanks counts as empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.groupFile, c.groupFile);
        EXPECT_EQ(line.problem, s(c.problem));
    }
    EXPECT_EQ(CommandLine::versionText(), s("Luvora Version 4.6a"));
    EXPECT_TRUE(CommandLine::helpText().startsWith(s("Aufruf: luvora [DATEI-GRUPPE.R04]")));
}

class ProgramLayoutTest : public ::testing::Test {
protected:
    // Paths are built inside the temporary folder, which QTemporaryDir removes with the fixture.
    QString path(const char* name) const { return QDir(dir.path()).filePath(s(name)); }
    void makeFile(const char* name, const QByteArray& content = "x")
    {
        // Parent folders are created first so that nested sample paths can be written. An ASSERT
        // inside this void helper ends only the helper, not the test.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir dir;
};

TEST_F(ProgramLayoutTest, FindsTheDataBesideTheProgramOrInTheSharedFolderOfItsPrefix)
{
    // The build folder: the samples beside the program, even with a shared folder above it.
    makeFile("build/bin/Beisp-Daten/Beispiel.csv");
    makeFile("build/share/luvora/Beisp-Daten/Beispiel.csv");
    // With samples beside the program, its own folder wins even though a shared folder lies above
    // it, and homeFolder ignores the configuration path given.
    ProgramLayout layout = ProgramLayout::find(path("build/bin"));
    EXPECT_FALSE(layout.installed);
    EXPECT_EQ(layout.dataFolder, path("build/bin/"));
    EXPECT_EQ(layout.homeFolder(path("config")), path("build/bin/"));

    // Installed: "<prefix>/bin" finds "<prefix>/share/luvora", and the pointer files go to the
    // configuration folder although the program's folder is writable here.
    makeFile("usr/share/luvora/Beisp-Daten/Beispiel.csv");
    QDir().mkpath(path("usr/bin"));
    // Here the program folder holds no samples but the shared folder of its prefix does.
    // homeFolder then returns the given configuration folder with a trailing slash and creates it.
    layout = ProgramLayout::find(path("usr/bin"));
    EXPECT_TRUE(layout.installed);
    EXPECT_EQ(layout.dataFolder, path("usr/share/luvora/"));
    EXPECT_EQ(layout.homeFolder(path("config/Luvora")), path("config/Luvora/"));
    EXPECT_TRUE(QFileInfo(path("config/Luvora")).isDir());

    // A program alone in a folder (the data missing): everything stays beside it.
    QDir().mkpath(path("alone"));
    // With no samples anywhere, the layout falls back to the program's folder.
    layout = ProgramLayout::find(path("alone"));
    EXPECT_FALSE(layout.installed);
    EXPECT_EQ(layout.dataFolder, path("alone/"));
}

TEST_F(ProgramLayoutTest, InstalledSamplesAreCopiedOnceIntoTheHome)
{
    makeFile("usr/share/luvora/Beisp-Daten/Beispiel.csv", "shipped");
    makeFile("usr/share/luvora/Beisp-Daten/Meldedaten-Import/Meldungen.csv", "entries");
    // The shipped file is made read-only so the test shows that the copy does not keep that mode.
    QFile::setPermissions(path("usr/share/luvora/Beisp-Daten/Beispiel.csv"), QFile::ReadOwner | QFile::ReadGroup);
    QDir().mkpath(path("usr/bin"));
    const ProgramLayout layout = ProgramLayout::find(path("usr/bin"));
    ASSERT_TRUE(layout.installed);

    QString problem;
    // The first call copies the whole sample tree, subfolders included.
    ASSERT_TRUE(layout.provideSample(path("home"), &problem)) << problem.toStdString();
    QFile copy(path("home/Beisp-Daten/Beispiel.csv"));
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite)) << "the copy is the user's to change";
    EXPECT_EQ(copy.readAll(), QByteArray("shipped"));
    copy.seek(0);
    copy.write("changed");
    copy.close();
    EXPECT_TRUE(QFileInfo::exists(path("home/Beisp-Daten/Meldedaten-Import/Meldungen.csv")));

    // The next start keeps what the user did with them.
    ASSERT_TRUE(layout.provideSample(path("home")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("changed"));

    // A home that cannot take the folder says so.
    makeFile("file-as-home");
    // A plain file where the home should be makes the call fail and fills in the problem text.
    EXPECT_FALSE(layout.provideSample(path("file-as-home"), &problem));
    EXPECT_TRUE(problem.contains(s("konnte nicht angelegt werden"))) << problem.toStdString();
}

} // namespace
