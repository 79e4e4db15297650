#include "EntryUiFixture.h"
#include "entry/ui/EntryPanelView.h"
#include "entry/ui/KlassenPage.h"
#include "entry/ui/SeglerPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace entry;
using store::View;

namespace {

// A race office sets up a regatta with the keyboard alone: the header, four classes (one of them
// secondary) and a dozen entries, with the typing mistakes a user makes on the way.
class NewUserTest : public EntryUiFixture {
protected:
    void SetUp() override
    {
        EntryUiFixture::SetUp();
        setOption("Land", true);
        setOption("KombiWert", 1);
        editors->klassen().groupOpened();
        editors->segler().groupOpened();
    }

    // Insert, number, name, scoring type (by its first letters), then the crew size and the kind.
    void typeClass(const char* number, const char* name, int scoringDown, int crew, bool secondary)
    {
        press(Qt::Key_Insert);
        ASSERT_EQ(focusName(), QStringLiteral("EdKlNr"));
        field(QString::fromLatin1(number));
        field(QString::fromUtf8(name));
        for (int i = 0; i < scoringDown; ++i)
            press(Qt::Key_Down);
        enter();
        enter(); // result type as it follows from the scoring type
        enter(); // points system
        ASSERT_EQ(focusName(), QStringLiteral("ComboMsch"));
        field(QString::number(crew));
        ASSERT_EQ(focusName(), QStringLiteral("ComboPriSek"));
        if (secondary)
            press(Qt::Key_Down);
        enter();
        // Through the check boxes to "Speichern", which Enter presses.
        while (focusName() != QStringLiteral("NavKlPost"))
            enter();
        enter();
    }

    struct Entry {
        const char* nat;
        const char* sail;
        const char* helm;
        const char* crew;
        const char* primary;
        const char* secondary;
        const char* fee;
    };

    // Insert and every field of the panel in Enter order; "Speichern" at the end, which leaves the
    // focus on "Neuer Segler".
    void typeEntry(const Entry& e)
    {
        enter(); // "Neuer Segler"
        ASSERT_EQ(focusName(), QStringLiteral("EdNat"));
        field(QString::fromLatin1(e.nat));
        field(QString::fromLatin1(e.sail));
        ASSERT_EQ(focusName(), QStringLiteral("EdBoot"));
        enter();
        field(QString::fromUtf8(e.helm));
        enter(); // first name
        enter(); // club
        enter(); // DSV
        if (*e.crew) {
            ASSERT_EQ(focusName(), QStringLiteral("EdVschN"));
            field(QString::fromUtf8(e.crew));
        } else {
            enter();
        }
        while (focusName() != QStringLiteral("EdPKl"))
            enter();
        field(QString::fromLatin1(e.primary));
        field(QString::fromLatin1(e.secondary));
        field(QString::fromLatin1(e.fee));
        ASSERT_EQ(focusName(), QStringLiteral("ComboZA"));
        press(Qt::Key_Down); // "B" cash
        enter();
        ASSERT_EQ(focusName(), QStringLiteral("NavSePost"));
        enter();
    }

