/*
 * Tests the dialog that shows one start time or offset per class, for 15 class numbers, for one
 * race, writes it into the class's StartZeit list on accept, and can recompute the start and
 * sailed times of the shown entries. The fixture adds six classes of different result types and
 * gives class 6 a full list "00:01:00" to "00:15:00". It then builds the dialog, after the
 * classes, with dm and the prompter. A stored list is one eight-character time per race, back to
 * back: 15 races take 120 characters.
 */
#include "entry/StartTimeDialog.h"

#include "EntryFixture.h"

using namespace entry;
using platform::MessageKind;
using store::View;

namespace {

// An unset start, shown by unset and disabled rows and held in a list for each race not set.
const QString kUnset = QStringLiteral("00:00:00");

// Classes of every result type: 1 stop watch, 2 clock time, 3 ranks, 4 individual starts, 5 a
// secondary stop-watch class, 6 a stop-watch class with a full list of start values.
class StartTimeDialogTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        addClassRow(1, "P", "1", "Y", "Z");
        addClassRow(2, "P", "1", "Y", "U");
        addClassRow(3, "P", "1", "K", "R");
        addClassRow(4, "P", "1", "Y", "S");
        addClassRow(5, "S", "1", "Y", "Z");
        addClassRow(6, "P", "1", "Y", "Z");
        QString list;
        // Fifteen times with the race padded to two digits: race 3 gives "00:03:00".
        for (int r = 1; r <= 15; ++r)
            list += QStringLiteral("00:%1:00").arg(r, 2, 10, QLatin1Char('0'));
        setStartZeit(6, list);
        dialog = std::make_unique<StartTimeDialog>(dm, prompter);
    }

    void setStartZeit(int classNumber, const QString& list)
    {
        View& k = dm.Klass();
        ASSERT_TRUE(k.locate(QStringLiteral("KlNr"), classNumber));
        k.edit();
        k.setValue(QStringLiteral("StartZeit"), list);
        k.post();
    }

    QString startZeit(int classNumber)
    {
        View& k = dm.Klass();
        EXPECT_TRUE(k.locate(QStringLiteral("KlNr"), classNumber));
        return k.text(QStringLiteral("StartZeit"));
    }

    void addEntry(const char* sail, int classNumber, const char* finish)
    {
        View& s = dm.Segler();
        s.insert();
        // The key has no nation and the class number, so each sail number keys one entry per
        // class.
        s.setValue(QStringLiteral("SSNr"), store::keys::buildSSNr(QString::fromLatin1(sail), QString(), classNumber));
        s.setValue(QStringLiteral("SNr"), QString::fromLatin1(sail));
        s.setValue(QStringLiteral("PKl"), QString::number(classNumber));
        s.setValue(QStringLiteral("GestopZt"), QString::fromLatin1(finish));
        s.post();
    }

    // Locating moves the Segler view's current row to the sail number.
    QString entryField(const char* sail, const char* field)
    {
        View& s = dm.Segler();
        EXPECT_TRUE(s.locate(QStringLiteral("SNr"), QString::fromLatin1(sail)));
        return s.text(QString::fromLatin1(field));
    }

    std::unique_ptr<StartTimeDialog> dialog;
};

} // namespace

TEST_F(StartTimeDialogTest, OpeningEnablesPrimaryTimeClassesOnly)
{
    dialog->open(3);
    EXPECT_EQ(dialog->title(), QStringLiteral("Startzeit oder Zeitversatz pro Klasse eingeben für Wettfahrt 3"));
    const auto& rows = dialog->rows();
    EXPECT_EQ(rows[0].label, QStringLiteral("1  Klasse 1"));
    // A number without a class shows the number and two spaces.
    EXPECT_EQ(rows[8].label, QStringLiteral("9  "));
    // Only classes 1, 2 and 6 are enabled: ranks, individual starts, the secondary class and
    // unused numbers are not.
    const bool enabled[15] = {true,  true,  false, false, false, true,  false, false,
                              false, false, false, false, false, false, false};
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[n - 1].enabled, enabled[n - 1]);
        // A class without a full list and every disabled row show the unset time.
        EXPECT_EQ(rows[n - 1].text, n == 6 ? QStringLiteral("00:03:00") : kUnset);
    }
}

TEST_F(StartTimeDialogTest, OkWritesOnlyTheOpenRaceIntoTheClassRecords)
{
    dialog->open(4);
    dialog->setText(1, QStringLiteral("00:10:00"));
    dialog->setText(2, QStringLiteral("14:05:30"));
    dialog->setText(6, QStringLiteral("  :  :  ")); // an emptied field means not set
    dialog->setText(3, QStringLiteral("11:11:11")); // disabled rows are not written
    // false leaves the entries alone; only the class records are written.
    ASSERT_TRUE(dialog->accept(false));
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(dm.isModified());

    // A class created before start times existed gets a full list with only this race set.
    const QString one = startZeit(1);
    ASSERT_EQ(one.size(), 120);
    // Race 4 takes the fourth slot: three unset times before it and eleven after make 15 times of
    // 8 characters.
    EXPECT_EQ(one, kUnset.repeated(3) + QStringLiteral("00:10:00") + kUnset.repeated(11));
    EXPECT_EQ(StartTimeDialog::startValue(startZeit(2), 4), QStringLiteral("14:05:30"));
    // The emptied field is stored as unset for race 4, and class 6 keeps its value for race 5.
    EXPECT_EQ(StartTimeDialog::startValue(startZeit(6), 4), kUnset);
    EXPECT_EQ(StartTimeDialog::startValue(startZeit(6), 5), QStringLiteral("00:05:00"));
    // Class 3 is disabled, so it never gets a list.
    EXPECT_TRUE(startZeit(3).isEmpty());

    // Opened again, the dialog shows what was stored.
    dialog->open(4);
    EXPECT_EQ(dialog->rows()[1].text, QStringLiteral("14:05:30"));
}

