/*
 * Tests the sailor master tab: creating, opening, saving, copying and deleting a master file,
 * moving sailors between the entry table and the master, and exporting the master grid. The
 * fixture installs the master rules into dm, points the tab's settings at the temporary folder and
 * records each rename request in `renamed`. File dialogs and questions are scripted: each queued
 * path or answer serves the next request in order, so a test queues before the call that asks. The
 * checks read the prompter's texts, the tables in dm and the files on disk.
 */
#include "entry/StammTab.h"

#include "EntryFixture.h"
#include "ScriptedFileDialogs.h"
#include "XlsxFile.h"
#include "platform/ErrorReport.h"
#include "store/Schema.h"
#include "store/rules/MasterRules.h"

#include <QDir>
#include <QFile>

using namespace entry;
using platform::Answer;

namespace {

class StammTabTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The master rules go into dm once per test, before any command of the tab runs.
        store::installMasterRules(dm, prompter, report);
        tab.setSettingsFolder(dir.path());
        // Each rename is kept as "from>to", so a test can check that a rekeyed entry passed its
        // old key and its new key.
        tab.setRenameEntry([this](const QString& from, const QString& to) { renamed << from + QLatin1Char('>') + to; });
    }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Messages show paths with native separators, so expected texts are built with this rather
    // than with file().
    QString native(const char* name) const { return QDir::toNativeSeparators(file(name)); }

    // A master file of a few sailors, made through the tab and open afterwards.
    void openNewMaster(const char* name)
    {
        // The queued path answers the save dialog that newFile() opens.
        dialogs.queue(file(name));
        tab.newFile();
        // On failure the prompter's texts are printed joined by '|', which shows why no master was
        // opened.
        ASSERT_TRUE(tab.masterOpen()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    }

    // Inserts and posts one row through the Segler view and returns its id. An empty pkl gives
    // toInt() 0, so the key is then built with class 0.
    store::RowId addEntry(const char* sail, const char* name, const char* first, const char* pkl = "", double ilc = 0)
    {
        store::View& s = dm.Segler();
        s.insert();
        s.setValue(QStringLiteral("SSNr"), store::keys::buildSSNr(QString::fromLatin1(sail), QStringLiteral("GER"),
                                                                  QString::fromLatin1(pkl).toInt()));
        s.setValue(QStringLiteral("SNr"), QString::fromLatin1(sail));
        s.setValue(QStringLiteral("Nat"), QStringLiteral("GER"));
        s.setValue(QStringLiteral("StmName"), QString::fromUtf8(name));
        s.setValue(QStringLiteral("StmVName"), QString::fromLatin1(first));
        s.setValue(QStringLiteral("StmClub"), QStringLiteral("SCN"));
        s.setValue(QStringLiteral("PKl"), QString::fromLatin1(pkl));
        s.setValue(QStringLiteral("SK1"), QString::fromLatin1(pkl));
        s.setValue(QStringLiteral("ILC"), ilc);
        s.setValue(QStringLiteral("CheckIn"), true);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(s.post());
        return s.currentId();
    }

    // Reads the stored value straight from the table row by id, so no view's current row is moved.
    QString entryText(store::RowId id, const char* field)
    {
        const store::Table& t = dm.table(store::TableId::Segler);
        return t.row(id)->at(t.def().fieldIndex(QString::fromLatin1(field))).toString();
    }

    // Members are built in declaration order: report and dialogs must exist before tab, which
    // takes both.
    platform::ErrorReport report{prompter};
    testsupport::ScriptedFileDialogs dialogs;
    StammTab tab{dm, prompter, dialogs, report};
    QStringList renamed;
};

} // namespace

