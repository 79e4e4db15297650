/*
 * Exercises the entry tab and its entry rules, using scripted club and boat selection windows in
 * place of real ones. Every test starts from three classes: 1 and 2 of kind "P", and 3 of kind
 * "S", which is secondary. The option KombiWert is set to 2 and all classes are chosen. The type
 * helper enters an entry through the panel the way a user would, stores it, and cancels it if
 * storing is refused. Results, keys, row counts and messages are then read back from the data
 * module tables and the prompter. The tests cover key building and renaming, deletes that also
 * remove results and crew rows, the checks on each field, marked-entry editing, which commands and
 * navigator buttons are offered, and the club and boat look-ups.
 */
#include "EntryFixture.h"
#include "entry/AddressDialog.h"
#include "entry/BoatSearch.h"
#include "entry/ClubSearch.h"
#include "entry/LookupDialogs.h"
#include "entry/SeglerTab.h"
#include "platform/ErrorReport.h"
#include "store/rules/MasterRules.h"

#include <functional>

using namespace entry;
using platform::Answer;
using store::TableId;
using store::View;

namespace {

// Runs a scripted action on each selection window instead of showing it.
class ScriptedLookups : public LookupDialogs {
public:
    // Both selection windows close without a choice unless a test installs its own action. The
    // counters record how often each window was asked for, whatever the action does.
    std::function<void(ClubSearch&)> onClub = [](ClubSearch& s) { s.close(); };
    std::function<void(BoatSearch&)> onBoat = [](BoatSearch& s) { s.close(); };
    int clubLists = 0;
    int boatLists = 0;
    void showClubSearch(ClubSearch& s) override
    {
        ++clubLists;
        onClub(s);
    }
    void showBoatSearch(BoatSearch& s) override
    {
        ++boatLists;
        onBoat(s);
    }
    // The address dialog is confirmed at once, with whatever it holds.
    void showAddress(AddressDialog& d) override { d.ok(); }
};

class EntryEditingTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // Class 1 is a "P" class with "2". Class 2 is a "P" class with "5" plus the codes "Y" and
        // "Z", and it is the one the boat tests treat as scored on times. Class 3 is an "S" class,
        // which the panel calls a secondary scoring class.
        addClassRow(1, "P", "2");
        addClassRow(2, "P", "5", "Y", "Z");
        addClassRow(3, "S", "2");
        rules = std::make_unique<EntryRules>(dm, prompter);
        // The tab gets the scripted lookups by address, so it calls them instead of showing
        // windows. The fixture's lookups member must therefore live as long as the tab.
        tab = std::make_unique<SeglerTab>(dm, prompter, *rules, &lookups);
        setOption("KombiWert", 2);
        // Chooses "A", all classes, so that entries of any class are shown in the grid. The choice
        // is asserted, because every test depends on it.
        ASSERT_TRUE(tab->Ed2KlNrExit(QStringLiteral("A")));
    }

    // Types an entry into the panel and stores it.
    bool type(const char* nat, const char* sail, const char* pkl, const char* sk1 = "")
    {
        // The country is typed only when one is given. With an empty nat the new entry keeps
        // whatever country newEntry put into the panel.
        tab->newEntry();
        if (*nat)
            tab->setText(QStringLiteral("EdNat"), QString::fromLatin1(nat));
        tab->setText(QStringLiteral("EdSNr"), QString::fromLatin1(sail));
        tab->setText(QStringLiteral("EdPKl"), QString::fromLatin1(pkl));
        if (*sk1)
            tab->setText(QStringLiteral("EdSK1"), QString::fromLatin1(sk1));
        if (tab->storeEntry())
            return true;
        // A refused entry is cancelled so the next call starts without a pending insert. Without
        // this, the following newEntry would begin while the refused row was still being edited.
        tab->cancelEntry();
        return false;
    }

    // Writes a result row straight into Ergeb, bypassing any panel, under the entry key. The race
    // number is given as both Wfx and Wf.
    void addResult(const QString& key, int race)
    {
        View& e = dm.Ergeb();
        e.insert();
        e.setValue(QStringLiteral("SSNr"), key);
        e.setValue(QStringLiteral("Wfx"), race);
        e.setValue(QStringLiteral("Wf"), race);
        e.post();
    }

    // Collects column 0 of every Segler row, which is the key compared with buildSSNr elsewhere.
    // The list is sorted so tests do not depend on the table's row order.
    QStringList keys()
    {
        QStringList out;
        for (const auto& [id, row] : dm.table(TableId::Segler).rows())
            out << row[0].toString();
        out.sort();
        return out;
    }

    // Makes the entry with this sail number current in the Segler view, which is the row the panel
    // then edits.
    bool locateSail(const char* sail) { return dm.Segler().locate(QStringLiteral("SNr"), QString::fromLatin1(sail)); }

    ScriptedLookups lookups;
    std::unique_ptr<EntryRules> rules;
    std::unique_ptr<SeglerTab> tab;
};

// Only the start of the duplicate message is given, since prompter.saw is used with it as a
// partial text.
const QString kDuplicate = QStringLiteral("Diese Segel-Nummer ist unter diesem Nationalitäts-Kennzeichen");

} // namespace

