#include "store/FileGroup.h"

#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "store/Keys.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace store;
using platform::Answer;
using testsupport::ScriptedFileDialogs;
using testsupport::ScriptedPrompter;

namespace {

class FileGroupTest : public ::testing::Test {
protected:
    FileGroupTest()
        : report(prompter)
        , group(dm, prompter, dialogs, report)
    {
        group.setWorkingFolder(dir.path());
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void addClass(int number, const char* crew = "2")
    {
        View& k = dm.Klassen();
        ASSERT_TRUE(k.insert());
        k.setValue(QStringLiteral("KlNr"), number);
        k.setValue(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(number));
        k.setValue(QStringLiteral("Msch_St"), QString::fromLatin1(crew));
        ASSERT_TRUE(k.post());
        dm.classSettings().load(dm.Klass());
    }

    void addEntry(const char* snr, int pkl)
    {
        View& s = dm.Segler();
        ASSERT_TRUE(s.insert());
        s.setValue(QStringLiteral("SSNr"), keys::buildSSNr(QString::fromLatin1(snr), QStringLiteral("GER"), pkl));
        s.setValue(QStringLiteral("SNr"), QString::fromLatin1(snr));
        s.setValue(QStringLiteral("PKl"), QString::number(pkl));
        ASSERT_TRUE(s.post());
    }

    // A saved group "Regatta.R04" with one class and two entries; left open and not modified.
    void makeSavedGroup(const char* name = "Regatta.R04", const char* crew = "2")
    {
        group.newGroup();
        addClass(1, crew);
        addEntry("101", 1);
        addEntry("102", 1);
        dialogs.queue(path(name));
        ASSERT_TRUE(group.saveAs());
        ASSERT_FALSE(group.isModified());
        prompter.clear();
    }

    int rows(TableId id) { return dm.table(id).isOpen() ? dm.table(id).rowCount() : -1; }

    QTemporaryDir dir;
    DataModule dm;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    platform::ErrorReport report;
    FileGroup group;
};

} // namespace

TEST_F(FileGroupTest, NewSaveCloseOpenKeepsTheData)
{
    group.newGroup();
    EXPECT_TRUE(group.isOpen());
    EXPECT_TRUE(group.isUntitled());
    EXPECT_EQ(group.title(), QStringLiteral("Unbenannt.r04"));
    EXPECT_EQ(dm.Regatta().text(QStringLiteral("Sprache")), QStringLiteral("Deutsch"));
    EXPECT_FALSE(group.isModified());
    addClass(1);
    addEntry("7", 1);
    EXPECT_TRUE(group.isModified());

    // Save on an untitled group goes to Save As.
    dialogs.queue(path("Herbst.R04"));
    group.save();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Datei-Gruppe Speichern unter..."));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("Regatta-Daten (*.r04)|*.r04"));
    EXPECT_FALSE(group.isUntitled());
    EXPECT_FALSE(group.isModified());
    EXPECT_EQ(group.title(), path("Herbst.R04"));
    for (const char* suffix : {".R04", ".K04", ".S04", ".E04", ".W04", ".C04", "R.db", "K.db"})
        EXPECT_TRUE(QFileInfo::exists(path("Herbst") + QString::fromLatin1(suffix))) << suffix;
    EXPECT_FALSE(QFileInfo::exists(path("UnbenanntR.db")));
    // A group saved without a language (an older file) is German once it is opened again.
    dm.Regatta().edit();
    dm.Regatta().setValue(QStringLiteral("Sprache"), QVariant());
    ASSERT_TRUE(dm.Regatta().post());
    group.save();
    ASSERT_FALSE(group.isModified());

    group.close();
    EXPECT_FALSE(group.isOpen());
    EXPECT_TRUE(group.title().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("HerbstR.db")));
    // Crew sizes of 3 or less and an empty crew table: the crew file goes at close.
    EXPECT_FALSE(QFileInfo::exists(path("Herbst.C04")));
    EXPECT_TRUE(prompter.messages().isEmpty());

    dialogs.queue(path("herbst.r04")); // suffix letters in either case
    group.open();
    ASSERT_TRUE(group.isOpen());
    EXPECT_EQ(dm.Regatta().text(QStringLiteral("Sprache")), QStringLiteral("Deutsch"));
    EXPECT_FALSE(group.isModified());
    EXPECT_EQ(rows(TableId::Klassen), 1);
    EXPECT_EQ(rows(TableId::Segler), 1);
    EXPECT_EQ(rows(TableId::Crew), -1); // no crew table without its file
    EXPECT_TRUE(dm.classSettings().isDefined(1));
    // The entry views show nothing until a class is chosen.
    EXPECT_EQ(dm.Segler().recordCount(), 0);
    EXPECT_FALSE(dm.table(TableId::Segler).path().isEmpty());
}

TEST_F(FileGroupTest, CrewTableComesWithACrewAboveThreeAndIsSaved)
{
    makeSavedGroup();
    group.close();
    ASSERT_FALSE(QFileInfo::exists(path("Regatta.C04")));
    dialogs.queue(path("Regatta.R04"));
    group.open();
    EXPECT_FALSE(dm.table(TableId::Crew).isOpen());
    dm.Klassen().first();
    dm.Klassen().edit();
    dm.Klassen().setValue(QStringLiteral("Msch_St"), QStringLiteral("4"));
    dm.Klassen().post();
    dm.classSettings().load(dm.Klass());
    group.ensureCrewTable();
    EXPECT_EQ(rows(TableId::Crew), 2);
    group.save();
    EXPECT_TRUE(QFileInfo::exists(path("Regatta.C04")));
    group.close();
    EXPECT_TRUE(QFileInfo::exists(path("Regatta.C04"))); // kept while a class has more than three
}

