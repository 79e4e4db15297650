/*
 * Tests three shell presenters, each driven through a scripted prompter and scripted file dialogs
 * instead of real windows: the regatta remark memo, the dialog that moves the settings folder, and
 * the options dialog. Each test scripts the user's answers and chosen files in advance with queue,
 * then checks the messages shown, the regatta header fields in the data module, the modified state
 * of the file group and the settings files written. The remark and options tests run on the shell
 * fixture's saved group. The folder tests run on an in-memory storage with Windows paths, so no
 * real disk is touched.
 */
#include "MemoryStorage.h"
#include "ShellFixture.h"
#include "shell/IniFile.h"
#include "shell/OptionsPresenter.h"
#include "shell/RemarkPresenter.h"
#include "shell/UserPathPresenter.h"

#include <QFile>

using namespace shell;
using platform::Answer;
using platform::MessageKind;
using shelltest::MemoryStorage;
using shelltest::ShellFixture;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// --- the regatta remark ---

using RemarkTest = ShellFixture;

// The limit is 250 characters. At 248 and 249 the text comes back unchanged and no message
// appears. The character that makes 250 raises exactly one warning. Text typed beyond that is cut
// back to 250 without a second warning. ok then writes the memo into the header field and marks
// the group modified.
TEST_F(RemarkTest, ReachingTheLimitWarnsOnceAndTheMemoKeepsNoMore)
{
    savedGroup();
    RemarkPresenter& remark = shell.remark();
    // Two characters below the limit, so the next two keystrokes cross it one at a time.
    QString text(248, QLatin1Char('x'));
    EXPECT_EQ(remark.typed(text), text);
    EXPECT_TRUE(prompter.messages().isEmpty());
    text += QLatin1Char('y');
    remark.typed(text);
    EXPECT_TRUE(prompter.messages().isEmpty());
    text += QLatin1Char('z');
    EXPECT_EQ(remark.typed(text).size(), 250);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompter.messages()[0].text, s("Sie haben für diese Bemerkung 250 Zeichen eingegeben.\rDies ist leider "
                                             "die maximal mögliche Anzahl!"));
    EXPECT_EQ(remark.typed(text + s("mehr")).size(), 250);
    EXPECT_EQ(prompter.messages().size(), 1);

    remark.ok();
    EXPECT_EQ(shell.dataModule().Regatta().text(s("RegBemerk")).size(), 250);
    EXPECT_TRUE(shell.fileGroup().isModified());
}

// A header that already holds the full 250 characters is loaded, shown and confirmed unchanged.
// This must neither warn nor count as an edit.
TEST_F(RemarkTest, FillingFromTheHeaderNeitherWarnsNorChangesAnything)
{
    savedGroup();
    store::View& header = shell.dataModule().Regatta();
    ASSERT_TRUE(header.edit());
    header.setValue(s("RegBemerk"), QString(250, QLatin1Char('a')));
    ASSERT_TRUE(header.post());
    // Saving clears the modified flag, so an isModified that is true afterwards could only come
    // from ok.
    shell.trigger(s("ActFileSave"));
    shell.remark().loadFromHeader();
    EXPECT_EQ(shell.remark().text().size(), 250);
    shell.remark().show();
    shell.remark().ok();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(shell.fileGroup().isModified());
    EXPECT_FALSE(shell.remark().isVisible());
}

// --- the settings folder dialog ---

class UserPathTest : public ::testing::Test {
protected:
    // The settings folder starts as the program folder. Besides the main file, two more ini files
    // are placed there so the move test can check which files go along. Showing the dialog fills
    // the field with the current folder.
    UserPathTest()
        : presenter(storage, prompter, dialogs, location)
    {
        location.home = s("C:\\Programme\\Luvora\\");
        location.settingsFolder = s("C:\\Programme\\Luvora\\");
        location.mainFile = s("C:\\Programme\\Luvora\\Luvora.ini");
        location.programFileName = s("Luvora.exe");
        // The home folder must exist in the in-memory storage, or the presenter would treat it as
        // missing.
        storage.addFolder(location.home);
        storage.write(location.mainFile, "[Club]\r\nName=SVM\r\n");
        storage.write(location.home + s("GridView.ini"), "[x]\r\n");
        storage.write(location.home + s("MeldeDatenNennwerk.ini"), "[y]\r\n");
        presenter.show();
    }

