/*
 * Exercises the class tab and its class rules through the data module and scripted prompter
 * provided by EntryFixture. The tab is driven the way a user would drive it: number and name are
 * typed, fields are left and the class is stored. Stored state is then read back from the Klassen
 * view, the class settings and the prompter's recorded messages. Questions are answered by queuing
 * an answer before the call that asks. The later tests cover loading of the class settings, the
 * class pick lists and the multiple-class dialog, all built from the same class settings.
 */
#include "EntryFixture.h"
#include "entry/ClassPickList.h"
#include "entry/KlassenTab.h"
#include "workspace/MultiClassPresenter.h"

using namespace entry;
using platform::MessageKind;
using store::View;

namespace {

// Every test gets a fresh data module from EntryFixture and a new rules object and tab built on
// top of it.
class ClassEditingTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The rules are built first because the tab is constructed with a reference to them.
        rules = std::make_unique<ClassRules>(dm, prompter);
        // The tab shares the fixture's data module and prompter, so its messages land in the same
        // prompter that the tests inspect.
        tab = std::make_unique<KlassenTab>(dm, prompter, *rules);
    }

    // Goes through the same steps as the user. Leaving the number field runs the number check
    // before the name is typed, and the stored result of postClass is returned. A refused number
    // or name therefore shows up as false, with the message left in the prompter.
    bool newClass(const QString& number, const QString& name = QStringLiteral("Optimist"))
    {
        tab->insertClass();
        tab->EdKlNrChange(number);
        tab->EdKlNrExit();
        tab->EdKlNameChange(name);
        return tab->postClass();
    }

    // Writes an entry row straight through the Segler view, which bypasses the entry tab and its
    // checks. The key is built from the sail number, an empty nation and the primary class as an
    // integer. An empty pkl gives toInt() == 0, so addEntry("7", "", "2") makes an entry with no
    // primary class whose only class is secondary class 2.
    void addEntry(const char* sail, const char* pkl, const char* sk1 = "")
    {
        View& s = dm.Seg();
        dm.Segler().insert();
        dm.Segler().setValue(QStringLiteral("SSNr"), store::keys::buildSSNr(QString::fromLatin1(sail), QString(),
                                                                            QString::fromLatin1(pkl).toInt()));
        dm.Segler().setValue(QStringLiteral("PKl"), QString::fromLatin1(pkl));
        dm.Segler().setValue(QStringLiteral("SK1"), QString::fromLatin1(sk1));
        dm.Segler().post();
        // Moves the Seg view back to its first row after the insert.
        s.first();
    }

    // Declared before the tab, so the tab is destroyed first and never outlives the rules it was
    // given.
    std::unique_ptr<ClassRules> rules;
    std::unique_ptr<KlassenTab> tab;
};

} // namespace

// The range is 1 to 15 written without a leading zero: "01" is refused although its value is 1,
// while "9", "10" and "15" pass. Empty and non-numeric text are refused with the same message.
TEST_F(ClassEditingTest, ClassNumberCheckAcceptsOneToFifteenOnly)
{
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"01", false}, {"16", false}, {"", false},
                 {"A", false}, {"9", true},   {"10", true},  {"15", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.clear();
        // Each check starts with no class marked as under edit, and the settings are cleared
        // afterwards, so no case sees a number left behind by the one before it.
        dm.classSettings().classUnderEdit = store::ClassSettings::kNone;
        EXPECT_EQ(rules->checkClassNumber(QString::fromLatin1(c.text)), c.accepted);
        EXPECT_EQ(prompter.saw(QStringLiteral("Gültige Klassennummern sind 1 bis 15")), !c.accepted);
        dm.classSettings().clear();
    }
}