TEST_F(FileGroupTest, OpenNamesTheFirstMissingFileAndLeavesNoGroupOpen)
{
    makeSavedGroup("Alt.R04");
    group.close();
    makeSavedGroup("Neu.R04");
    ASSERT_TRUE(QFile::remove(path("Alt.W04")));
    dialogs.queue(path("Alt.R04"));
    group.open();
    EXPECT_FALSE(group.isOpen()); // the previous group was closed first
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(prompter.messages()[0].text,
              QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(path("Alt.W04")));
}

TEST_F(FileGroupTest, AForeignOrDamagedTableFileIsReportedAndNothingStoredIsLost)
{
    makeSavedGroup();
    group.close();
    const QString segler = path("Regatta.S04");
    QFile original(segler);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray saved = original.readAll();
    original.close();

    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"truncated", saved.left(saved.size() / 2)}, {"garbage", QByteArray(4096, '\x7f')}, {"empty", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        QFile damaged(segler);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(c.bytes);
        damaged.close();
        dialogs.queue(path("Regatta.R04"));
        group.open();
        EXPECT_FALSE(group.isOpen());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].text,
                  QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(path("RegattaS.db")));
        // The group files are untouched, the working files gone.
        EXPECT_TRUE(QFileInfo::exists(path("Regatta.K04")));
        EXPECT_FALSE(QFileInfo::exists(path("RegattaK.db")));
    }
}

TEST_F(FileGroupTest, UntitledSaveDeclinedOverwriteStaysUntitledAndAsksAgainAtClose)
{
    QFile existing(path("Belegt.R04"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    group.newGroup();
    addClass(1);
    dialogs.queue(path("Belegt.R04"));
    prompter.queue(Answer::No);
    group.save();
    EXPECT_TRUE(group.isUntitled());
    EXPECT_TRUE(group.isModified());
    EXPECT_TRUE(group.fileName().isEmpty());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].text,
              QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?"));

    prompter.queue(Answer::Cancel);
    group.close();
    EXPECT_TRUE(group.isOpen());
    EXPECT_TRUE(group.closeCancelled());
    EXPECT_EQ(prompter.messages().last().text,
              QStringLiteral("Daten in  'Unbenannt.R04'  geändert und  n i c h t  gesichert!   Sichern?"));
    EXPECT_EQ(prompter.messages().last().buttons, platform::Buttons::YesNoCancel);

    // Yes, then the Save As dialog is cancelled: the close is skipped.
    prompter.queue(Answer::Yes);
    group.close();
    EXPECT_TRUE(group.isOpen());
    EXPECT_TRUE(group.isModified());

    prompter.queue(Answer::No);
    group.close();
    EXPECT_FALSE(group.isOpen());
    EXPECT_FALSE(QFileInfo::exists(path("UnbenanntR.db")));
}

TEST_F(FileGroupTest, NewWhileModifiedAnsweredCancelKeepsTheOldGroup)
{
    makeSavedGroup();
    addClass(2);
    prompter.queue(Answer::Cancel);
    group.newGroup();
    EXPECT_TRUE(group.isOpen());
    EXPECT_FALSE(group.isUntitled());
    EXPECT_TRUE(group.isModified());
    EXPECT_EQ(group.fileName(), path("Regatta.R04"));
    EXPECT_EQ(rows(TableId::Klassen), 2);

    // Yes stores the named group before the new one starts.
    prompter.queue(Answer::Yes);
    group.newGroup();
    EXPECT_TRUE(group.isUntitled());
    group.close();
    dialogs.queue(path("Regatta.R04"));
    group.open();
    EXPECT_EQ(rows(TableId::Klassen), 2);
}

TEST_F(FileGroupTest, SaveAsToTheDisketteDriveIsRefused)
{
    group.newGroup();
    dialogs.queue(QStringLiteral("A:/Regatta.R04"));
    EXPECT_FALSE(group.saveAs());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(
        QStringLiteral("Das Speichern der Dateigruppe mit \"Speichern unter..\" auf ein\rDiskettenlaufwerk")));
    EXPECT_TRUE(group.isUntitled());
}

TEST_F(FileGroupTest, SaveAsMovesTheWorkingFilesToTheNewName)
{
    makeSavedGroup("Erst.R04");
    addEntry("103", 1);
    dialogs.queue(path("Zweit.R04"));
    ASSERT_TRUE(group.saveAs());
    EXPECT_EQ(group.fileName(), path("Zweit.R04"));
    EXPECT_FALSE(QFileInfo::exists(path("ErstR.db")));
    EXPECT_TRUE(QFileInfo::exists(path("ZweitS.db")));
    EXPECT_EQ(rows(TableId::Segler), 3);
    EXPECT_EQ(group.openDialogFolder(), QFileInfo(path("Zweit.R04")).absolutePath());
}