TEST_F(StammTabTest, NewMasterTakesTheNextUnnamedFileAndCancellingRemovesIt)
{
    // Unbenannt1.db and Unbenannt2.db already exist, so the tab must propose Unbenannt3.db as the
    // next unnamed file.
    for (const char* taken : {"Unbenannt1.db", "Unbenannt2.db"}) {
        QFile f(file(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Nothing is queued, so the dialog is cancelled: the proposed file must not be left behind and
    // no master is open.
    tab.runCommand(QStringLiteral("ActStaNew"));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Segler-Stammdatei Speichern unter..."));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("Segler-Stammdaten (*.db)|*.db"));
    EXPECT_EQ(dialogs.requests()[0].fileName, QStringLiteral("Unbenannt3.db"));
    EXPECT_FALSE(QFileInfo::exists(file("Unbenannt3.db")));
    EXPECT_FALSE(tab.masterOpen());
    // Without an open master the caption is only the title; with one it appends "  -  [" plus the
    // native path and "]".
    EXPECT_EQ(tab.panelCaption(), QStringLiteral("   Segler-Stammdatenbank"));

    // Keeping the unnamed name itself asks nothing; another name gets the file and the unnamed one goes.
    dialogs.queue(file("Unbenannt3.db"));
    tab.newFile();
    EXPECT_TRUE(tab.masterOpen());
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    // Unbenannt1 to 3 now exist, so the proposal is Unbenannt4.db; choosing Segler.db instead must
    // leave no Unbenannt4.db.
    openNewMaster("Segler.db");
    EXPECT_EQ(tab.panelCaption(), QStringLiteral("   Segler-Stammdatenbank  -  [%1]").arg(native("Segler.db")));
    EXPECT_FALSE(QFileInfo::exists(file("Unbenannt4.db")));
    EXPECT_EQ(tab.currentFile(), file("Segler.db"));
}

TEST_F(StammTabTest, OpenChecksTheFormatAndSaveAsKeepsOrCopiesTheMaster)
{
    // A clubs file is no sailors master.
    store::Table clubs(store::schema::clubs());
    // A file of the clubs schema is a readable table of the wrong layout, which is what triggers
    // the format message.
    clubs.create(file("Clubs.db"));
    clubs.close();
    dialogs.queue(file("Clubs.db"));
    tab.runCommand(QStringLiteral("ActStaOpen"));
    EXPECT_EQ(dialogs.requests().last().title, QStringLiteral("Segler-Stammdatei öffnen..."));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Das Datei-Format von\r\"%1\"\rentspricht  n i c h t  dem Format einer "
                                            "Seglerstammdatei !")
                                 .arg(native("Clubs.db"))));
    EXPECT_FALSE(tab.masterOpen());

    // A file that cannot be read at all, and a failing dialog, say so with their step numbers; the
    // master is closed after both.
    QFile garbage(file("kaputt.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // A hundred lines of plain text make a file that cannot be read as a table at all.
    garbage.write(QByteArray("Dies ist keine Datenbank.\n").repeated(100));
    garbage.close();
    // A master is opened first so that each case can show it gets closed.
    openNewMaster("Erst.db");
    for (const bool dialogFails : {false, true}) {
        SCOPED_TRACE(dialogFails ? "dialog" : "file");
        // After the first case the master is closed, so Erst.db is reopened before the failing
        // dialog is tried.
        if (!tab.masterOpen()) {
            dialogs.queue(file("Erst.db"));
            tab.openFile();
            ASSERT_TRUE(tab.masterOpen());
        }
        prompter.clear();
        if (dialogFails)
            dialogs.queueFailure();
        else
            dialogs.queue(file("kaputt.db"));
        tab.runCommand(QStringLiteral("ActStaOpen"));
        // A failing dialog reports 751 and names the master that was open, Erst.db; an unreadable
        // file reports 753 and names kaputt.db.
        const QStringList expected =
            dialogFails
                ? QStringList{platform::ErrorReport::message(751),
                              QStringLiteral("Fehler-Nr.:  751\rBeim Öffnen der Seglerstammdatei\r\"%1\"\rist "
                                             "ein Fehler aufgetreten!")
                                  .arg(native("Erst.db"))}
                : QStringList{QStringLiteral("Fehler-Nr.:  753\rBeim Öffnen der Seglerstammdatei\r\"%1\"\rist "
                                             "ein Fehler aufgetreten!\rMöglicherweise hat diese Datei  n i c h t "
                                             " das Format einer Seglerstammdatei.\rBitte öffnen Sie die "
                                             "gewünschte Seglerstammdatei mit dem Öffnen-Dialog.")
                                  .arg(native("kaputt.db"))};
        EXPECT_EQ(prompter.texts(), expected);
        EXPECT_EQ(prompter.messages().last().kind, platform::MessageKind::Error);
        EXPECT_FALSE(tab.masterOpen());
    }

    openNewMaster("Segler.db");
    tab.enter();
    prompter.clear();
    dialogs.queue(file("fehlt.db"));
    tab.openFile();
    // A missing file is only reported: the open master and the current file stay as they were.
    EXPECT_TRUE(prompter.saw(
        QStringLiteral("Die Seglerstammdatei\r\"%1\"\rwurde  n i c h t  gefunden!").arg(native("fehlt.db"))));
    EXPECT_EQ(tab.currentFile(), file("Segler.db"));
    EXPECT_TRUE(tab.masterOpen());

    // Cancelled: open and untouched. Under its own name: asked, then reopened without a copy.
    tab.saveAs();
    EXPECT_TRUE(tab.masterOpen());
    prompter.clear();
    dialogs.queue(file("Segler.db"));
    // Yes answers the overwrite question asked for the file's own name.
    prompter.queue(Answer::Yes);
    tab.saveAs();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?")));
    EXPECT_TRUE(tab.masterOpen());
    // The table path is still Segler.db, so the master was reopened in place rather than copied.
    EXPECT_EQ(dm.table(store::TableId::Stamm).path(), file("Segler.db"));

    addEntry("4711", "Meyer", "Anna");
    tab.setEntrySelection({dm.SeSta().currentId()});
    dm.SeSta().first();
    // The selection is replaced by the first SeSta row, and that row is what entriesToMaster()
    // transfers.
    tab.setEntrySelection({dm.SeSta().currentId()});
    tab.entriesToMaster();
    dialogs.queue(file("Kopie"));
    tab.saveAs();
    // Typed without extension: saved as ".db".
    EXPECT_EQ(dm.table(store::TableId::Stamm).path(), file("Kopie.db"));
    EXPECT_EQ(dm.Stamm().recordCount(), 1);
    // The folder of the last save is kept in the tab's folders.
    EXPECT_EQ(tab.folders().save, dir.path());
}

TEST_F(StammTabTest, DeletingAMasterFileAsksAndClosesItWhenItIsOpen)
{
    openNewMaster("Segler.db");
    dialogs.queue(file("Segler.db"));
    // No leaves both the file and the open master untouched.
    prompter.queue(Answer::No);
    tab.runCommand(QStringLiteral("ActStaDateiDelete"));
    EXPECT_EQ(dialogs.requests().last().title, QStringLiteral("Segler-Stammdatei löschen..."));
    EXPECT_TRUE(
        prompter.saw(QStringLiteral("Soll die Segler-Stammdatei\r\"%1\"\rgelöscht werden?").arg(native("Segler.db"))));
    EXPECT_TRUE(tab.masterOpen());

    dialogs.queue(file("Segler.db"));
    prompter.queue(Answer::Yes);
    tab.deleteFile();
    EXPECT_FALSE(tab.masterOpen());
    EXPECT_FALSE(QFileInfo::exists(file("Segler.db")));
    // After deleting, the current file still holds the name even though the master is closed.
    EXPECT_EQ(tab.currentFile(), file("Segler.db"));

    prompter.clear();
    dialogs.queue(file("Segler.db"));
    prompter.queue(Answer::Yes);
    // The same name a second time finds no file, so the not-found message comes instead of the
    // question.
    tab.deleteFile();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die zu löschende Segler-Stammdatei\r\"%1\"\rwurde  n i c h t  gefunden!")
                                 .arg(native("Segler.db"))));
}

