/*
 * Exercises MasterFileTab for both kinds, Clubs and Boote, without widgets: entering, opening,
 * creating, copying, editing, deleting, help and export. File choices are scripted through
 * ScriptedFileDialogs and answers are queued in the fixture's prompter. Each tab works on the data
 * module's master views and hands the file it opens to MasterDatabases, and the clubs tab also to
 * its stored-file callback. Messages are checked by their full text, with paths in native
 * separators. Each test starts from fresh copies of the shipped databases in a temporary folder.
 */
#include "entry/MasterFileTab.h"

#include "EntryFixture.h"
#include "ScriptedFileDialogs.h"
#include "XlsxFile.h"
#include "entry/MasterDatabases.h"
#include "platform/ErrorReport.h"
#include "store/Schema.h"
#include "store/rules/MasterRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace entry;
using platform::Answer;
using Kind = MasterFileTab::Kind;
using Mode = MasterFileTab::Mode;

namespace {

// The Clubs and Boote tabs over the shipped databases, copied into a temporary folder.
class MasterFileTabTest : public EntryFixture {
protected:
    // Fresh copies of the shipped databases are installed for each test and set as the masters'
    // files. The clubs tab's callback records the path it would keep, and both tabs get the
    // temporary folder as their folder.
    void SetUp() override
    {
        EntryFixture::SetUp();
        ASSERT_TRUE(MasterDatabases::installDefaults(dir.path()));
        clubsFile = dir.filePath(MasterDatabases::defaultClubsFile());
        boatsFile = dir.filePath(MasterDatabases::defaultBoatsFile());
        masters.setClubsFile(clubsFile);
        masters.setBoatsFile(boatsFile);
        store::installMasterRules(dm, prompter, report);
        clubs.setCurrentFileStore([this](const QString& path) { storedClubsFile = path; });
        clubs.setFolder(dir.path());
        boats.setFolder(dir.path());
    }

    // Paths in messages and captions appear with the platform's separators, so expected texts are
    // built through this.
    QString native(const QString& path) const { return QDir::toNativeSeparators(path); }

    platform::ErrorReport report{prompter};
    testsupport::ScriptedFileDialogs dialogs;
    MasterDatabases masters{dm, prompter, report};
    MasterFileTab clubs{Kind::Clubs, dm, prompter, dialogs, report, masters};
    MasterFileTab boats{Kind::Boote, dm, prompter, dialogs, report, masters};
    QString clubsFile;
    QString boatsFile;
    QString storedClubsFile;
};

} // namespace

TEST_F(MasterFileTabTest, EnteringTheTabOpensTheDatabaseWithItsCaptionAndCommands)
{
    // Before entering, the caption has no file and save-as is off, while open and help are already
    // available.
    EXPECT_EQ(clubs.panelCaption(), QStringLiteral("   Club-Datenbank"));
    EXPECT_FALSE(clubs.commandEnabled(QStringLiteral("ActClSaveAs")));
    EXPECT_TRUE(clubs.commandEnabled(QStringLiteral("ActClOpen")));
    EXPECT_TRUE(clubs.commandEnabled(QStringLiteral("ActClHilfe")));

    // Entering opens the clubs file without messages, adds the native path to the caption and
    // starts in edit mode, where multi-select is offered but delete is not.
    clubs.enter();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(clubs.panelCaption(), QStringLiteral("   Club-Datenbank  -  [%1]").arg(native(clubsFile)));
    EXPECT_EQ(clubs.mode(), Mode::Edit);
    EXPECT_TRUE(clubs.commandEnabled(QStringLiteral("ActClSaveAs")));
    EXPECT_TRUE(clubs.commandEnabled(QStringLiteral("ActClMultiSelect")));
    EXPECT_FALSE(clubs.commandEnabled(QStringLiteral("ActClMultDelete")));

    // A file that has gone warns on every entry of the tab.
    masters.closeAll();
    masters.setBoatsFile(dir.filePath(QStringLiteral("weg.db")));
    // Two rounds show that the warning repeats on each entry and that the tab stays closed.
    for (int i = 0; i < 2; ++i) {
        prompter.clear();
        boats.enter();
        EXPECT_TRUE(prompter.saw(QStringLiteral("Die Bootedatei\r\"%1\"\rwurde  n i c h t  gefunden!")
                                     .arg(native(dir.filePath(QStringLiteral("weg.db"))))));
        EXPECT_FALSE(boats.isOpen());
    }
}

