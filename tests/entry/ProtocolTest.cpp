/*
 * Exercises WfProtokollTab without widgets: the fixture calls its change and exit handlers
 * directly and checks the prompter's messages, the tab's field texts and the rows of the Wf table.
 * Stored keys are built from class, race and status, as 0203G1 for a valid race 3 of class 2 and
 * 0203A1, 0203A2 for abandoned starts of it, and dm.marks().protocolKeys is expected to match the
 * table after each store or delete. A class is chosen by number, from the pick list or as "M"
 * through the class chooser; a protocol is then begun by insertProtocol or by locating a row, and
 * ended by postProtocol, cancelProtocol or deleteProtocol.
 */
#include "EntryFixture.h"
#include "entry/ProtocolRules.h"
#include "entry/ProtocolUnits.h"
#include "entry/WfProtokollTab.h"
#include "workspace/MultiClassPresenter.h"

using namespace entry;
using platform::MessageKind;
using store::View;
using F = WfProtokollTab::Field;

namespace {

// Classes 2 and 5 (class scoring) and 7 (yardstick with current), and the protocol tab on them.
class ProtocolTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        addClassRow(2);
        addClassRow(5);
        addClassRow(7, "P", "2", "S", "Z");
        rules = std::make_unique<ProtocolRules>(dm, prompter);
        tab = std::make_unique<WfProtokollTab>(dm, prompter, *rules);
        // The chooser ticks each number in chosen in the dialog and returns true only when chosen
        // is not empty, so an empty list makes the choice of "M" fail.
        tab->setClassChooser([this](workspace::MultiClassPresenter& dialog) {
            for (int n : chosen)
                dialog.setChecked(n, true);
            return !chosen.empty();
        });
    }

    // The class is taken only when the field is left; a change alone leaves the tab not ready, as
    // ClassChoiceNamesWhatIsWrong shows.
    bool chooseClass(const QString& text)
    {
        tab->EdWfKlNrChange(text);
        tab->EdWfKlNrExit();
        return tab->isReady();
    }

    // Some checks answer on the change already, as race number 16 does; running both lets each
    // test see the state after the field is left.
    void type(F field, const QString& text)
    {
        tab->fieldChange(field, text);
        tab->fieldExit(field);
    }

    // A new protocol of the chosen class typed in and stored; false when the store was refused.
    bool newProtocol(const char* race, const QString& status = WfProtokollTab::kValid)
    {
        tab->insertProtocol();
        type(F::EdWfNr, QString::fromLatin1(race));
        if (status != WfProtokollTab::kValid)
            type(F::ComboWfArt, status);
        return tab->postProtocol();
    }

    QStringList storedKeys()
    {
        QStringList keys;
        const store::Table& wf = dm.table(store::TableId::Wf);
        for (const auto& [id, row] : wf.rows())
            keys << row[0].toString();
        keys.sort();
        return keys;
    }

    QStringList listedKeys()
    {
        // The key list kept in marks, sorted so it can be compared with storedKeys().
        QStringList keys = dm.marks().protocolKeys;
        keys.sort();
        return keys;
    }

    QString storedField(const QString& key, const char* field)
    {
        const store::Table& wf = dm.table(store::TableId::Wf);
        const auto id = wf.findKey({key});
        return id ? wf.row(*id)->at(wf.def().fieldIndex(QString::fromLatin1(field))).toString()
                  : QStringLiteral("<none>");
    }

    std::unique_ptr<ProtocolRules> rules;
    std::unique_ptr<WfProtokollTab> tab;
    std::vector<int> chosen;
};

} // namespace