// Class 3 stored through the tab gets its default fields: 24 zeros in ZtVersatz, a 120-character
// StartZeit beginning with two "00:00:00" blocks, and 15 zeros in Gewert_Wf. It is also marked
// defined, the module is modified, and storing it raises no message.
TEST_F(ClassEditingTest, NewClassGetsItsDefaultsAndTimeFields)
{
    ASSERT_TRUE(newClass(QStringLiteral("3")));
    View& k = dm.Klassen();
    ASSERT_TRUE(k.locate(QStringLiteral("KlNr"), 3));
    EXPECT_EQ(k.text(QStringLiteral("ZtVersatz")), QString(24, QLatin1Char('0')));
    EXPECT_EQ(k.text(QStringLiteral("StartZeit")).size(), 120);
    EXPECT_TRUE(k.text(QStringLiteral("StartZeit")).startsWith(QStringLiteral("00:00:0000:00:00")));
    EXPECT_EQ(k.text(QStringLiteral("Gewert_Wf")), QString(15, QLatin1Char('0')));
    EXPECT_EQ(k.text(QStringLiteral("W_Art")), QStringLiteral("Klassen-Wertung"));
    EXPECT_EQ(k.text(QStringLiteral("Erg_Art")), QStringLiteral("R"));
    EXPECT_EQ(k.text(QStringLiteral("Msch_St")), QStringLiteral("2"));
    EXPECT_EQ(k.text(QStringLiteral("Kl_Art")), QStringLiteral("P"));
    EXPECT_EQ(k.text(QStringLiteral("KlName")), QStringLiteral("Optimist"));
    EXPECT_TRUE(dm.classSettings().isDefined(3));
    EXPECT_TRUE(dm.isModified());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A refused number takes the pending edit back, whether the field was left or the class stored:
// neither leaving the field again, "Abbrechen" nor another tab brings the message back (each of
// them did, up to three boxes a click, while the refused row stayed in its edit).
TEST_F(ClassEditingTest, RefusedNumberTakesThePendingEditBack)
{
    // Class 4 is the one existing class for every case. Each case must leave exactly that one row
    // and that one defined mark behind.
    ASSERT_TRUE(newClass(QStringLiteral("4")));
    struct Case {
        const char* number;
        bool stored; // refused when the class is stored rather than when the field is left
        const char* message;
    } cases[] = {
        {"4", false, "Klassen-Nr 4 ist schon vorhanden!"},
        {"0", false, "Gültige Klassennummern sind 1 bis 15"},
        {"4", true, "Klassen-Nr 4 ist schon vorhanden!"},
        {"", true, "Gültige Klassennummern sind 1 bis 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.stored ? " stored" : " left"));
        prompter.clear();
        ASSERT_TRUE(tab->insertClass());
        tab->EdKlNameChange(QStringLiteral("Laser"));
        // The case with an empty number types nothing into the number field, so only storing it
        // can refuse it.
        if (*c.number)
            tab->EdKlNrChange(QString::fromLatin1(c.number));
        if (c.stored)
            EXPECT_FALSE(tab->postClass());
        else
            tab->EdKlNrExit();
        EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
        // Right after the refusal the view is no longer editing, which shows the pending insert or
        // edit has been taken back.
        EXPECT_FALSE(dm.Klassen().isEditing());
        // Leaving the field again, cancelling and leaving the tab all run after the refusal. The
        // count of exactly one message proves that none of them repeats it.
        tab->EdKlNrExit();
        tab->cancelClass();
        EXPECT_TRUE(tab->leave());
        EXPECT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(countRows(store::TableId::Klassen), 1);
        EXPECT_TRUE(dm.classSettings().isDefined(4));
    }

    // Renumbering a stored class to a taken number gives the class its number back.
    ASSERT_TRUE(newClass(QStringLiteral("5")));
    prompter.clear();
    // Renumbers the stored class 5 rather than a new one. Refusing 4 has to restore 5 in the form,
    // and both classes must stay defined.
    ASSERT_TRUE(dm.Klassen().locate(QStringLiteral("KlNr"), 5));
    tab->EdKlNrChange(QStringLiteral("4"));
    tab->EdKlNrExit();
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_FALSE(dm.Klassen().isEditing());
    EXPECT_TRUE(dm.classSettings().isDefined(4));
    EXPECT_TRUE(dm.classSettings().isDefined(5));
    EXPECT_EQ(tab->form().klNr, QStringLiteral("5"));
}

// A class needs a name: storing one without is refused, and the class stays in its edit with
// what was typed, until a name is given.
TEST_F(ClassEditingTest, EmptyNameIsRefused)
{
    // Both the empty name and a name of only spaces count as empty.
    for (const char* name : {"", "   "}) {
        SCOPED_TRACE(name);
        prompter.clear();
        EXPECT_FALSE(newClass(QStringLiteral("4"), QString::fromLatin1(name)));
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].text,
                  QStringLiteral("Bitte einen Klassen-Namen eingeben! Dies Feld darf nicht leer bleiben!"));
        // The class stays in Insert with nothing written to the table. The cancel below ends that
        // insert, so the next case can start a fresh one.
        EXPECT_EQ(dm.Klassen().state(), View::State::Insert);
        EXPECT_EQ(countRows(store::TableId::Klassen), 0);
        tab->cancelClass();
    }
    ASSERT_TRUE(newClass(QStringLiteral("4"), QStringLiteral("Laser")));
    // The same check applies to a class that is already stored: the name is cleared on an edit of
    // class 4.
    tab->EdKlNameChange(QString());
    EXPECT_FALSE(tab->postClass()) << "a stored class cannot lose its name either";
    tab->EdKlNameChange(QStringLiteral("Laser Radial"));
    EXPECT_TRUE(tab->postClass());
    ASSERT_TRUE(dm.Klassen().locate(QStringLiteral("KlNr"), 4));
    EXPECT_EQ(dm.Klassen().text(QStringLiteral("KlName")), QStringLiteral("Laser Radial"));
}