TEST_F(MasterFileTabTest, OpenChecksTheFormatAndKeepsThePreviousFileWhenTheChosenOneIsMissing)
{
    clubs.enter();
    prompter.clear();

    // A boat-types file is not a clubs database: refused with the format message, left closed.
    dialogs.queue(boatsFile);
    // The request records the dialog's title and filter. The boat file fails the format check, so
    // the tab is closed and the caption loses its file.
    clubs.runCommand(QStringLiteral("ActClOpen"));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Clubsdatei öffnen..."));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("Club-Daten (*.db)|*.db"));
    EXPECT_TRUE(
        prompter.saw(QStringLiteral("Das Dateiformat von\r\"%1\"\rentspricht  n i c h t  dem Format einer Clubsdatei !")
                         .arg(native(boatsFile))));
    EXPECT_FALSE(clubs.isOpen());
    EXPECT_FALSE(dm.Cl().isActive());
    EXPECT_EQ(clubs.panelCaption(), QStringLiteral("   Club-Datenbank"));

    // A missing file warns; the current file stays what it was.
    prompter.clear();
    // fehlt.db does not exist, so this open ends with the not-found warning.
    dialogs.queue(dir.filePath(QStringLiteral("fehlt.db")));
    clubs.openFile();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die Clubsdatei\r\"%1\"\rwurde  n i c h t  gefunden!")
                                 .arg(native(dir.filePath(QStringLiteral("fehlt.db"))))));
    // The masters keep the last file handed to them, which is the format-refused boat file from
    // the step above.
    EXPECT_EQ(masters.clubsFile(), boatsFile);

    // Cancelling changes nothing; a clubs file opens in both views with its first row current.
    prompter.clear();
    // With nothing queued the scripted dialog gives no file, and the tab stays closed.
    clubs.openFile();
    EXPECT_FALSE(clubs.isOpen());
    dialogs.queue(clubsFile);
    // A clubs file opens both the Cl and Clubs views with the first row current, and its path
    // reaches both the callback and the masters.
    clubs.openFile();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(clubs.isOpen());
    EXPECT_TRUE(dm.Cl().isActive());
    EXPECT_EQ(dm.Clubs().position(), 0);
    EXPECT_EQ(storedClubsFile, clubsFile);
    EXPECT_EQ(masters.clubsFile(), clubsFile);

    // The boat-types tab says "Bootedatei" and has its own dialog title.
    dialogs.queue(clubsFile);
    // The boats tab gets a clubs file here, so its own format message, naming Bootedatei, is
    // checked.
    boats.openFile();
    EXPECT_EQ(dialogs.requests().last().title, QStringLiteral("Boote-Datei öffnen..."));
    EXPECT_EQ(dialogs.requests().last().filter, QStringLiteral("Boote-Daten (*.db)|*.db"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("entspricht  n i c h t  dem Format einer Bootedatei !")));
}