TEST_F(EntryEditingTest, SailNumbersAreUniquePerCountryAndClass)
{
    // With "Land" on, the country is part of the uniqueness check. "GER 123" is refused a second
    // time in class 1 but accepted in class 2. "ger" is refused in class 2 because it matches
    // "GER" there. "7" and "007" are kept apart.
    setOption("Land", true);
    struct Case {
        const char* nat;
        const char* sail;
        const char* pkl;
        bool accepted;
    } cases[] = {{"GER", "123", "1", true}, {"GER", "123", "1", false}, {"GER", "123", "2", true},
                 {"DEN", "123", "1", true}, {"ger", "123", "2", false}, {"GER", "7", "1", true},
                 {"GER", "007", "1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nat) + c.sail + "/" + c.pkl);
        prompter.clear();
        EXPECT_EQ(type(c.nat, c.sail, c.pkl), c.accepted);
        EXPECT_EQ(prompter.saw(kDuplicate), !c.accepted);
    }
    // The key pads the sail number on the left and carries the country, so "123" and "007" give
    // different keys. Five cases are accepted, which matches the five rows checked below.
    EXPECT_TRUE(keys().contains(QStringLiteral("00       123GER&&&0100")));
    EXPECT_TRUE(keys().contains(QStringLiteral("00       007GER&&&0100")));
    EXPECT_EQ(dm.table(TableId::Segler).rowCount(), 5);
}

TEST_F(EntryEditingTest, EntriesWithoutClassGetACounter)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(type("", "123", ""));
    // Three entries with the same sail number and no class are all accepted. Their keys differ
    // only in the last four characters, which count up from 0000.
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("00       123###&&&0000"), QStringLiteral("00       123###&&&0001"),
                                   QStringLiteral("00       123###&&&0002")}));
    // An empty sail number is refused.
    prompter.clear();
    EXPECT_FALSE(type("", "", "1"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte eine Segel-Nummer eingeben!")));
}

// The entry 55 in class 2 gets two results and a crew name, so the move of each can be checked
// when the sail number changes.
TEST_F(EntryEditingTest, RenamingMovesResultsAndCrewOnYesOnly)
{
    ASSERT_TRUE(type("", "55", "2"));
    const QString oldKey = store::keys::buildSSNr(QStringLiteral("55"), QString(), 2);
    addResult(oldKey, 1);
    addResult(oldKey, 2);
    locateSail("55");
    // The crew row edited here already exists: typing the entry created it, as the delete test
    // also asserts for its key.
    dm.Crew().edit();
    dm.Crew().setValue(QStringLiteral("Crew4Name"), QStringLiteral("Meier"));
    dm.Crew().post();

    // Answering "No" to the rename question makes exitField return false and takes the edit back.
    // The old key stays as the only one.
    prompter.queue(Answer::No);
    tab->setText(QStringLiteral("EdSNr"), QStringLiteral("56"));
    EXPECT_FALSE(tab->exitField(QStringLiteral("EdSNr")));
    EXPECT_FALSE(dm.Segler().isEditing());
    EXPECT_EQ(keys(), QStringList{oldKey});

    prompter.queue(Answer::Yes);
    locateSail("55");
    tab->setText(QStringLiteral("EdSNr"), QStringLiteral("56"));
    // Answering "Yes" rewrites the key everywhere. Both result rows get the new key in column 0
    // and "56" in column 4, and the one crew row moves to the new key with its name.
    EXPECT_TRUE(tab->exitField(QStringLiteral("EdSNr")));
    const QString newKey = store::keys::buildSSNr(QStringLiteral("56"), QString(), 2);
    EXPECT_EQ(keys(), QStringList{newKey});
    int moved = 0;
    for (const auto& [id, row] : dm.table(TableId::Ergeb).rows()) {
        EXPECT_EQ(row[0].toString(), newKey);
        EXPECT_EQ(row[4].toString(), QStringLiteral("56"));
        ++moved;
    }
    EXPECT_EQ(moved, 2);
    const auto crew = dm.table(TableId::Crew).findKey({newKey});
    ASSERT_TRUE(crew);
    EXPECT_EQ(dm.table(TableId::Crew).row(*crew)->at(1).toString(), QStringLiteral("Meier"));
    EXPECT_EQ(dm.table(TableId::Crew).rowCount(), 1);

    // A changed primary class renames without asking.
    prompter.clear();
    locateSail("56");
    // Changing the primary class from 2 to 1 renames the entry without a question. The first
    // result row then carries the key rebuilt with class 1.
    tab->setText(QStringLiteral("EdPKl"), QStringLiteral("1"));
    EXPECT_TRUE(tab->exitField(QStringLiteral("EdPKl")));
    EXPECT_TRUE(tab->storeEntry());
    EXPECT_EQ(prompter.messages().size(), 0);
    EXPECT_EQ(dm.table(TableId::Ergeb).row(dm.table(TableId::Ergeb).rows().begin()->first)->at(0).toString(),
              store::keys::buildSSNr(QStringLiteral("56"), QString(), 1));
}

TEST_F(EntryEditingTest, DeletingAnEntryRemovesResultsCrewAndClosesNumbering)
{
    // Four entries in class 1 are created. Entries 2 and 3 each get one result, so deleting entry
    // 2 can be seen to leave entry 3's result alone.
    for (const char* sail : {"1", "2", "3", "4"})
        ASSERT_TRUE(type("", sail, "1"));
    const QString key2 = store::keys::buildSSNr(QStringLiteral("2"), QString(), 1);
    addResult(key2, 1);
    addResult(store::keys::buildSSNr(QStringLiteral("3"), QString(), 1), 1);
    ASSERT_TRUE(dm.table(TableId::Crew).findKey({key2}));
    locateSail("2");
    // A helmsman name is stored so that the question can name the entry "Meyer, Hans".
    tab->setText(QStringLiteral("EdStmName"), QStringLiteral("Meyer"));
    tab->setText(QStringLiteral("EdStmVName"), QStringLiteral("Hans"));
    ASSERT_TRUE(tab->storeEntry());

    // The question names the entry; "Nein" keeps it with its results.
    prompter.clear();
    prompter.queue(platform::Answer::No);
    EXPECT_FALSE(tab->deleteEntry());
    ASSERT_EQ(prompter.messages().size(), 1);
    // The question names the sail number and the quoted "last, first" name, then continues after a
    // "\r" with a note about results and crew data.
    EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("Soll der Segler  2  \"Meyer, Hans\"  wirklich gelöscht "
                                                          "werden?\rSeine Ergebnisse und Crew-Daten werden ebenfalls "
                                                          "gelöscht."));
    EXPECT_EQ(dm.table(TableId::Segler).rowCount(), 4);
    EXPECT_EQ(dm.table(TableId::Ergeb).rowCount(), 2);

    prompter.queue(platform::Answer::Yes);
    // "Yes" removes entry 2's result and its crew row. Column 1 of the remaining entries, read in
    // view order, is then 1, 2, 3, so the gap left by number 2 is closed.
    EXPECT_TRUE(tab->deleteEntry());
    EXPECT_EQ(dm.table(TableId::Ergeb).rowCount(), 1);
    EXPECT_FALSE(dm.table(TableId::Crew).findKey({key2}));
    QList<int> numbers;
    for (const store::RowId id : dm.Segler().rowIds())
        numbers << dm.table(TableId::Segler).row(id)->at(1).toInt();
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
}