TEST_F(StammTabTest, EntriesGoIntoTheMasterAndUpdateTheSailorOfTheSameName)
{
    openNewMaster("Segler.db");
    // Class 1 is named here so that KlName in the master can be checked, because the entry below
    // has PKl "1".
    dm.classSettings()[1].name = QStringLiteral("Laser");
    const store::RowId anna = addEntry("4711", "Meyer", "Anna", "1", 1.25);
    // With nothing selected the transfer command stays disabled.
    EXPECT_FALSE(tab.commandEnabled(QStringLiteral("ActSeToStamm")));
    tab.setEntrySelection({anna});
    ASSERT_TRUE(tab.commandEnabled(QStringLiteral("ActSeToStamm")));
    tab.runCommand(QStringLiteral("ActSeToStamm"));
    store::View& m = dm.Stamm();
    ASSERT_EQ(m.recordCount(), 1);
    ASSERT_TRUE(m.first());
    // IndName is the name followed by the first name: "Meyer" and "Anna" give "MeyerAnna".
    EXPECT_EQ(m.text(QStringLiteral("IndName")), QStringLiteral("MeyerAnna"));
    // SSNr is right aligned in ten characters: "4711" is led by six spaces.
    EXPECT_EQ(m.text(QStringLiteral("SSNr")), QStringLiteral("      4711"));
    EXPECT_EQ(m.text(QStringLiteral("StmClub")), QStringLiteral("SCN"));
    EXPECT_EQ(m.text(QStringLiteral("KlName")), QStringLiteral("Laser"));
    EXPECT_EQ(m.text(QStringLiteral("RegName")), QStringLiteral("Testregatta"));
    EXPECT_DOUBLE_EQ(m.real(QStringLiteral("ILC")), 1.25);
    // A transfer clears the entry selection.
    EXPECT_TRUE(tab.entrySelection().empty());

    // Again with a blank club and no rating: the club is blanked, the rating kept, no second row.
    store::View& s = dm.Segler();
    ASSERT_TRUE(s.gotoRow(anna));
    s.edit();
    // A null QVariant empties the club, and an ILC of 0 counts as no rating.
    s.setValue(QStringLiteral("StmClub"), QVariant());
    s.setValue(QStringLiteral("ILC"), 0.0);
    ASSERT_TRUE(s.post());
    tab.setEntrySelection({anna});
    tab.entriesToMaster();
    ASSERT_EQ(m.recordCount(), 1);
    m.first();
    EXPECT_TRUE(m.text(QStringLiteral("StmClub")).isEmpty());
    // The second transfer matched Anna's existing master row, blanked the club and kept the
    // earlier ILC of 1.25.
    EXPECT_DOUBLE_EQ(m.real(QStringLiteral("ILC")), 1.25);
}

