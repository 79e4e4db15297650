/*
 * Checks the value checks and the master-table posting rules through a scripted prompter that
 * records every message instead of showing it. The first two tests call the valuechecks functions
 * directly. The MasterRulesTest fixture opens the master tables and installs the rules, then
 * inserts rows through views. A refusal must therefore show up both as a false return from post
 * and as a recorded message. Messages are matched by fragment or full text, so any change of
 * wording breaks these tests.
 */
#include "EntryFixture.h"
#include "platform/ErrorReport.h"
#include "store/rules/MasterRules.h"
#include "store/rules/ValueChecks.h"

using namespace store;
using platform::MessageKind;

TEST(ValueChecksTest, DecimalNumberByKind)
{
    // One row per input: kind selects the limit and the example format named in the message, and
    // value is the expected result, with -1 for every refused input.
    struct Case {
        const char* text;
        int kind;
        float value;
        const char* message; // fragment, empty for none
    } cases[] = {
        {"13,5", 2, 13.5f, ""},
        {"13.5", 2, 13.5f, ""},
        {"999,9", 3, 999.9f, ""},
        {"1000", 3, -1, "Bitte nur Werte bis max.  999,9  eingeben! "},
        {"1000", 6, -1, "ist zu groß!"},
        {"1000", 2, 1000, ""},
        {"999,99", 5, 999.99f, ""},
        {"1000,5", 5, -1, "Das Startgeld ist auf maximal  999,99  begrenzt! "},
        {"abc", 1, -1, "Beispiel:  1,25  ist das Format"},
        {"1,2,3", 4, -1, "Beispiel:  120,35  ist das Format"},
        {"", 6, -1, "Beispiel:  8,5  ist das Format"},
    };
    // Each case gets a fresh prompter so messages are counted per input; a comma and a point are
    // both taken as decimal separator, and kind 2 accepts 1000 while kinds 3, 5 and 6 refuse it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::ScriptedPrompter prompter;
        EXPECT_FLOAT_EQ(valuechecks::decimalNumber(prompter, QString::fromLatin1(c.text), c.kind), c.value);
        const QString fragment = QString::fromUtf8(c.message);
        if (fragment.isEmpty()) {
            // A valid number must report nothing at all, not even a warning.
            EXPECT_TRUE(prompter.messages().isEmpty());
        } else {
            // A refused number reports exactly one message, and it is an error.
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_EQ(prompter.messages()[0].kind, MessageKind::Error);
            EXPECT_TRUE(prompter.saw(fragment)) << prompter.texts().join(QStringLiteral("|")).toStdString();
        }
    }
}

TEST(ValueChecksTest, DigitsOnlyAndNumberToText)
{
    testsupport::ScriptedPrompter prompter;
    EXPECT_TRUE(valuechecks::digitsOnly(&prompter, QString(), true));
    EXPECT_TRUE(valuechecks::digitsOnly(&prompter, QStringLiteral("0815"), true));
    // With the last argument false, refusing "12a" records no message; an empty text counts as
    // digits.
    EXPECT_FALSE(valuechecks::digitsOnly(&prompter, QStringLiteral("12a"), false));
    EXPECT_TRUE(prompter.messages().isEmpty());
    // With true, the refused text is quoted as typed, so a leading space is neither trimmed nor
    // accepted.
    EXPECT_FALSE(valuechecks::digitsOnly(&prompter, QStringLiteral(" 1"), true));
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("Der eingegebene Wert  \" 1\"  ist ungültig! \rBitte nur numerische Werte eingeben!"));

    // The decimal separator is a comma; 10.5 / 90 * 60 still reads "7,0" at one place, -1 comes
    // back as "-1" without decimals, and 12.345 shows as "12,35".
    EXPECT_EQ(valuechecks::numberToText(7.0, 5, 1), QStringLiteral("7,0"));
    EXPECT_EQ(valuechecks::numberToText(10.5 / 90 * 60, 5, 1), QStringLiteral("7,0"));
    EXPECT_EQ(valuechecks::numberToText(-1, 5, 1), QStringLiteral("-1"));
    EXPECT_EQ(valuechecks::numberToText(12.345, 6, 2), QStringLiteral("12,35"));
}

namespace {

// Fixture that opens the master tables and installs the rules with the fixture's prompter and its
// own error report, so every refusal lands in prompter.
class MasterRulesTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        openMasters();
        installMasterRules(dm, prompter, report);
    }

    // Inserts and posts one club; a refused post is cancelled so the view leaves insert mode
    // before the next call, and the return value tells whether the row was stored.
    bool addClub(const char* club, const char* dsv)
    {
        View& c = dm.Clubs();
        c.insert();
        c.setValue(QStringLiteral("Club"), QString::fromLatin1(club));
        c.setValue(QStringLiteral("DSVNr"), QString::fromLatin1(dsv));
        if (c.post())
            return true;
        c.cancel();
        return false;
    }

    // Same pattern for boats; active defaults to "x" so that each case changes only the field it
    // tests.
    bool addBoat(const char* boat, int yst, const char* active = "x")
    {
        View& b = dm.Boote();
        b.insert();
        b.setValue(QStringLiteral("Boot"), QString::fromLatin1(boat));
        b.setValue(QStringLiteral("Yst"), yst);
        b.setValue(QStringLiteral("Aktiv"), QString::fromLatin1(active));
        if (b.post())
            return true;
        b.cancel();
        return false;
    }

    // Reads column 0 of each raw row, which holds keys such as "SCN     01", and sorts the list so
    // that the storage order of the rows does not matter.
    QStringList keysOf(TableId id)
    {
        QStringList out;
        for (const auto& [rowId, row] : dm.table(id).rows())
            out << row[0].toString();
        out.sort();
        return out;
    }

    // Built from the base fixture's prompter when the test object is constructed, so it already
    // exists when SetUp hands it to installMasterRules.
    platform::ErrorReport report{prompter};
};

} // namespace