TEST_F(ClassEditingTest, RenumberingRespectsExistingNumbersAndEntries)
{
    // Classes 3, 4 and 6 are created so that 4 is taken and 5 is free for the renumbering cases
    // below.
    ASSERT_TRUE(newClass(QStringLiteral("3")));
    ASSERT_TRUE(newClass(QStringLiteral("4")));
    ASSERT_TRUE(newClass(QStringLiteral("6")));
    prompter.clear();

    // 3 -> 4: taken.
    dm.Klassen().locate(QStringLiteral("KlNr"), 3);
    // Leaving the field is enough to refuse a number that is already taken, before any attempt to
    // store.
    tab->EdKlNrChange(QStringLiteral("4"));
    tab->EdKlNrExit();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Klassen-Nr 4 ist schon vorhanden!")));
    tab->cancelClass();
    EXPECT_TRUE(dm.classSettings().isDefined(3));

    // 3 -> 5 while class 3 has an entry as secondary class only: refused.
    addEntry("12", "6", "3");
    // The entry added above has primary class 6 and secondary class 3. The refusal therefore comes
    // from that secondary entry alone, and it comes only when the class is stored.
    prompter.clear();
    dm.Klassen().locate(QStringLiteral("KlNr"), 3);
    tab->EdKlNrChange(QStringLiteral("5"));
    EXPECT_FALSE(tab->postClass());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Der bisherigen Klassenummer sind noch Segler zugeordnet!")));
    tab->cancelClass();

    // 4 -> 5 (empty class): the defined mark moves, the settings are kept.
    dm.Klassen().locate(QStringLiteral("KlNr"), 4);
    // The scoring system typed as "bps" is checked later as "BPS" in Pkt_System, after the class
    // has moved to number 5.
    tab->ComboPSystChange(QStringLiteral("bps"));
    tab->EdKlNrChange(QStringLiteral("5"));
    EXPECT_TRUE(tab->postClass());
    // The defined mark leaves 4 for 5, while the settings stored in the row move along with it.
    EXPECT_FALSE(dm.classSettings().isDefined(4));
    EXPECT_TRUE(dm.classSettings().isDefined(5));
    ASSERT_TRUE(dm.Klassen().locate(QStringLiteral("KlNr"), 5));
    EXPECT_EQ(dm.Klassen().text(QStringLiteral("Pkt_System")), QStringLiteral("BPS"));
}

TEST_F(ClassEditingTest, SavingUnderOwnNumberKeepsSettings)
{
    ASSERT_TRUE(newClass(QStringLiteral("2")));
    dm.Klassen().locate(QStringLiteral("KlNr"), 2);
    // Position 1 of the scoring list stores Wert_Art "Y", as the handicap test below also shows.
    tab->Combo_WArtChange(1);
    ASSERT_TRUE(tab->postClass());
    prompter.clear();
    // Typing the class's own number is not treated as a clash with an existing class. No message
    // is raised, and the scoring code chosen earlier survives the store.
    tab->EdKlNrChange(QStringLiteral("2"));
    tab->EdKlNrExit();
    EXPECT_TRUE(tab->postClass());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(dm.Klassen().text(QStringLiteral("Wert_Art")), QStringLiteral("Y"));
}