TEST_F(EntryEditingTest, DeleteQuestionNamesTheSailNumberAndDropsANewEntryWithoutAsking)
{
    setOption("Land", true);
    ASSERT_TRUE(type("GER", "123", "1"));
    prompter.clear();
    prompter.queue(platform::Answer::No);
    EXPECT_FALSE(tab->deleteEntry());
    // With "Land" on and no name given, the question names the entry by country and sail number
    // instead of a quoted name.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Soll der Segler  GER 123  wirklich gelöscht werden?\rSeine "
                                                           "Ergebnisse und Crew-Daten werden ebenfalls gelöscht.")});
    prompter.clear();
    // A new entry not yet stored is dropped without a question, which leaves only the stored GER
    // 123 row.
    tab->newEntry();
    EXPECT_TRUE(tab->deleteEntry());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(dm.table(TableId::Segler).rowCount(), 1);
}

TEST_F(EntryEditingTest, NewEntryTakesTheCountryOfTheLastOne)
{
    setOption("Land", true);
    ASSERT_TRUE(type("DEN", "9", "1"));
    // The new entry starts with the country of the entry stored last and with CheckIn off. After
    // the cancel, Regatta's LastLK still holds "DEN".
    tab->newEntry();
    EXPECT_EQ(tab->text(QStringLiteral("EdNat")), QStringLiteral("DEN"));
    EXPECT_FALSE(dm.Segler().boolean(QStringLiteral("CheckIn")));
    tab->cancelEntry();
    EXPECT_EQ(dm.Regatta().text(QStringLiteral("LastLK")), QStringLiteral("DEN"));
}

TEST_F(EntryEditingTest, ClassChoice)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* shown;
        const char* message;
    } cases[] = {
        {"a", true, "  A", ""},
        {" 2", true, "  2", ""},
        {"7", false, "", "Die Klassen-Nr. 7 existiert nicht!"},
        {"16", false, "", "Gültige Klassennummern sind 1 bis 15 oder \"A\" für Alle Klassen."},
        {"3", true, "  3", "kennzeichnet eine sekundäre Wertungsklasse!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.clear();
        // Each case starts in single selection. After the last case the mode reads Search, so the
        // accepted choice of class 3 did not keep the mode that was set before it.
        tab->setMode(GridMode::SingleSelection);
        EXPECT_EQ(tab->Ed2KlNrExit(QString::fromLatin1(c.text)), c.accepted);
        EXPECT_EQ(tab->classText(), QString::fromLatin1(c.shown));
        if (*c.message)
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
        else
            EXPECT_TRUE(prompter.messages().isEmpty());
    }
    EXPECT_EQ(tab->mode(), GridMode::Search);
    EXPECT_EQ(tab->classNameDisplay(), QStringLiteral("Klasse 3  (S)"));
}

TEST_F(EntryEditingTest, PanelFollowsOptionsAndClass)
{
    // The option IndYstK is set before any class is chosen, so each layout below is built with it.
    setOption("IndYstK", true);
    // Class 1 hides the boat field, shows two crew rows and locks the primary class.
    tab->Ed2KlNrExit(QStringLiteral("1"));
    EXPECT_FALSE(tab->layout().isVisible(QStringLiteral("EdBoot")));
    EXPECT_EQ(tab->layout().crewRows, 2);
    EXPECT_FALSE(tab->layout().primaryClassEditable);
    // Class 2 shows the yardstick fields and crew rows up to five but not six. It also shows SK2
    // but not SK3, and hides ILC. The country field stays hidden because "Land" is not set.
    tab->Ed2KlNrExit(QStringLiteral("2"));
    EXPECT_TRUE(tab->layout().isVisible(QStringLiteral("EdYst")));
    EXPECT_TRUE(tab->layout().isVisible(QStringLiteral("EdYstK")));
    EXPECT_TRUE(tab->layout().isVisible(QStringLiteral("EdCrew5N")));
    EXPECT_FALSE(tab->layout().isVisible(QStringLiteral("EdCrew6N")));
    EXPECT_FALSE(tab->layout().isVisible(QStringLiteral("EdILC")));
    EXPECT_TRUE(tab->layout().isVisible(QStringLiteral("EdSK2")));
    EXPECT_FALSE(tab->layout().isVisible(QStringLiteral("EdSK3")));
    EXPECT_FALSE(tab->layout().isVisible(QStringLiteral("EdNat")));
    // The option ResB5 changes the yacht field's caption only after relayout is called.
    setOption("ResB5", true);
    tab->relayout();
    EXPECT_EQ(tab->layout().yachtField, QStringLiteral("Sonstiges"));
}