TEST_F(ProtocolTest, ClassChoiceNamesWhatIsWrong)
{
    // Numbers above 15, text that is no number and a number with no class row each give their own
    // message; surrounding blanks are accepted and the number is shown right-aligned in three
    // characters.
    struct Case {
        const char* text;
        const char* message; // nullptr: chosen
        const char* shown;
    } cases[] = {
        {"16", "\"16\"  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 ", ""},
        {"x", "\"x\"  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind 1 bis 15 ", ""},
        {"9", "Die Klassen-Nr. \"9\"  existiert nicht!", ""},
        {" 2 ", nullptr, "  2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.clear();
        // The choice succeeds exactly for the case without a message; on failure the class field
        // is cleared and the race number stays disabled.
        EXPECT_EQ(chooseClass(QString::fromLatin1(c.text)), c.message == nullptr);
        EXPECT_EQ(tab->klNrText(), QString::fromLatin1(c.shown));
        if (c.message) {
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_EQ(prompter.messages().front().text, QString::fromUtf8(c.message));
            EXPECT_FALSE(tab->isEnabled(F::EdWfNr));
        } else {
            EXPECT_TRUE(prompter.messages().isEmpty());
            EXPECT_EQ(tab->klName(), QStringLiteral("Klasse 2"));
            EXPECT_TRUE(tab->isEnabled(F::EdWfNr));
        }
    }
    // Changing the class field disables the panel until the field is left.
    tab->EdWfKlNrChange(QStringLiteral("5"));
    EXPECT_FALSE(tab->isReady());

    // "M": the first class ticked leads; without a tick nothing is chosen.
    chosen = {5, 7};
    // With 5 and 7 ticked, the first ticked, 5, leads and the tab reports a mixed choice.
    ASSERT_TRUE(chooseClass(QStringLiteral("m")));
    EXPECT_EQ(tab->klNrText(), QStringLiteral("  M"));
    EXPECT_EQ(tab->klName(), QStringLiteral(" >> Mehrere Klassen <<"));
    EXPECT_EQ(tab->leadingClass(), 5);
    EXPECT_TRUE(tab->isMixed());
    chosen.clear();
    EXPECT_FALSE(chooseClass(QStringLiteral("M")));

    // The pick list offers "M" and every class.
    const QStringList rows = tab->classPickList();
    // Four rows: "M" and the classes 2, 5 and 7; the last row is class 7, which pickClass takes at
    // once, without an exit.
    ASSERT_EQ(rows.size(), 4);
    tab->pickClass(rows[3]);
    EXPECT_TRUE(tab->isReady());
    EXPECT_EQ(tab->leadingClass(), 7);
    EXPECT_EQ(tab->klNrText(), QStringLiteral("  7"));
}

TEST_F(ProtocolTest, StoringNeedsRaceNumberAndStatus)
{
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    struct Case {
        const char* race;
        const char* status;
        const char* message;
    } cases[] = {
        {"", "Gültige Wf", "Es wurde keine Wettfahrtnummer eingegeben!\rDies Feld darf nicht leer bleiben!"},
        {"3", "",
         "Der Wettfahrt-Status wurde nicht eingegeben!\rBitte \"Gültige Wf\" oder \"Abgebrochen\" eingeben, "
         "\rwenn die Wettfahrt abgebrochen wurde!"},
    };
    // Each case leaves one required value out; the wind direction is typed so the test can see the
    // refused protocol keep it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.clear();
        tab->insertProtocol();
        type(F::EdWfNr, QString::fromLatin1(c.race));
        type(F::ComboWfArt, QString::fromUtf8(c.status));
        type(F::EdWfWdRicht, QStringLiteral("W-NW"));
        // postProtocol refuses with exactly one error, leaves the tab editing and writes neither
        // the table nor the key list.
        EXPECT_FALSE(tab->postProtocol());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().front().kind, MessageKind::Error);
        EXPECT_EQ(prompter.messages().front().text, QString::fromUtf8(c.message));
        // The refused protocol keeps what was typed and nothing is stored.
        EXPECT_TRUE(tab->isEditing());
        EXPECT_EQ(tab->text(F::EdWfWdRicht), QStringLiteral("W-NW"));
        EXPECT_TRUE(storedKeys().isEmpty());
        EXPECT_TRUE(listedKeys().isEmpty());
        // Cancel ends the refused edit before the next case starts a new one.
        tab->cancelProtocol();
    }
    // A race number outside 1 to 15 is refused as it is typed.
    prompter.clear();
    tab->insertProtocol();
    // Only the change is sent: the out-of-range race number is refused and cleared before any
    // exit.
    tab->fieldChange(F::EdWfNr, QStringLiteral("16"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("\"16\"  ist eine ungültige WettFahrt-Nummer!\rGültige Wettfahrt-Nummern "
                                            "sind  1  bis  15!")));
    EXPECT_TRUE(tab->text(F::EdWfNr).isEmpty());
    tab->cancelProtocol();
}