TEST_F(MasterRulesTest, ClubKeysCountUpAndDuplicatesAreRefused)
{
    // The key is the abbreviation padded to eight characters plus a two-digit counter; "scn" gets
    // 02, so the counter runs across abbreviations that differ only in case.
    EXPECT_TRUE(addClub("SCN", "n001"));
    EXPECT_TRUE(addClub("scn", "N002"));
    EXPECT_EQ(keysOf(TableId::Clubs), (QStringList{QStringLiteral("SCN     01"), QStringLiteral("scn     02")}));
    // The existing row is "scn" with "N002", so the duplicate check also ignores the case of the
    // abbreviation.
    EXPECT_FALSE(addClub("SCN", "N002"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die Clubabkürzung \"SCN\" mit der DSV-Nr \"N002\"\rexistiert bereits!")));
    EXPECT_FALSE(addClub("", "X1"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Bitte eine Club-Abkürzung eingeben!")));
    // The refused posts must not leave the view returned by Cl() filtered.
    EXPECT_FALSE(dm.Cl().isFiltered());

    // The DSV number is stored upper-cased; editing the name keeps the key.
    dm.Clubs().locate(QStringLiteral("ClubIndex"), QStringLiteral("SCN     01"));
    EXPECT_EQ(dm.Clubs().text(QStringLiteral("DSVNr")), QStringLiteral("N001"));
    dm.Clubs().edit();
    dm.Clubs().setValue(QStringLiteral("DSVNr"), QStringLiteral("N009"));
    EXPECT_TRUE(dm.Clubs().post());
    EXPECT_EQ(dm.Clubs().text(QStringLiteral("ClubIndex")), QStringLiteral("SCN     01"));
}

TEST_F(MasterRulesTest, BoatKeysReuseTheFirstGap)
{
    // Two boats of one type get index 1 and 2; deleting index 1 leaves a gap that the next boat of
    // that type fills instead of taking 3.
    EXPECT_TRUE(addBoat("Pirat", 110));
    EXPECT_TRUE(addBoat("Pirat", 112));
    ASSERT_TRUE(dm.Boote().locate(QStringLiteral("BootIndex"), keys::buildBootIndex(QStringLiteral("Pirat"), 1)));
    // Ystick shows the stored Yst as text.
    EXPECT_EQ(dm.Boote().text(QStringLiteral("Ystick")), QStringLiteral("110"));
    dm.Boote().remove();
    EXPECT_TRUE(addBoat("Pirat", 116));
    ASSERT_TRUE(dm.Boote().locate(QStringLiteral("BootIndex"), keys::buildBootIndex(QStringLiteral("Pirat"), 1)));
    EXPECT_EQ(dm.Boote().integer(QStringLiteral("Yst")), 116);
}

TEST_F(MasterRulesTest, BoatValuesAreChecked)
{
    // Each case breaks exactly one rule; 9 and 1000 fail the two- or three-digit rule, and 0
    // counts as no yardstick with its own message.
    struct Case {
        const char* boat;
        int yst;
        const char* active;
        const char* message;
    } cases[] = {
        {"Laser", 9, "x", "Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!"},
        {"Laser", 1000, "x", "Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!"},
        {"Laser", 0, "x", "Bitte eine Yardstickzahl eingeben."},
        {"", 110, "x", "Bitte einen Bootstyp eingeben!"},
        {"Laser", 110, "j", "Bitte ein \"x\" eingeben"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.clear();
        EXPECT_FALSE(addBoat(c.boat, c.yst, c.active));
        EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)));
    }
    // The bounds 10 and 999 pass, a capital "X" and an empty flag are both accepted, and only
    // these two rows were stored.
    EXPECT_TRUE(addBoat("Laser", 10, "X"));
    EXPECT_TRUE(addBoat("Laser", 999, ""));
    EXPECT_EQ(dm.table(TableId::Boote).rowCount(), 2);
}

TEST_F(MasterRulesTest, MasterSailNumberKey)
{
    // SSNr is SNr right-aligned in ten characters, so "G123" becomes six spaces plus four
    // characters; the edit shows it is recomputed on a later post, not only set on insert.
    View& s = dm.Stamm();
    s.insert();
    s.setValue(QStringLiteral("IndName"), QStringLiteral("MusterErika"));
    s.setValue(QStringLiteral("SNr"), QStringLiteral("12"));
    s.post();
    s.edit();
    s.setValue(QStringLiteral("SNr"), QStringLiteral("G123"));
    s.post();
    EXPECT_EQ(s.text(QStringLiteral("SSNr")), QStringLiteral("      G123"));
}
