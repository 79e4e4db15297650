#include "ResultEntryFixture.h"
#include "entry/StartTimeDialog.h"

using platform::Answer;
using platform::MessageKind;

namespace {

const QString kDeadHeat = QStringLiteral("Soll dies als Totes Rennen gewertet werden?");
const QString kInsert = QStringLiteral("Soll dieser Rangplatz eingefügt werden?");
const QString kCloseGap = QStringLiteral("Soll die dadurch entstandene Lücke geschlossen werden?");
const QString kNegative = QStringLiteral("Die errechnete gesegelte Zeit hat einen negativen Wert!");

} // namespace

using ResultEntryTest = ResultEntryFixture;

// Entering a rank that another entry of the class holds: dead heat, insertion up to the first free
// place, or refusal; each case from four entries of class 1 (sail numbers 101..104).
TEST_F(ResultEntryTest, RankClashesAreDeadHeatsInsertionsOrRefusals)
{
    struct Case {
        const char* name;
        std::initializer_list<int> ranks; // of 101, 102, 103; 104 enters "2"
        std::vector<Answer> answers;
        bool stored;
        const char* expected; // stored ranks of 101..104
    };
    const Case cases[] = {
        {"insert", {1, 2, 3, 0}, {Answer::No, Answer::Yes}, true, "1 3 4 2"},
        {"insert into a gap", {1, 2, 4, 0}, {Answer::No, Answer::Yes}, true, "1 3 4 2"},
        {"dead heat", {1, 2, 3, 0}, {Answer::Yes}, true, "1 2 3 2"},
        {"refused", {1, 2, 3, 0}, {Answer::No, Answer::No}, false, "1 2 3 -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        prompter.clear();
        addClass(1);
        addRanked(1, c.ranks);
        open(1, 1);
        for (const Answer a : c.answers)
            prompter.queue(a);
        EXPECT_EQ(enterRank(104, QStringLiteral("2")), c.stored);
        EXPECT_EQ(storedRanks({101, 102, 103, 104}), QString::fromLatin1(c.expected));
        EXPECT_EQ(prompter.pendingAnswers(), 0);
        EXPECT_EQ(prompter.unansweredQuestions(), 0);
        if (!c.stored) {
            // The refused store drops the input: the panel shows the stored (empty) rank again.
            EXPECT_FALSE(dm.Seg().isEditing());
            EXPECT_EQ(tab->panel().rank, QString());
            EXPECT_EQ(working(104, "GesegRg"), QString());
        }
    }
}

// A place cleared key by key and another typed, stored at once or after the emptied place was stored
// first: whatever the answers, every boat's result row says what its line in the grid says.
TEST_F(ResultEntryTest, AClearedPlaceTypedAgainLeavesEveryResultRowInStepWithTheGrid)
{
    struct Case {
        const char* name;
        bool storeEmptyFirst; // Enter on the emptied place before the new one is typed
        std::vector<Answer> answers;
        const char* expected; // stored ranks of 101..104 after 102 was given "4"
    };
    const Case cases[] = {
        {"typed over, inserted", false, {Answer::No, Answer::Yes}, "1 4 3 5"},
        {"typed over, dead heat", false, {Answer::Yes}, "1 4 3 4"},
        {"typed over, refused", false, {Answer::No, Answer::No}, "1 2 3 4"},
        {"emptied and gap closed, then typed", true, {Answer::Yes}, "1 4 2 3"},
        {"emptied with the gap kept, then typed", true, {Answer::No, Answer::No, Answer::Yes}, "1 4 3 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        prompter.clear();
        addClass(1);
        addRanked(1, {1, 2, 3, 4});
        open(1, 1);
        for (const Answer a : c.answers)
            prompter.queue(a);
        select(102);
        tab->EdERangChange(QString());
        if (c.storeEmptyFirst) {
            ASSERT_TRUE(tab->postResult());
            EXPECT_EQ(stored(102, "GesegRang"), QStringLiteral("-"));
            select(102);
        }
        tab->EdERangChange(QStringLiteral("4"));
        tab->postResult();
        if (dm.Seg().isEditing())
            tab->cancelResult();
        EXPECT_EQ(storedRanks({101, 102, 103, 104}), QString::fromLatin1(c.expected));
        for (const int sail : {101, 102, 103, 104}) {
            const QString grid = working(sail, "GesegRg").trimmed();
            EXPECT_EQ(stored(sail, "GesegRang"), grid.isEmpty() ? QStringLiteral("-") : grid) << sail;
        }
        EXPECT_EQ(prompter.pendingAnswers(), 0);
    }
}

TEST_F(ResultEntryTest, InsertingKeepsTheZfpCountOfMovedEntriesAndClosingTheGapMovesThemBack)
{
    addClass(1);
    addRanked(1, {1, 2, 0, 0});
    builder.addResult(keyOf(103), 1,
                      {{"GesegRang", QStringLiteral("3")}, {"DNF", QStringLiteral("ZFP")}, {"ReserveS", 3}});
    open(1, 1);
    prompter.queue(Answer::No);
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(enterRank(104, QStringLiteral("1")));
    EXPECT_EQ(storedRanks({101, 102, 103, 104}), QStringLiteral("2 3 4 1"));
    EXPECT_EQ(stored(103, "ReserveS"), QStringLiteral("3"));
    EXPECT_EQ(stored(103, "DNF"), QStringLiteral("ZFP"));

    // Deleting the rank again and closing the gap.
    prompter.queue(Answer::Yes);
    ASSERT_TRUE(enterRank(104, QString()));
    EXPECT_TRUE(prompter.saw(kCloseGap));
    EXPECT_EQ(storedRanks({101, 102, 103, 104}), QStringLiteral("1 2 3 -"));
    EXPECT_EQ(stored(103, "ReserveS"), QStringLiteral("3"));
}

TEST_F(ResultEntryTest, DeletingARankClosesTheGapOnlyWhenAskedAndNotForADeadHeat)
{
    struct Case {
        const char* name;
        std::initializer_list<int> ranks; // 101..104; 102's rank is deleted
        std::vector<Answer> answers;
        const char* expected;
    };
    const Case cases[] = {
        {"close", {1, 2, 3, 0}, {Answer::Yes}, "1 - 2 -"},
        {"keep the gap", {1, 2, 3, 0}, {Answer::No}, "1 - 3 -"},
        {"dead heat", {1, 2, 3, 2}, {}, "1 - 3 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        prompter.clear();
        addClass(1);
        addRanked(1, c.ranks);
        open(1, 1);
        for (const Answer a : c.answers)
            prompter.queue(a);
        ASSERT_TRUE(enterRank(102, QString()));
        EXPECT_EQ(storedRanks({101, 102, 103, 104}), QString::fromLatin1(c.expected));
        EXPECT_EQ(prompter.saw(kCloseGap), !c.answers.empty());
        EXPECT_EQ(prompter.unansweredQuestions(), 0);
    }
}

TEST_F(ResultEntryTest, RankChecksRefuseLettersCodesWithoutFinishAndAskAboutTooHighRanks)
{
    addClass(1);
    addRanked(1, {1, 0, 0});
    builder.addResult(keyOf(103), 1, {{"DNF", QStringLiteral("DNS")}});
    open(1, 1);
    EXPECT_FALSE(enterRank(102, QStringLiteral("1a")));
    EXPECT_TRUE(prompter.saw(QStringLiteral("\"1a\"  ist kein gültiger Rang!")));
    tab->cancelResult();
    EXPECT_FALSE(enterRank(103, QStringLiteral("2")));
    EXPECT_TRUE(prompter.saw(QStringLiteral("\"DNS\"  als Ergebnis eingegeben!\rEin Rang kann nicht")));
    tab->cancelResult();
    prompter.queue(Answer::No);
    EXPECT_FALSE(enterRank(102, QStringLiteral("4")));
    EXPECT_EQ(prompter.messages().last().kind, MessageKind::Warning);
    EXPECT_TRUE(prompter.messages().last().text.startsWith(QStringLiteral("Der eingegebene Rangplatz ist grösser")));
    EXPECT_EQ(storedRanks({101, 102, 103}), QStringLiteral("1 - "));
}

// "Nein" to a question about a rank or a time refuses the value for good: the edit is dropped, the
// panel shows the stored value again, and neither the next store nor leaving the tab asks again.
TEST_F(ResultEntryTest, NeinDropsTheQuestionedValueAndNothingAsksAgain)
{
    struct Case {
        const char* name;
        const char* resultType;
        const char* field; // typed for 102
        const char* value;
        int questions; // each answered "Nein"
        const char* question;
        Answer defaultAnswer; // the button Enter presses
    };
    const Case cases[] = {
        {"rank above the number of boats", "R", "GesegRg", "201", 1, "ist grösser als die Zahl der Segler", Answer::No},
        {"dead heat, then insertion", "R", "GesegRg", "1", 2, "Soll dieser Rangplatz eingefügt werden?", Answer::Yes},
        {"dead heat on a time", "Z", "GestopZt", "01:00:00", 1, "Die eingegebene Zeit existiert", Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addClass(1, c.resultType);
        addRanked(1, {0, 0, 0});
        builder.addResult(keyOf(101), 1,
                          {{"GesegRang", QStringLiteral("1")}, {"GestopZeit", QStringLiteral("01:00:00")}});
        builder.addResult(keyOf(102), 1,
                          {{"GesegRang", QStringLiteral("2")}, {"GestopZeit", QStringLiteral("02:00:00")}});
        open(1, 1);
        prompter.clear();
        for (int i = 0; i < c.questions; ++i)
            prompter.queue(Answer::No);
        select(102);
        if (QByteArray(c.field) == "GesegRg")
            tab->EdERangChange(QString::fromLatin1(c.value));
        else
            tab->EdEGestZtChange(QString::fromLatin1(c.value));
        EXPECT_FALSE(tab->postResult());
        ASSERT_EQ(prompter.messages().size(), c.questions);
        EXPECT_TRUE(prompter.messages().last().text.contains(QString::fromUtf8(c.question)));
        EXPECT_EQ(prompter.messages().last().defaultAnswer, c.defaultAnswer);
        EXPECT_FALSE(dm.Seg().isEditing());
        EXPECT_EQ(tab->panel().rank, QStringLiteral("2"));
        EXPECT_EQ(tab->panel().finish, QStringLiteral("02:00:00"));
        EXPECT_EQ(stored(102, "GesegRang"), QStringLiteral("2"));
        EXPECT_EQ(stored(102, "GestopZeit"), QStringLiteral("02:00:00"));
        // Storing again and leaving the tab pass without a word.
        EXPECT_TRUE(tab->postResult());
        EXPECT_TRUE(tab->leave());
        EXPECT_EQ(prompter.messages().size(), c.questions);
        EXPECT_EQ(prompter.unansweredQuestions(), 0);
    }
}

TEST_F(ResultEntryTest, CodesClearRanksAndCloseTheGapWithoutAsking)
{
    addClass(1);
    addRanked(1, {1, 2, 3, 4});
    open(1, 1);
    select(103);
    tab->EdEDNFChange(QStringLiteral("dns"));
    ASSERT_TRUE(tab->postResult());
    EXPECT_EQ(storedRanks({101, 102, 103, 104}), QStringLiteral("1 2  3"));
    EXPECT_EQ(stored(103, "DNF"), QStringLiteral("DNS"));
    EXPECT_FALSE(prompter.saw(kCloseGap));
    EXPECT_EQ(prompter.messages().size(), 0);

    // An unknown code is refused and cleared.
    select(102);
    tab->EdEDNFChange(QStringLiteral("XYZ"));
    EXPECT_FALSE(tab->postResult());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Der eingegebener Wert \"XYZ\" ist ungültig!")));
    EXPECT_EQ(tab->panel().code, QString());
    EXPECT_EQ(stored(102, "DNF"), QString());
}

TEST_F(ResultEntryTest, PointsOnlyBesideRedressOrPenaltyCodes)
{
    addClass(1);
    addRanked(1, {1, 2, 3});
    open(1, 1);
    struct Case {
        const char* code;
        const char* points;
        bool stored;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"DSQ", "5", false, "Hier können nur Werte eingegeben werden", "-"},
        {"RDG", "13,5", true, nullptr, "13,5"},
        {"SCP", "1000", false, "ist zu groß!", "-"},
        {"DPL", "x", false, "Der eingegebene Wert ist ungültig!", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        prompter.clear();
        select(101);
        tab->EdEDNFChange(QString::fromLatin1(c.code));
        tab->EdEDNFExit();
        EXPECT_EQ(tab->panel().pointsEnabled, QString::fromLatin1(c.code) != QStringLiteral("DSQ"));
        tab->EdEWiedGutChange(QString::fromLatin1(c.points));
        EXPECT_EQ(tab->postResult(), c.stored);
        if (c.message) {
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
        }
        const QString points = stored(101, "WiedgutPkt");
        EXPECT_EQ(c.stored ? points : (dm.Seg().isEditing() ? QStringLiteral("-") : points),
                  QString::fromLatin1(c.expected));
        tab->cancelResult();
    }
}

TEST_F(ResultEntryTest, FinishTimesAreCheckedByResultType)
{
    struct Case {
        const char* type;
        const char* time;
        bool stored;
        const char* message;
        const char* sailed;
        const char* storedAs = nullptr; // the stored finish time when it differs from the typed one
    };
    const Case cases[] = {
        {"U", "24:00:00", false, "Für die Ergebnisart \"Uhrzeit/Funkuhr\" darf die Stundenzahl max. 23 sein.", ""},
        {"Z", "48:10:00", true, nullptr, "48:00:00"},
        {"Z", "12:60:00", false, "Minuten bzw. Sekunden dürfen den Wert 59 nicht überschreiten.", ""},
        {"U", "12:60:00", false, "Minuten bzw. Sekunden dürfen den Wert 59 nicht überschreiten.", ""},
        {"U", "1:00:00", false, "müssen zweistellig eingegeben werden.", ""},
        {"U", "12:30:15", true, nullptr, "02:20:15"},
        // Digits without separators, as a time is typed on race day.
        {"U", "123015", true, nullptr, "02:20:15", "12:30:15"},
        {"Z", "13805", true, nullptr, "01:28:05", "01:38:05"},
        {"Z", "3805", true, nullptr, "00:28:05", "00:38:05"},
        {"Z", "483000", true, nullptr, "48:20:00", "48:30:00"},
        {"U", "3805", false, "müssen zweistellig eingegeben werden.", ""},
        {"U", "126015", false, "Minuten bzw. Sekunden dürfen den Wert 59 nicht überschreiten.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.time);
        TearDown();
        SetUp();
        prompter.clear();
        // The class starts race 1 at 00:10:00 (a stop-watch offset, or a clock time).
        QString starts = QStringLiteral("00:00:00").repeated(15);
        starts.replace(0, 8,
                       QString::fromLatin1(c.type) == QStringLiteral("Z") ? QStringLiteral("00:10:00")
                                                                          : QStringLiteral("10:10:00"));
        addClass(1, c.type, {{"StartZeit", starts}});
        addRanked(1, {0, 0});
        open(1, 1);
        select(101);
        EXPECT_TRUE(tab->panel().finishVisible);
        tab->EdEGestZtChange(QString::fromLatin1(c.time));
        EXPECT_EQ(tab->postResult(), c.stored);
        if (c.message) {
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
            EXPECT_EQ(prompter.messages().last().kind, MessageKind::Warning);
            EXPECT_EQ(tab->panel().finish, QString());
            EXPECT_EQ(stored(101, "GestopZeit"), QStringLiteral("-"));
        } else {
            EXPECT_EQ(stored(101, "GestopZeit"), QString::fromLatin1(c.storedAs ? c.storedAs : c.time));
            EXPECT_EQ(stored(101, "GesegZeit"), QString::fromLatin1(c.sailed));
            EXPECT_EQ(tab->panel().finish, QString::fromLatin1(c.storedAs ? c.storedAs : c.time));
        }
    }
}

TEST_F(ResultEntryTest, NegativeSailedTimeIsToldForEveryEntryButOncePerLoad)
{
    QString starts = QStringLiteral("00:00:00").repeated(15);
    starts.replace(0, 8, QStringLiteral("12:00:00"));
    addClass(1, "U", {{"StartZeit", starts}});
    addRanked(1, {0, 0, 0});
    open(1, 1);
    for (const int snr : {101, 102}) {
        select(snr);
        tab->EdEGestZtChange(snr == 101 ? QStringLiteral("11:00:00") : QStringLiteral("11:30:00"));
        ASSERT_TRUE(tab->postResult());
        EXPECT_EQ(stored(snr, "GesegZeit"), QStringLiteral("00:00:00"));
    }
    EXPECT_EQ(prompter.texts().filter(kNegative).size(), 2);
    EXPECT_EQ(prompter.messages().last().kind, MessageKind::Error);

    prompter.clear();
    open(1, 2);
    open(1, 1);
    EXPECT_EQ(prompter.texts().filter(kNegative).size(), 1);
    EXPECT_EQ(working(101, "GesegZt"), QStringLiteral("00:00:00"));
}

// A clock-time class without a start in the race: the first finish time entered warns, the next
// ones of the same loaded race do not; loading the race again allows the warning once more.
TEST_F(ResultEntryTest, MissingClockStartIsToldOncePerLoadedRace)
{
    const QString warning = QStringLiteral("Für die Klasse 1 wurde als Ergebnisart \"Uhrzeit\" definiert!\rBitte "
                                           "geben Sie die Startzeit für diese Klasse und Wettfahrt ein.\r(Menü "
                                           "\"Bearbeiten / Startzeit eingeben\")");
    addClass(1, "U");
    addRanked(1, {0, 0, 0});
    open(1, 1);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    const auto enterFinish = [&](int snr, const char* time) {
        select(snr);
        tab->EdEGestZtChange(QString::fromLatin1(time));
        ASSERT_TRUE(tab->postResult());
    };
    enterFinish(101, "11:00:00");
    ASSERT_EQ(prompter.texts(), QStringList{warning});
    EXPECT_EQ(prompter.messages().last().kind, MessageKind::Warning);
    EXPECT_EQ(stored(101, "GesegZeit"), QStringLiteral("11:00:00")); // stored all the same
    enterFinish(102, "11:05:00");
    EXPECT_EQ(prompter.texts(), QStringList{warning});

    prompter.clear();
    open(1, 2);
    open(1, 1);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    enterFinish(103, "11:10:00");
    enterFinish(101, "11:01:00");
    EXPECT_EQ(prompter.texts(), QStringList{warning});

    // A stop-watch class has no start time to miss.
    prompter.clear();
    addClass(2, "Z");
    addRanked(2, {0});
    open(2, 1);
    enterFinish(201, "01:00:00");
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}

// No entry is made from the result grid: the result view refuses an insert and nothing changes.
TEST_F(ResultEntryTest, TheResultViewRefusesAnInsert)
{
    addClass(1);
    addRanked(1, {1, 0});
    open(1, 1);
    const int entries = dm.table(store::TableId::Segler).rowCount();
    const store::RowId current = dm.Seg().currentId();
    EXPECT_FALSE(dm.Seg().insert());
    EXPECT_FALSE(dm.Seg().isEditing());
    EXPECT_EQ(dm.Seg().currentId(), current);
    EXPECT_EQ(dm.table(store::TableId::Segler).rowCount(), entries);
}

TEST_F(ResultEntryTest, SameFinishTimeAsksForADeadHeat)
{
    addClass(1, "Z");
    addRanked(1, {0, 0});
    open(1, 1);
    select(101);
    tab->EdEGestZtChange(QStringLiteral("01:00:00"));
    ASSERT_TRUE(tab->postResult());
    select(102);
    tab->EdEGestZtChange(QStringLiteral("01:00:00"));
    prompter.queue(Answer::No);
    EXPECT_FALSE(tab->postResult());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die eingegebene Zeit existiert in dieser Klasse schon!")));
    EXPECT_EQ(stored(102, "GestopZeit"), QStringLiteral("-"));
}

TEST_F(ResultEntryTest, IndividualStartTimesAreKeptPerEntry)
{
    addClass(1, "S");
    addRanked(1, {0, 0});
    builder.addResult(keyOf(102), 1, {{"DNF", QStringLiteral("DNS")}});
    open(1, 1);
    EXPECT_TRUE(tab->panel().indStartVisible);
    select(101);
    // Both times typed as digits alone.
    tab->EdEIndStartZtChange(QStringLiteral("100000"));
    tab->EdEGestZtChange(QStringLiteral("113000"));
    ASSERT_TRUE(tab->postResult());
    EXPECT_EQ(stored(101, "GestopZeit"), QStringLiteral("11:30:00"));
    EXPECT_EQ(stored(101, "ZielZeit"), QStringLiteral("10:00:00"));
    EXPECT_EQ(stored(101, "GesegZeit"), QStringLiteral("01:30:00"));

    select(102);
    tab->EdEIndStartZtChange(QStringLiteral("10:00:00"));
    EXPECT_FALSE(tab->postResult());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Eine Startzeit kann nicht eingegeben werden")));
    tab->cancelResult();
    select(101);
    tab->EdEIndStartZtChange(QStringLiteral("24:00:00"));
    EXPECT_FALSE(tab->postResult());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Für die Startzeit darf die Stundenzahl max. 23 sein.")));

    // Loading takes the start back from the result.
    tab->cancelResult();
    open(1, 2);
    open(1, 1);
    EXPECT_EQ(working(101, "StartZt"), QStringLiteral("10:00:00"));
    EXPECT_EQ(working(101, "GesegZt"), QStringLiteral("01:30:00"));
}

TEST_F(ResultEntryTest, RefusedStoreChangesNeitherEntryNorResult)
{
    addClass(1, "Z");
    addRanked(1, {0});
    builder.addResult(keyOf(101), 1, {{"GestopZeit", QStringLiteral("01:00:00")}});
    open(1, 1);
    const store::Row before = *dm.table(store::TableId::Segler).row(rowOf(QStringLiteral("101")));
    const auto ergebBefore = dm.table(store::TableId::Ergeb).rows();
    select(101);
    tab->EdEDNFChange(QStringLiteral("ZFP"));
    tab->EdEGestZtChange(QStringLiteral("01:61:00"));
    EXPECT_FALSE(tab->postResult());
    EXPECT_EQ(*dm.table(store::TableId::Segler).row(rowOf(QStringLiteral("101"))), before);
    EXPECT_EQ(dm.table(store::TableId::Ergeb).rows(), ergebBefore);
    // The code typed beside the refused time is still there.
    EXPECT_EQ(tab->panel().code, QStringLiteral("ZFP"));
}

TEST_F(ResultEntryTest, EmptiedResultDeletesItsRowAndDeleteAllTouchesTheShownClassesOnly)
{
    addClass(1);
    addClass(2);
    addRanked(1, {1, 2});
    addRanked(2, {1});
    builder.addResult(keyOf(101), 2, {{"GesegRang", QStringLiteral("1")}});
    builder.updateClass(1, {{"Gewert_Wf", QStringLiteral("110000000000000")}});
    dm.classSettings().load(dm.Klass());
    open(1, 1);
    prompter.queue(Answer::No); // keep the gap
    ASSERT_TRUE(enterRank(102, QString()));
    EXPECT_EQ(stored(102, "GesegRang"), QStringLiteral("-"));

    prompter.queue(Answer::Yes);
    tab->ActErgAllDeleteExecute();
    EXPECT_EQ(prompter.messages().last().kind, MessageKind::Warning);
    // Enter alone does not delete.
    EXPECT_EQ(prompter.messages().last().defaultAnswer, Answer::No);
    EXPECT_EQ(stored(101, "GesegRang"), QStringLiteral("-"));
    EXPECT_EQ(stored(101, "GesegRang", 2), QStringLiteral("1"));
    EXPECT_EQ(stored(201, "GesegRang"), QStringLiteral("1"));
    EXPECT_EQ(builder.text(store::TableId::Klassen, {1}, "Gewert_Wf"), QStringLiteral("010000000000000"));
    EXPECT_TRUE(dm.isModified());
}

TEST_F(ResultEntryTest, DncFillsEveryEntryWithoutAResult)
{
    addClass(1);
    addRanked(1, {1, 0, 0});
    builder.addResult(keyOf(103), 1, {{"DNF", QStringLiteral("DNF")}});
    open(1, 1);
    tab->BtnDNCClick();
    EXPECT_EQ(stored(101, "DNF"), QString());
    EXPECT_EQ(stored(102, "DNF"), QStringLiteral("DNC"));
    EXPECT_EQ(stored(103, "DNF"), QStringLiteral("DNF"));
}

TEST_F(ResultEntryTest, ClassAndRaceChoiceMessages)
{
    addClass(1);
    addClass(2, "R", {{"Kl_Art", QStringLiteral("S")}});
    struct Case {
        const char* klass;
        const char* race;
        const char* message;
        bool ready;
    };
    const Case cases[] = {
        {"2", "1", "Die ausgewählte Klasse ist eine Sekundär-Klasse (S) !", false},
        {"7", "1", "Die Klassen-Nr. 7 existiert nicht!", false},
        {"x", "1", "Eine ungültige Klassen-Nr. wurde eingegeben!", false},
        {"1", "16", "Eine ungültige Wettfahrt-Nr. wurde eingegeben! \rGültige Wettfahrt-Nrn. sind 1 bis 15 !", false},
        {" 1", "3", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.klass);
        prompter.clear();
        tab->EdEKlNrChange(QStringLiteral("9"));
        tab->EdEKlNrChange(QString::fromLatin1(c.klass));
        tab->EdEKlNrExit();
        if (tab->raceEnabled()) {
            tab->EdEWfNrChange(QString::fromLatin1(c.race));
            tab->EdEWfNrExit();
        }
        if (c.message) {
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
        } else {
            EXPECT_TRUE(prompter.messages().isEmpty());
        }
        EXPECT_EQ(tab->isReady(), c.ready);
    }
    EXPECT_EQ(tab->classText(), QStringLiteral("  1"));
    EXPECT_EQ(tab->raceText(), QStringLiteral("  3"));
}

TEST_F(ResultEntryTest, FinishOrderHandsOutTheNextRankPerClass)
{
    addClass(1);
    addClass(2);
    addClass(3, "Z");
    addRanked(1, {1, 2, 3, 0, 0});
    addRanked(2, {0, 0});
    addRanked(3, {0});
    addEntry("102", 2, "DEN"); // a second 102, in class 2
    tab->multiClassDialog();
    tab->EdEKlNrChange(QStringLiteral("M"));
    tab->EdEKlNrExit();
    for (const int n : {1, 2, 3})
        tab->multiClassDialog().setChecked(n, true);
    tab->multiClassAccepted();
    tab->EdEWfNrChange(QStringLiteral("1"));
    tab->EdEWfNrExit();
    tab->ActErgZEExecute();
    ASSERT_TRUE(tab->finishOrderWindowVisible());
    EXPECT_EQ(tab->gridModel().rowCount(), 3);
    EXPECT_EQ(tab->waitingModel().rowCount(), 6);

    for (const char* snr : {"104", "201", "301", "202"}) {
        tab->EdESNrChange(QString::fromLatin1(snr));
        EXPECT_TRUE(tab->searchSailNumber()) << snr;
    }
    EXPECT_EQ(storedRanks({104, 201, 202}), QStringLiteral("4 1 2"));
    EXPECT_EQ(working(301, "GesegRg"), QString()); // a time class gets no rank
    EXPECT_EQ(working(301, "Count"), QStringLiteral("1006"));
    EXPECT_EQ(tab->gridModel().rowCount(), 7);

    // A sail number held by two waiting entries opens the pick list; taking one records it.
    tab->EdESNrChange(QStringLiteral("102"));
    EXPECT_TRUE(tab->searchSailNumber());
    EXPECT_EQ(tab->searchMatches().size(), 0u); // 102 of class 1 has finished: only the Danish one waits
    EXPECT_EQ(stored(102, "GesegRang"), QStringLiteral("2"));

    // Already finished / unknown.
    tab->EdESNrChange(QStringLiteral("104"));
    EXPECT_FALSE(tab->searchSailNumber());
    EXPECT_TRUE(prompter.saw(QStringLiteral("hat bereits Ergebnisse!")));
    tab->EdESNrChange(QStringLiteral("999"));
    EXPECT_FALSE(tab->searchSailNumber());
    EXPECT_TRUE(prompter.saw(QStringLiteral("w e d e r  im Zieleinlauf-Fenster")));

    // Taking back the last two; the next boat of class 2 gets the freed place.
    ASSERT_TRUE(tab->commandEnabled(QStringLiteral("ActErgLeDelete")));
    tab->ActErgLeDeleteExecute();
    tab->ActErgLeDeleteExecute();
    EXPECT_EQ(stored(202, "GesegRang"), QStringLiteral("-"));
    EXPECT_EQ(tab->waitingModel().rowCount(), 3);
    tab->EdESNrChange(QStringLiteral("202"));
    EXPECT_TRUE(tab->searchSailNumber());
    EXPECT_EQ(stored(202, "GesegRang"), QStringLiteral("2"));
    tab->finishOrderClick(0);
    EXPECT_EQ(tab->waitingModel().rowCount(), 1);
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
}

// A sail number with a code ("103 DNF") records the code as it comes in: a boat still out leaves
// the list without a place, a finished one gets the code in its result, each through the checks
// of the panel.
TEST_F(ResultEntryTest, FinishOrderTakesASailNumberWithACode)
{
    addClass(1);
    addRanked(1, {1, 2, 0, 0, 0});
    addEntry("7", 1, "GER");
    addEntry("7", 1, "DEN");
    open(1, 1);
    tab->ActErgZEExecute();
    ASSERT_EQ(tab->waitingModel().rowCount(), 5);
    const auto type = [this](const char* text) {
        tab->EdESNrChange(QString::fromLatin1(text));
        return tab->searchSailNumber();
    };

    EXPECT_TRUE(type("103 dnf"));
    EXPECT_EQ(stored(103, "DNF"), QStringLiteral("DNF"));
    EXPECT_EQ(stored(103, "GesegRang"), QString());
    EXPECT_EQ(tab->waitingModel().rowCount(), 4);
    EXPECT_EQ(tab->gridModel().rowCount(), 3);
    EXPECT_TRUE(tab->searchText().isEmpty());
    EXPECT_TRUE(type("104"));
    EXPECT_EQ(stored(104, "GesegRang"), QStringLiteral("3")) << "the code took no place";

    // A code the panel refuses leaves the boat waiting, and nothing is stored.
    EXPECT_FALSE(type("105 XY"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Der eingegebener Wert \"XY\" ist ungültig!")));
    EXPECT_EQ(stored(105, "DNF"), QStringLiteral("-"));
    EXPECT_EQ(working(105, "Count"), QStringLiteral("3000"));
    EXPECT_EQ(tab->waitingModel().rowCount(), 3);

    // Finished boats: DSQ keeps the place, DNF gives it up and the places behind close up.
    EXPECT_TRUE(type("102 DSQ"));
    EXPECT_EQ(stored(102, "DNF"), QStringLiteral("DSQ"));
    EXPECT_TRUE(type("101 DNF"));
    EXPECT_EQ(storedRanks({101, 102, 104}), QStringLiteral(" 1 2"));
    EXPECT_TRUE(type("105"));
    EXPECT_EQ(stored(105, "GesegRang"), QStringLiteral("3"));

    // Two boats with one sail number: the pick list decides which one gets the code.
    EXPECT_TRUE(type("7 DNS"));
    ASSERT_EQ(tab->searchMatches().size(), 2u);
    tab->chooseSearchMatch(1);
    EXPECT_EQ(tab->waitingModel().rowCount(), 1);
    const store::Table& ergeb = dm.table(store::TableId::Ergeb);
    const int dnf = ergeb.def().fieldIndex(QStringLiteral("DNF"));
    int dns = 0;
    for (const auto& [id, row] : ergeb.rows())
        dns += row[dnf].toString() == QStringLiteral("DNS");
    EXPECT_EQ(dns, 1);

    EXPECT_FALSE(type("999 DNF"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("w e d e r  im Zieleinlauf-Fenster")));
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
}

// A stored result takes its place in the grid at once: a code goes to the end, an inserted place
// moves the boats behind it down (they stayed in their rows until the race was loaded again). A
// new class number empties the grid at once (it kept the rows of the class before).
TEST_F(ResultEntryTest, TheGridFollowsEachStoredResultAndANewClass)
{
    addClass(1);
    addClass(2);
    addRanked(1, {1, 2, 3, 0});
    addRanked(2, {0});
    open(1, 1);
    const auto order = [this] {
        QStringList sailNumbers;
        const store::Table& segler = dm.table(store::TableId::Segler);
        const int snr = segler.def().fieldIndex(QStringLiteral("SNr"));
        for (int r = 0; r < tab->gridModel().rowCount(); ++r)
            sailNumbers << segler.row(tab->gridModel().rowId(r))->at(snr).toString();
        return sailNumbers.join(QLatin1Char(' '));
    };
    EXPECT_EQ(order(), QStringLiteral("104 101 102 103"));

    select(104);
    tab->EdEDNFChange(QStringLiteral("DNF"));
    ASSERT_TRUE(tab->postResult());
    EXPECT_EQ(order(), QStringLiteral("101 102 103 104"));
    EXPECT_EQ(tab->panel().sailNumber, QStringLiteral("104")) << "the stored entry stays the current one";

    prompter.queue(Answer::No);  // no dead heat
    prompter.queue(Answer::Yes); // insert
    ASSERT_TRUE(enterRank(103, QStringLiteral("1")));
    EXPECT_EQ(storedRanks({103, 101, 102}), QStringLiteral("1 2 3"));
    EXPECT_EQ(order(), QStringLiteral("103 101 102 104"));

    tab->EdEKlNrChange(QStringLiteral("2"));
    EXPECT_EQ(tab->gridModel().rowCount(), 0);
    EXPECT_FALSE(tab->isReady());
    tab->EdEKlNrExit();
    tab->EdEWfNrChange(QStringLiteral(" 1"));
    tab->EdEWfNrExit();
    EXPECT_EQ(order(), QStringLiteral("201"));
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
}

// The finish-order window shows the nationality and the name column under the same options as the
// grid: nothing empty stands in the list.
TEST_F(ResultEntryTest, FinishOrderColumnsFollowTheOptionsLikeTheGrid)
{
    struct Case {
        bool land;
        bool yachtName;
        bool hullNumber;
        const char* columns;
    };
    const Case cases[] = {
        {false, false, false, "SNr PKl StmName StmVName"},
        {true, false, false, "Nat SNr PKl StmName StmVName"},
        {true, true, false, "Nat SNr YachtName PKl StmName StmVName"},
        {false, false, true, "SNr Sonstiges PKl StmName StmVName"},
    };
    addClass(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        setOption("Land", c.land);
        setOption("YachtNa_SNr", c.yachtName);
        setOption("ResB5", c.hullNumber);
        tab->enter();
        QStringList fields;
        for (const auto& column : tab->waitingModel().columns())
            fields << column.field;
        EXPECT_EQ(fields.join(QLatin1Char(' ')), QString::fromLatin1(c.columns));
        // The grid begins with the same identity columns.
        for (qsizetype i = 0; i < fields.indexOf(QStringLiteral("PKl")); ++i)
            EXPECT_EQ(tab->gridModel().columns().at(static_cast<size_t>(i)).field, fields[i]);
    }
}

TEST_F(ResultEntryTest, SeveralWaitingEntriesWithOneSailNumberOpenThePickList)
{
    addClass(1);
    addEntry("7", 1, "GER");
    addEntry("7", 1, "DEN");
    open(1, 1);
    tab->ActErgZEExecute();
    tab->EdESNrChange(QStringLiteral("7"));
    EXPECT_TRUE(tab->searchSailNumber());
    ASSERT_EQ(tab->searchMatches().size(), 2u);
    EXPECT_TRUE(tab->searchMatches()[0].text.contains(QStringLiteral("\t7\t1")));
    tab->chooseSearchMatch(1);
    EXPECT_EQ(tab->gridModel().rowCount(), 1);
    EXPECT_EQ(tab->waitingModel().rowCount(), 1);

    // Back to list input: all entries are listed again.
    tab->ActErgListeExecute();
    EXPECT_FALSE(tab->finishOrderWindowVisible());
    EXPECT_EQ(tab->gridModel().rowCount(), 2);
}

// Race 1 was sailed in another group split: the entries come in the group classes recorded with
// their results, and go back to their own classes when the tab is left.
TEST_F(ResultEntryTest, FixedGroupRaceOpensInItsSplitAndFinalSeriesRaceStaysShut)
{
    addClass(2, "R", {{"GR_Wert", true}, {"Gewert_Wf", QStringLiteral("200000000000000")}});
    addClass(3, "R", {{"GR_Wert", true}, {"Gewert_Wf", QStringLiteral("200000000000000")}});
    const QString a = addEntry("1", 2);
    const QString b = addEntry("2", 3);
    const QString c = addEntry("3", 2);
    builder.addResult(a, 1, {{"GesegRang", QStringLiteral("1")}, {"PKlGr", QStringLiteral("3")}});
    builder.addResult(b, 1, {{"GesegRang", QStringLiteral("1")}, {"PKlGr", QStringLiteral("2")}});
    builder.addResult(c, 1, {{"GesegRang", QStringLiteral("2")}, {"PKlGr", QStringLiteral("2")}});

    prompter.queue(Answer::No);
    open(2, 1);
    EXPECT_TRUE(prompter.saw(QStringLiteral("wurde in einer anderen Gruppeneinteilung gesegelt!")));
    EXPECT_FALSE(tab->isReady());
    EXPECT_EQ(tab->raceText(), QString());

    prompter.clear();
    prompter.queue(Answer::Yes);
    tab->EdEWfNrChange(QStringLiteral("1"));
    tab->EdEWfNrExit();
    ASSERT_TRUE(tab->isReady());
    EXPECT_TRUE(tab->groupMode());
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die Gruppeneinteilung entspricht jetzt wieder der")));
    EXPECT_EQ(tab->gridModel().rowCount(), 2);
    EXPECT_EQ(working(2, "PKl"), QStringLiteral("2"));
    EXPECT_EQ(working(1, "PKl"), QString());
    // A changed result keeps the group class it was sailed in.
    prompter.queue(Answer::Yes); // dead heat
    ASSERT_TRUE(enterRank(3, QStringLiteral("1")));
    EXPECT_EQ(builder.text(store::TableId::Ergeb, {c, 1}, "PKlGr"), QStringLiteral("2"));

    EXPECT_TRUE(tab->leave());
    EXPECT_EQ(working(1, "PKl"), QStringLiteral("2"));
    EXPECT_EQ(working(2, "PKl"), QStringLiteral("3"));
    EXPECT_EQ(working(2, "SavePKl"), QString());

    // A fixed race of a class with the championship final cannot be opened at all.
    builder.updateClass(2, {{"ReserveB", true}});
    dm.classSettings().load(dm.Klass());
    prompter.clear();
    open(2, 1);
    EXPECT_TRUE(prompter.saw(QStringLiteral("gehört zu einer MO-F Wertungsklasse und ist fixiert!")));
    EXPECT_FALSE(tab->isReady());
}

// A result changed in an earlier split is scored there when result entry is left (and before a
// file command); only then do the boats go back to their current classes.
TEST_F(ResultEntryTest, RaceChangedInItsEarlierSplitIsScoredThereBeforeTheBoatsReturn)
{
    addClass(2, "R", {{"GR_Wert", true}, {"Gewert_Wf", QStringLiteral("210000000000000")}});
    addClass(3, "R", {{"GR_Wert", true}, {"Gewert_Wf", QStringLiteral("210000000000000")}});
    const QString a = addEntry("1", 2);
    const QString b = addEntry("2", 3);
    const QString c = addEntry("3", 2);
    builder.addResult(a, 1, {{"GesegRang", QStringLiteral("1")}, {"PKlGr", QStringLiteral("3")}});
    builder.addResult(b, 1, {{"GesegRang", QStringLiteral("1")}, {"PKlGr", QStringLiteral("2")}});
    builder.addResult(c, 1, {{"GesegRang", QStringLiteral("2")}, {"PKlGr", QStringLiteral("2")}});
    std::vector<std::pair<int, std::vector<int>>> calls;
    QString bClassWhenScored;
    tab->setGroupRaceRescore([&](int race, const std::vector<int>& classes) {
        calls.emplace_back(race, classes);
        bClassWhenScored = working(2, "PKl");
    });

    // Opened and left without a change: nothing to score.
    prompter.queue(Answer::Yes);
    open(2, 1);
    ASSERT_TRUE(tab->groupMode());
    EXPECT_TRUE(tab->leave());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(prompter.saw(QStringLiteral("erneut gewertet")));

    // A changed result: scored in the split of race 1, then the boats return.
    tab->enter();
    ASSERT_TRUE(tab->groupMode());
    prompter.clear();
    ASSERT_TRUE(enterRank(3, QStringLiteral("3")));
    EXPECT_TRUE(tab->leave());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[0].second, std::vector<int>{2});
    EXPECT_EQ(bClassWhenScored, QStringLiteral("2"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die Wettfahrt  1  wurde in der ursprünglichen Gruppeneinteilung erneut "
                                            "gewertet!")));
    EXPECT_EQ(working(2, "PKl"), QStringLiteral("3"));
    EXPECT_EQ(working(1, "PKl"), QStringLiteral("2"));

    // Before a file command: scored, the boats back, the grid closed; a save opens it again.
    tab->enter();
    ASSERT_TRUE(tab->groupMode());
    ASSERT_TRUE(enterRank(3, QStringLiteral("2")));
    tab->finishPendingWork();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(tab->isReady());
    EXPECT_EQ(working(2, "PKl"), QStringLiteral("3"));
    EXPECT_EQ(working(2, "SavePKl"), QString());
    tab->rememberRace();
    tab->restoreRace();
    EXPECT_TRUE(tab->isReady());
    EXPECT_TRUE(tab->groupMode());
    EXPECT_EQ(working(2, "PKl"), QStringLiteral("2"));
}

// New start values from the start time dialog reach the sailed times of the stored results.
TEST_F(ResultEntryTest, StartTimeDialogRecomputesTheStoredSailedTimes)
{
    addClass(1, "U");
    addRanked(1, {0, 0});
    builder.addResult(keyOf(101), 1, {{"GestopZeit", QStringLiteral("11:00:00")}});
    open(1, 1);
    EXPECT_EQ(working(101, "GesegZt"), QStringLiteral("11:00:00")); // no start yet: from 00:00:00
    entry::StartTimeDialog dialog(dm, prompter);
    dialog.open(1);
    dialog.setText(1, QStringLiteral("10:15:00"));
    ASSERT_TRUE(dialog.accept(tab->isReady()));
    tab->startValuesChanged();
    EXPECT_EQ(stored(101, "GesegZeit"), QStringLiteral("00:45:00"));
    EXPECT_EQ(tab->panel().start, working(101, "StartZt"));
}