TEST_F(StammTabTest, MasterSailorsBecomeEntriesAndATransferAgainRekeysTheEntry)
{
    openNewMaster("Segler.db");
    const store::RowId anna = addEntry("4711", "Meyer", "Anna", "1");
    const store::RowId bert = addEntry("815", "Kunz", "Bert", "2");
    tab.setEntrySelection({anna, bert});
    tab.entriesToMaster();
    ASSERT_EQ(dm.Stamm().recordCount(), 2);
    // Anna leaves the group; Bert is still in it.
    dm.Segler().gotoRow(anna);
    dm.Segler().remove();
    // Modified is reset so that later checks show whether a transfer touched dm.
    dm.setModified(false);

    std::vector<store::RowId> all = dm.Stamm().rowIds();
    tab.setMasterSelection(all);
    // Setting a master selection puts the tab into Select mode, where the transfer to entries is
    // enabled.
    ASSERT_EQ(tab.mode(), StammTab::Mode::Select);
    ASSERT_TRUE(tab.commandEnabled(QStringLiteral("ActStammToSe")));
    tab.setMode(StammTab::Mode::Edit);
    // Switching to Edit keeps only the first marked row and disables the transfer.
    EXPECT_EQ(tab.masterSelection(), std::vector<store::RowId>{all.front()}) << "editing keeps the first marked row";
    EXPECT_FALSE(tab.commandEnabled(QStringLiteral("ActStammToSe")));
    tab.setMode(StammTab::Mode::Select);
    tab.setMasterSelection(all);
    // Bert is entered already and would lose his class: asked first, naming him; "Nein" changes
    // nothing, Anna is not entered either.
    prompter.queue(platform::Answer::No);
    tab.runCommand(QStringLiteral("ActStammToSe"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].buttons, platform::Buttons::YesNo);
    // The question names each sailor already entered with nation, sail number and class.
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(
        QStringLiteral("Diese Segler sind schon gemeldet:\r   Kunz Bert, Segel-Nr GER 815, Klasse 2\r")))
        << prompter.messages()[0].text.toStdString();
    EXPECT_FALSE(dm.isModified());
    // After No only Bert's row remains in the entries, and his class is unchanged.
    EXPECT_EQ(dm.table(store::TableId::Segler).rowCount(), 1);
    EXPECT_EQ(entryText(bert, "PKl"), QStringLiteral("2"));
    EXPECT_TRUE(renamed.isEmpty());

    prompter.clear();
    prompter.queue(platform::Answer::Yes);
    tab.runCommand(QStringLiteral("ActStammToSe"));
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
    EXPECT_TRUE(dm.isModified());

    const store::Table& entries = dm.table(store::TableId::Segler);
    ASSERT_EQ(entries.rowCount(), 2);
    // New keys are built with class 0 and counter 0, since a sailor from the master has no class
    // yet.
    const QString annaKey = store::keys::buildSSNr(QStringLiteral("4711"), QStringLiteral("GER"), 0, 0);
    const QString bertKey = store::keys::buildSSNr(QStringLiteral("815"), QStringLiteral("GER"), 0, 0);
    std::optional<store::RowId> newAnna = entries.findKey({annaKey});
    ASSERT_TRUE(newAnna);
    EXPECT_EQ(entryText(*newAnna, "StmName"), QStringLiteral("Meyer"));
    // New entries taken from the master are not checked in.
    EXPECT_EQ(entryText(*newAnna, "CheckIn"), QStringLiteral("false"));
    // Bert's entry is the same row with the key of no class and without its classes.
    EXPECT_EQ(entryText(bert, "SSNr"), bertKey);
    EXPECT_TRUE(entryText(bert, "PKl").isEmpty());
    EXPECT_TRUE(entryText(bert, "SK1").isEmpty());
    // The rename went from Bert's old class-2 key to his new key without a class.
    EXPECT_TRUE(renamed.contains(store::keys::buildSSNr(QStringLiteral("815"), QStringLiteral("GER"), 2) +
                                 QLatin1Char('>') + bertKey));

    // Once more: the existing entries take the next counter.
    tab.setMasterSelection(all);
    prompter.queue(platform::Answer::Yes);
    tab.masterToEntries();
    EXPECT_EQ(entries.rowCount(), 2);
    // Bert's key already exists, so the transfer moves him to counter 1 while the row count stays
    // 2.
    EXPECT_EQ(entryText(bert, "SSNr"), store::keys::buildSSNr(QStringLiteral("815"), QStringLiteral("GER"), 0, 1));
}