TEST_F(FileGroupTest, AFailedSaveIsReportedAndKeepsTheChanges)
{
    makeSavedGroup();
    addClass(2);
    // A folder where the copy of the entries file must go makes the save fail half-way.
    ASSERT_TRUE(QDir().mkdir(path("Regatta.S04.tmp~")));
    group.save();
    EXPECT_TRUE(group.isModified());
    EXPECT_FALSE(QFileInfo::exists(path("Regatta.K04.tmp~")));
    // The group files are all still the last saved state, not a mix.
    Table saved(dm.table(TableId::Klassen).def());
    saved.open(path("Regatta.K04"));
    EXPECT_EQ(saved.rowCount(), 1);
    EXPECT_TRUE(prompter.saw(QStringLiteral("konnte nicht gespeichert werden")));
    EXPECT_EQ(rows(TableId::Klassen), 2);
}

TEST_F(FileGroupTest, ASaveWhoseWorkingFilesVanishedFailsAndKeepsTheGroupOpen)
{
    const auto removeWorkingFile = [&](const char* name) {
        for (const char* companion : {"", "-journal", "-wal", "-shm"})
            QFile::remove(path(name) + QString::fromLatin1(companion));
    };
    const auto classesSaved = [&] {
        Table saved(dm.table(TableId::Klassen).def());
        saved.open(path("Regatta.K04"));
        return saved.rowCount();
    };
    makeSavedGroup();
    addClass(2);
    // Deleted behind the program's back, as a second instance that discarded them would have done.
    removeWorkingFile("RegattaK.db");
    group.save();
    EXPECT_TRUE(group.isOpen());
    EXPECT_TRUE(group.isModified());
    EXPECT_EQ(rows(TableId::Klassen), 2);
    EXPECT_TRUE(prompter.saw(QStringLiteral("fehlt oder passt nicht zu den Daten in Luvora")));
    EXPECT_EQ(classesSaved(), 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*~")}).isEmpty());

    // The rows held got a working file again: the next save stores them.
    prompter.clear();
    group.save();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(group.isModified());
    EXPECT_EQ(classesSaved(), 2);

    // The same at close with "Ja": the group stays open with the changes.
    addClass(3);
    removeWorkingFile("RegattaK.db");
    prompter.clear();
    prompter.queue(Answer::Yes);
    group.close();
    EXPECT_TRUE(group.isOpen());
    EXPECT_TRUE(group.closeCancelled());
    EXPECT_TRUE(group.isModified());
    EXPECT_EQ(rows(TableId::Klassen), 3);
    EXPECT_EQ(classesSaved(), 2);
    prompter.queue(Answer::Yes);
    group.close();
    EXPECT_FALSE(group.isOpen());
    EXPECT_EQ(classesSaved(), 3);
}

// The views go on through a save as they were, with their order, filter and current row: a tab
// shows the same rows afterwards without setting anything up again. A table whose working file
// was replaced meanwhile is opened again; the views of the others are not touched.
TEST_F(FileGroupTest, ASaveLeavesTheViewsWhereTheyWere)
{
    makeSavedGroup();
    addEntry("103", 1);
    View& s = dm.Seg();
    s.setIndexName(QStringLiteral("PKl"));
    s.applyFilter(QStringLiteral("PKl = 1"));
    ASSERT_TRUE(s.last());
    const RowId current = s.currentId();

    group.save();
    EXPECT_FALSE(group.isModified());
    EXPECT_EQ(s.indexName(), QStringLiteral("PKl"));
    EXPECT_TRUE(s.isFiltered());
    EXPECT_EQ(s.currentId(), current);

    // Replaced behind the program's back: that save fails, the classes get a working file again.
    addClass(2);
    QFile::remove(path("RegattaK.db"));
    QFile::copy(path("Regatta.K04"), path("RegattaK.db"));
    group.save();
    EXPECT_TRUE(prompter.saw(QStringLiteral("fehlt oder passt nicht zu den Daten in Luvora")));
    EXPECT_EQ(rows(TableId::Klassen), 2);
    EXPECT_TRUE(dm.Klassen().isActive());
    EXPECT_EQ(s.currentId(), current);
}

TEST_F(FileGroupTest, AGroupOpenInAnotherProgramIsLeftAlone)
{
    makeSavedGroup();
    DataModule otherDm;
    ScriptedPrompter otherPrompter;
    ScriptedFileDialogs otherDialogs;
    platform::ErrorReport otherReport(otherPrompter);
    FileGroup other(otherDm, otherPrompter, otherDialogs, otherReport);
    other.setWorkingFolder(dir.path());

    const QString held = QStringLiteral("Prozess-Nr. %1").arg(QCoreApplication::applicationPid());
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(otherPrompter.messages().size(), 1) << otherPrompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(
            otherPrompter.messages()[0].text.contains(QStringLiteral("wird gerade von einem anderen Programm")));
        EXPECT_TRUE(otherPrompter.messages()[0].text.contains(held));
        EXPECT_EQ(otherPrompter.unansweredQuestions(), 0);
        otherPrompter.clear();
    };
    // Open: refused before the working-file question could discard the first program's files.
    prompter.clear();
    addClass(2);
    EXPECT_FALSE(other.openFile(path("Regatta.R04")));
    refused("open");
    EXPECT_FALSE(other.isOpen());
    EXPECT_TRUE(QFileInfo::exists(path("RegattaK.db")));

    // Save As onto the open group's name.
    other.newGroup();
    ASSERT_TRUE(other.isOpen());
    otherDialogs.queue(path("Regatta.R04"));
    EXPECT_FALSE(other.saveAs());
    refused("save as");
    EXPECT_TRUE(other.isUntitled());
    other.close();

    // Copying it (no save of the holder may run meanwhile) or deleting it.
    otherDialogs.queue(path("Regatta.R04"));
    otherDialogs.queue(path("Kopie.R04"));
    other.copyGroup();
    refused("copy");
    EXPECT_FALSE(QFileInfo::exists(path("Kopie.R04")));
    otherDialogs.queue(path("Regatta.R04"));
    other.deleteGroup();
    refused("delete");
    EXPECT_TRUE(QFileInfo::exists(path("Regatta.K04")));

    // New in a folder where an untitled group is open.
    group.save();
    group.close();
    group.newGroup();
    ASSERT_TRUE(group.isOpen());
    addClass(5);
    other.newGroup();
    refused("new");
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(rows(TableId::Klassen), 1);
    EXPECT_TRUE(QFileInfo::exists(path("UnbenanntK.db")));

    // Once the first program has closed the group, the other may open it.
    prompter.queue(Answer::No);
    group.close();
    ASSERT_TRUE(other.openFile(path("Regatta.R04")));
    EXPECT_EQ(otherDm.table(TableId::Klassen).rowCount(), 2);
    EXPECT_TRUE(otherPrompter.messages().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path("Regatta.lck")));
    other.close();
    EXPECT_FALSE(QFileInfo::exists(path("Regatta.lck")));
}