    MemoryStorage storage;
    testsupport::ScriptedPrompter prompter;
    testsupport::ScriptedFileDialogs dialogs;
    SettingsLocation location;
    UserPathPresenter presenter;
};

// The field differs only in letter case and the trailing backslash. Typing enables apply, but the
// folder counts as the same one, so apply is refused with an error and then disabled again.
TEST_F(UserPathTest, UnchangedFolderIsRefused)
{
    EXPECT_FALSE(presenter.applyEnabled());
    presenter.setField(s("c:\\programme\\luvora"));
    EXPECT_TRUE(presenter.applyEnabled());
    EXPECT_FALSE(presenter.apply());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompter.saw(s("wurde nicht geändert!\rBitte ein anderes Verzeichnis wählen oder abbrechen!")));
    EXPECT_FALSE(presenter.applyEnabled());
}

// Both declining to create the missing folder and failing to create it put the current settings
// folder back into the field. The location stays unchanged.
TEST_F(UserPathTest, MissingFolderDeclinedOrNotCreatableResetsTheField)
{
    presenter.setField(s("D:\\Einstellungen\\"));
    prompter.queue(Answer::No);
    EXPECT_FALSE(presenter.apply());
    EXPECT_TRUE(prompter.saw(s("Das Verzeichnis\rD:\\Einstellungen\\\rexistiert nicht!\rSoll das Verzeichnis erzeugt "
                               "werden?")));
    EXPECT_EQ(presenter.field(), location.settingsFolder);
    EXPECT_FALSE(presenter.applyEnabled());

    // refuseFolder makes the in-memory storage fail when that folder is created, so the Yes below
    // reaches the error message.
    storage.refuseFolder(s("D:\\Gesperrt\\"));
    presenter.setField(s("D:\\Gesperrt\\"));
    prompter.queue(Answer::Yes);
    EXPECT_FALSE(presenter.apply());
    EXPECT_TRUE(prompter.saw(s("Beim erzeugen des Verzeichnisses\rD:\\Gesperrt\\\rist ein Fehler aufgetreten!")));
    EXPECT_EQ(presenter.field(), location.settingsFolder);
    EXPECT_EQ(location.settingsFolder, s("C:\\Programme\\Luvora\\"));
}

// browse adds the trailing backslash to the chosen folder. That folder does not exist in storage,
// so the queued Yes answers whether to create it. The main file and GridView.ini are copied over.
// MeldeDatenNennwerk.ini is copied with its date kept. MeldeDaten.ini, which never existed, is not
// created.
TEST_F(UserPathTest, NewFolderTakesTheSettingsAlong)
{
    dialogs.queue(s("D:\\Luvora-Daten"));
    presenter.browse();
    EXPECT_EQ(presenter.field(), s("D:\\Luvora-Daten\\"));
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(presenter.apply());
    EXPECT_EQ(dialogs.requests()[0].title, s("Ordner für Ini-Dateien wählen..."));
    EXPECT_EQ(location.settingsFolder, s("D:\\Luvora-Daten\\"));
    EXPECT_EQ(location.mainFile, s("D:\\Luvora-Daten\\Luvora.ini"));
    EXPECT_TRUE(storage.text(location.mainFile).contains(s("SVM")));
    EXPECT_TRUE(storage.exists(s("D:\\Luvora-Daten\\GridView.ini")));
    EXPECT_TRUE(storage.keptDate(s("D:\\Luvora-Daten\\MeldeDatenNennwerk.ini")));
    EXPECT_FALSE(storage.exists(s("D:\\Luvora-Daten\\MeldeDaten.ini")));
    // The pointer file and its backup stay in the program folder and now name the new folder and
    // main file. A second pointer file inside the new folder records the drive letter of the
    // program folder, C here.
    const IniFile pointer = IniFile::load(storage, s("C:\\Programme\\Luvora\\IniDateiOrdner.ini"));
    EXPECT_EQ(pointer.text(s("Gemeinsamer"), s("Ordner")), s("D:\\Luvora-Daten\\"));
    EXPECT_EQ(pointer.text(s("LuvoraIni"), s("IniDatei")), s("D:\\Luvora-Daten\\Luvora.ini"));
    EXPECT_EQ(
        IniFile::load(storage, s("C:\\Programme\\Luvora\\IniDateiOrdnerBU.ini")).text(s("Gemeinsamer"), s("Ordner")),
        s("D:\\Luvora-Daten\\"));
    const IniFile second = IniFile::load(storage, s("D:\\Luvora-Daten\\IniDateiOrdner_2.ini"));
    EXPECT_EQ(second.text(s("Gemeinsamer"), s("LetztesLW")), s("C"));
}