// The export writes the grid's columns as text, as an escaped HTML table or as a spreadsheet, all
// rows or the marked ones; other extensions write nothing.
TEST_F(StammTabTest, ExportWritesTextEscapedHtmlOrASpreadsheetOfAllOrTheMarkedRows)
{
    openNewMaster("Segler.db");
    const store::RowId anna = addEntry("4711", "Meyer", "Anna");
    const store::RowId bert = addEntry("815", "<b>Kö</b> & \"X\"", "Bert's");
    tab.setEntrySelection({anna, bert});
    tab.entriesToMaster();
    // Each column is a field name and its caption; the export writes the captions and values in
    // this order.
    tab.setShownColumns([] {
        return std::vector<gridexport::Column>{{QStringLiteral("StmName"), QStringLiteral("St´mann-Name")},
                                               {QStringLiteral("StmVName"), QStringLiteral("Vorname")},
                                               {QStringLiteral("SNr"), QStringLiteral("Segel-Nr")}};
    });
    const std::vector<store::RowId> rows = dm.Stamm().rowIds();
    // Only the second master row is marked, and the htm case shows that it is Bert's.
    tab.setMasterSelection({rows[1]});

    // `which` answers the question of all rows: Yes for all, No for the marked ones, Cancel for
    // nothing.
    struct Case {
        const char* name;
        Answer which;
        bool written;
        QStringList contains;
        QStringList missing;
    };
    const QList<Case> cases{
        {"alle.txt",
         Answer::Yes,
         true,
         {QStringLiteral("St´mann-Name\tVorname\tSegel-Nr"), QStringLiteral("Meyer\tAnna\t4711")},
         {}},
        {"markiert.htm",
         Answer::No,
         true,
         {QStringLiteral("<th>St´mann-Name</th>"),
          QStringLiteral("<td>&lt;b&gt;Kö&lt;/b&gt; &amp; &quot;X&quot;</td><td>Bert&#39;s</td>")},
         {QStringLiteral("Meyer"), QStringLiteral("<b>")}},
        {"abgebrochen.txt", Answer::Cancel, false, {}, {}},
        {"falsch.csv", Answer::Yes, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        dialogs.queue(file(c.name));
        prompter.queue(c.which);
        tab.runCommand(QStringLiteral("ActStaExport"));
        // Every case is asked the question, the csv one too, so the extension is only checked
        // after it.
        EXPECT_TRUE(prompter.saw(QStringLiteral("Möchten Sie  a l l e  Zeilen speichern?")));
        ASSERT_EQ(QFileInfo::exists(file(c.name)), c.written);
        if (!c.written)
            continue;
        QFile f(file(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The only case starting with 'a' is alle.txt, which is read as Latin-1; the htm file is
        // read as UTF-8.
        const QString content = c.name[0] == 'a' ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
        for (const QString& part : c.contains)
            EXPECT_TRUE(content.contains(part)) << part.toStdString() << "\n" << content.toStdString();
        for (const QString& part : c.missing)
            EXPECT_FALSE(content.contains(part)) << part.toStdString();
    }
    // The filters come in the order txt, xlsx, htm, which are the indexes 0, 1 and 2 used further
    // down.
    EXPECT_EQ(dialogs.requests().last().filter,
              QStringLiteral("Text-Dateien (*.txt)|*.txt|Excel-Tabellen (*.xlsx)|*.xlsx|HTML-Dateien (*.htm)|*.htm"));

    // The folder of the last export is kept apart from the save folder.
    EXPECT_EQ(tab.folders().exports, dir.path());

    // Spreadsheets: the old extension ".xls" is written in today's format as ".xlsx".
    struct Sheet {
        const char* chosen;
        const char* written;
        Answer which;
        // The captions take one row: all rows give 3, and the marked row alone gives 2.
        int rows; // with the captions
        QStringList texts;
        QStringList missing;
    };
    const QList<Sheet> sheets{
        {"alle.xlsx",
         "alle.xlsx",
         Answer::Yes,
         3,
         {QStringLiteral("St´mann-Name"), QStringLiteral("Vorname"), QStringLiteral("Segel-Nr"),
          QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("<b>Kö</b> & \"X\""),
          QStringLiteral("Bert's")},
         {}},
        {"markiert.xls", "markiert.xlsx", Answer::No, 2, {QStringLiteral("Bert's")}, {QStringLiteral("Meyer")}},
    };
    for (const Sheet& c : sheets) {
        SCOPED_TRACE(c.chosen);
        prompter.clear();
        dialogs.queue(file(c.chosen));
        prompter.queue(c.which);
        tab.runCommand(QStringLiteral("ActStaExport"));
        // Only the question of all or the marked rows.
        EXPECT_EQ(prompter.messages().size(), 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
        // Choosing ".xls" must leave no file under that name, only the ".xlsx" one.
        if (qstrcmp(c.chosen, c.written) != 0) {
            EXPECT_FALSE(QFileInfo::exists(file(c.chosen)));
        }
        const testsupport::XlsxFile x = testsupport::XlsxFile::read(file(c.written));
        ASSERT_TRUE(x.ok);
        EXPECT_EQ(x.sheetName, QStringLiteral("Segler-Stammdaten"));
        EXPECT_EQ(x.rows, c.rows);
        for (const QString& text : c.texts)
            EXPECT_TRUE(x.texts.contains(text)) << text.toStdString() << "\n" << x.texts.join(u'|').toStdString();
        for (const QString& text : c.missing)
            EXPECT_FALSE(x.texts.contains(text)) << text.toStdString();
    }

    // A file that cannot be written says so and writes nothing.
    for (const char* name : {"fehlt/alle.xlsx", "fehlt/alle.txt", "fehlt/alle.htm"}) {
        SCOPED_TRACE(name);
        prompter.clear();
        dialogs.queue(file(name));
        prompter.queue(Answer::Yes);
        tab.exportGrid();
        EXPECT_TRUE(prompter.saw(QStringLiteral("Die Datei\r\"%1\"\rlässt sich  n i c h t  schreiben!")
                                     .arg(QDir::toNativeSeparators(file(name)))))
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(file(name)));
    }

    // A name typed without extension gets the one of the chosen filter.
    const struct {
        const char* typed;
        int filter;
        const char* written;
    } typedNames[]{{"ohne", 0, "ohne.txt"}, {"ohne", 2, "ohne.htm"}, {"blatt", 1, "blatt.xlsx"}};
    for (const auto& c : typedNames) {
        SCOPED_TRACE(c.written);
        // The second argument is the filter chosen in the dialog, whose extension a bare name
        // takes.
        dialogs.queue(file(c.typed), c.filter);
        prompter.queue(Answer::Yes);
        tab.exportGrid();
        // The request asks the dialog to add the extension of the chosen filter.
        EXPECT_TRUE(dialogs.requests().last().suffixFromFilter);
        EXPECT_TRUE(QFileInfo::exists(file(c.written)));
        EXPECT_FALSE(QFileInfo::exists(file(c.typed)));
    }

    // An existing file is replaced only on Yes.
    prompter.clear();
    dialogs.queue(file("alle.txt"));
    // No answers the overwrite question. The question of all rows never comes, so overwriting is
    // asked first.
    prompter.queue(Answer::No);
    tab.exportGrid();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?")));
    EXPECT_FALSE(prompter.saw(QStringLiteral("Zeilen speichern?")));
}
