/*
 * Tests the settings files and their helpers on in-memory storage, plus real disk storage on Unix.
 * Covered are the case-insensitive ini reader and writer in Windows-1252, the grid layout file,
 * the drive-letter path rules and window placement parsing. Further tests cover the main settings
 * with their defaults and range checks, and the locator that follows the pointer files to the
 * settings folder. The locator tests also check how folders are rewritten when the program's drive
 * changes.
 */
#include "MemoryStorage.h"
#include "ScriptedPrompter.h"
#include "shell/GridViewFile.h"
#include "shell/IniFile.h"
#include "shell/MainSettings.h"
#include "shell/PathText.h"
#include "shell/SettingsLocator.h"
#include "shell/SettingsStorage.h"
#include "shell/WindowPlacement.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace shell;
using shelltest::MemoryStorage;

namespace {

// The program folder for the locator tests, on drive E.
const QString P = QStringLiteral("E:\\Luvora\\");

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Section and key names match regardless of case, and the single-byte umlaut in the input matches
// the umlaut in the lookup. A missing key returns the default passed in.
TEST(IniFileTest, NamesMatchWithoutCaseAndWindows1252RoundTrips)
{
    IniFile ini;
    ini.parse("[Drucken]\r\nListenR\xe4nder=1\r\n[daten]\r\nWIND=2\r\nStromFaktor=0,85\r\n");
    EXPECT_TRUE(ini.boolean(s("drucken"), s("listenränder")));
    EXPECT_EQ(ini.integer(s("Daten"), s("Wind"), 3), 2);
    EXPECT_DOUBLE_EQ(ini.real(s("Daten"), s("StromFaktor")), 0.85);
    EXPECT_EQ(ini.integer(s("Daten"), s("Bahn"), 1), 1);

    ini.setText(s("Club"), s("Name"), s("Segler-Verein Müritz\r\nzweite Zeile"));
    ini.setReal(s("Drucken"), s("Rand_Oben"), 12.5);
    IniFile back;
    back.parse(ini.serialize());
    // The CR and LF in the value each became a space, so the stored value stays on one line.
    EXPECT_EQ(back.text(s("club"), s("name")), s("Segler-Verein Müritz  zweite Zeile"));
    // Reals are written with a decimal comma.
    EXPECT_EQ(back.text(s("Drucken"), s("Rand_Oben")), s("12,5"));
    // One key, not a second one written in another case.
    EXPECT_EQ(back.keys(s("Daten")), (QStringList{s("WIND"), s("StromFaktor")}));
    EXPECT_TRUE(ini.serialize().contains("\r\n"));
    // The umlaut is written back as one byte, not as UTF-8.
    EXPECT_TRUE(ini.serialize().contains("M\xfcritz"));
}

// A line before any section, an unterminated section header and an empty key do not stop parsing.
// A non-numeric integer yields the default given, and an unrecognised boolean yields whichever
// default is passed.
TEST(IniFileTest, MalformedValuesReadAsDefaults)
{
    IniFile ini;
    ini.parse("garbage without section\r\n[Daten]\r\nWind=drei\r\nLand=vielleicht\r\n[kaputt\r\n=\r\n");
    EXPECT_EQ(ini.integer(s("Daten"), s("Wind"), 3), 3);
    EXPECT_TRUE(ini.boolean(s("Daten"), s("Land"), true));
    EXPECT_FALSE(ini.boolean(s("Daten"), s("Land"), false));
}

// Layouts are kept in GridView.ini in the settings folder, keyed by grid name regardless of case.
// A second write for the same name replaces the first.
TEST(GridViewFileTest, LayoutsAreStoredByNameAndAMissingOrDamagedFileReadsEmpty)
{
    MemoryStorage storage;
    const QString grid = s("tvGridStamm");
    EXPECT_TRUE(GridViewFile::read(storage, P, grid).isEmpty());

    ASSERT_TRUE(GridViewFile::write(storage, P, grid, s("SNr:80,-IndName:40")));
    ASSERT_TRUE(GridViewFile::write(storage, P, s("StammTemp"), s("IndName:40")));
    ASSERT_TRUE(GridViewFile::write(storage, P, grid, s("SNr:90")));
    EXPECT_EQ(GridViewFile::read(storage, P, grid), s("SNr:90"));
    EXPECT_EQ(GridViewFile::read(storage, P, s("stammtemp")), s("IndName:40"));
    EXPECT_TRUE(storage.read(P + s("GridView.ini")).has_value());
    // Without a settings folder nothing is read or written.
    EXPECT_FALSE(GridViewFile::write(storage, QString(), grid, s("SNr:90")));
    EXPECT_TRUE(GridViewFile::read(storage, QString(), grid).isEmpty());

    // A file of garbage reads as no layout, and writing puts a sound one beside it.
    const char garbage[] = "\x00\xff[tvGridStamm\r\nSpalten\r\n";
    // sizeof minus one drops only the terminating zero, so the leading zero byte stays in the
    // data; a plain char pointer would stop there.
    ASSERT_TRUE(storage.write(P + s("GridView.ini"), QByteArray(garbage, sizeof garbage - 1)));
    EXPECT_TRUE(GridViewFile::read(storage, P, grid).isEmpty());
    ASSERT_TRUE(GridViewFile::write(storage, P, grid, s("SNr:70")));
    EXPECT_EQ(GridViewFile::read(storage, P, grid), s("SNr:70"));
}

// Two paths differ only in drive when both start with a drive letter and the rest is equal. The
// drive letters may differ in case. Paths without drive letters and a share path against a drive
// path never count. withDrive leaves drive-less paths as they are. sameFolder ignores case and the
// trailing separator for drive paths, but keeps case for Unix paths.
TEST(PathTextTest, DriveLetterRules)
{
    struct Case {
        const char* a;
        const char* b;
        bool onlyDrive;
    } cases[] = {
        {"D:\\Luvora\\", "E:\\Luvora\\", true},
        {"d:\\Luvora\\", "E:\\Luvora\\", true},
        {"D:\\Luvora\\", "D:\\Luvora\\", false},
        {"D:\\Luvora\\", "E:\\Andere\\", false},
        {"/home/a/luvora/", "/home/b/luvora/", false},
        {"/opt/luvora/", "/opt/luvora/", false},
        {"\\\\server\\luvora\\", "E:\\server\\luvora\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(pathtext::differOnlyInDrive(s(c.a), s(c.b)), c.onlyDrive);
    }
    EXPECT_EQ(pathtext::withDrive(s("D:\\Daten\\"), s("E")), s("E:\\Daten\\"));
    EXPECT_EQ(pathtext::withDrive(s("/home/daten/"), s("E")), s("/home/daten/"));
    EXPECT_EQ(pathtext::asFolder(s("C:\\Luvora")), s("C:\\Luvora\\"));
    EXPECT_EQ(pathtext::asFolder(s("/opt/luvora")), s("/opt/luvora/"));
    EXPECT_TRUE(pathtext::sameFolder(s("c:\\luvora"), s("C:\\Luvora\\")));
    EXPECT_FALSE(pathtext::sameFolder(s("/opt/Luvora"), s("/opt/luvora/")));
}

// Up to five comma-separated integers are read by position. Missing trailing values become
// nullopt, as does a value that is not a number. A sixth value is ignored. The last two cases show
// that the third and fifth positions are range-checked: 9 in the fifth position and 0 in the third
// are dropped. Negative values in the first two positions are kept.
TEST(WindowPlacementTest, ReadsTheValuesPresent)
{
    struct Case {
        const char* text;
        WindowPlacement expected;
    } cases[] = {
        {"10,20,300,400,2", {10, 20, 300, 400, 2}},
        {"10,20", {10, 20, std::nullopt, std::nullopt, std::nullopt}},
        {"10,20,300", {10, 20, 300, std::nullopt, std::nullopt}},
        {"", {}},
        {"a,20,300,400,9,7", {std::nullopt, 20, 300, 400, std::nullopt}},
        {"-5,-5,0,400,0", {-5, -5, std::nullopt, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WindowPlacement::parse(s(c.text)), c.expected);
    }
    EXPECT_EQ(WindowPlacement::parse(s("10,20,300,400,2")).format(), s("10,20,300,400,2"));
}

// Loading from storage with no file gives the defaults, including -1 for team discards and an
// empty window entry.
TEST(MainSettingsTest, DefaultsOfEveryKind)
{
    MemoryStorage storage;
    MainSettings settings(storage, s("C:\\S\\luvora.ini"));
    settings.load();
    const RegattaOptions o = settings.regattaDefaults();
    EXPECT_EQ(o.wind, 3);
    EXPECT_EQ(o.course, 1);
    EXPECT_EQ(o.logoShape, 1);
    EXPECT_EQ(o.nameLayout, 1);
    EXPECT_FALSE(o.countryCode);
    EXPECT_EQ(settings.fontSizes(), s("111111111"));
    EXPECT_EQ(settings.prizeGivingScope(), 1);
    EXPECT_EQ(settings.teamDiscards(), -1);
    EXPECT_EQ(settings.kangarooRace(), 0);
    EXPECT_TRUE(settings.window(s("Option")).isEmpty());
}

// Font sizes are nine digits. A shorter string falls back to all 1s and a longer one is cut to
// nine. A character that is not an allowed digit becomes 1, so "9x3412341" reads as "113412341".
// Out-of-range numbers also fall back to defaults: wind 7 becomes 3, logo shape 0 becomes 1 and
// prize giving 4 becomes 1.
TEST(MainSettingsTest, FontSizesAndRangesAreCheckedOnReading)
{
    struct Case {
        const char* stored;
        const char* read;
    } cases[] = {
        {"12", "111111111"}, {"123412341", "123412341"}, {"1234123419", "123412341"}, {"9x3412341", "113412341"}};
    MemoryStorage storage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        storage.write(s("C:\\S\\l.ini"), QByteArray("[HTML]\r\nFontGroesse=") + c.stored + "\r\n");
        MainSettings settings(storage, s("C:\\S\\l.ini"));
        settings.load();
        EXPECT_EQ(settings.fontSizes(), s(c.read));
    }
    storage.write(s("C:\\S\\l.ini"), "[Daten]\r\nWind=7\r\nBahn=2\r\n[Drucken]\r\nLogoForm=0\r\nSiegerehrung=4\r\n");
    MainSettings settings(storage, s("C:\\S\\l.ini"));
    settings.load();
    EXPECT_EQ(settings.regattaDefaults().wind, 3);
    EXPECT_EQ(settings.regattaDefaults().course, 2);
    EXPECT_EQ(settings.regattaDefaults().logoShape, 1);
    EXPECT_EQ(settings.prizeGivingScope(), 1);
}

// The defaults are written under their ini keys, with the top margin as "12,5". Loading them again
// gives an equal RegattaOptions.
TEST(MainSettingsTest, RegattaDefaultsRoundTripUnderTheirKeys)
{
    MemoryStorage storage;
    MainSettings settings(storage, s("C:\\S\\luvora.ini"));
    RegattaOptions o;
    o.wind = 2;
    o.checkIn = true;
    o.topMargin = 12.5;
    o.htmlLines[RegattaOptions::HtmlDate] = true;
    settings.setRegattaDefaults(o);
    ASSERT_TRUE(settings.save());
    const QString text = storage.text(s("C:\\S\\luvora.ini"));
    EXPECT_TRUE(text.contains(s("Wind=2")));
    EXPECT_TRUE(text.contains(s("CheckIn=1")));
    EXPECT_TRUE(text.contains(s("Rand_Oben=12,5")));
    EXPECT_TRUE(text.contains(s("VeranstDatum=1")));
    MainSettings again(storage, s("C:\\S\\luvora.ini"));
    again.load();
    EXPECT_EQ(again.regattaDefaults(), o);
}

// The pointer files and the settings folder, with Windows paths in memory.
class LocatorTest : public ::testing::Test {
protected:
    // Registers the home folder as existing, then locates from it with the Windows program name.
    SettingsLocation locate(const QString& home = P)
    {
        storage.addFolder(home);
        SettingsLocator locator(storage, home, s("Luvora.exe"));
        return locator.locate();
    }
    // Writes a pointer file in P naming a folder, with the first-start mark on or off.
    void pointer(const QString& file, const char* folder, bool firstStart)
    {
        storage.write(P + file, QByteArray("[Gemeinsamer]\r\nOrdner=") + folder +
                                    "\r\nErsterStart=" + (firstStart ? "1" : "0") + "\r\n");
    }
    IniFile ini(const QString& path) { return IniFile::load(storage, path); }

    MemoryStorage storage;
};

// With the first-start mark set, the named folder is ignored and the program folder is used. The
// pointer file is rewritten with the mark cleared, and the backup is written too.
TEST_F(LocatorTest, FirstStartUsesTheProgramFolderAndClearsTheMark)
{
    pointer(SettingsLocator::kPointerFile, "D:\\Woanders\\", true);
    const SettingsLocation at = locate();
    EXPECT_EQ(at.settingsFolder, P);
    EXPECT_EQ(at.mainFile, P + s("Luvora.ini"));
    const IniFile written = ini(P + SettingsLocator::kPointerFile);
    EXPECT_EQ(written.text(s("Gemeinsamer"), s("Ordner")), P);
    EXPECT_FALSE(written.boolean(s("Gemeinsamer"), s("ErsterStart"), true));
    EXPECT_EQ(ini(P + SettingsLocator::kPointerBackup).text(s("Gemeinsamer"), s("Ordner")), P);
}

TEST_F(LocatorTest, NoPointerFilesAtAllGivesTheProgramFolderAndWritesBoth)
{
    const SettingsLocation at = locate();
    EXPECT_EQ(at.settingsFolder, P);
    EXPECT_EQ(ini(P + SettingsLocator::kPointerFile).text(s("Gemeinsamer"), s("Ordner")), P);
    EXPECT_EQ(ini(P + SettingsLocator::kPointerBackup).text(s("Gemeinsamer"), s("Ordner")), P);
    // A folder used for the first time starts the dialogs at the sample data.
    EXPECT_TRUE(at.wroteDefaultFolders);
    MainSettings settings(storage, at.mainFile);
    settings.load();
    // The default folders lie under the sample-data folder of the program folder.
    EXPECT_EQ(settings.folder(s("DatenLesen")), s("E:\\Luvora\\Beisp-Daten\\"));
}

// The pointer file names no folder, so the backup's folder is used because it exists. The pointer
// file is written back with that folder.
TEST_F(LocatorTest, LostPointerFileIsRestoredFromTheBackup)
{
    storage.addFolder(s("C:\\Users\\rc\\Luvora\\"));
    pointer(SettingsLocator::kPointerBackup, "C:\\Users\\rc\\Luvora\\", false);
    pointer(SettingsLocator::kPointerFile, "", false);
    const SettingsLocation at = locate();
    EXPECT_EQ(at.settingsFolder, s("C:\\Users\\rc\\Luvora\\"));
    EXPECT_EQ(ini(P + SettingsLocator::kPointerFile).text(s("Gemeinsamer"), s("Ordner")), s("C:\\Users\\rc\\Luvora\\"));
}

// The backup names a folder absent from storage, so the program folder is used and the backup is
// overwritten with it.
TEST_F(LocatorTest, BackupNamingAFolderThatIsGoneFallsBackToTheProgramFolder)
{
    pointer(SettingsLocator::kPointerBackup, "X:\\Fremd\\Luvora\\", false);
    const SettingsLocation at = locate();
    EXPECT_EQ(at.settingsFolder, P);
    EXPECT_EQ(ini(P + SettingsLocator::kPointerBackup).text(s("Gemeinsamer"), s("Ordner")), P);
}

// The second pointer file records D as the last drive and the program now runs from E. Folders on
// D are moved to E, including the graphics folder and a file path. The CSV import folder keeps D
// and an empty entry stays empty. The second pointer file is updated to E and the new main file.
TEST_F(LocatorTest, ProgramMovedToAnotherDriveMovesTheFoldersExceptTheCsvOnes)
{
    // Last run from D:, settings in the program folder.
    pointer(SettingsLocator::kPointerFile, "D:\\Luvora\\", false);
    storage.write(
        s("E:\\Luvora\\IniDateiOrdner_2.ini"),
        "[Gemeinsamer]\r\nOrdner=D:\\Luvora\\\r\nLetztesLW=D\r\n[LuvoraIni]\r\nIniDatei=D:\\Luvora\\Luvora.ini\r\n");
    storage.write(s("E:\\Luvora\\Luvora.ini"),
                  "[Verzeichnis]\r\nDatenLesen=D:\\Regatten\\\r\nCSVImportDatei=D:\\CSV\\\r\n"
                  "ClubLesen=D:\\Luvora\\Clubs-4_2012.db\r\nStammLesen=\r\n"
                  "[Drucken]\r\nGrafikDir=D:\\Logos\\\r\n");
    const SettingsLocation at = locate();
    EXPECT_EQ(at.settingsFolder, P);
    EXPECT_EQ(ini(P + SettingsLocator::kPointerFile).text(s("Gemeinsamer"), s("Ordner")), P);
    MainSettings settings(storage, at.mainFile);
    settings.load();
    EXPECT_EQ(settings.folder(s("DatenLesen")), s("E:\\Regatten\\"));
    EXPECT_EQ(settings.folder(s("ClubLesen")), s("E:\\Luvora\\Clubs-4_2012.db"));
    EXPECT_EQ(settings.folder(s("CSVImportDatei")), s("D:\\CSV\\"));
    EXPECT_EQ(settings.folder(s("StammLesen")), QString());
    EXPECT_EQ(settings.graphicsFolder(), s("E:\\Logos\\"));
    const IniFile second = ini(P + SettingsLocator::kSecondPointer);
    EXPECT_EQ(second.text(s("Gemeinsamer"), s("LetztesLW")), s("E"));
    EXPECT_EQ(second.text(s("LuvoraIni"), s("IniDatei")), s("E:\\Luvora\\Luvora.ini"));
}

// A star as the last drive forces the default folders, overwriting the stored DatenLesen. The
// graphics folder becomes the program folder. A second locate writes no defaults, so the user's
// later choice survives.
TEST_F(LocatorTest, StarInTheSecondPointerFileWritesTheDefaultFoldersOnce)
{
    pointer(SettingsLocator::kPointerFile, "E:\\Luvora\\", false);
    storage.write(s("E:\\Luvora\\IniDateiOrdner_2.ini"), "[Gemeinsamer]\r\nOrdner=E:\\Luvora\\\r\nLetztesLW=*\r\n");
    storage.write(s("E:\\Luvora\\Luvora.ini"), "[Verzeichnis]\r\nDatenLesen=E:\\Alt\\\r\n");
    SettingsLocation at = locate();
    EXPECT_TRUE(at.wroteDefaultFolders);
    MainSettings settings(storage, at.mainFile);
    settings.load();
    EXPECT_EQ(settings.folder(s("DatenLesen")), s("E:\\Luvora\\Beisp-Daten\\"));
    EXPECT_EQ(settings.folder(s("MeldeCSVDatei")), s("E:\\Luvora\\Beisp-Daten\\Meldedaten-Import\\"));
    EXPECT_EQ(settings.folder(s("StammExport")), s("E:\\Luvora\\Beisp-Daten\\SegStamm\\"));
    EXPECT_EQ(settings.folder(s("BootLesen")), s("E:\\Luvora\\Boote-4_2012.db"));
    EXPECT_EQ(settings.graphicsFolder(), P);

    // The next start leaves the folders the user chose since.
    settings.setFolder(s("DatenLesen"), s("E:\\Regatten\\"));
    settings.save();
    at = locate();
    EXPECT_FALSE(at.wroteDefaultFolders);
    settings.load();
    EXPECT_EQ(settings.folder(s("DatenLesen")), s("E:\\Regatten\\"));
}

// In a folder without drive letters, locating again changes no stored folder. The main file takes
// its name from the program name, here in lower case.
TEST_F(LocatorTest, ProgramFolderWithoutDriveLettersIsLeftAlone)
{
    const QString home = s("/home/rc/.config/Luvora/");
    storage.addFolder(home);
    SettingsLocator locator(storage, home, s("luvora"));
    SettingsLocation at = locator.locate();
    EXPECT_EQ(at.mainFile, home + s("luvora.ini"));
    MainSettings settings(storage, at.mainFile);
    settings.load();
    settings.setFolder(s("DatenLesen"), s("/srv/regatten/"));
    settings.save();
    at = locator.locate();
    settings.load();
    EXPECT_EQ(settings.folder(s("DatenLesen")), s("/srv/regatten/"));
}

} // namespace

#ifdef Q_OS_UNIX
// A named pipe in place of the settings file is neither opened for reading nor for writing. One
// warning is shown for the two attempts, and the settings then load as their defaults.
TEST(DiskStorageTest, APipeInPlaceOfASettingsFileIsNeitherReadNorWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Luvora.ini"));
    // Creates a named pipe readable and writable only by its owner.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    testsupport::ScriptedPrompter prompter;
    DiskStorage storage(&prompter);
    // Opening the pipe would wait for a writer that never comes.
    EXPECT_FALSE(storage.read(path).has_value());
    EXPECT_FALSE(storage.write(path, QByteArray("[Verzeichnis]\r\n")));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(prompter.messages()[0].text,
              s("Die Einstellungsdatei  \"%1\"  ist keine gewöhnliche Datei und wird weder gelesen noch "
                "geschrieben!\rLuvora arbeitet mit den Standardeinstellungen weiter.")
                  .arg(path));
    // The settings read as their defaults.
    MainSettings settings(storage, path);
    settings.load();
    EXPECT_TRUE(settings.folder(QStringLiteral("DatenLesen")).isEmpty());
}
#endif