TEST_F(MasterFileTabTest, NewFileAsksBeforeReplacingAndStartsEmptyInEditMode)
{
    boats.enter();
    // The tab is put into select mode first, so the new file's return to edit mode can be seen.
    boats.setMode(Mode::Select);
    ASSERT_EQ(boats.mode(), Mode::Select);
    const int shipped = dm.Boote().recordCount();

    // No to the overwrite question leaves the open database alone.
    dialogs.queue(boatsFile);
    // The chosen path is the open file itself, so the tab asks before overwriting; No keeps the
    // shipped rows.
    prompter.queue(Answer::No);
    boats.runCommand(QStringLiteral("ActBoNew"));
    EXPECT_EQ(dialogs.requests().last().title, QStringLiteral("Neue Bootedatei speichern unter..."));
    EXPECT_TRUE(
        prompter.saw(QStringLiteral("Die Datei  \"%1\"  existiert bereits!  \rÜberschreiben?").arg(native(boatsFile))));
    EXPECT_EQ(dm.Boote().recordCount(), shipped);

    // A path in a new subfolder raises no overwrite question. The tab opens the empty file in edit
    // mode with insert allowed, multi-select stays off while there are no rows, and the file's
    // folder becomes the tab's folder.
    const QString fresh = dir.filePath(QStringLiteral("neu/Boote.db"));
    QDir(dir.path()).mkdir(QStringLiteral("neu"));
    dialogs.queue(fresh);
    boats.newFile();
    EXPECT_TRUE(boats.isOpen());
    EXPECT_TRUE(dm.Bo().isActive());
    EXPECT_EQ(dm.Boote().recordCount(), 0);
    EXPECT_EQ(boats.mode(), Mode::Edit);
    EXPECT_TRUE(boats.insertEnabled());
    EXPECT_FALSE(boats.commandEnabled(QStringLiteral("ActBoMultiSelect")));
    EXPECT_EQ(masters.boatsFile(), fresh);
    EXPECT_EQ(boats.folder(), QFileInfo(fresh).absolutePath());

    // The first boat type goes through the rules: a bad yardstick is refused, then it is stored.
    ASSERT_TRUE(boats.insertRow());
    // A row argument of -1 is used here for the freshly inserted row.
    EXPECT_TRUE(boats.setCell(-1, QStringLiteral("Boot"), QStringLiteral("Pirat")));
    EXPECT_TRUE(boats.setCell(-1, QStringLiteral("Yst"), QStringLiteral("5")));
    prompter.clear();
    // Posting runs the rules: 5 has one digit and is refused with a message. With 117 the post
    // passes, BootIndex is built from the name with counter 1, and multi-select becomes available.
    EXPECT_FALSE(boats.postRow());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!")));
    EXPECT_TRUE(boats.setCell(-1, QStringLiteral("Yst"), QStringLiteral("117")));
    EXPECT_TRUE(boats.postRow());
    EXPECT_EQ(dm.Boote().text(QStringLiteral("BootIndex")), store::keys::buildBootIndex(QStringLiteral("Pirat"), 1));
    EXPECT_TRUE(boats.commandEnabled(QStringLiteral("ActBoMultiSelect")));
}

TEST_F(MasterFileTabTest, SaveAsCopiesTheFileAndOpensTheCopy)
{
    clubs.enter();
    const int shipped = dm.Clubs().recordCount();

    // Cancelled: still open, same file.
    clubs.runCommand(QStringLiteral("ActClSaveAs"));
    EXPECT_EQ(dialogs.requests().last().title, QStringLiteral("Clubsdatei speichern unter..."));
    EXPECT_TRUE(clubs.isOpen());
    EXPECT_EQ(dm.table(store::TableId::Clubs).path(), clubsFile);

    const QString copy = dir.filePath(QStringLiteral("Kopie.db"));
    // The copy becomes the open file with the same row count. Its path shows in the table, the
    // callback and the caption, and no message appears.
    dialogs.queue(copy);
    clubs.saveAs();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dm.table(store::TableId::Clubs).path(), copy);
    EXPECT_TRUE(dm.Cl().isActive());
    EXPECT_EQ(dm.Clubs().recordCount(), shipped);
    EXPECT_EQ(storedClubsFile, copy);
    EXPECT_EQ(clubs.panelCaption(), QStringLiteral("   Club-Datenbank  -  [%1]").arg(native(copy)));

    // A change to the copy leaves the original file as it was.
    ASSERT_TRUE(clubs.insertRow());
    clubs.setCell(-1, QStringLiteral("Club"), QStringLiteral("NEU"));
    clubs.setCell(-1, QStringLiteral("DSVNr"), QStringLiteral("99999"));
    ASSERT_TRUE(clubs.postRow());
    // The original is opened as a separate Table on the clubs schema to count its rows without
    // touching the data module.
    store::Table original(store::schema::clubs());
    original.open(clubsFile);
    EXPECT_EQ(original.rowCount(), shipped);
    original.close();

    // Saving under its own name reopens it without asking to copy onto itself.
    dialogs.queue(copy);
    // The queued Yes answers an overwrite question if one is asked. Afterwards the copy is still
    // the open file, still holds the added row, and no save-as error appears.
    prompter.queue(Answer::Yes);
    clubs.saveAs();
    EXPECT_EQ(dm.table(store::TableId::Clubs).path(), copy);
    EXPECT_EQ(dm.Clubs().recordCount(), shipped + 1);
    EXPECT_FALSE(prompter.saw(QStringLiteral("Beim Speichern unter")));
}