// Each case first resets the rank list to position 0 and then picks a scoring position. Positions
// 0 and 3 keep scoring "K" with rank "R". Position 1 gives "Y" and position 4 gives "I", and both
// of these switch the rank to "Z".
TEST_F(ClassEditingTest, HandicapScoringSwitchesRankToStopWatchTimes)
{
    ASSERT_TRUE(newClass(QStringLiteral("1")));
    struct Case {
        int position;
        const char* wertArt;
        const char* ergArt;
    } cases[] = {{3, "K", "R"}, {0, "K", "R"}, {1, "Y", "Z"}, {4, "I", "Z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        tab->Combo_EArtChange(0);
        tab->Combo_WArtChange(c.position);
        EXPECT_EQ(dm.Klassen().text(QStringLiteral("Wert_Art")), QString::fromLatin1(c.wertArt));
        EXPECT_EQ(dm.Klassen().text(QStringLiteral("Erg_Art")), QString::fromLatin1(c.ergArt));
    }
    // Position 2 of the rank list sets "U". The later pick of position 4 leaves that code in
    // place, which is what the final check reads.
    tab->Combo_EArtChange(2);
    tab->Combo_EArtChange(4); // the empty entry keeps the code
    EXPECT_EQ(dm.Klassen().text(QStringLiteral("Erg_Art")), QStringLiteral("U"));
    EXPECT_TRUE(tab->postClass());
}

TEST_F(ClassEditingTest, DeletingAClassIsRefusedWithEntriesAndElseAsked)
{
    ASSERT_TRUE(newClass(QStringLiteral("1"), QStringLiteral("Laser")));
    ASSERT_TRUE(newClass(QStringLiteral("2")));
    // Sail 7 has no primary class, and class 2 is only its secondary class.
    addEntry("7", "", "2");
    prompter.clear();
    dm.Klassen().locate(QStringLiteral("KlNr"), 2);
    // The entry in class 2 blocks the delete. The test checks that there is exactly one message,
    // that it is an error, that no question is left open, and that class 2 stays defined.
    EXPECT_FALSE(tab->deleteClass());
    // Refused before the question: asking first would be answered for nothing.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(QStringLiteral("Der zu löschenden Klasse sind noch Segler")));
    EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
    EXPECT_TRUE(dm.classSettings().isDefined(2));

    // "Nein" keeps the class; "Ja" deletes it.
    dm.Klassen().locate(QStringLiteral("KlNr"), 1);
    prompter.clear();
    // The queued "No" answers the yes/no question. The question's text carries the number and the
    // quoted name, separated by two spaces.
    prompter.queue(platform::Answer::No);
    EXPECT_FALSE(tab->deleteClass());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("Soll die Klasse  1  \"Laser\"  wirklich gelöscht werden?"));
    EXPECT_EQ(prompter.messages()[0].buttons, platform::Buttons::YesNo);
    EXPECT_TRUE(dm.classSettings().isDefined(1));
    EXPECT_EQ(countRows(store::TableId::Klassen), 2);
    // The "Yes" deletes the row and removes class 1's defined mark, which leaves only class 2 in
    // the table.
    prompter.queue(platform::Answer::Yes);
    EXPECT_TRUE(tab->deleteClass());
    EXPECT_FALSE(dm.classSettings().isDefined(1));
    EXPECT_EQ(countRows(store::TableId::Klassen), 1);

    // A new class not yet stored is dropped without a question.
    prompter.clear();
    // The class is inserted but never stored, so deleting it drops the pending insert: true is
    // returned and no message or question appears.
    tab->insertClass();
    EXPECT_TRUE(tab->deleteClass());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
}

TEST_F(ClassEditingTest, LoadingSettingsPadsMarkersAndShowsTabs)
{
    // Class 1 is added with an empty third argument and class 2 with "4". After loading, class 1
    // has crew size 1 and the largest crew size is 4.
    addClassRow(1, "P", "");
    addClassRow(2, "S", "4");
    View& k = dm.Klass();
    k.locate(QStringLiteral("KlNr"), 1);
    k.edit();
    // Gewert_Wf is stored as just "11" so that loading has something to pad. It is read back below
    // as "11" followed by 13 zeros, 15 characters in all.
    k.setValue(QStringLiteral("Gewert_Wf"), QStringLiteral("11"));
    k.setValue(QStringLiteral("GR_Wert"), true);
    k.post();
    k.locate(QStringLiteral("KlNr"), 2);
    k.edit();
    k.setValue(QStringLiteral("ReserveB"), true);
    k.post();
    bool crewTableAsked = false;
    // Records whether the tab calls the hook it was given. The crew table is closed just before
    // loading, and the test expects the hook to be called.
    tab->setEnsureCrewTable([&] { crewTableAsked = true; });
    dm.table(store::TableId::Crew).close();

    tab->loadClassSettings();
    EXPECT_EQ(dm.classSettings()[1].crewSize, 1);
    EXPECT_EQ(dm.classSettings()[2].finalRole, 5);
    EXPECT_EQ(dm.classSettings().largestCrewSize(), 4);
    EXPECT_TRUE(crewTableAsked);
    // With GR_Wert set on class 1 and ReserveB set on class 2, both the group tab and the final
    // tab are expected to be visible after loading.
    EXPECT_TRUE(tab->gruppenVisible());
    EXPECT_TRUE(tab->finaleVisible());
    k.locate(QStringLiteral("KlNr"), 1);
    EXPECT_EQ(k.text(QStringLiteral("Gewert_Wf")), QStringLiteral("110000000000000"));

    // Loading again after ResB4 is set hides the group tab. Nothing else is changed between the
    // two loads.
    setOption("ResB4", true); // final series formed: no more group tab
    tab->loadClassSettings();
    EXPECT_FALSE(tab->gruppenVisible());
}