TEST_F(ProtocolTest, KeysOneValidProtocolPerRaceAndNumberedAbandonedStarts)
{
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    ASSERT_TRUE(newProtocol("3"));
    EXPECT_EQ(storedField(QStringLiteral("0203G1"), "KlNr"), QStringLiteral("2"));
    EXPECT_EQ(storedField(QStringLiteral("0203G1"), "WfArt"), WfProtokollTab::kValid);

    // A second valid protocol of race 3 is refused; the first one can be edited.
    EXPECT_FALSE(newProtocol("3"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Für die Wettfahrt  3  ist bereits ein Protokoll vorhanden!")));
    tab->cancelProtocol();
    // Locating a stored row makes it the one the tab edits, so the typed direction and
    // postProtocol update it in place.
    ASSERT_TRUE(dm.Wf().locate(QStringLiteral("KlWf"), QStringLiteral("0203G1")));
    type(F::EdWfWdRicht, QStringLiteral("SW"));
    ASSERT_TRUE(tab->postProtocol());
    EXPECT_EQ(storedField(QStringLiteral("0203G1"), "WindRichtung"), QStringLiteral("SW"));

    // Abandoned starts take the smallest free digit; the same race of another class is free.
    ASSERT_TRUE(newProtocol("3", WfProtokollTab::kAbandoned));
    ASSERT_TRUE(newProtocol("3", WfProtokollTab::kAbandoned));
    ASSERT_TRUE(chooseClass(QStringLiteral("5")));
    ASSERT_TRUE(newProtocol("3"));
    EXPECT_EQ(storedKeys(), (QStringList{QStringLiteral("0203A1"), QStringLiteral("0203A2"), QStringLiteral("0203G1"),
                                         QStringLiteral("0503G1")}));
    EXPECT_EQ(listedKeys(), storedKeys());

    // Deleting A1 frees its digit; an edited abandoned start keeps its key.
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    ASSERT_TRUE(dm.Wf().locate(QStringLiteral("KlWf"), QStringLiteral("0203A1")));
    prompter.queue(platform::Answer::Yes);
    // With a queued Yes, deleteProtocol removes 0203A1; the next abandoned start fills that free
    // digit 1 again instead of taking 3.
    ASSERT_TRUE(tab->deleteProtocol());
    ASSERT_TRUE(dm.Wf().locate(QStringLiteral("KlWf"), QStringLiteral("0203A2")));
    // Editing A2 and storing it keeps the key 0203A2.
    type(F::EdWfGemeld, QStringLiteral("12"));
    ASSERT_TRUE(tab->postProtocol());
    EXPECT_EQ(storedField(QStringLiteral("0203A2"), "SegGemeldet"), QStringLiteral("12"));
    ASSERT_TRUE(newProtocol("3", WfProtokollTab::kAbandoned));
    EXPECT_EQ(storedKeys(), (QStringList{QStringLiteral("0203A1"), QStringLiteral("0203A2"), QStringLiteral("0203G1"),
                                         QStringLiteral("0503G1")}));
    EXPECT_EQ(listedKeys(), storedKeys());

    // A protocol being typed when another class is chosen is stored for the class it was typed for.
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    tab->insertProtocol();
    type(F::EdWfNr, QStringLiteral("7"));
    // Choosing class 5 while race 7 of class 2 is open stores that protocol first, under 0207G1
    // with KlNr 2.
    tab->EdWfKlNrChange(QStringLiteral("5"));
    tab->EdWfKlNrExit();
    EXPECT_EQ(storedField(QStringLiteral("0207G1"), "KlNr"), QStringLiteral("2"));
    EXPECT_EQ(tab->leadingClass(), 5);

    // A protocol written past the rules is not doubled either.
    store::Table& wf = dm.table(store::TableId::Wf);
    // A row inserted straight into the table and then dropped from the key list is still found as
    // a duplicate, so the list alone does not decide.
    store::Row row(static_cast<size_t>(wf.def().fieldCount()));
    row[0] = QStringLiteral("0509G1");
    wf.insert(row);
    ASSERT_TRUE(chooseClass(QStringLiteral("5")));
    dm.marks().protocolKeys.removeAll(QStringLiteral("0509G1"));
    prompter.clear();
    EXPECT_FALSE(newProtocol("9"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Für die Wettfahrt  9  ist bereits ein Protokoll vorhanden!")));
    tab->cancelProtocol();
}

TEST_F(ProtocolTest, ValidProtocolTurnedAbandonedLosesItsCounters)
{
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    ASSERT_TRUE(newProtocol("4"));
    // The scoring run fills the counters of a valid race.
    {
        // The counters are set to 7 directly in the stored row.
        store::Table& wf = dm.table(store::TableId::Wf);
        const auto id = wf.findKey({QStringLiteral("0204G1")});
        store::Row row = *wf.row(*id);
        for (const char* field : {"SegGezeitet", "PkDnf", "PkDna", "PkDns"})
            row[static_cast<size_t>(wf.def().fieldIndex(QString::fromLatin1(field)))] = QStringLiteral("7");
        wf.update(*id, row);
    }
    ASSERT_TRUE(dm.Wf().locate(QStringLiteral("KlWf"), QStringLiteral("0204G1")));
    // Turning the race to abandoned enables the count of entered boats.
    type(F::ComboWfArt, WfProtokollTab::kAbandoned);
    EXPECT_TRUE(tab->isEnabled(F::EdWfGemeld));
    // Storing renames 0204G1 to 0204A1 and empties the counts of timed boats, DNF and DNA, while
    // PkDns keeps its 7.
    ASSERT_TRUE(tab->postProtocol());
    EXPECT_EQ(storedKeys(), QStringList{QStringLiteral("0204A1")});
    EXPECT_EQ(listedKeys(), storedKeys());
    for (const char* field : {"SegGezeitet", "PkDnf", "PkDna"})
        EXPECT_TRUE(storedField(QStringLiteral("0204A1"), field).isEmpty()) << field;
    EXPECT_EQ(storedField(QStringLiteral("0204A1"), "PkDns"), QStringLiteral("7"));
    // And back: a valid race again.
    type(F::ComboWfArt, WfProtokollTab::kValid);
    EXPECT_FALSE(tab->isEnabled(F::EdWfGemeld));
    ASSERT_TRUE(tab->postProtocol());
    EXPECT_EQ(storedKeys(), QStringList{QStringLiteral("0204G1")});
    EXPECT_EQ(listedKeys(), storedKeys());
}

TEST_F(ProtocolTest, MeanSpeedOfTheFirstBoat)
{
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    // The speed is the course length over the time from start to first finish, with one decimal:
    // 10,5 in 1:30 h gives 7,0, and 5 in 0:45 h gives 6,67, shown as 6,7. A first finish not after
    // the start is refused; without a length or a finish the protocol is stored with no speed.
    struct Case {
        const char* start;
        const char* firstFinish;
        const char* miles;
        bool stored;
        const char* speed;
    } cases[] = {
        {"14:00", "15:30", "10,5", true, "7,0"}, {"10:00", "10:45", "5", true, "6,7"},
        {"14:00", "14:00", "10,5", false, ""},                                     // first boat not after the start
        {"14:00", "13:50", "10,5", false, ""},   {"14:00", "15:30", "", true, ""}, // no course length
        {"14:00", "  :", "10,5", true, ""},                                        // no finish
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.firstFinish + " " + c.miles);
        prompter.clear();
        tab->insertProtocol();
        type(F::EdWfNr, QStringLiteral("1"));
        type(F::EdWfStart, QString::fromLatin1(c.start));
        type(F::EdWfZiel1, QString::fromLatin1(c.firstFinish));
        type(F::EdWfBahn, QString::fromLatin1(c.miles));
        EXPECT_EQ(tab->postProtocol(), c.stored);
        EXPECT_EQ(dm.Wf().text(QStringLiteral("MGeschw")), QString::fromLatin1(c.speed));
        if (c.stored) {
            EXPECT_TRUE(prompter.messages().isEmpty());
            // Each stored case is deleted again so the next one can reuse race 1.
            prompter.queue(platform::Answer::Yes);
            tab->deleteProtocol();
        } else {
            EXPECT_TRUE(prompter.saw(QStringLiteral(
                "Die eingegebene Zielzeit des ersten Seglers ist kleiner als die Startzeit der Wettfahrt!")));
            EXPECT_TRUE(listedKeys().isEmpty());
            tab->cancelProtocol();
        }
    }
}

TEST_F(ProtocolTest, StartAndEndTimesAreChecked)
{
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    const QString twoDigits = QStringLiteral("Bitte Stunden und Minuten zweistellig eingegeben!");
    const QString range = QStringLiteral("Bitte Stunden 00 bis 23 und Minuten 00 bis 59 eingeben!");
    // "  :" is the empty time and is taken as blank; hours over 23 or minutes over 59 give the
    // range warning; a blank digit or a missing colon gives the two-digit warning. Every refused
    // text empties the field.
    struct Case {
        const char* text;
        QString message; // empty: taken
        const char* stored;
    } cases[] = {
        {"09:05", {}, "09:05"}, {"23:59", {}, "23:59"},   {"  :", {}, ""},         {"24:00", range, ""},
        {"12:60", range, ""},   {"1 :30", twoDigits, ""}, {"1230", twoDigits, ""},
    };
    tab->insertProtocol();
    type(F::EdWfNr, QStringLiteral("2"));
    for (const F field : {F::EdWfStart, F::EdWfEnde}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            prompter.clear();
            type(field, QStringLiteral("11:11")); // something to replace
            type(field, QString::fromLatin1(c.text));
            EXPECT_EQ(tab->text(field), QString::fromLatin1(c.stored));
            if (c.message.isEmpty()) {
                EXPECT_TRUE(prompter.messages().isEmpty());
            } else {
                ASSERT_EQ(prompter.messages().size(), 1);
                EXPECT_EQ(prompter.messages().front().kind, MessageKind::Warning);
                EXPECT_TRUE(prompter.saw(c.message));
            }
        }
    }
    // The finish of the first boat has no such check.
    prompter.clear();
    type(F::EdWfZiel1, QStringLiteral("25:99"));
    EXPECT_EQ(tab->text(F::EdWfZiel1), QStringLiteral("25:99"));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(ProtocolTest, WindConversions)
{
    using protocolunits::convertWind;
    using U = protocolunits::WindUnit;
    // Ranges convert each end: Bft 3-4 gives 4-7 m/s; equal ends collapse to one value, as 5-5 to
    // 9 and m/s 2-3 to Bft 2; text around the numbers is ignored. Bft 13 still converts to m/s but
    // comes back unchanged in knots, as do Bft 16 and 120 knots; text with no number gives an
    // empty result.
    struct Case {
        const char* text;
        U from;
        U to;
        const char* result;
    } cases[] = {
        {"3-4", U::Beaufort, U::MetresPerSecond, "4-7"},
        {"3-4", U::Beaufort, U::Knots, "8-13"},
        {"4", U::Beaufort, U::MetresPerSecond, "7"},
        {"4", U::Beaufort, U::Knots, "13"},
        {"5-5", U::Beaufort, U::MetresPerSecond, "9"},
        {"Bft 6 - 7", U::Beaufort, U::MetresPerSecond, "12-16"},
        {"13", U::Beaufort, U::MetresPerSecond, "34"},
        {"16", U::Beaufort, U::MetresPerSecond, "16"},
        {"13", U::Beaufort, U::Knots, "13"},
        {"10", U::Knots, U::Beaufort, "3"},
        {"10", U::Knots, U::MetresPerSecond, "5"},
        {"64", U::Knots, U::Beaufort, "12"},
        {"120", U::Knots, U::Beaufort, "120"},
        {"20", U::MetresPerSecond, U::Beaufort, "8"},
        {"20", U::MetresPerSecond, U::Knots, "39"},
        {"2-3", U::MetresPerSecond, U::Beaufort, "2"},
        {"West", U::MetresPerSecond, U::Beaufort, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convertWind(QString::fromLatin1(c.text), c.from, c.to), QString::fromLatin1(c.result));
    }
}

TEST_F(ProtocolTest, WindAndCourseFieldsFillTheOtherUnits)
{
    // Wind option 2 takes the wind in Bft and course option 1 the length in km; the other units
    // sit in hidden fields, and the current stays hidden for class 2.
    setOption("Wind", QStringLiteral("2"));
    setOption("Bahn", QStringLiteral("1"));
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    EXPECT_TRUE(tab->isVisible(F::EdWfWind));
    EXPECT_FALSE(tab->isVisible(F::EdWfWindKn));
    EXPECT_TRUE(tab->isVisible(F::EdWfBhn));
    EXPECT_FALSE(tab->isVisible(F::EdWfBahn));
    EXPECT_FALSE(tab->isVisible(F::EdWfStrom));
    EXPECT_EQ(tab->windUnitCaption(), QStringLiteral("Windstärke in Bft"));
    EXPECT_EQ(tab->courseUnitCaption(), QStringLiteral("Bahnlänge in km"));
    // The options change the units: the tab follows.
    setOption("Wind", QStringLiteral("1"));
    setOption("Bahn", QStringLiteral("2"));
    // The changed options take effect in the layout through relayout().
    tab->relayout();
    EXPECT_TRUE(tab->isVisible(F::EdWfWnd));
    EXPECT_TRUE(tab->isVisible(F::EdWfBahn));
    EXPECT_EQ(tab->windUnitCaption(), QStringLiteral("Windstärke in m/s"));
    EXPECT_EQ(tab->courseUnitCaption(), QStringLiteral("Bahnlänge in sm"));

    tab->insertProtocol();
    type(F::EdWfNr, QStringLiteral("1"));
    // Typing one wind unit fills the other two, ranges included; clearing one clears both others.
    type(F::EdWfWind, QStringLiteral("3-4"));
    EXPECT_EQ(tab->text(F::EdWfWnd), QStringLiteral("4-7"));
    EXPECT_EQ(tab->text(F::EdWfWindKn), QStringLiteral("8-13"));
    type(F::EdWfWindKn, QStringLiteral("10"));
    EXPECT_EQ(tab->text(F::EdWfWind), QStringLiteral("3"));
    EXPECT_EQ(tab->text(F::EdWfWnd), QStringLiteral("5"));
    type(F::EdWfWnd, QString());
    EXPECT_TRUE(tab->text(F::EdWfWind).isEmpty());
    EXPECT_TRUE(tab->text(F::EdWfWindKn).isEmpty());

    // Kilometres are shown with two decimals, and 10 km gives 10 / 1,852 = 5,40 sm; retyping 5,4
    // sm gives 10,0008 km, still shown as 10,00.
    type(F::EdWfBhn, QStringLiteral("10"));
    EXPECT_EQ(tab->text(F::EdWfBhn), QStringLiteral("10,00"));
    EXPECT_EQ(tab->text(F::EdWfBahn), QStringLiteral("5,40"));
    type(F::EdWfBahn, QStringLiteral("5,4"));
    EXPECT_EQ(tab->text(F::EdWfBhn), QStringLiteral("10,00"));
    EXPECT_TRUE(prompter.messages().isEmpty());

    struct Case {
        const char* text;
        const char* message;
    } refused[] = {
        {"1000", "Der eingegebene Wert  \"1000\"  ist zu groß! \rBitte nur Werte bis max.  999,9  eingeben! "},
        {"zehn", "Beispiel:  8,5  ist das Format eines gültigen Wertes!"},
    };
    // Each refused course value is typed after a valid 2, so the refusal is seen to clear both the
    // sea-mile and the kilometre field.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        prompter.clear();
        type(F::EdWfBahn, QStringLiteral("2"));
        type(F::EdWfBahn, QString::fromLatin1(c.text));
        EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
        EXPECT_TRUE(tab->text(F::EdWfBahn).isEmpty());
        EXPECT_TRUE(tab->text(F::EdWfBhn).isEmpty());
    }

    // The current is laid out for yardstick classes with current only.
    ASSERT_TRUE(tab->postProtocol());
    ASSERT_TRUE(chooseClass(QStringLiteral("7")));
    EXPECT_TRUE(tab->isVisible(F::EdWfStrom));
    prompter.clear();
    tab->insertProtocol();
    type(F::EdWfNr, QStringLiteral("1"));
    type(F::EdWfStrom, QStringLiteral("2,25"));
    // The current is rounded to one decimal, 2,25 giving 2,3; 1000 is refused with one message and
    // the field cleared.
    EXPECT_EQ(tab->text(F::EdWfStrom), QStringLiteral("2,3"));
    type(F::EdWfStrom, QStringLiteral("1000"));
    EXPECT_TRUE(tab->text(F::EdWfStrom).isEmpty());
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(ProtocolTest, CountsMemoAndCurrentFactor)
{
    ASSERT_TRUE(chooseClass(QStringLiteral("2")));
    tab->insertProtocol();
    type(F::EdWfNr, QStringLiteral("1"));
    // The started count is enabled only for abandoned races; a value with a letter in it is
    // refused and cleared.
    EXPECT_FALSE(tab->isEnabled(F::EdWfGestart));
    type(F::ComboWfArt, WfProtokollTab::kAbandoned);
    EXPECT_TRUE(tab->isEnabled(F::EdWfGestart));
    type(F::EdWfGestart, QStringLiteral("1x"));
    EXPECT_TRUE(prompter.saw(
        QStringLiteral("Der eingegebene Wert  \"1x\"  ist ungültig! \rBitte nur numerische Werte eingeben!")));
    EXPECT_TRUE(tab->text(F::EdWfGestart).isEmpty());

    prompter.clear();
    // 249 characters give no message; 250 and 251 raise a single message between them, and the
    // text stored is 250 characters long.
    tab->fieldChange(F::MemoWfBemerk, QString(249, QLatin1Char('a')));
    EXPECT_TRUE(prompter.messages().isEmpty());
    tab->fieldChange(F::MemoWfBemerk, QString(250, QLatin1Char('a')));
    tab->fieldChange(F::MemoWfBemerk, QString(251, QLatin1Char('a')));
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Sie haben für diese Bemerkung 250 Zeichen eingegeben.")));
    tab->fieldExit(F::MemoWfBemerk);
    ASSERT_TRUE(tab->postProtocol());
    EXPECT_EQ(storedField(QStringLiteral("0201A1"), "WfBemerkung").size(), 250);

    QStringList storedFactors;
    // The callback records each factor the tab saves: setCurrentFactor records nothing, a typed
    // 0,90 is saved as typed and an emptied field saves 0,75.
    tab->setCurrentFactorStore([&storedFactors](const QString& text) { storedFactors << text; });
    tab->setCurrentFactor(QStringLiteral("0,85"));
    tab->EdWfStromFaktorChange(QStringLiteral("0,90"));
    tab->EdWfStromFaktorChange(QString());
    EXPECT_EQ(storedFactors, (QStringList{QStringLiteral("0,90"), QStringLiteral("0,75")}));
}

TEST_F(ProtocolTest, ChangesGoToTheSameRaceOfTheOtherChosenClasses)
{
    // Race 3 of classes 2 and 5, and an abandoned start of race 3 in class 5.
    for (const char* cls : {"2", "5"}) {
        ASSERT_TRUE(chooseClass(QString::fromLatin1(cls)));
        ASSERT_TRUE(newProtocol("3"));
    }
    ASSERT_TRUE(newProtocol("3", WfProtokollTab::kAbandoned));
    ASSERT_TRUE(chooseClass(QStringLiteral("7")));
    ASSERT_TRUE(newProtocol("3"));

    // With classes 2 and 5 chosen, class 2 leads and its 0203G1 is the protocol edited.
    chosen = {2, 5};
    ASSERT_TRUE(chooseClass(QStringLiteral("M")));
    ASSERT_EQ(tab->leadingClass(), 2);
    ASSERT_TRUE(dm.Wf().locate(QStringLiteral("KlWf"), QStringLiteral("0203G1")));
    type(F::EdWfWindKn, QStringLiteral("10"));
    type(F::EdWfStart, QStringLiteral("13:05"));
    // 5,4 sm is stored as 10,00 km and 10 knots as Bft 3, in both chosen classes.
    type(F::EdWfBahn, QStringLiteral("5,4"));
    ASSERT_TRUE(tab->postProtocol());

    struct Expected {
        const char* key;
        const char* knots;
        const char* beaufort;
        const char* start;
        const char* km;
    } expected[] = {
        {"0203G1", "10", "3", "13:05", "10,00"},
        {"0503G1", "10", "3", "13:05", "10,00"},
        {"0503A1", "", "", "", ""}, // abandoned starts are not copied
        {"0703G1", "", "", "", ""}, // not chosen
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        const QString key = QString::fromLatin1(e.key);
        EXPECT_EQ(storedField(key, "WindStKn"), QString::fromLatin1(e.knots));
        EXPECT_EQ(storedField(key, "WindStaerke"), QString::fromLatin1(e.beaufort));
        EXPECT_EQ(storedField(key, "WfStart"), QString::fromLatin1(e.start));
        EXPECT_EQ(storedField(key, "BahnL"), QString::fromLatin1(e.km));
    }

    // An abandoned protocol of the leading class keeps its changes to itself.
    ASSERT_TRUE(newProtocol("3", WfProtokollTab::kAbandoned));
    ASSERT_TRUE(dm.Wf().locate(QStringLiteral("KlWf"), QStringLiteral("0203A1")));
    type(F::EdWfWdRicht, QStringLiteral("NO"));
    ASSERT_TRUE(tab->postProtocol());
    EXPECT_TRUE(storedField(QStringLiteral("0503A1"), "WindRichtung").isEmpty());
    EXPECT_TRUE(storedField(QStringLiteral("0503G1"), "WindRichtung").isEmpty());
}