#ifdef Q_OS_UNIX
TEST_F(FileGroupTest, APipeInPlaceOfAGroupOrWorkingFileIsRefusedWithoutWaiting)
{
    makeSavedGroup();
    group.close();
    const auto pipe = [&](const char* name) {
        QFile::remove(path(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
    };

    // A working file left behind that is a pipe: taken over, it fails like a damaged table.
    for (const char* name : {"RegattaR.db", "RegattaK.db", "RegattaS.db", "RegattaE.db", "RegattaW.db"})
        ASSERT_TRUE(QFile::copy(path("Regatta.R04"), path(name)) || QFileInfo::exists(path(name)));
    pipe("RegattaK.db");
    prompter.queue(Answer::Yes);
    EXPECT_FALSE(group.openFile(path("Regatta.R04")));
    EXPECT_EQ(prompter.messages().last().text,
              QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(path("RegattaK.db")));

    prompter.clear();
    pipe("Regatta.S04");
    EXPECT_FALSE(group.openFile(path("Regatta.R04")));
    EXPECT_FALSE(group.isOpen());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].text,
              QStringLiteral("Die Datei  \"%1\"\rist keine gewöhnliche Datei und kann nicht geöffnet werden!")
                  .arg(path("Regatta.S04")));

    // Copying such a group names the file as missing and leaves no partial copy.
    prompter.clear();
    dialogs.queue(path("Regatta.R04"));
    dialogs.queue(path("Kopie.R04"));
    group.copyGroup();
    EXPECT_TRUE(prompter.saw(QStringLiteral("wurde nicht gefunden!")));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("Kopie*")}).isEmpty());
}
#endif

TEST_F(FileGroupTest, CopyGroupLeavesNoPartialCopy)
{
    makeSavedGroup("Quelle.R04");
    group.close();
    QDir().mkdir(path("Ziel"));

    // The whole group is copied.
    dialogs.queue(path("Quelle.R04"));
    dialogs.queue(path("Ziel/Kopie.R04"));
    group.copyGroup();
    for (const char* suffix : {".R04", ".K04", ".S04", ".E04", ".W04"})
        EXPECT_TRUE(QFileInfo::exists(path("Ziel/Kopie") + QString::fromLatin1(suffix))) << suffix;
    EXPECT_TRUE(prompter.messages().isEmpty());

    // With one file missing, nothing of the target remains.
    ASSERT_TRUE(QFile::remove(path("Quelle.E04")));
    dialogs.queue(path("Quelle.R04"));
    dialogs.queue(path("Ziel/Teil.R04"));
    group.copyGroup();
    EXPECT_EQ(prompter.messages().last().text,
              QStringLiteral("Die zu kopierende Datei \r%1\rwurde nicht gefunden!").arg(path("Quelle.E04")));
    EXPECT_TRUE(QDir(path("Ziel")).entryList({QStringLiteral("Teil.*")}).isEmpty());

    // Same source and target.
    dialogs.queue(path("Ziel/Kopie.R04"));
    dialogs.queue(path("Ziel/Kopie.R04"));
    group.copyGroup();
    EXPECT_TRUE(prompter.messages().last().text.endsWith(QStringLiteral("Quell-Datei und Ziel-Datei sind gleich!")));
}

// A copy of the open group as it is now, unsaved changes included, beside it; the group stays open,
// modified, and never overwrites an earlier copy.
TEST_F(FileGroupTest, ACopyBesideTheOpenGroupTakesItsUnsavedState)
{
    makeSavedGroup("Meister.R04");
    addEntry("103", 1);
    ASSERT_TRUE(group.isModified());
    const auto first = group.storeCopyBeside(QStringLiteral("_Quali"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, path("Meister_Quali.R04"));
    const auto second = group.storeCopyBeside(QStringLiteral("_Quali"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, path("Meister_Quali_2.R04"));
    EXPECT_TRUE(group.isOpen());
    EXPECT_TRUE(group.isModified());
    EXPECT_EQ(rows(TableId::Segler), 3);
    EXPECT_TRUE(prompter.messages().isEmpty());
    // The copy opens as a group of its own with the three entries.
    dm.setModified(false);
    group.close();
    dialogs.queue(*first);
    group.open();
    ASSERT_TRUE(group.isOpen());
    EXPECT_EQ(rows(TableId::Segler), 3);
}

TEST_F(FileGroupTest, DeleteRefusesTheOpenGroupAndRemovesAnother)
{
    makeSavedGroup("Weg.R04", "5");
    group.ensureCrewTable();
    group.save();
    group.close();
    ASSERT_TRUE(QFileInfo::exists(path("Weg.C04")));
    makeSavedGroup("Offen.R04");

    dialogs.queue(path("Offen.R04"));
    group.deleteGroup();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die zu löschende Regatta-Datei ist geöffnet!")));
    EXPECT_TRUE(QFileInfo::exists(path("Offen.R04")));

    dialogs.queue(path("Weg.R04"));
    prompter.queue(Answer::Yes);
    group.deleteGroup();
    EXPECT_EQ(prompter.messages().last().text,
              QStringLiteral("Wollen Sie die Datei \"%1\" wirklich löschen?").arg(path("Weg.R04")));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("Weg*")}).isEmpty());
}