TEST_F(EntryEditingTest, FieldChecks)
{
    // Entry 10 in class 1 is the row every case edits. It is located again before each case and
    // cancelled after it.
    ASSERT_TRUE(type("", "10", "1"));
    struct Case {
        const char* control;
        const char* typed;
        bool accepted;
        const char* field;
        QVariant stored;
    } cases[] = {
        {"EdYstK", "5", true, "YstckK", QStringLiteral("+5")},
        {"EdYstK", "-3", true, "YstckK", QStringLiteral("-3")},
        {"EdYstK", "+0", false, "YstckK", {}},
        {"EdYstK", "0", false, "YstckK", {}},
        {"EdYstK", "10", false, "YstckK", {}},
        {"EdTeam", "3", true, "Tage", QStringLiteral("3")},
        {"EdTeam", "x", false, "Tage", {}},
        {"EdPKl", "3", false, "PKl", {}},
        {"EdPKl", "9", false, "PKl", {}},
        {"EdSK1", "1", false, "SK1", {}},
        {"EdSK1", "3", true, "SK1", QStringLiteral("3")},
        {"EdStGeld", "25,5", true, "StGeld", 25.5},
        {"EdStGeld", "1000", false, "StGeld", {}},
        {"EdGPH", "785,2", true, "GPH", 785.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.typed);
        prompter.clear();
        locateSail("10");
        tab->setText(QString::fromLatin1(c.control), QString::fromLatin1(c.typed));
        // A case is accepted exactly when no message is raised, and a refused value leaves the
        // field empty.
        EXPECT_EQ(tab->exitField(QString::fromLatin1(c.control)), c.accepted);
        EXPECT_EQ(prompter.messages().isEmpty(), c.accepted);
        const QVariant value = dm.Segler().value(QString::fromLatin1(c.field));
        // Doubles are compared with a tolerance, since 25.5 and 785.2 come from parsing text.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_NEAR(value.toDouble(), c.stored.toDouble(), 1e-4);
        else
            EXPECT_EQ(value.toString(), c.stored.toString());
        // Cancelling throws away the accepted value, so every case is checked against the stored
        // row, not the one before it.
        tab->cancelEntry();
    }
    // A birth year takes digits only.
    prompter.clear();
    locateSail("10");
    // The birth year is refused while it is being typed, and nothing is stored, with no need to
    // leave the field.
    tab->setText(QStringLiteral("EdStmJG"), QStringLiteral("8a"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte die letzten beiden Stellen des Geburtsjahrganges")));
    EXPECT_TRUE(dm.Segler().isNull(QStringLiteral("StmJG")));
}

TEST_F(EntryEditingTest, BirthDatesSetTheYearAlsoForCrewFour)
{
    ASSERT_TRUE(type("", "10", "2"));
    locateSail("10");
    // A full date "03/04/98" also fills the two-digit year field StmJG with "98".
    tab->setText(QStringLiteral("EdStmJGL"), QStringLiteral("03/04/98"));
    tab->exitField(QStringLiteral("EdStmJGL"));
    EXPECT_EQ(dm.Segler().text(QStringLiteral("StmJG")), QStringLiteral("98"));
    tab->storeEntry();
    tab->setText(QStringLiteral("EdCrew4JG"), QStringLiteral("77"));
    tab->exitField(QStringLiteral("EdCrew4JG"));
    EXPECT_EQ(dm.Crew().text(QStringLiteral("Crew4JG")), QStringLiteral("77"));
    // A date without a year empties Crew4JG. The partial text is still stored, and the crew edit
    // is posted rather than left open.
    tab->setText(QStringLiteral("EdCrew4JGL"), QStringLiteral("03/04/"));
    tab->exitField(QStringLiteral("EdCrew4JGL"));
    EXPECT_FALSE(dm.Crew().isEditing());
    EXPECT_TRUE(dm.Crew().text(QStringLiteral("Crew4JG")).isEmpty());
    EXPECT_EQ(dm.Crew().text(QStringLiteral("Crew4JGL")), QStringLiteral("03/04/"));
}

TEST_F(EntryEditingTest, BulkEditingOfMarkedEntries)
{
    for (const char* sail : {"1", "2", "3", "4"})
        ASSERT_TRUE(type("", sail, "1"));
    // Multiple selection with no marks offers no bulk commands. Marking rows 0, 1 and 3, which are
    // sails 1, 2 and 4, enables them, and the primary class can be edited in bulk while all
    // classes are chosen.
    tab->setMode(GridMode::MultiSelection);
    EXPECT_FALSE(tab->bulkCommandsEnabled());
    tab->setMarked({0, 1, 3});
    EXPECT_TRUE(tab->bulkCommandsEnabled());
    EXPECT_TRUE(tab->bulkControlEnabled(QStringLiteral("EdPKl"))); // all-classes mode
    tab->setText(QStringLiteral("EdStGeld"), QStringLiteral("30"));
    tab->exitField(QStringLiteral("EdStGeld"));
    tab->setChecked(QStringLiteral("CheckEditChIn"), true);
    // A refused class records nothing.
    tab->setText(QStringLiteral("EdSK1"), QStringLiteral("1"));
    EXPECT_FALSE(tab->exitField(QStringLiteral("EdSK1")));
    EXPECT_TRUE(tab->postBulk());
    int changed = 0;
    for (const auto& [id, row] : dm.table(TableId::Segler).rows()) {
        // Column 3 holds the sail number, so sail 3 is the one unmarked entry. The marked entries
        // get CheckIn and a fee of 30, the unmarked one keeps 0, and none gets an SK1.
        const bool marked = row[3].toString() != QStringLiteral("3");
        EXPECT_EQ(row[dm.Segler().fieldIndex(QStringLiteral("CheckIn"))].toBool(), marked);
        EXPECT_EQ(row[dm.Segler().fieldIndex(QStringLiteral("StGeld"))].toDouble(), marked ? 30.0 : 0.0);
        EXPECT_TRUE(row[dm.Segler().fieldIndex(QStringLiteral("SK1"))].toString().isEmpty());
        changed += marked;
    }
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(tab->markedCount(), 0);

    // Posting without pending values changes nothing and clears the marks.
    dm.setModified(false);
    tab->setMarked({0, 1});
    EXPECT_TRUE(tab->postBulk());
    EXPECT_EQ(tab->markedCount(), 0);
    EXPECT_FALSE(dm.isModified());
}

TEST_F(EntryEditingTest, DeleteCommands)
{
    ASSERT_TRUE(type("", "1", "1"));
    // Sails 2 and 4 name class 3 as their secondary class, while 1 and 3 do not.
    ASSERT_TRUE(type("", "2", "2", "3"));
    ASSERT_TRUE(type("", "3", "2"));
    ASSERT_TRUE(type("", "4", "1", "3"));
    tab->Ed2KlNrExit(QStringLiteral("3"));
    prompter.clear();
    prompter.queue(Answer::Yes);
    // With class 3 chosen, "delete all" removes only sails 2 and 4, after one "Yes". The last
    // message is a warning, and the grid falls back to single selection.
    EXPECT_TRUE(tab->deleteAll());
    EXPECT_EQ(prompter.messages().last().kind, platform::MessageKind::Warning);
    QStringList left;
    for (const auto& [id, row] : dm.table(TableId::Segler).rows())
        left << row[3].toString();
    EXPECT_EQ(left, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(tab->mode(), GridMode::SingleSelection);

    tab->Ed2KlNrExit(QStringLiteral("A"));
    tab->setMode(GridMode::MultiSelection);
    tab->setMarked({0});
    prompter.queue(Answer::No);
    EXPECT_FALSE(tab->deleteMarked());
    prompter.queue(Answer::Yes);
    // The first delete is refused with "No". The second, with "Yes", removes the marked row and
    // leaves one entry, whose running number is 1.
    EXPECT_TRUE(tab->deleteMarked());
    EXPECT_EQ(dm.table(TableId::Segler).rowCount(), 1);
    EXPECT_EQ(dm.Segler().integer(QStringLiteral("LNr")), 1);
}

// "&Quittung drucken" stores what was typed for the marked entries, hands their keys to the
// receipt printer and clears the marks; outside multiple selection the current entry is printed.
TEST_F(EntryEditingTest, ReceiptsOfTheMarkedEntries)
{
    for (const char* sail : {"1", "2", "3"})
        ASSERT_TRUE(type("", sail, "1"));
    QList<QStringList> printed;
    // Printing is refused while no receipt printer has been set.
    EXPECT_FALSE(tab->printReceipts()) << "no printer";
    tab->setReceiptPrinter([&printed](const QStringList& keys) { printed << keys; });
    // Finds the sail number for a printed key by scanning every Segler row for a matching SSNr.
    auto sailOf = [this](const QString& key) {
        const store::Table& t = dm.table(TableId::Segler);
        for (const auto& [id, row] : t.rows())
            if (row[static_cast<size_t>(t.def().fieldIndex(QStringLiteral("SSNr")))].toString() == key)
                return row[static_cast<size_t>(t.def().fieldIndex(QStringLiteral("SNr")))].toString();
        return QString();
    };
    tab->setMode(GridMode::MultiSelection);
    tab->setMarked({0, 2});
    // The fee typed for the marked entries is on their receipts.
    tab->setText(QStringLiteral("EdStGeld"), QStringLiteral("30"));
    tab->exitField(QStringLiteral("EdStGeld"));
    // The fee typed for the marks is stored before printing, so both marked rows hold 30 and the
    // fees add up to 60. The keys of sails 1 and 3 go to the printer in a single call, and the
    // marks are cleared afterwards.
    ASSERT_TRUE(tab->printReceipts());
    ASSERT_EQ(printed.size(), 1);
    QStringList sails;
    for (const QString& key : printed.front())
        sails << sailOf(key);
    EXPECT_EQ(sails, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    double fees = 0;
    for (const auto& [id, row] : dm.table(TableId::Segler).rows())
        fees += row[static_cast<size_t>(dm.Segler().fieldIndex(QStringLiteral("StGeld")))].toDouble();
    EXPECT_DOUBLE_EQ(fees, 60.0);
    EXPECT_EQ(tab->markedCount(), 0);
    EXPECT_FALSE(tab->commandEnabled(SegCommand::Receipts));
    // With the marks gone there is nothing to print in multiple selection, so both the command and
    // the call are refused.
    EXPECT_FALSE(tab->printReceipts());

    tab->setMode(GridMode::SingleSelection);
    tab->selectRow(1);
    // In single selection the current row, sail 2, is printed alone.
    ASSERT_TRUE(tab->printReceipts());
    ASSERT_EQ(printed.size(), 2);
    ASSERT_EQ(printed.back().size(), 1);
    EXPECT_EQ(sailOf(printed.back().front()), QStringLiteral("2"));
}

// Which grid commands are offered: the empty grid offers single selection only (and switches to
// it), a filled one all modes and "delete all"; "Markierte Segler Löschen" and "&Quittung drucken"
// need a current entry, in multiple selection a marked one; closed entries offer nothing.
TEST_F(EntryEditingTest, CommandsFollowTheGrid)
{
    using C = SegCommand;
    // Gathers the names of the enabled commands in one fixed order and joins them with spaces.
    // Each expectation therefore compares a single string, such as "single" for an empty grid.
    const auto offered = [&] {
        QStringList names;
        const std::pair<C, const char*> all[] = {{C::Search, "search"},          {C::Edit, "edit"},
                                                 {C::SingleSelection, "single"}, {C::MultiSelection, "multi"},
                                                 {C::DeleteMarked, "marked"},    {C::DeleteAll, "all"},
                                                 {C::Receipts, "receipts"}};
        for (const auto& [command, name] : all)
            if (tab->commandEnabled(command))
                names << QString::fromLatin1(name);
        return names.join(u' ').toStdString();
    };
    tab->setMode(GridMode::MultiSelection);
    // Class 1 has no entries yet. Choosing it offers single selection only and switches the grid
    // away from the multiple selection set just before.
    ASSERT_TRUE(tab->Ed2KlNrExit(QStringLiteral("1")));
    EXPECT_EQ(offered(), "single");
    EXPECT_EQ(tab->mode(), GridMode::SingleSelection) << "the empty grid switches to single selection";

    ASSERT_TRUE(type("", "1", "1"));
    ASSERT_TRUE(type("", "2", "1"));
    EXPECT_EQ(offered(), "search edit single multi marked all receipts");
    // In search and edit mode the current entry counts as marked, so deleting it is offered.
    for (const GridMode mode : {GridMode::Search, GridMode::Edit}) {
        tab->setMode(mode);
        EXPECT_TRUE(tab->commandEnabled(C::DeleteMarked));
    }
    tab->setMode(GridMode::MultiSelection);
    // Multiple selection with no mark drops "marked" and "receipts". Marking row 1 brings both
    // back.
    EXPECT_EQ(offered(), "search edit single multi all");
    tab->setMarked({1});
    EXPECT_EQ(offered(), "search edit single multi marked all receipts");

    // Outside multiple selection the current entry is the marked one; a new one is not marked.
    tab->setMode(GridMode::SingleSelection);
    tab->newEntry();
    EXPECT_FALSE(tab->commandEnabled(C::DeleteMarked));
    EXPECT_FALSE(tab->commandEnabled(C::Receipts));
    // A new, unstored entry counts as unmarked, so the delete of marked entries is refused without
    // a question.
    EXPECT_FALSE(tab->deleteMarked());
    tab->cancelEntry();
    tab->selectRow(0);
    prompter.queue(Answer::Yes);
    // The current entry, sail 1, is deleted after a "Yes", which leaves sail 2 as the current row.
    EXPECT_TRUE(tab->deleteMarked());
    ASSERT_EQ(dm.table(TableId::Segler).rowCount(), 1);
    EXPECT_EQ(dm.Segler().text(QStringLiteral("SNr")), QStringLiteral("2"));

    tab->setMode(GridMode::Edit);
    prompter.queue(Answer::Yes);
    // Deleting the last entry empties the grid. The mode falls back to single selection, which is
    // then the only command offered.
    EXPECT_TRUE(tab->deleteEntry());
    EXPECT_EQ(tab->mode(), GridMode::SingleSelection);
    EXPECT_EQ(offered(), "single");

    // With the Segler views closed, no command is offered at all.
    dm.closeViews(TableId::Segler);
    EXPECT_EQ(offered(), "");
}

// The navigator under the grid asks the tab which of its buttons work: the page used to read this
// from the views itself.
TEST_F(EntryEditingTest, NavigatorFollowsTheEditAndTheMarks)
{
    using B = SegNavButton;
    // Gathers the names of the enabled navigator buttons in one fixed order and joins them with
    // spaces, so each expectation compares a single string.
    const auto offered = [&] {
        QStringList names;
        const std::pair<B, const char*> all[] = {
            {B::Insert, "insert"}, {B::Delete, "delete"}, {B::Post, "post"}, {B::Cancel, "cancel"}};
        for (const auto& [button, name] : all)
            if (tab->navigatorEnabled(button))
                names << QString::fromLatin1(name);
        return names.join(u' ').toStdString();
    };
    ASSERT_TRUE(type("", "1", "1"));
    EXPECT_EQ(offered(), "insert delete");
    tab->newEntry();
    EXPECT_EQ(offered(), "insert delete post cancel") << "a new entry is dropped with delete or cancel";
    tab->cancelEntry();
    tab->setMode(GridMode::Search);
    EXPECT_EQ(offered(), "delete") << "no new entries in search mode";

    tab->setMode(GridMode::MultiSelection);
    EXPECT_EQ(offered(), "insert delete");
    tab->setMarked({0});
    // Marked entries make "post" available. "Cancel" appears only once a value for the marks is
    // waiting.
    EXPECT_EQ(offered(), "insert delete post") << "marked entries can be stored (and their receipts printed)";
    tab->setText(QStringLiteral("EdStGeld"), QStringLiteral("20"));
    ASSERT_TRUE(tab->exitField(QStringLiteral("EdStGeld")));
    EXPECT_EQ(offered(), "insert delete post cancel") << "a value for the marked entries waits";

    // The empty class choice is accepted. Typing "9" afterwards, without leaving the field, leaves
    // no chosen class, so every button is disabled.
    ASSERT_TRUE(tab->Ed2KlNrExit(QString()));
    tab->Ed2KlNrChange(QStringLiteral("9"));
    EXPECT_EQ(offered(), "") << "nothing without a chosen class";
    dm.closeViews(TableId::Segler);
    EXPECT_EQ(offered(), "");
}

TEST_F(EntryEditingTest, BirthSortPutsYearsUpToThirtyInThisCentury)
{
    // The years 31, 30, none and 05 go to sails 1 to 4. Two-digit years up to 30 are placed in the
    // 2000s and 31 in the 1900s, and the missing year sorts first with an empty sort value.
    const char* years[] = {"31", "30", "", "05"};
    int i = 0;
    for (const char* year : years) {
        ASSERT_TRUE(type("", QByteArray::number(++i).constData(), "1"));
        locateSail(QByteArray::number(i).constData());
        dm.Segler().edit();
        dm.Segler().setValue(QStringLiteral("StmJG"), QString::fromLatin1(year));
        dm.Segler().post();
    }
    int longRuns = 0;
    QObject::connect(tab.get(), &SeglerTab::longRunStarted, [&] { ++longRuns; });
    // The start adds 1 and the finish adds 10, so a total of 11 means each signal came exactly
    // once.
    QObject::connect(tab.get(), &SeglerTab::longRunFinished, [&] { longRuns += 10; });
    tab->sortByBirth();
    EXPECT_EQ(longRuns, 11) << "writing every key shows the wait cursor";
    QStringList order;
    for (const store::RowId id : dm.Segler().rowIds())
        order << dm.table(TableId::Segler).row(id)->at(dm.Segler().fieldIndex(QStringLiteral("Sort"))).toString();
    EXPECT_EQ(order, (QStringList{QString(), QStringLiteral("1931"), QStringLiteral("2005"), QStringLiteral("2030")}));
    EXPECT_FALSE(tab->descending());
    // A second birth sort switches to descending. Sorting by sail number switches back to
    // ascending and leaves the view without an index name.
    tab->sortByBirth();
    EXPECT_TRUE(tab->descending());
    tab->sortBySailNumber();
    EXPECT_FALSE(tab->descending());
    EXPECT_TRUE(dm.Segler().indexName().isEmpty());
}

namespace {

class LookupTest : public EntryEditingTest {
protected:
    void SetUp() override
    {
        EntryEditingTest::SetUp();
        // The master tables are opened and their rules installed before any club or boat row is
        // added.
        openMasters();
        store::installMasterRules(dm, prompter, report);
        addClub("SCN", "N001", "");
        // SCN has two rows, and only S017 carries the remark "#Vorzug". ABC has two rows with no
        // remark, so looking up ABC has to open the list.
        addClub("SCN", "S017", "#Vorzug");
        addClub("YCW", "W042", "");
        addClub("ABC", "A001", "");
        addClub("ABC", "A002", "");
        // Pirat starts inactive, with an empty Aktiv. Both Laser rows are active.
        addBoat("Pirat", 110, "");
        addBoat("Laser", 114, "x");
        addBoat("Laser", 116, "x");
        // Entry 10 in class 2 is the current row for every look-up, and the prompter starts empty.
        ASSERT_TRUE(type("", "10", "2"));
        locateSail("10");
        prompter.clear();
    }

    void addClub(const char* club, const char* dsv, const char* remark)
    {
        View& c = dm.Clubs();
        c.insert();
        c.setValue(QStringLiteral("Club"), QString::fromLatin1(club));
        c.setValue(QStringLiteral("DSVNr"), QString::fromLatin1(dsv));
        c.setValue(QStringLiteral("Bemerkung"), QString::fromLatin1(remark));
        ASSERT_TRUE(c.post());
    }

    void addBoat(const char* boat, int yst, const char* active)
    {
        View& b = dm.Boote();
        b.insert();
        b.setValue(QStringLiteral("Boot"), QString::fromLatin1(boat));
        b.setValue(QStringLiteral("Yst"), yst);
        b.setValue(QStringLiteral("Aktiv"), QString::fromLatin1(active));
        ASSERT_TRUE(b.post());
    }

    QString boatActive(const char* boat)
    {
        View& b = dm.Boote();
        b.locate(QStringLiteral("Boot"), QString::fromLatin1(boat));
        return b.text(QStringLiteral("Aktiv"));
    }

    platform::ErrorReport report{prompter};
};

} // namespace

TEST_F(LookupTest, ClubLookupFillsTheDsvNumber)
{
    struct Case {
        const char* club;
        const char* dsv;
        int lists;
    } cases[] = {{"YCW", "W042", 0}, {"SCN", "S017", 0}, {"ABC", "", 1}, {"XYZ", "", 1}, {"", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.club);
        lookups.clubLists = 0;
        tab->setText(QStringLiteral("EdVschClub"), QString::fromLatin1(c.club));
        tab->exitField(QStringLiteral("EdVschClub"));
        EXPECT_FALSE(dm.Segler().isEditing()); // stored after the look-up
        EXPECT_EQ(dm.Segler().text(QStringLiteral("VschDSV")), QString::fromLatin1(c.dsv));
        EXPECT_EQ(lookups.clubLists, c.lists);
    }
    // Closing the list without a choice emptied the club of the person it was opened for.
    EXPECT_TRUE(dm.Segler().text(QStringLiteral("VschClub")).isEmpty());

    // Choosing a row of the list sets club and number.
    lookups.onClub = [](ClubSearch& s) {
        // The list starts on the first ABC row. Choosing the next one takes A002, and the
        // lower-case "abc" ends up stored as "ABC".
        EXPECT_EQ(s.rows().value(s.startRow()).left(5), QStringLiteral("ABC\tA"));
        s.choose(s.startRow() + 1);
    };
    tab->setText(QStringLiteral("EdStmClub"), QStringLiteral("abc"));
    tab->exitField(QStringLiteral("EdStmClub"));
    EXPECT_EQ(dm.Segler().text(QStringLiteral("StmClub")), QStringLiteral("ABC"));
    EXPECT_EQ(dm.Segler().text(QStringLiteral("StmDSV")), QStringLiteral("A002"));

    // A typed DSV number finds its club, an unknown one is refused.
    tab->setText(QStringLiteral("EdStmDSV"), QStringLiteral("w042"));
    tab->exitField(QStringLiteral("EdStmDSV"));
    EXPECT_EQ(dm.Segler().text(QStringLiteral("StmClub")), QStringLiteral("YCW"));
    tab->setText(QStringLiteral("EdStmDSV"), QStringLiteral("Q999"));
    tab->exitField(QStringLiteral("EdStmDSV"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die DSV-Nr.  \"Q999\"  wurde in der Clubs-Datei  n i c h t  gefunden!")));
    EXPECT_TRUE(dm.Segler().text(QStringLiteral("StmClub")).isEmpty());
}

TEST_F(LookupTest, BoatLookupAsksToActivateAnInactiveType)
{
    // Class 2 is scored on times: the yardstick is looked up.
    tab->setText(QStringLiteral("EdBoot"), QStringLiteral("pirat"));
    tab->exitField(QStringLiteral("EdBoot"));
    EXPECT_TRUE(prompter.messages().isEmpty()); // automatic activation is on at start
    EXPECT_EQ(boatActive("Pirat"), QStringLiteral("x"));
    EXPECT_EQ(dm.Segler().text(QStringLiteral("Ystck")), QStringLiteral("110"));

    // Several matches open the list with the inactive types too.
    lookups.onBoat = [](BoatSearch& s) {
        EXPECT_FALSE(s.onlyActive());
        s.setAutoActivate(false);
        s.choose(s.startRow() + 1);
    };
    tab->setText(QStringLiteral("EdBoot"), QStringLiteral("Laser"));
    tab->exitField(QStringLiteral("EdBoot"));
    EXPECT_EQ(lookups.boatLists, 1);
    EXPECT_EQ(dm.Segler().text(QStringLiteral("Ystck")), QStringLiteral("116"));

    // Without automatic activation the question is asked.
    dm.Boote().locate(QStringLiteral("Boot"), QStringLiteral("Pirat"));
    dm.Boote().edit();
    dm.Boote().setValue(QStringLiteral("Aktiv"), QString());
    dm.Boote().post();
    // With Pirat deactivated again, "No" leaves it inactive. The entry's yardstick stays 110.
    prompter.queue(Answer::No);
    tab->setText(QStringLiteral("EdBoot"), QStringLiteral("Pirat"));
    tab->exitField(QStringLiteral("EdBoot"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("als  i n a k t i v e r  Eintrag gefunden!")));
    EXPECT_TRUE(boatActive("Pirat").isEmpty());
    EXPECT_EQ(dm.Segler().text(QStringLiteral("Ystck")), QStringLiteral("110"));

    // A rank-only class takes no yardstick.
    tab->setText(QStringLiteral("EdPKl"), QStringLiteral("1"));
    tab->exitField(QStringLiteral("EdPKl"));
    tab->setText(QStringLiteral("EdBoot"), QStringLiteral("Laser"));
    tab->exitField(QStringLiteral("EdBoot"));
    EXPECT_TRUE(dm.Segler().text(QStringLiteral("Ystck")).isEmpty());
}

TEST_F(LookupTest, NewClubAndNewBoatDialogs)
{
    QString club;
    QString dsv;
    LookupTarget target;
    // Records what a dialog hands back, so the test can check what a saved or cancelled new club
    // or boat writes to the field it was opened for.
    target.write = [&](const QString& a, const QString& b) {
        club = a;
        dsv = b;
    };
    ClubSearch clubs(dm, prompter, target, QStringLiteral("S"), false);
    // The DSV number is compared without regard to case, and the message shows it as "S017". An
    // empty club abbreviation is refused.
    EXPECT_FALSE(clubs.saveNewClub({QStringLiteral("SCN"), QStringLiteral("s017"), QString(), QString()}));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die Clubabkürzung \"SCN\" mit der DSV-Nr \"S017\" \rexistiert bereits!")));
    EXPECT_FALSE(clubs.saveNewClub({QString(), QString(), QString(), QString()}));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte eine Club-Abkürzung eingeben.")));
    EXPECT_TRUE(clubs.saveNewClub({QStringLiteral("SCN"), QStringLiteral("N777"), QStringLiteral("Neu"), QString()}));
    EXPECT_EQ(club, QStringLiteral("SCN"));
    EXPECT_EQ(dsv, QStringLiteral("N777"));
    // A third SCN row is stored, with 03 after the padded abbreviation in its index, since SCN
    // already had two rows.
    EXPECT_TRUE(dm.Clubs().locate(QStringLiteral("ClubIndex"), QStringLiteral("SCN     03")));
    // Cancelling the new club raises a message and writes an empty club back to the target.
    clubs.cancelNewClub(QStringLiteral("XY"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Der Club  \"XY\"  wurde  n i c h t  gespeichert!")));
    EXPECT_TRUE(club.isEmpty());

    BoatSearch boats(dm, prompter, target, QStringLiteral("L"), false);
    struct Case {
        const char* yst;
        bool ok;
    } cases[] = {{"9", false}, {"1a", false}, {"105", true}, {"1000", false}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yst);
        EXPECT_EQ(boats.yardstickExit(QString::fromLatin1(c.yst)), c.ok);
    }
    prompter.clear();
    EXPECT_FALSE(boats.saveNewBoat({QStringLiteral("Laser"), QStringLiteral("114"), {}, {}, {}, {}}));
    EXPECT_TRUE(prompter.saw(QStringLiteral("existiert schon!")));
    // The trailing spaces are dropped from "Laser  ". As the third Laser row it is found under
    // buildBootIndex("Laser", 3), and it is stored as active.
    EXPECT_TRUE(boats.saveNewBoat({QStringLiteral("Laser  "), QStringLiteral("105"), {}, {}, {}, {}}));
    EXPECT_EQ(club, QStringLiteral("Laser"));
    EXPECT_EQ(dsv, QStringLiteral("105"));
    EXPECT_TRUE(
        dm.Boote().locate(QStringLiteral("BootIndex"), store::keys::buildBootIndex(QStringLiteral("Laser"), 3)));
    EXPECT_EQ(dm.Boote().text(QStringLiteral("Aktiv")), QStringLiteral("x"));
}

TEST_F(EntryEditingTest, RunningNumbersFollowTheGridAfterAClassChange)
{
    // Both entries have sail 5, one in class 1 and one without a class. The unclassed entry is
    // listed first, and moving it into class 2 places it behind the class 1 entry. The running
    // numbers, read in view order, must then be renumbered 1, 2.
    ASSERT_TRUE(type("", "5", "1"));
    ASSERT_TRUE(type("", "5", ""));
    // The entry without class comes first; class 2 moves it behind the entry of class 1.
    dm.Segler().first();
    ASSERT_TRUE(dm.Segler().text(QStringLiteral("PKl")).isEmpty());
    tab->setText(QStringLiteral("EdPKl"), QStringLiteral("2"));
    ASSERT_TRUE(tab->exitField(QStringLiteral("EdPKl")));
    ASSERT_TRUE(tab->storeEntry());
    QList<int> numbers;
    for (const store::RowId id : dm.Segler().rowIds())
        numbers << dm.table(TableId::Segler).row(id)->at(dm.Segler().fieldIndex(QStringLiteral("LNr"))).toInt();
    EXPECT_EQ(numbers, (QList<int>{1, 2}));
}