TEST_F(StartTimeDialogTest, MalformedTimesAreRefusedBeforeAnythingIsStored)
{
    struct Case {
        int classNumber;
        const char* text;
        const char* message; // nullptr: accepted
    } cases[] = {
        {1, "12:3 :00", "Stunden, Minuten und Sekunden müssen zweistellig eingegeben werden."},
        {1, "00:60:00", "Minuten bzw. Sekunden dürfen den Wert 59 nicht überschreiten."},
        {2, "24:00:00", "Für die Startzeit darf die Stundenzahl max. 23 sein."},
        {1, "30:00:00", nullptr}, // a stop watch runs past a day
        {2, "23:59:59", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.clear();
        dialog->open(1);
        // Class 6 is given a new value each time, so a refusal shows up as its stored "00:01:00"
        // being unchanged.
        dialog->setText(6, QStringLiteral("00:00:07"));
        dialog->setText(c.classNumber, QString::fromLatin1(c.text));
        const bool accepted = dialog->accept(false);
        EXPECT_EQ(accepted, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_EQ(prompter.messages().front().kind, MessageKind::Warning);
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
            // After a refusal the focus goes to the row of the bad field.
            EXPECT_EQ(dialog->focusRow(), c.classNumber);
            EXPECT_EQ(StartTimeDialog::startValue(startZeit(6), 1), QStringLiteral("00:01:00"));
        } else {
            // A stop-watch class accepts 30 hours, while the clock-time class stops at 23.
            EXPECT_EQ(StartTimeDialog::startValue(startZeit(c.classNumber), 1), QString::fromLatin1(c.text));
        }
    }
}

TEST_F(StartTimeDialogTest, OkRecomputesTheSailedTimesOfTheShownEntries)
{
    addEntry("11", 1, "01:10:00");
    addEntry("12", 1, "00:05:00"); // before the new offset
    addEntry("13", 1, "00:30:00");
    addEntry("14", 1, "");
    addEntry("21", 2, "15:00:00");
    addEntry("31", 3, "");
    // Only entries of classes 1 to 3 are shown, and only shown entries are recomputed.
    dm.filterEntriesByClassRange(1, 3);
    std::vector<QString> stored;
    // Replaces how an entry is stored: it records the sail number and then posts.
    dialog->setEntryStore([&stored](View& seg) {
        stored.push_back(seg.text(QStringLiteral("SNr")));
        return seg.post();
    });

    dialog->open(2);
    dialog->setText(1, QStringLiteral("00:10:00"));
    dialog->setText(2, QStringLiteral("14:00:00"));
    ASSERT_TRUE(dialog->accept(true));

    struct Expected {
        const char* sail;
        const char* start;
        const char* sailed;
    } expected[] = {{"11", "00:10:00", "01:00:00"}, {"12", "00:10:00", "00:00:00"}, {"13", "00:10:00", "00:20:00"},
                    {"14", "00:10:00", ""},         {"21", "14:00:00", "01:00:00"}, {"31", "", ""}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.sail);
        EXPECT_EQ(entryField(e.sail, "StartZt"), QString::fromLatin1(e.start));
        EXPECT_EQ(entryField(e.sail, "GesegZt"), QString::fromLatin1(e.sailed));
    }
    // The negative sailed time is told once; only entries with a finish go to their results.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die errechnete gesegelte Zeit hat einen negativen Wert!")));
    // 14 has no finish and 31 is in the ranked class, so neither is stored.
    EXPECT_EQ(stored, (std::vector<QString>{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                                            QStringLiteral("21")}));

    // Changing the offset again updates every finisher of the class.
    prompter.clear();
    dialog->open(2);
    dialog->setText(1, QStringLiteral("00:00:00"));
    ASSERT_TRUE(dialog->accept(true));
    // With an offset of 00:00:00 the sailed time equals the finish, and no negative value is
    // reported.
    EXPECT_EQ(entryField("12", "GesegZt"), QStringLiteral("00:05:00"));
    EXPECT_EQ(entryField("11", "GesegZt"), QStringLiteral("01:10:00"));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(StartTimeDialogTest, WithoutResultEntryReadyTheEntriesStayAsTheyAre)
{
    addEntry("11", 1, "01:10:00");
    dm.filterEntriesByClassRange(1, 1);
    dialog->open(1);
    dialog->setText(1, QStringLiteral("00:10:00"));
    // Accepting with false sets the start time of the class but no entry's start or sailed time.
    ASSERT_TRUE(dialog->accept(false));
    EXPECT_TRUE(entryField("11", "StartZt").isEmpty());
    EXPECT_TRUE(entryField("11", "GesegZt").isEmpty());
}
