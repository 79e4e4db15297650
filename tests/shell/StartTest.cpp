// The window program's start: a file group named on the command line, F1, and the program itself
// started as a process.

#include "MainFormFixture.h"
#include "RegattaBuilder.h"
#include "shell/ui/WorkspaceView.h"
#include "store/GroupLock.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <system_error>

using namespace shell;

namespace {

// Turns a UTF-8 literal into a QString, so that texts with letters beyond ASCII compare exactly
// with what the shell produces.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

using StartTest = shelltest::MainFormFixture;

// The group is saved and closed first, so that openGroupFile starts from an empty workspace, the
// way a start with a file argument does.
TEST_F(StartTest, GroupNamedOnTheCommandLineIsOpenedAsOeffnenOpensIt)
{
    savedGroup(s("Kiel.R04"));
    shell.trigger(s("ActFileClose"));
    ASSERT_FALSE(shell.fileGroup().isOpen());

    // openGroupFile returns whether the group ended up open; the title, the enabled close action
    // and the lock file below show that the whole open ran, and an empty message list shows that
    // it asked nothing.
    ASSERT_TRUE(shell.openGroupFile(path(s("Kiel.R04"))));
    EXPECT_TRUE(shell.fileGroup().isOpen());
    EXPECT_TRUE(form->windowTitle().endsWith(s("Kiel.R04]")));
    EXPECT_TRUE(action("ActFileClose")->isEnabled());
    // The lock file is named from the group's path without its extension ("Kiel"), not from the
    // .R04 file.
    EXPECT_TRUE(QFileInfo::exists(store::GroupLock::lockFile(path(s("Kiel")))));
    EXPECT_TRUE(prompter.messages().empty());
}

// Each case must give exactly one warning, leave no group open, keep the close action disabled and
// create no lock file.
TEST_F(StartTest, FileThatIsNoGroupGivesTheMessageAndAnEmptyWorkspace)
{
    QFile text(path(s("Notizen.R04")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Das ist keine Regatta.\n");
    text.close();
    QFile csv(path(s("Kiel.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.close();

    const struct {
        QString file;
        QString message;
    } cases[] = {
        {path(s("Fehlt.R04")), s("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(path(s("Fehlt.R04")))},
        {path(s("gibtsnicht/Kiel.R04")),
         s("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(path(s("gibtsnicht/Kiel.R04")))},
        // A file of another program named like a group lacks the group's other files.
        {path(s("Notizen.R04")), s("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(path(s("Notizen.K04")))},
        {path(s("Kiel.csv")), s("Die Datei  \"%1\"\rist keine Datei-Gruppe von Luvora (*.R04) und wird nicht geöffnet!")
                                  .arg(path(s("Kiel.csv")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Cleared for each case, so the size check counts only this case's message.
        prompter.clear();
        EXPECT_FALSE(shell.openGroupFile(c.file));
        ASSERT_EQ(prompter.messages().size(), 1U);
        EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(prompter.messages()[0].text, c.message);
        EXPECT_FALSE(shell.fileGroup().isOpen());
        EXPECT_FALSE(action("ActFileClose")->isEnabled());
        // left(size - 4) drops the four characters ".R04" or ".csv"; for example ".../Kiel.csv"
        // becomes ".../Kiel", the base a lock would be named from.
        EXPECT_FALSE(QFileInfo::exists(store::GroupLock::lockFile(c.file.left(c.file.size() - 4))));
    }
}

// Both help pages are created empty; only the path handed to the launcher is checked.
TEST_F(StartTest, F1OnTheErgebnisseTabOpensTheGuideAtRaceDay)
{
    QDir().mkpath(path(s("Hilfe")));
    for (const char* page : {"index.html", "regattatag.html"}) {
        QFile file(path(s("Hilfe/") + s(page)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    action("ActFileNew")->trigger();
    // A class and one entry are added and the class settings reloaded before Ergebnisse is
    // requested; the ASSERT confirms that the tab became current.
    scoring::test::RegattaBuilder builder(shell.dataModule());
    builder.addClass(1, s("Laser"));
    builder.addEntry(s("101"), s("GER"), 1, {});
    shell.dataModule().classSettings().load(shell.dataModule().Klass());
    form->workspaceView().requestTab(TabId::Ergebnisse);
    ASSERT_EQ(shell.workspace().current(), TabId::Ergebnisse);

    // The key goes to the focused widget if there is one, else to the form; processEvents before
    // and after lets the activation and the F1 handling finish before launcher.opened is read.
    form->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0], path(s("Hilfe/regattatag.html")));
}

// The program itself, copied alone into a folder so that its settings stay there.
class ProgramTest : public ::testing::Test {
protected:
    // The program is placed in the temporary folder under the name "luvora", so that its settings
    // are written there.
    void SetUp() override
    {
        program = QDir(dir.path()).filePath(s("luvora"));
        // A hard link where the folders share a file system (the sanitized program is large).
        std::error_code error;
        // The error_code overload reports a failure instead of throwing, and a failed link (for
        // example across file systems) falls back to a copy.
        std::filesystem::create_hard_link(LUVORA_PROGRAM, program.toStdString(), error);
        if (error) {
            ASSERT_TRUE(QFile::copy(s(LUVORA_PROGRAM), program));
        }
    }
    QString path(const char* name) const { return QDir(dir.path()).filePath(s(name)); }

    QTemporaryDir dir;
    QString program;
};

// With every display variable removed, --version and --help must still answer and exit with 0.
// Standard output is compared by prefix only, so lines after the first are free.
TEST_F(ProgramTest, VersionAndHelpAnswerWithoutADisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(s("DISPLAY"));
    env.remove(s("WAYLAND_DISPLAY"));
    env.remove(s("QT_QPA_PLATFORM"));
    const struct {
        QStringList arguments;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {{s("--version")}, 0, "Luvora Version 4.6a\n", ""},
        {{s("--help")}, 0, "Aufruf: luvora [DATEI-GRUPPE.R04]", ""},
    };
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, c.arguments);
        // Waits up to two minutes (120000 ms) for the process to finish.
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), c.code);
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardOutput()).startsWith(s(c.out)));
    }
    // A wrong command line is told once the application has taken its own options off.
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    // "-platform offscreen" is an option the Qt application takes for itself; only "--gibtsnicht"
    // is left, which must give exit code 2 and the usage text on standard error.
    process.start(program, {s("-platform"), s("offscreen"), s("--gibtsnicht")});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains(s("Die Angabe \"--gibtsnicht\" kennt Luvora nicht.\nAufruf: luvora")));
}

// The group is built with an in-process presenter inside a scope, so every object is gone before
// the program starts; the assert after the scope confirms that no lock is left.
TEST_F(ProgramTest, StartedWithAGroupItOpensAndLocksIt)
{
    ASSERT_TRUE(QDir().mkpath(path("data")));
    {
        testsupport::ScriptedPrompter prompter;
        testsupport::ScriptedFileDialogs dialogs;
        shelltest::FakeLauncher launcher;
        shell::DiskStorage storage;
        // The first and third settings folders both point to "data", so the presenter reads and
        // writes nothing outside the temporary folder.
        MainPresenter presenter({prompter, dialogs, launcher, storage}, {path("data"), s("luvora"), path("data")});
        presenter.start();
        presenter.fileGroup().setWorkingFolder(path("data"));
        presenter.trigger(s("ActFileNew"));
        dialogs.queue(path("data/Kiel.R04"));
        presenter.trigger(s("ActFileSave"));
        presenter.trigger(s("ActFileClose"));
        ASSERT_TRUE(QFileInfo::exists(path("data/Kiel.R04")));
    }
    const QString lock = store::GroupLock::lockFile(path("data/Kiel"));
    ASSERT_FALSE(QFileInfo::exists(lock));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
    process.setProcessEnvironment(env);
    // The group file is the only argument. The loop polls every 50 ms and ends once both files
    // exist, after two minutes, or when the process stops, so a crash does not make the test wait
    // out the full time.
    process.start(program, {path("data/Kiel.R04")});
    ASSERT_TRUE(process.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // The lock and the working copy of the regatta file appear once the group is open.
    while (!(QFileInfo::exists(lock) && QFileInfo::exists(path("data/KielR.db"))) && waited.elapsed() < 120000 &&
           process.state() == QProcess::Running)
        QThread::msleep(50);
    // Standard error is printed with a failure to show why the group did not open.
    EXPECT_TRUE(QFileInfo::exists(lock)) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(path("data/KielR.db")));
    EXPECT_EQ(process.state(), QProcess::Running);
    // The process is killed, because only its state while running is checked; waitForFinished
    // reaps it before the temporary folder is removed.
    process.kill();
    process.waitForFinished();
}

} // namespace