// The child half of the crash test: store a change, report it, then wait to be killed.
TEST(FileGroupCrash, Child)
{
    const QString file = qEnvironmentVariable("LUVORA_CRASH_GROUP");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash test";
    DataModule dm;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    FileGroup group(dm, prompter, dialogs, report);
    ASSERT_TRUE(group.openFile(file));
    View& k = dm.Klassen();
    k.insert();
    k.setValue(QStringLiteral("KlNr"), 9);
    k.setValue(QStringLiteral("KlName"), QStringLiteral("Nach dem Absturz"));
    k.post();
    std::printf("stored\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

TEST_F(FileGroupTest, AKilledProcessLosesNoStoredChange)
{
    makeSavedGroup();
    group.close();
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "recover" : "discard");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUVORA_CRASH_GROUP"), path("Regatta.R04"));
        child.setProcessEnvironment(env);
        child.start(QString::fromStdString(::testing::internal::GetArgvs()[0]),
                    {QStringLiteral("--gtest_filter=FileGroupCrash.Child")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        while (!out.contains("stored") && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("stored")) << out.constData();
        child.kill();
        child.waitForFinished();
        ASSERT_TRUE(QFileInfo::exists(path("RegattaK.db")));
        // Its lock stays behind; the holder is gone, so it is taken over.
        ASSERT_TRUE(QFileInfo::exists(path("Regatta.lck")));

        prompter.clear();
        prompter.queue(answer);
        ASSERT_TRUE(group.openFile(path("Regatta.R04")));
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].text.contains(QStringLiteral("Arbeitsdateien gefunden")));
        EXPECT_TRUE(prompter.messages()[0].text.contains(QStringLiteral("(zuletzt geändert am ")));
        EXPECT_EQ(rows(TableId::Klassen), answer == Answer::Yes ? 2 : 1);
        EXPECT_EQ(group.isModified(), answer == Answer::Yes);
        EXPECT_TRUE(dm.classSettings().isDefined(9) == (answer == Answer::Yes));
        if (answer == Answer::Yes) {
            group.save();
            group.close();
            ASSERT_TRUE(group.openFile(path("Regatta.R04")));
            EXPECT_EQ(rows(TableId::Klassen), 2);
        }
        prompter.queue(Answer::No);
        group.close();
    }
}