    int entriesOf(const char* klasse)
    {
        int n = 0;
        const store::Table& t = dm.table(store::TableId::Segler);
        const int pkl = t.def().fieldIndex(QStringLiteral("PKl"));
        const int sk1 = t.def().fieldIndex(QStringLiteral("SK1"));
        for (const auto& [id, row] : t.rows())
            n += row[pkl].toString() == QLatin1String(klasse) || row[sk1].toString() == QLatin1String(klasse) ? 1 : 0;
        return n;
    }
};

TEST_F(NewUserTest, RegattaWithFourClassesAndADozenEntries)
{
    auto* klassen = createKlassenPage();
    shown.emplace_back(klassen);
    show(klassen);
    klassen->findChild<QLineEdit*>(QStringLiteral("EdRegName"))->setFocus();
    klassen->findChild<QLineEdit*>(QStringLiteral("EdRegName"))->selectAll();
    field(QStringLiteral("Herbstpokal"));
    field(QStringLiteral("3.-4.10."));
    field(QStringLiteral("H. Wind"));
    typeClass("1", "Optimist", 0, 1, false);
    typeClass("2", "Laser", 1, 1, false);
    typeClass("3", "420er", 0, 2, false);
    typeClass("4", "Jugend-Wertung", 0, 1, true);
    ASSERT_EQ(countRows(store::TableId::Klassen), 4);
    saveScreenshot(klassen, QStringLiteral("klassen-vier"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    // A class number twice is refused.
    press(Qt::Key_Insert);
    field(QStringLiteral("3"));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Klassen-Nr 3 ist schon vorhanden!")));
    press(Qt::Key_Escape);
    klassen->findChild<QPushButton*>(QStringLiteral("NavKlCancel"))->click();
    ASSERT_TRUE(editors->klassen().leave());
    EXPECT_TRUE(dm.classSettings()[2].scoringType == QLatin1Char('Y'));
    EXPECT_TRUE(dm.classSettings()[2].resultType == QLatin1Char('Z'));
    EXPECT_EQ(dm.classSettings()[3].crewSize, 2);
    EXPECT_TRUE(dm.classSettings()[4].kind == QLatin1Char('S'));
    EXPECT_EQ(dm.Regatta().text(QStringLiteral("WfLeiter")), QStringLiteral("H. Wind"));
    prompter.clear();

    editors->segler().enter();
    auto* segler = createSeglerPage();
    shown.emplace_back(segler);
    show(segler);
    segler->findChild<QLineEdit*>(QStringLiteral("Ed2KlNr"))->setFocus();
    field(QStringLiteral("a"));
    ASSERT_EQ(focusName(), QStringLiteral("tvGridSe"));
    press(Qt::Key_Insert);
    press(Qt::Key_Escape);
    segler->findChild<QWidget*>(QStringLiteral("NavSeInsert"))->setFocus();

    const Entry entries[] = {
        {"GER", "1001", "Albers", "", "1", "4", "20"},     {"GER", "1002", "Bremer", "", "1", "", "20"},
        {"DEN", "1001", "Christensen", "", "1", "", "20"}, {"GER", "1003", "Dorn", "", "1", "4", "20"},
        {"GER", "200", "Ebert", "", "2", "", "30"},        {"NED", "201", "Fokker", "", "2", "4", "30"},
        {"GER", "202", "Gross", "", "2", "", "30"},        {"GER", "203", "Hahn", "", "2", "", "30"},
        {"GER", "55", "Iser", "Jansen", "3", "", "40"},    {"GER", "56", "Kurz", "Lange", "3", "4", "40"},
        {"GER", "57", "Meier", "Noll", "3", "", "40"},     {"GER", "1001", "Otto", "", "2", "", "30"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.sail);
        typeEntry(e);
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
        prompter.clear();
    }
    ASSERT_EQ(countRows(store::TableId::Segler), 12);
    QStringList typed;
    QStringList stored;
    const store::Table& t = dm.table(store::TableId::Segler);
    for (const Entry& e : entries)
        typed << QString::fromUtf8(e.helm) + QLatin1Char('/') + QString::fromUtf8(e.crew);
    for (const auto& [id, row] : t.rows())
        stored << row[t.def().fieldIndex(QStringLiteral("StmName"))].toString() + QLatin1Char('/') +
                      row[t.def().fieldIndex(QStringLiteral("VschName"))].toString();
    typed.sort();
    stored.sort();
    EXPECT_EQ(stored, typed) << "every name arrives whole, the first key of an edit included";
    saveScreenshot(segler, QStringLiteral("segler-zwoelf"));
    EXPECT_EQ(segler->grid()->model()->rowCount(), 12);

    // Mistakes: the same sail number and nationality in the same class, the secondary class as
    // primary, a class that does not exist, a fee that is no number. Each is refused with its
    // message and the entry can be finished after the correction.
    struct Mistake {
        const char* control;
        const char* bad;
        const char* message;
        const char* good;
    } mistakes[] = {
        {"EdSNr", "1002", "in dieser Klasse bereits vorhanden", "1004"},
        {"EdPKl", "4", "kennzeichnet eine sekundäre Wertungsklasse", "1"},
        {"EdSK1", "16", "Gültige Klassennummern sind 1 bis 15", "4"},
        {"EdStGeld", "zwanzig", "", "20"},
    };
    // The new entry belongs to class 1 from the start, so that the duplicate is one.
    enter();
    field(QStringLiteral("GER"));
    segler->panel()->control(QStringLiteral("EdPKl"))->setFocus();
    field(QStringLiteral("1"));
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.control);
        prompter.clear();
        QWidget* control = segler->panel()->control(QString::fromLatin1(m.control));
        control->setFocus();
        qobject_cast<QLineEdit*>(control)->selectAll();
        field(QString::fromLatin1(m.bad));
        ASSERT_FALSE(prompter.messages().isEmpty());
        if (*m.message) {
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(m.message)))
                << prompter.texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(focused(), control) << "the focus goes back to the refused field";
        prompter.clear();
        qobject_cast<QLineEdit*>(control)->selectAll();
        field(QString::fromLatin1(m.good));
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    }
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(dm.Segler().isEditing());
    ASSERT_EQ(countRows(store::TableId::Segler), 13);
    EXPECT_EQ(entriesOf("1"), 5);
    EXPECT_EQ(entriesOf("2"), 5);
    EXPECT_EQ(entriesOf("3"), 3);
    EXPECT_EQ(entriesOf("4"), 5);

    // Leaving the tab counts the entries of every class.
    ASSERT_TRUE(editors->segler().leave());
    editors->klassen().loadClassSettings();
    EXPECT_EQ(dm.classSettings()[4].entryCount, 5);
    EXPECT_EQ(dm.classSettings()[1].entryCount, 5);
}

} // namespace