TEST_F(ClassEditingTest, HeaderFieldsMarkModifiedOnLeaving)
{
    // Typing into a header field alone does not mark the module modified. Only leaving the field
    // does, and leaving the tab then writes the text into the Regatta row and ends its edit.
    tab->setHeaderText(KlassenTab::HeaderField::WfLeiter, QStringLiteral("Erika Muster"));
    EXPECT_FALSE(dm.isModified());
    tab->headerExit(KlassenTab::HeaderField::WfLeiter);
    EXPECT_TRUE(dm.isModified());
    EXPECT_TRUE(tab->leave());
    EXPECT_FALSE(dm.Regatta().isEditing());
    EXPECT_EQ(dm.Regatta().text(QStringLiteral("WfLeiter")), QStringLiteral("Erika Muster"));
}

TEST_F(ClassEditingTest, PickListsAndMultipleClassDialog)
{
    addClassRow(1, "P");
    addClassRow(3, "S");
    addClassRow(12, "P");
    // The entries list starts with the "A" row for all classes. Each class row follows as its
    // number, right-aligned to two characters, then a tab, then the name with the class kind in
    // brackets.
    const QStringList segler = classPickList(dm.classSettings(), PickListTab::Segler);
    EXPECT_EQ(segler, (QStringList{QStringLiteral(" A\t>>>  Alle Klassen  <<<"), QStringLiteral(" 1\tKlasse 1  (P)"),
                                   QStringLiteral(" 3\tKlasse 3  (S)"), QStringLiteral("12\tKlasse 12  (P)")}));
    const QStringList results = classPickList(dm.classSettings(), PickListTab::Ergebnisse);
    // The results list is headed by the "M" row and holds three rows in all, so one of the three
    // defined classes is not in it.
    EXPECT_EQ(results.size(), 3);
    EXPECT_EQ(results.first(), QStringLiteral(" M\t>> Mehrere Klassen <<"));
    // Splits a list row at the tab. The number comes back without its padding space, and the name
    // is the text after the tab.
    const PickListChoice choice = pickListChoice(segler[1]);
    EXPECT_EQ(choice.number, QStringLiteral("1"));
    EXPECT_EQ(choice.name, QStringLiteral("Klasse 1  (P)"));

    workspace::MultiClassPresenter dialog(dm.classSettings());
    dialog.open(workspace::MultiClassPresenter::Purpose::Results);
    // Boxes are indexed from zero, so box n-1 stands for class n. For results, class 1 is enabled,
    // class 3 (secondary) is disabled, class 2 (never defined) is disabled, and box 11 is
    // captioned for class 12.
    EXPECT_TRUE(dialog.boxes()[0].enabled);
    EXPECT_FALSE(dialog.boxes()[2].enabled); // secondary
    EXPECT_FALSE(dialog.boxes()[1].enabled); // undefined
    EXPECT_EQ(dialog.boxes()[11].caption, QStringLiteral("12  Klasse 12"));
    dialog.setChecked(12, true);
    dialog.setChecked(1, true);
    dialog.setChecked(3, true);
    // Classes 12, 1 and 3 were checked in that order. The result lists only 1 and 12, in ascending
    // order, and leaves out the disabled secondary class 3. Only the listed classes are marked
    // chosen for results.
    EXPECT_EQ(dialog.accept(), QStringLiteral("1, 12"));
    EXPECT_TRUE(dm.classSettings()[12].chosenForResults);
    EXPECT_FALSE(dm.classSettings()[3].chosenForResults);

    // Opening for the protocol enables the secondary class. Class 1 starts unchecked there,
    // although it was chosen for results.
    dialog.open(workspace::MultiClassPresenter::Purpose::Protocol);
    EXPECT_TRUE(dialog.boxes()[2].enabled);
    EXPECT_FALSE(dialog.boxes()[0].checked);
}