// --- the options dialog ---

class OptionsTest : public ShellFixture {
protected:
    // The options presenter works on the fixture's shell data and settings, with the fixture's
    // prompter and dialogs.
    OptionsTest()
        : options(shell.dataModule(), shell.settings(), prompter, dialogs, shell.errorReport())
    {}

    // Returns the path of a file in the fixture's folder. The file is made to exist by writing two
    // bytes into it.
    QString bitmap(const QString& name)
    {
        // Only the name and the existence of the file matter here.
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("BM");
        return file;
    }

    // Writes the graphic names and turns on the two flags that go with them, then posts, so show
    // reads them from the stored header.
    void setGraphicNames(const QString& names)
    {
        store::View& header = shell.dataModule().Regatta();
        ASSERT_TRUE(header.edit());
        header.setValue(s("GrafikName"), names);
        header.setValue(s("Grafik"), true);
        header.setValue(s("ResB"), true);
        ASSERT_TRUE(header.post());
    }

    OptionsPresenter options;
};

// The names field has the form ",logo;banner", without extensions. The 18-character limit counts
// the whole file name with its extension. The exact name (14 + 4 = 18 characters) is taken. The
// tooLong name (19 characters) is refused with a message and the names stay as they were.
TEST_F(OptionsTest, GraphicFileNamesUpToEighteenCharacters)
{
    savedGroup();
    setGraphicNames(s(",clubflag;banner"));
    options.show();
    // show has already warned about the missing clubflag and banner files, so the messages are
    // cleared before the check.
    prompter.clear();
    // The request count from before is kept, so the first dialog opened by chooseLogo can be found
    // by index.
    const int before = dialogs.requests().size();
    const QString exact = bitmap(s("abcdefghijklmn.bmp"));
    const QString tooLong = bitmap(s("abcdefghijklmno.bmp"));
    dialogs.queue(tooLong);
    options.chooseLogo();
    EXPECT_TRUE(prompter.saw(s("Der Dateiname der Logo-Datei \"abcdefghijklmno.bmp\" ist zu lang!\rMaximal sind 18 "
                               "Zeichen erlaubt.")));
    EXPECT_EQ(options.options().graphicNames, s(",clubflag;banner"));
    dialogs.queue(exact);
    options.chooseLogo();
    EXPECT_EQ(options.options().graphicNames, s(",abcdefghijklmn;banner"));
    EXPECT_EQ(dialogs.requests()[before].title, s("Öffnen Logo-Grafik"));
    EXPECT_EQ(dialogs.requests()[before].filter, s("Logo oben links (*.bmp)|*.bmp"));
}