// The child half of the untitled crash test: a new regatta that was never saved, in the folder
// named, with one class stored; then it waits to be killed.
TEST(FileGroupCrash, UntitledChild)
{
    const QString folder = qEnvironmentVariable("LUVORA_CRASH_UNTITLED");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the untitled crash test";
    DataModule dm;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    FileGroup group(dm, prompter, dialogs, report);
    group.setWorkingFolder(folder);
    group.setUntitledRecord(qEnvironmentVariable("LUVORA_UNTITLED_RECORD"));
    group.newGroup();
    ASSERT_TRUE(group.isOpen());
    View& k = dm.Klassen();
    k.insert();
    k.setValue(QStringLiteral("KlNr"), 9);
    k.setValue(QStringLiteral("KlName"), QStringLiteral("Vor dem Absturz"));
    k.post();
    std::printf("stored\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// A new regatta killed before its first save is offered at the next start, New or Open, though
// the program now starts in another folder; "Ja" opens it to be saved under a name, "Nein" deletes
// it, "Abbrechen" keeps it for later and stops the command.
TEST_F(FileGroupTest, UntitledWorkOfAKilledProcessIsOfferedWhereverTheNextStartIs)
{
    const QString crashed = path("vorher");
    const QString record = path("Unbenannt-Ordner.txt");
    QDir(dir.path()).mkpath(crashed);
    QDir(dir.path()).mkpath(path("jetzt"));
    struct Case {
        const char* name;
        const char* at; // "start", "Neu" or "Öffnen"
        Answer answer;
    };
    const Case cases[] = {
        {"recovered at start", "start", Answer::Yes},
        {"kept at Öffnen", "Öffnen", Answer::Cancel},
        {"recovered at Öffnen", "Öffnen", Answer::Yes},
        {"deleted at Neu", "Neu", Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFileInfo::exists(QDir(crashed).filePath(QStringLiteral("UnbenanntK.db")))) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LUVORA_CRASH_UNTITLED"), crashed);
            env.insert(QStringLiteral("LUVORA_UNTITLED_RECORD"), record);
            child.setProcessEnvironment(env);
            child.start(QString::fromStdString(::testing::internal::GetArgvs()[0]),
                        {QStringLiteral("--gtest_filter=FileGroupCrash.UntitledChild")});
            ASSERT_TRUE(child.waitForStarted());
            QByteArray out;
            while (!out.contains("stored") && child.waitForReadyRead(20000))
                out += child.readAllStandardOutput();
            ASSERT_TRUE(out.contains("stored")) << out.constData();
            child.kill();
            child.waitForFinished();
        }
        // The next start is elsewhere.
        group.setWorkingFolder(path("jetzt"));
        group.setUntitledRecord(record);
        const QString at = QString::fromUtf8(c.at);
        ASSERT_EQ(group.untitledWorkLeft().size(), 1);
        EXPECT_EQ(group.untitledWorkLeft()[0].folder, crashed);
        prompter.clear();
        prompter.queue(c.answer);
        if (at == QStringLiteral("start"))
            group.offerUntitledWork();
        else if (at == QStringLiteral("Neu"))
            group.newGroup();
        else
            group.open();
        ASSERT_EQ(prompter.messages().size(), 1);
        const QString question = prompter.messages()[0].text;
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(crashed))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("(zuletzt geändert am ") +
                                      QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
            << question.toStdString();
        EXPECT_EQ(prompter.messages()[0].buttons, platform::Buttons::YesNoCancel);
        // Open shows its dialog only when nothing was taken or kept.
        EXPECT_TRUE(dialogs.requests().isEmpty());
        const bool left = QFileInfo::exists(QDir(crashed).filePath(QStringLiteral("UnbenanntK.db")));
        if (c.answer == Answer::Yes) {
            ASSERT_TRUE(group.isOpen());
            EXPECT_TRUE(group.isUntitled());
            EXPECT_TRUE(group.isModified());
            EXPECT_EQ(group.title(), QStringLiteral("Unbenannt.r04"));
            EXPECT_TRUE(dm.classSettings().isDefined(9));
            // Saved under a name, it is a group like any other, and nothing is offered any more.
            const QString saved = QDir(dir.path()).filePath(QStringLiteral("Gerettet-%1.R04").arg(at));
            dialogs.queue(saved);
            group.save();
            EXPECT_FALSE(group.isUntitled());
            EXPECT_FALSE(group.isModified());
            EXPECT_FALSE(QFileInfo::exists(QDir(crashed).filePath(QStringLiteral("UnbenanntK.db"))));
            group.close();
            ASSERT_TRUE(group.openFile(saved));
            EXPECT_TRUE(dm.classSettings().isDefined(9));
            group.close();
            dialogs = ScriptedFileDialogs();
        } else if (c.answer == Answer::No) {
            EXPECT_FALSE(left);
            // New goes on in its own folder.
            ASSERT_TRUE(group.isOpen());
            EXPECT_EQ(group.base(), QDir(path("jetzt")).filePath(QStringLiteral("Unbenannt")));
            EXPECT_FALSE(dm.classSettings().isDefined(9));
            group.close();
        } else {
            EXPECT_TRUE(left);
            EXPECT_FALSE(group.isOpen());
        }
        EXPECT_EQ(group.untitledWorkLeft().size(), c.answer == Answer::Cancel ? 1 : 0);
    }
}

// The child half of the interrupted-save test: store a change and end abruptly while the save puts
// its second file in place.
TEST(FileGroupCrash, SaveChild)
{
    const QString file = qEnvironmentVariable("LUVORA_SAVE_CRASH_GROUP");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of the interrupted-save test";
    DataModule dm;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    FileGroup group(dm, prompter, dialogs, report);
    ASSERT_TRUE(group.openFile(file));
    View& k = dm.Klassen();
    k.insert();
    k.setValue(QStringLiteral("KlNr"), 2);
    k.setValue(QStringLiteral("KlName"), QStringLiteral("Zweite"));
    k.post();
    View& s = dm.Segler();
    s.insert();
    s.setValue(QStringLiteral("SSNr"), keys::buildSSNr(QStringLiteral("201"), QStringLiteral("GER"), 2));
    s.setValue(QStringLiteral("PKl"), QStringLiteral("2"));
    s.post();
    int stored = 0;
    group.setAfterFileStored([&stored](const QString&) {
        if (++stored == 2)
            std::_Exit(0); // no clean-up of any kind, as when the process is killed
    });
    group.save();
    FAIL() << "the save did not reach its second file";
}

TEST_F(FileGroupTest, ASaveInterruptedBetweenItsFilesIsFinishedAsAWhole)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "recover" : "discard");
        const QByteArray name = answer == Answer::Yes ? "Ja.R04" : "Nein.R04";
        makeSavedGroup(name.constData());
        group.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUVORA_SAVE_CRASH_GROUP"), path(name.constData()));
        child.setProcessEnvironment(env);
        child.start(QString::fromStdString(::testing::internal::GetArgvs()[0]),
                    {QStringLiteral("--gtest_filter=FileGroupCrash.SaveChild")});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Header and classes are in place, the entries not yet.
        ASSERT_FALSE(QDir(dir.path()).entryList({QStringLiteral("*.tmp~")}).isEmpty())
            << child.readAllStandardOutput().constData();

        prompter.clear();
        prompter.queue(answer);
        ASSERT_TRUE(group.openFile(path(name.constData())));
        EXPECT_TRUE(prompter.saw(QStringLiteral("Arbeitsdateien gefunden")));
        EXPECT_EQ(rows(TableId::Klassen), 2);
        EXPECT_EQ(rows(TableId::Segler), 3);
        prompter.queue(Answer::No);
        group.close();
        // The group files are the interrupted save as a whole.
        const QString base = path(name.left(name.size() - 4).constData());
        Table classes(dm.table(TableId::Klassen).def());
        classes.open(base + QStringLiteral(".K04"));
        Table entries(dm.table(TableId::Segler).def());
        entries.open(base + QStringLiteral(".S04"));
        EXPECT_EQ(classes.rowCount(), 2);
        EXPECT_EQ(entries.rowCount(), 3);
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*~")}).isEmpty());
    }
}

