/*
 * Drives the shell presenter through its fixture the way a user would: it triggers named actions,
 * switches workspace tabs and asks to quit. Queued prompter answers and dialog results stand in
 * for the user's choices. Each test then checks what the shell reports back: which actions and
 * menus are enabled or visible, the window title, the recorded messages, the pages the launcher
 * opened, progress events and the settings file written at quit. Answers are queued before the
 * trigger that asks for them, and unansweredQuestions confirms that every queued answer was used.
 */
#include "RecordingProgress.h"
#include "ShellFixture.h"
#include "shell/ActionCatalog.h"

#include <QDir>
#include <QFile>

using namespace shell;
using platform::Answer;
using shelltest::ShellFixture;

namespace {

// Converts a UTF-8 literal to QString, so names and expected texts with umlauts compare correctly.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

using MainPresenterTest = ShellFixture;

TEST_F(MainPresenterTest, GroupCommandsFollowTheOpenGroupAndSaveFollowsItsChanges)
{
    // Actions that must stay enabled whether or not a group is open.
    const QStringList always = {s("ActFileNew"),   s("ActFileOpen"),        s("DateiBackup"),     s("DateiDelete"),
                                s("MnUserPath"),   s("MeldeDatenIniDatei"), s("DateiSetPrinter"), s("AnwendungBeenden"),
                                s("HelpContents"), s("HelpAbout")};
    // Actions that are enabled only while a group is open.
    const QStringList group = {
        s("ActFileClose"),   s("ActFileSaveAs"),     s("ActFilePrint"),   s("ActImportCSVFile"), s("ActExportCSVFile"),
        s("ActMeldeImport"), s("ActNennwerkImport"), s("KaenguruhStart"), s("ToolOptions"),      s("OptDaten")};
    // Checks the whole command state for one combination: open decides the group actions and the
    // Optionen and Bearbeiten menus, modified decides save alone, and Stammdaten stays disabled at
    // every stage of this test.
    auto check = [&](bool open, bool modified) {
        for (const QString& name : always)
            EXPECT_EQ(shell.actionEnabled(name), true) << name.toStdString();
        for (const QString& name : group)
            EXPECT_EQ(shell.actionEnabled(name), open) << name.toStdString();
        EXPECT_EQ(shell.actionEnabled(s("ActFileSave")), modified);
        EXPECT_EQ(shell.menuEnabled(Menu::Optionen), open);
        EXPECT_EQ(shell.menuEnabled(Menu::Bearbeiten), open);
        EXPECT_FALSE(shell.menuEnabled(Menu::Stammdaten));
    };
    {
        // SCOPED_TRACE labels any failure inside check with the stage it happened in.
        SCOPED_TRACE("at start");
        check(false, false);
    }
    shell.trigger(s("ActFileNew"));
    {
        SCOPED_TRACE("new group");
        check(true, false);
    }
    // changeHeader, from the fixture, is what makes the group modified here, so save becomes
    // enabled.
    changeHeader();
    {
        SCOPED_TRACE("changed");
        check(true, true);
    }
    // Closing a modified group asks whether to save; No discards the changes, so the state is back
    // to that at the start.
    prompter.queue(Answer::No);
    shell.trigger(s("ActFileClose"));
    {
        SCOPED_TRACE("closed");
        check(false, false);
    }
    // Zero means the close used the queued No, so the save question really was asked.
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
}

TEST_F(MainPresenterTest, MenusOfTheMasterTabsOnlyOnTheirTab)
{
    shell.trigger(s("ActFileNew"));
    Workspace& w = shell.workspace();
    // ASSERT stops the test if the switch fails, instead of checking the menus of the wrong tab.
    ASSERT_TRUE(w.switchTo(TabId::Stammdaten));
    EXPECT_TRUE(shell.menuEnabled(Menu::Stammdaten));
    EXPECT_FALSE(shell.menuEnabled(Menu::Clubs));
    EXPECT_FALSE(shell.menuEnabled(Menu::Boote));
    EXPECT_FALSE(shell.menuEnabled(Menu::Bearbeiten));
    ASSERT_TRUE(w.switchTo(TabId::Boote));
    EXPECT_FALSE(shell.menuEnabled(Menu::Stammdaten));
    EXPECT_TRUE(shell.menuEnabled(Menu::Boote));
}

TEST_F(MainPresenterTest, EditItemsShowOnTheirOwnTab)
{
    shell.trigger(s("ActFileNew"));
    // Each case pairs a tab with one edit action that must be visible there and one action of
    // another tab that must be hidden.
    struct Case {
        TabId tab;
        const char* visible;
        const char* hidden;
    } cases[] = {
        {TabId::Klassen, "ActKlBemerk", "ActSegEdit"},
        {TabId::Segler, "ActAllSegDelete", "ActErgZE"},
        {TabId::Ergebnisse, "ActErgZtVersatz", "ActKlBemerk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        ASSERT_TRUE(shell.workspace().switchTo(c.tab));
        EXPECT_TRUE(shell.menuEnabled(Menu::Bearbeiten));
        EXPECT_TRUE(shell.actionVisible(s(c.visible)));
        EXPECT_FALSE(shell.actionVisible(s(c.hidden)));
    }
    // Wertung has no edit items, so the whole Bearbeiten menu is disabled there.
    ASSERT_TRUE(shell.workspace().switchTo(TabId::Wertung));
    EXPECT_FALSE(shell.menuEnabled(Menu::Bearbeiten));
}

// Saving copies every file of the group: the wait cursor shows meanwhile, and goes afterwards.
TEST_F(MainPresenterTest, SaveShowsTheWaitCursor)
{
    // Starts from a group that already has a file, so ActFileSave needs no dialog.
    savedGroup();
    changeHeader();
    QList<bool> cursor;
    // Records each cursor call in order; exactly one on and then one off are expected.
    shell.extensions().waitCursor = [&](bool on) { cursor << on; };
    shell.trigger(s("ActFileSave"));
    EXPECT_FALSE(shell.fileGroup().isModified());
    EXPECT_EQ(cursor, (QList<bool>{true, false}));
}

TEST_F(MainPresenterTest, QuitWithAModifiedGroupAsksFirstThenOffersToSave)
{
    savedGroup();
    changeHeader();
    // No: the program keeps running and nothing is asked about the group.
    prompter.queue(Answer::No);
    // requestQuit returns false whenever the program keeps running.
    EXPECT_FALSE(shell.requestQuit());
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(shell.fileGroup().isOpen());

    // Yes, then Cancel in the save question: still running, the group open and modified.
    prompter.clear();
    // The first answer confirms quitting; the second answers the save question with Cancel, which
    // stops the quit.
    prompter.queue(Answer::Yes);
    prompter.queue(Answer::Cancel);
    EXPECT_FALSE(shell.requestQuit());
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text, s("Möchten Sie Luvora wirklich beenden?"));
    EXPECT_EQ(prompter.messages()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(prompter.messages()[1].text,
              s("Daten in  'Regatta.R04'  geändert und  n i c h t  gesichert!   Sichern?"));
    EXPECT_TRUE(shell.fileGroup().isOpen());
    EXPECT_TRUE(shell.fileGroup().isModified());

    // Yes and Yes: saved, closed, the settings written.
    prompter.clear();
    prompter.queue(Answer::Yes);
    prompter.queue(Answer::Yes);
    bool mastersClosed = false;
    // The closeMasters hook must be called on a quit that succeeds.
    shell.extensions().closeMasters = [&] { mastersClosed = true; };
    EXPECT_TRUE(shell.requestQuit());
    EXPECT_FALSE(shell.fileGroup().isOpen());
    EXPECT_TRUE(mastersClosed);
    EXPECT_TRUE(QFile::exists(path(s("luvora.ini"))));
    MainSettings written(storage, path(s("luvora.ini")));
    written.load();
    // The folder stored under DatenLesen must be the test directory the group was saved in; it is
    // compared as a directory, not as raw text.
    EXPECT_EQ(QDir(written.folder(s("DatenLesen"))), QDir(dir.path()));
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
}

TEST_F(MainPresenterTest, QuitWithAnUntitledGroupWhoseSaveAsIsCancelledKeepsRunning)
{
    shell.trigger(s("ActFileNew"));
    changeHeader();
    // Yes to quitting and Yes to saving lead to the save-as dialog because the group has no file
    // yet; the nullopt result cancels that dialog, and with it the quit.
    prompter.queue(Answer::Yes);
    prompter.queue(Answer::Yes);
    dialogs.queue(std::nullopt);
    EXPECT_FALSE(shell.requestQuit());
    EXPECT_TRUE(prompter.saw(s("'Unbenannt.R04'")));
    EXPECT_TRUE(shell.fileGroup().isOpen());
}

TEST_F(MainPresenterTest, TitleFollowsTheGroup)
{
    // With no group open the title has no bracketed file part.
    EXPECT_EQ(shell.windowTitle(), s("Luvora Version 4.6a"));
    shell.trigger(s("ActFileNew"));
    EXPECT_EQ(shell.windowTitle(), s("Luvora Version 4.6a - [Unbenannt.r04]"));
    dialogs.queue(path(s("Kiel.R04")));
    // The queued path answers the save-as dialog, so the title changes to the new file name.
    shell.trigger(s("ActFileSaveAs"));
    EXPECT_TRUE(shell.windowTitle().endsWith(s("Kiel.R04]")));
    shell.trigger(s("ActFileClose"));
    EXPECT_EQ(shell.windowTitle(), s("Luvora Version 4.6a"));
}

TEST_F(MainPresenterTest, HelpOpensTheGuideOrSaysWhereItIsExpected)
{
    // No help folder exists yet, so the shell warns and launches nothing.
    shell.trigger(s("HelpContents"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_TRUE(prompter.saw(s("Die Online-Hilfe für Luvora \r\"")));
    EXPECT_TRUE(prompter.saw(s("Hilfe/index.html\"\rwurde nicht gefunden!\rDies Programm wird im gleichen "
                               "Verzeichnis wie luvora erwartet.")));
    EXPECT_TRUE(launcher.opened.isEmpty());

    // Creates an empty page in the Hilfe folder of the test directory; an existing file is enough
    // for the shell to open it.
    const auto makePage = [&](const char* name) {
        QDir().mkpath(path(s("Hilfe")));
        QFile page(path(s("Hilfe/") + s(name)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    };
    makePage("index.html");
    // Without a group the guide opens at its table of contents.
    shell.trigger(s("HelpContents"));
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0], path(s("Hilfe/index.html")));

    // On the Klassen tab of an open group at its chapter; a guide without that chapter at its contents.
    savedGroup();
    // helpPage names the chapter for the current tab of the saved group.
    ASSERT_EQ(shell.helpPage(), s("klassen-meldungen.html"));
    shell.trigger(s("HelpContents"));
    // The chapter file does not exist yet, so the shell falls back to index.html; value(1) gives
    // an empty string instead of failing when nothing was opened.
    EXPECT_EQ(launcher.opened.value(1), path(s("Hilfe/index.html")));
    makePage("klassen-meldungen.html");
    shell.trigger(s("HelpContents"));
    EXPECT_EQ(launcher.opened.value(2), path(s("Hilfe/klassen-meldungen.html")));
}

TEST_F(MainPresenterTest, CommandsOfLaterPartsSayTheyAreNotThereYet)
{
    shell.trigger(s("ActFileNew"));
    // With no command set, the trigger only shows a message naming the command.
    shell.trigger(s("KaenguruhStart"));
    EXPECT_TRUE(prompter.saw(s("Känguruh-Startliste erstellen...")));
    bool ran = false;
    // setCommand replaces that message: triggering then runs the callback and shows nothing.
    shell.setCommand(s("KaenguruhStart"), [&] { ran = true; });
    prompter.clear();
    shell.trigger(s("KaenguruhStart"));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(MainPresenterTest, NewRegattaTakesTheDefaultsOfTheSettings)
{
    // Defaults set before ActFileNew must appear in the new header: Wind and Bahn as text, CheckIn
    // as a boolean, KombiWert as an integer.
    RegattaOptions defaults;
    defaults.wind = 3;
    defaults.course = 2;
    defaults.checkIn = true;
    defaults.secondaryScorings = 2;
    shell.settings().setRegattaDefaults(defaults);
    shell.trigger(s("ActFileNew"));
    store::View& header = shell.dataModule().Regatta();
    EXPECT_EQ(header.text(s("Wind")), s("3"));
    EXPECT_EQ(header.text(s("Bahn")), s("2"));
    EXPECT_TRUE(header.boolean(s("CheckIn")));
    EXPECT_EQ(header.integer(s("KombiWert")), 2);
    // Sprache is not among the defaults set here and comes out as Deutsch.
    EXPECT_EQ(header.text(s("Sprache")), s("Deutsch"));
    // Filling in the defaults does not count as a change to the new group.
    EXPECT_FALSE(shell.fileGroup().isModified());
}

TEST_F(MainPresenterTest, ActionCatalogNamesAreUniqueAndHintsHaveBothParts)
{
    QStringList names;
    // Names must be unique, and every hint must contain a '|' between its two parts.
    for (const ActionSpec& spec : ActionCatalog::actions()) {
        EXPECT_FALSE(names.contains(spec.name)) << spec.name.toStdString();
        names << spec.name;
        EXPECT_TRUE(spec.hint.contains(QLatin1Char('|'))) << spec.name.toStdString();
    }
}

TEST_F(MainPresenterTest, PrintPostsShowsTheDruckenTabAndStartsTheSelection)
{
    shell.trigger(s("ActFileNew"));
    store::View& header = shell.dataModule().Regatta();
    // Leaves the header in edit mode with a value not yet posted, which the print command must
    // post first.
    ASSERT_TRUE(header.edit());
    header.setValue(s("RegName"), s("Pending"));
    int started = 0;
    shell.extensions().startPrintSelection = [&] { ++started; };
    shell.trigger(s("ActFilePrint"));
    EXPECT_FALSE(header.isEditing());
    EXPECT_EQ(shell.workspace().current(), TabId::Drucken);
    EXPECT_EQ(started, 1);
}

TEST_F(MainPresenterTest, TheCsvExchangeShowsItsSectionsAndLinesOnTheProgressGivenToThePresenter)
{
    // Records the begin, step and end calls as strings and tracks how deeply begin calls are
    // nested.
    testsupport::RecordingProgress progress;
    shell.setProgress(progress);
    savedGroup();
    dialogs.queue(path(s("Export.csv")));
    shell.trigger(s("ActExportCSVFile"));
    // The export writes to a name derived from the chosen one, not to the chosen name itself.
    ASSERT_TRUE(QFile::exists(path(s("Export_V4.6.csv"))));
    // Begin carries the title and the total of 6, followed by each step number and then end.
    EXPECT_EQ(progress.events, (QStringList{s("begin CSV-Datei wird exportiert... 6"), s("1"), s("2"), s("3"), s("4"),
                                            s("5"), s("6"), s("end")}));

    progress.events.clear();
    shell.trigger(s("ActFileNew"));
    dialogs.queue(path(s("Export_V4.6.csv")));
    // Ok answers the message that the import shows.
    prompter.queue(Answer::Ok);
    shell.trigger(s("ActImportCSVFile"));
    ASSERT_GE(progress.events.size(), 3);
    EXPECT_TRUE(progress.events.front().startsWith(s("begin CSV-Datei wird importiert... ")));
    // The total is the last word of the begin event and must equal the last step before end, so
    // the import reported every step up to its total.
    EXPECT_EQ(progress.events.at(progress.events.size() - 2), progress.events.front().section(QLatin1Char(' '), -1));
    // Depth 0 means every begin was matched by an end.
    EXPECT_EQ(progress.depth, 0);
}

TEST_F(MainPresenterTest, CsvFoldersComeFromTheSettingsAndGoBackAtQuit)
{
    savedGroup();
    dialogs.queue(path(s("Export.csv")));
    shell.trigger(s("ActExportCSVFile"));
    ASSERT_TRUE(QFile::exists(path(s("Export_V4.6.csv"))));
    prompter.clear();
    // A single Yes confirms quitting; no save question is queued for this quit.
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(shell.requestQuit());
    MainSettings written(storage, path(s("luvora.ini")));
    written.load();
    // The folder chosen in the export dialog is written back to the settings under CSVExportDatei.
    EXPECT_EQ(QDir(written.folder(s("CSVExportDatei"))), QDir(dir.path()));
}

} // namespace