TEST_F(OptionsTest, LogoThenBannerComposeTheGraphicNames)
{
    savedGroup();
    setGraphicNames(s(",clubflag;banner"));
    options.show();
    dialogs.queue(bitmap(s("stander.bmp")));
    options.chooseLogo();
    EXPECT_EQ(options.options().graphicNames, s(",stander;banner"));
    EXPECT_TRUE(options.logoPreviewVisible());
    dialogs.queue(bitmap(s("sponsor.bmp")));
    options.chooseBanner();
    EXPECT_EQ(options.options().graphicNames, s(",stander;sponsor"));
    EXPECT_EQ(dialogs.requests().last().title, s("Öffnen Werbebanner"));

    // The path names a file that was never written.
    dialogs.queue(path(s("fehlt.bmp")));
    options.chooseBanner();
    EXPECT_TRUE(prompter.saw(s("Die Werbegrafik für den unteren Seitenrand\r") + path(s("fehlt.bmp")) +
                             s("\rwurde nicht gefunden!")));
    EXPECT_EQ(options.options().graphicNames, s(",stander;sponsor"));

    ASSERT_TRUE(options.ok());
    EXPECT_EQ(shell.dataModule().Regatta().text(s("GrafikName")), s(",stander;sponsor"));
    // Compared through QDir so the spelling of the path does not matter, only that it is the
    // fixture's folder.
    EXPECT_EQ(QDir(shell.settings().graphicsFolder()), QDir(dir.path()));
}

// One message is shown per missing graphic, logo first, and the logo preview stays hidden.
TEST_F(OptionsTest, ShowingWithMissingGraphicsSaysWhereToChooseThem)
{
    savedGroup();
    setGraphicNames(s(",weg;auchweg"));
    options.show();
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(s("Die Grafik für das Logo oben links\r")));
    EXPECT_TRUE(prompter.messages()[0].text.endsWith(
        s("weg.bmp\rwurde nicht gefunden!\rBitte wählen Sie unter \"Optionen > Listendruck\" eine Grafikdatei.")));
    EXPECT_TRUE(prompter.messages()[1].text.startsWith(s("Die Werbegrafik für den unteren Seitenrand\r")));
    EXPECT_FALSE(options.logoPreviewVisible());
}

// Hull number and yacht name exclude each other once either is shown on lists. Turning one off
// also clears its on-lists flag and re-enables the other. Entry card and sailing instructions are
// enabled only while check-in is on. Logo shape 2 gives a 90×55 preview and shape 3 gives 74×90.
TEST_F(OptionsTest, ExclusiveAndDependentChoices)
{
    savedGroup();
    options.show();
    options.setHullNumber(true);
    options.setHullNumberOnLists(true);
    EXPECT_FALSE(options.enabled(OptionsPresenter::Control::YachtName));
    options.setHullNumber(false);
    EXPECT_FALSE(options.options().hullNumberOnLists);
    EXPECT_TRUE(options.enabled(OptionsPresenter::Control::YachtName));

    options.setYachtName(true);
    options.setYachtNameOnLists(true);
    EXPECT_FALSE(options.enabled(OptionsPresenter::Control::HullNumber));
    options.setYachtName(false);
    EXPECT_FALSE(options.options().yachtNameOnLists);

    options.setCheckIn(true);
    EXPECT_TRUE(options.enabled(OptionsPresenter::Control::EntryCard));
    options.setCheckIn(false);
    EXPECT_FALSE(options.enabled(OptionsPresenter::Control::EntryCard));
    EXPECT_FALSE(options.enabled(OptionsPresenter::Control::SailingInstructions));

    options.setLogoShape(2);
    EXPECT_EQ(options.previewSize(), QSize(90, 55));
    options.setLogoShape(3);
    EXPECT_EQ(options.previewSize(), QSize(74, 90));
}