TEST_F(FileGroupTest, AProgramFolderTheStoreCannotUseIsReportedAndStartGoesOn)
{
    EXPECT_TRUE(group.checkProgramFolder(dir.path()));
    EXPECT_TRUE(prompter.messages().isEmpty());
    const QString missing = path("gibt-es-nicht");
    EXPECT_FALSE(group.checkProgramFolder(missing));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(prompter.messages()[0].text,
              QStringLiteral("Ein ungültiges Verzeichnis  %1\r  wurde als Database-Name zugeordnet!").arg(missing));
    group.newGroup(); // the program goes on
    EXPECT_TRUE(group.isOpen());
}

TEST_F(FileGroupTest, ARefusedPendingRowStopsSaveAndCloseAndKeepsTheInput)
{
    makeSavedGroup();
    dm.Klassen().events().beforePost.push_back(
        [](View& view) { return view.text(QStringLiteral("KlName")) != QStringLiteral("falsch"); });
    dm.Klassen().first();
    ASSERT_TRUE(dm.Klassen().edit());
    dm.Klassen().setValue(QStringLiteral("KlName"), QStringLiteral("falsch"));
    group.save();
    group.close();
    EXPECT_TRUE(group.isOpen());
    EXPECT_TRUE(group.closeCancelled());
    EXPECT_TRUE(dm.Klassen().isEditing());
    EXPECT_EQ(dm.Klassen().text(QStringLiteral("KlName")), QStringLiteral("falsch"));
    EXPECT_TRUE(prompter.messages().isEmpty());

    dm.Klassen().setValue(QStringLiteral("KlName"), QStringLiteral("richtig"));
    prompter.queue(Answer::Yes);
    group.close();
    EXPECT_FALSE(group.isOpen());
    ASSERT_TRUE(group.openFile(path("Regatta.R04")));
    dm.Klassen().first();
    EXPECT_EQ(dm.Klassen().text(QStringLiteral("KlName")), QStringLiteral("richtig"));
}