TEST_F(MasterFileTabTest, GridEditingRunsTheClubRulesAndKeepsARefusedRowPending)
{
    clubs.enter();
    store::View& v = dm.Clubs();
    // Row ids and the first club's values are read through the view, so the second row can be made
    // a duplicate of the first.
    ASSERT_TRUE(v.first());
    const store::RowId first = v.currentId();
    const QString firstClub = v.text(QStringLiteral("Club"));
    const QString firstDsv = v.text(QStringLiteral("DSVNr"));
    ASSERT_TRUE(v.next());
    const store::RowId second = v.currentId();

    // Making the second club a copy of the first is refused when the row is left; the row stays
    // pending with the input until it is cancelled.
    EXPECT_TRUE(clubs.setCell(second, QStringLiteral("Club"), firstClub));
    EXPECT_TRUE(clubs.setCell(second, QStringLiteral("DSVNr"), firstDsv));
    prompter.clear();
    // Moving away posts the pending row and the rules refuse the duplicate. The row stays in edit
    // mode with the cursor on the second club, and leave() fails as well until cancelRow drops the
    // input.
    EXPECT_FALSE(clubs.moveTo(first));
    EXPECT_TRUE(prompter.saw(QStringLiteral("existiert bereits!\rEine doppelte Speicherung ist  n i c h t  möglich.")));
    EXPECT_TRUE(v.isEditing());
    EXPECT_EQ(v.currentId(), second);
    EXPECT_FALSE(clubs.leave());
    clubs.cancelRow();
    EXPECT_FALSE(v.isEditing());
    EXPECT_TRUE(clubs.leave());

    // An empty abbreviation is refused as well; a remark alone is stored at once on leaving.
    clubs.enter();
    // The tab is entered again after leaving; an empty Club fails its rule when the row is posted.
    EXPECT_TRUE(clubs.setCell(second, QStringLiteral("Club"), QString()));
    prompter.clear();
    EXPECT_FALSE(clubs.postRow());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte eine Club-Abkürzung eingeben!")));
    clubs.cancelRow();
    // A remark on the first row is written when the tab moves to the second, and lands at index 4
    // of the stored row.
    EXPECT_TRUE(clubs.setCell(first, QStringLiteral("Bemerkung"), QStringLiteral("Steg 3")));
    EXPECT_TRUE(clubs.moveTo(second));
    EXPECT_EQ(dm.table(store::TableId::Clubs).row(first)->at(4).toString(), QStringLiteral("Steg 3"));

    // Search-and-select mode takes no input.
    clubs.setMode(Mode::Select);
    // In select mode setCell refuses the input and insert is disabled.
    EXPECT_FALSE(clubs.setCell(first, QStringLiteral("Bemerkung"), QStringLiteral("x")));
    EXPECT_FALSE(clubs.insertEnabled());
}