// ok posts the header before relayout is called. Wind and course are stored as text and the
// secondary scorings as an integer. The same choices become the defaults in the main settings
// file, which a new regatta then takes over.
TEST_F(OptionsTest, OkStoresTheHeaderKeepsTheDefaultsAndTellsTheTabs)
{
    savedGroup();
    options.show(OptionsPresenter::PageData);
    options.setWind(3);
    options.setCourse(2);
    options.setSecondaryScorings(3);
    options.setSuppressDsv(true);
    options.setClub({s("SVM"), s("Segler-Verein Müritz"), {}, {}, {}, s("Müritz")});
    options.setAlwaysYardstick(true);
    // The tabs hear of the stored options, not of the choices before.
    bool headerStoredWhenTold = false;
    // Records the header state at the moment the tabs are told, not after ok returns.
    options.effects().relayout = [&] {
        headerStoredWhenTold =
            shell.dataModule().Regatta().boolean(s("DSV")) && !shell.dataModule().Regatta().isEditing();
    };
    ASSERT_TRUE(options.ok());
    EXPECT_TRUE(headerStoredWhenTold);

    store::View& header = shell.dataModule().Regatta();
    EXPECT_EQ(header.text(s("Wind")), s("3"));
    EXPECT_EQ(header.text(s("Bahn")), s("2"));
    EXPECT_EQ(header.integer(s("KombiWert")), 3);
    EXPECT_TRUE(header.boolean(s("DSV")));
    EXPECT_TRUE(shell.fileGroup().isModified());

    // A fresh MainSettings read from the same storage shows the values reached the file, not only
    // memory.
    MainSettings written(storage, shell.settings().path());
    written.load();
    EXPECT_EQ(written.regattaDefaults().wind, 3);
    EXPECT_EQ(written.regattaDefaults().course, 2);
    EXPECT_EQ(written.club().name, s("Segler-Verein Müritz"));
    EXPECT_TRUE(written.alwaysYardstick());

    // A new regatta takes them over.
    prompter.queue(Answer::No);
    // The group is modified by ok, so the queued No answers the question that opening a new
    // regatta asks first.
    shell.trigger(s("ActFileNew"));
    EXPECT_EQ(shell.dataModule().Regatta().text(s("Wind")), s("3"));
    EXPECT_EQ(shell.dataModule().Regatta().integer(s("KombiWert")), 3);
}

// Without the extended header, the size set for position 0 is dropped on ok and all nine sizes
// stay 1. With it, position 0 becomes 4 and position 8 becomes 2, giving "411111112". The area
// line is stored as ResB2.
TEST_F(OptionsTest, FontSizesChangeOnlyWithTheExtendedHeader)
{
    savedGroup();
    options.show(OptionsPresenter::PageHtml);
    options.setFontSize(0, 4);
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(shell.settings().fontSizes(), s("111111111"));

    options.show();
    options.setExtendedHtmlHeader(true);
    options.setFontSize(0, 4);
    options.setFontSize(8, 2);
    options.setHtmlLine(RegattaOptions::HtmlArea, true);
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(shell.settings().fontSizes(), s("411111112"));
    EXPECT_TRUE(shell.dataModule().Regatta().boolean(s("ResB2")));
}

// Cancel calls relayout zero times and leaves the header, the modified flag, the club and the
// shown options as they were before show. Wind keeps its default of 3.
TEST_F(OptionsTest, CancelLeavesTheRegattaAndTakesBackWhatWasToldAtOnce)
{
    savedGroup();
    options.show();
    int told = 0;
    options.effects().relayout = [&] { ++told; };
    options.setCountryCode(true);
    options.setWind(1);
    options.setClub({s("XYZ"), {}, {}, {}, {}, {}});
    options.cancel();
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(shell.dataModule().Regatta().boolean(s("Land")));
    EXPECT_EQ(shell.dataModule().Regatta().text(s("Wind")), s("3"));
    EXPECT_FALSE(shell.fileGroup().isModified());
    EXPECT_EQ(options.club().abbreviation, QString());
    EXPECT_EQ(options.options().wind, 3);
}

// A stored empty factor shows as 1,00. Leaving the field empty turns it into 0,75, and leaving it
// with a value keeps that value. Only ok writes the factor to the settings; cancel leaves the
// stored 0,75.
TEST_F(OptionsTest, CurrentFactorLeftBlankIsTheLowestSensibleValue)
{
    savedGroup();
    options.show();
    EXPECT_EQ(options.currentFactor(), s("1,00"));
    options.setCurrentFactor(s("0,85"));
    options.currentFactorLeft();
    EXPECT_EQ(options.currentFactor(), s("0,85"));
    options.setCurrentFactor(QString());
    options.currentFactorLeft();
    EXPECT_EQ(options.currentFactor(), s("0,75"));
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(shell.settings().currentFactor(), s("0,75"));
    options.show();
    options.setCurrentFactor(s("0,90"));
    options.cancel();
    EXPECT_EQ(shell.settings().currentFactor(), s("0,75"));
}

} // namespace