namespace {

// One value of a query on a table file, read with plain SQLite beside the program's own connection.
QString queryFile(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    QString value;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

int indexesIn(const QString& file)
{
    return queryFile(file, "SELECT count(*) FROM sqlite_master WHERE type = 'index'").toInt();
}

int keysOf(const TableDef& def)
{
    return (def.primaryKey.isEmpty() ? 0 : 1) + static_cast<int>(def.indexes.size());
}

bool hasCompanions(const QString& file)
{
    for (const char* companion : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(file + QString::fromLatin1(companion)))
            return true;
    return false;
}

// Every row of every open table of the group with its row id, as text.
std::map<std::pair<int, RowId>, std::string> snapshot(const DataModule& dm)
{
    std::map<std::pair<int, RowId>, std::string> rows;
    for (const TableId id : DataModule::groupTables()) {
        const Table& table = const_cast<DataModule&>(dm).table(id);
        if (!table.isOpen())
            continue;
        for (const auto& [rowId, row] : table.rows()) {
            QStringList values;
            for (const QVariant& value : row)
                values << (value.isValid() ? value.toString() : QStringLiteral("<leer>"));
            rows[{static_cast<int>(id), rowId}] = values.join(QLatin1Char('|')).toStdString();
        }
    }
    return rows;
}

} // namespace

// Whatever stores the group, the working files keep their keys and the stored files have none:
// plain databases, each complete in one file. The rows and their ids stay as they were, a change
// after the store is written through and stored by the next save, and the stored group opens with
// the same rows.
TEST_F(FileGroupTest, StoringKeepsTheKeysOfTheWorkingFilesAndStoresNone)
{
    struct Case {
        const char* name;
        std::function<QString()> store; // gives the base of the group files it stored
    };
    const std::vector<Case> cases = {
        {"Speichern",
         [&] {
             group.save();
             return group.base();
         }},
        {"Speichern unter, gleicher Name",
         [&] {
             dialogs.queue(group.fileName());
             EXPECT_TRUE(group.saveAs());
             return group.base();
         }},
        {"Speichern unter, neuer Name",
         [&] {
             dialogs.queue(path("Neu.R04"));
             EXPECT_TRUE(group.saveAs());
             EXPECT_EQ(group.base(), path("Neu"));
             return group.base();
         }},
        {"Kopie daneben",
         [&] {
             const auto copy = group.storeCopyBeside(QStringLiteral("_Kopie"));
             EXPECT_TRUE(copy.has_value());
             return copy ? copy->chopped(4) : QString();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray name = QByteArray("Fall") + QByteArray::number(++n) + ".R04";
        makeSavedGroup(name.constData());
        addEntry("103", 1);
        ASSERT_TRUE(dm.postAll()); // as every store does first: it brings the class counts up to date
        const auto before = snapshot(dm);
        const QString stored = c.store();
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(snapshot(dm), before);
        for (const TableId id : DataModule::groupTables()) {
            const Table& table = dm.table(id);
            if (!table.isOpen())
                continue;
            SCOPED_TRACE(table.name().toStdString());
            EXPECT_EQ(table.path(), group.workingFile(id));
            EXPECT_EQ(indexesIn(table.path()), keysOf(table.def()));
            const QString file = FileGroup::groupFile(stored, id);
            EXPECT_EQ(indexesIn(file), 0);
            EXPECT_EQ(queryFile(file, "PRAGMA journal_mode"), QStringLiteral("delete"));
            EXPECT_FALSE(hasCompanions(file));
        }

        addEntry("104", 1);
        EXPECT_EQ(queryFile(group.workingFile(TableId::Segler), "SELECT count(*) FROM Segler"), QStringLiteral("4"));
        group.save();
        EXPECT_FALSE(group.isModified());
        EXPECT_EQ(queryFile(group.groupFile(TableId::Segler), "SELECT count(*) FROM Segler"), QStringLiteral("4"));
        const auto saved = snapshot(dm);
        const QString file = group.fileName();
        group.close();
        ASSERT_TRUE(group.openFile(file));
        EXPECT_EQ(snapshot(dm), saved);
        group.close();
        prompter.clear();
    }
}

// A store that fails (a folder where a copy must go) leaves the group as it was: the working files
// open with their keys, rows and ids, the group files the last save. Changes go on being stored
// and the next save takes them all.
TEST_F(FileGroupTest, AFailedStoreLeavesTheWorkingFilesAsTheyWere)
{
    struct Case {
        const char* name;
        const char* obstacle;
        std::function<void()> store;
    };
    const std::vector<Case> cases = {
        {"Speichern", "Regatta.E04.tmp~", [&] { group.save(); }},
        {"Speichern unter", "Neu.E04.tmp~",
         [&] {
             dialogs.queue(path("Neu.R04"));
             EXPECT_FALSE(group.saveAs());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSavedGroup();
        addClass(2);
        ASSERT_TRUE(dm.postAll());
        const auto before = snapshot(dm);
        ASSERT_TRUE(QDir().mkdir(path(c.obstacle)));
        c.store();
        EXPECT_TRUE(prompter.saw(QStringLiteral("konnte nicht gespeichert werden")));
        EXPECT_TRUE(group.isOpen());
        EXPECT_TRUE(group.isModified());
        EXPECT_EQ(group.fileName(), path("Regatta.R04"));
        EXPECT_EQ(snapshot(dm), before);
        for (const TableId id : DataModule::groupTables()) {
            const Table& table = dm.table(id);
            if (table.isOpen()) {
                EXPECT_EQ(indexesIn(table.path()), keysOf(table.def())) << table.name().toStdString();
            }
        }
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*~")}), QStringList{QString::fromLatin1(c.obstacle)});
        EXPECT_FALSE(QFileInfo::exists(path("NeuK.db")));
        EXPECT_EQ(queryFile(path("Regatta.K04"), "SELECT count(*) FROM Klassen"), QStringLiteral("1"));

        addEntry("201", 2);
        ASSERT_TRUE(QDir().rmdir(path(c.obstacle)));
        prompter.clear();
        group.save();
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(group.isModified());
        EXPECT_EQ(queryFile(path("Regatta.K04"), "SELECT count(*) FROM Klassen"), QStringLiteral("2"));
        EXPECT_EQ(queryFile(path("Regatta.S04"), "SELECT count(*) FROM Segler"), QStringLiteral("3"));
        group.close();
        prompter.clear();
    }
}

// The child half of the crash-after-save test: save a change, store another, report, then wait to
// be killed.
TEST(FileGroupCrash, ChildAfterSave)
{
    const QString file = qEnvironmentVariable("LUVORA_CRASH_AFTER_SAVE_GROUP");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash-after-save test";
    DataModule dm;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    FileGroup group(dm, prompter, dialogs, report);
    ASSERT_TRUE(group.openFile(file));
    for (const int number : {8, 9}) {
        View& k = dm.Klassen();
        k.insert();
        k.setValue(QStringLiteral("KlNr"), number);
        k.setValue(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(number));
        k.post();
        if (number == 8)
            group.save();
    }
    std::printf("stored\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// A save leaves the working files open with their log: what was stored after it survives a killed
// process, and what the save stored is in the group files.
TEST_F(FileGroupTest, AKilledProcessLosesNothingStoredAfterASave)
{
    makeSavedGroup();
    group.close();
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "recover" : "discard");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUVORA_CRASH_AFTER_SAVE_GROUP"), path("Regatta.R04"));
        child.setProcessEnvironment(env);
        child.start(QString::fromStdString(::testing::internal::GetArgvs()[0]),
                    {QStringLiteral("--gtest_filter=FileGroupCrash.ChildAfterSave")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        while (!out.contains("stored") && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("stored")) << out.constData();
        child.kill();
        child.waitForFinished();

        prompter.clear();
        prompter.queue(answer);
        ASSERT_TRUE(group.openFile(path("Regatta.R04")));
        EXPECT_TRUE(prompter.saw(QStringLiteral("Arbeitsdateien gefunden")));
        EXPECT_TRUE(dm.classSettings().isDefined(8));
        EXPECT_EQ(dm.classSettings().isDefined(9), answer == Answer::Yes);
        EXPECT_EQ(rows(TableId::Klassen), answer == Answer::Yes ? 3 : 2);
        dm.setModified(false);
        group.close();
        // The next child starts from the saved state again.
        Table classes(dm.table(TableId::Klassen).def());
        classes.open(path("Regatta.K04"));
        ASSERT_EQ(classes.rowCount(), 2);
        classes.remove(*classes.findKey({8}));
        classes.close();
    }
}