TEST_F(MasterFileTabTest, DeletingTheSelectionAsksFirstAndOnlyInSelectMode)
{
    clubs.enter();
    store::View& v = dm.Clubs();
    const int shipped = v.recordCount();
    v.first();
    const store::RowId a = v.currentId();
    v.next();
    const store::RowId b = v.currentId();

    // Marking rows alone enables delete only once the tab is in select mode.
    clubs.setSelection({a, b});
    EXPECT_FALSE(clubs.commandEnabled(QStringLiteral("ActClMultDelete")));
    clubs.setMode(Mode::Select);
    ASSERT_TRUE(clubs.commandEnabled(QStringLiteral("ActClMultDelete")));

    // No keeps every row. Switching to edit cuts the selection to its first row, so both rows are
    // marked again in select mode before the Yes round.
    prompter.queue(Answer::No);
    clubs.runCommand(QStringLiteral("ActClMultDelete"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Möchten Sie die markierten Clubs löschen ?")));
    EXPECT_EQ(v.recordCount(), shipped);
    clubs.setMode(Mode::Edit);
    EXPECT_EQ(clubs.selection(), std::vector<store::RowId>{a}) << "editing keeps the first marked row";
    clubs.setMode(Mode::Select);
    clubs.setSelection({a, b});

    // Yes removes both rows from the table, and the delete command is disabled again.
    prompter.queue(Answer::Yes);
    clubs.runCommand(QStringLiteral("ActClMultDelete"));
    EXPECT_EQ(v.recordCount(), shipped - 2);
    EXPECT_EQ(dm.table(store::TableId::Clubs).row(a), nullptr);
    EXPECT_EQ(dm.table(store::TableId::Clubs).row(b), nullptr);
    EXPECT_FALSE(clubs.commandEnabled(QStringLiteral("ActClMultDelete")));
}

TEST_F(MasterFileTabTest, HelpShowsTheTabsHelpText)
{
    // Help needs no open file; each tab shows its own help text as an information message.
    clubs.runCommand(QStringLiteral("ActClHilfe"));
    boats.runCommand(QStringLiteral("ActBoHilfe"));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("Act_Club-Hilfe"));
    EXPECT_EQ(prompter.messages()[1].text, QStringLiteral("Act_Boot-Hilfe"));
    EXPECT_EQ(prompter.messages()[1].kind, platform::MessageKind::Information);
}

// The export writes every row of the grid beside the database as ".xlsx", asks before replacing
// a file and says when it cannot write.
TEST_F(MasterFileTabTest, ExportWritesAllRowsAsASpreadsheetBesideTheDatabase)
{
    // Per tab: the tab, its command, its database file, the expected sheet name, the start of the
    // success message and the captions of the shown columns in order.
    struct Case {
        MasterFileTab* tab;
        const char* command;
        QString file;
        QString sheet;
        QString doneText;
        QStringList captions;
    };
    const QList<Case> cases{
        {&clubs,
         "ActClExport",
         clubsFile,
         QStringLiteral("Clubs"),
         QStringLiteral("Die Clubdaten"),
         {QStringLiteral("Club"), QStringLiteral("DSVNr"), QStringLiteral("ClubName"), QStringLiteral("Bemerkung")}},
        {&boats,
         "ActBoExport",
         boatsFile,
         QStringLiteral("Boote"),
         QStringLiteral("Die Bootedaten"),
         {QStringLiteral("Aktiv"), QStringLiteral("Boot"), QStringLiteral("Yst"), QStringLiteral("AB"),
          QStringLiteral("Def"), QStringLiteral("Kategorie"), QStringLiteral("Bemerkung")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        MasterFileTab& tab = *c.tab;
        const QString command = QString::fromLatin1(c.command);
        // Export is disabled until the tab has been entered and its database is open.
        EXPECT_FALSE(tab.commandEnabled(command));
        tab.enter();
        ASSERT_TRUE(tab.commandEnabled(command));
        const store::View& v = tab.view();
        // The current row's value in the second captioned column is looked for among the sheet's
        // texts, which shows that data rows were written.
        const QString first = v.text(c.captions[1]);
        // The spreadsheet goes into the database's folder under the same base name, for example
        // Kopie.db would give Kopie.xlsx.
        const QString target =
            QFileInfo(c.file).dir().filePath(QFileInfo(c.file).completeBaseName() + QStringLiteral(".xlsx"));

        prompter.clear();
        tab.runCommand(command);
        EXPECT_TRUE(prompter.saw(c.doneText + QStringLiteral(" wurden erfolgreich als Excel-Tabelle unter \r\"%1\" "
                                                             "gespeichert.")
                                                  .arg(native(target))))
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        testsupport::XlsxFile x = testsupport::XlsxFile::read(target);
        ASSERT_TRUE(x.ok);
        EXPECT_EQ(x.sheetName, c.sheet);
        // One header row plus one row per record of the view.
        EXPECT_EQ(x.rows, v.recordCount() + 1);
        // The shown columns in their order, the hidden key columns left out.
        EXPECT_EQ(x.texts.mid(0, c.captions.size()), c.captions);
        // No cell reference may start in the column after the last caption. With four club
        // captions that column is E, and with seven boat captions it is H, so the hidden key
        // columns are not written.
        EXPECT_FALSE(x.sheetXml.contains(
            QStringLiteral("<c r=\"%1").arg(QChar(static_cast<char16_t>(u'A' + c.captions.size())))));
        EXPECT_TRUE(x.texts.contains(first)) << first.toStdString();

        // Replaced only on Yes.
        tab.setShownColumns([&] { return std::vector<gridexport::Column>{{c.captions[1], QStringLiteral("Zuerst")}}; });
        prompter.clear();
        prompter.queue(Answer::No);
        tab.runCommand(command);
        EXPECT_TRUE(prompter.saw(QStringLiteral("Eine Datei mit dem Namen \r\"%1\" existiert bereits!\rÜberschreiben?")
                                     .arg(native(target))));
        EXPECT_FALSE(prompter.saw(QStringLiteral("erfolgreich")));
        EXPECT_EQ(testsupport::XlsxFile::read(target).texts.mid(0, c.captions.size()), c.captions);
        prompter.queue(Answer::Yes);
        tab.runCommand(command);
        EXPECT_TRUE(prompter.saw(QStringLiteral("erfolgreich")));
        x = testsupport::XlsxFile::read(target);
        EXPECT_EQ(x.texts.first(), QStringLiteral("Zuerst"));
        EXPECT_EQ(x.rows, v.recordCount() + 1);
        // An empty function is passed so the next case exports the grid's own columns.
        tab.setShownColumns({});

        // A target that cannot be replaced (here a folder) is reported and left alone.
        ASSERT_TRUE(QFile::remove(target));
        // A folder with content now sits at the target path. Even after Yes the write fails with
        // its message, no success message appears and the folder stays.
        ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inhalt")));
        prompter.clear();
        prompter.queue(Answer::Yes);
        tab.runCommand(command);
        EXPECT_TRUE(
            prompter.saw(QStringLiteral("Die Datei\r\"%1\"\rlässt sich  n i c h t  schreiben!").arg(native(target))))
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(prompter.saw(QStringLiteral("erfolgreich")));
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inhalt")).isDir());
    }
}

// Opening fails in three places, each with its own message that names its step: the open dialog,
// a file that cannot be read as a database at all, and the automatic opening with a group. The
// database is closed afterwards in every case.
TEST_F(MasterFileTabTest, OpenFailuresNameTheirStepAndLeaveTheDatabaseClosed)
{
    // A file of repeated plain text that cannot be read as a database, used by the Open and
    // Automatic cases.
    const QString broken = dir.filePath(QStringLiteral("kaputt.db"));
    QFile garbage(broken);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray("Dies ist keine Datenbank.\n").repeated(100));
    garbage.close();
    enum class Way { Dialog, Open, Automatic };
    struct Case {
        const char* name;
        Kind kind;
        Way way;
        QString message;
        bool report; // the shared error report comes first
    };
    // Shared by both kinds; each message continues with the kind's file name and the advice to use
    // the open dialog.
    const QString clubsMaybe = QStringLiteral("\rMöglicherweise hat diese Datei  n i c h t  das Format einer ");
    const QList<Case> cases{
        {"clubs dialog", Kind::Clubs, Way::Dialog,
         QStringLiteral("Fehler-Nr.:  520\rBeim Öffnen der Clubsdatei\r\"%1\"\rist ein Fehler aufgetreten!")
             .arg(native(clubsFile)),
         true},
        {"boats dialog", Kind::Boote, Way::Dialog,
         QStringLiteral("Fehler-Nr.:  570\rBeim Öffnen der Bootedatei\r\"%1\"\rist ein Fehler aufgetreten!")
             .arg(native(boatsFile)),
         true},
        {"clubs file", Kind::Clubs, Way::Open,
         QStringLiteral("Fehler-Nr.:  522\rBeim Öffnen der Clubsdatei\r\"%1\"\rist ein Fehler aufgetreten!")
                 .arg(native(broken)) +
             clubsMaybe +
             QStringLiteral("Clubsdatei.\rBitte öffnen Sie die gewünschte Clubsdatei mit dem Öffnen-Dialog."),
         false},
        {"boats file", Kind::Boote, Way::Open,
         QStringLiteral("Fehler-Nr.:  572\rBeim Öffnen der Bootedatei\r\"%1\"\rist ein Fehler aufgetreten!")
                 .arg(native(broken)) +
             clubsMaybe +
             QStringLiteral("Bootedatei.\rBitte öffnen Sie die gewünschte Bootedatei mit dem Öffnen-Dialog."),
         false},
        {"clubs with the group", Kind::Clubs, Way::Automatic,
         QStringLiteral(
             "Fehler-Nr.:  526\rBeim automatischen Öffnen der Clubsdatei\r\"%1\"\rist ein Fehler aufgetreten!")
                 .arg(native(broken)) +
             clubsMaybe +
             QStringLiteral("ClubsDatei.\rBitte öffnen Sie die gewünschte Clubsdatei mit dem Öffnen-Dialog."),
         false},
        {"boats with the group", Kind::Boote, Way::Automatic,
         QStringLiteral(
             "Fehler-Nr.:  576\rBeim automatischen Öffnen der Bootedatei\r\"%1\"\rist ein Fehler aufgetreten!")
                 .arg(native(broken)) +
             clubsMaybe +
             QStringLiteral("Bootedatei.\rBitte öffnen Sie die gewünschte Bootedatei mit dem Öffnen-Dialog."),
         false},
    };
    // Each case starts from the shipped files and an open tab, so the failure under test is what
    // closes it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterFileTab& tab = c.kind == Kind::Clubs ? clubs : boats;
        masters.setClubsFile(clubsFile);
        masters.setBoatsFile(boatsFile);
        tab.enter();
        ASSERT_TRUE(tab.isOpen());
        prompter.clear();
        // Dialog makes the scripted dialog fail, Open picks the broken file, and Automatic closes
        // everything and runs the masters' automatic opening on the broken file.
        if (c.way == Way::Dialog) {
            dialogs.queueFailure();
            tab.openFile();
        } else if (c.way == Way::Open) {
            dialogs.queue(broken);
            tab.openFile();
        } else {
            masters.closeAll();
            if (c.kind == Kind::Clubs) {
                masters.setClubsFile(broken);
                masters.autoOpenClubs();
            } else {
                masters.setBoatsFile(broken);
                masters.autoOpenBoats();
            }
        }
        // Only the dialog failures put the shared error report's text, numbered 520 or 570, before
        // the tab's own message. Every case ends with an error-kind message and the database
        // closed.
        QStringList expected;
        if (c.report)
            expected << platform::ErrorReport::message(c.kind == Kind::Clubs ? 520 : 570);
        expected << c.message;
        EXPECT_EQ(prompter.texts(), expected);
        EXPECT_EQ(prompter.messages().last().kind, platform::MessageKind::Error);
        EXPECT_FALSE(tab.isOpen());
        EXPECT_FALSE((c.kind == Kind::Clubs ? dm.Cl() : dm.Bo()).isActive());
    }
}
