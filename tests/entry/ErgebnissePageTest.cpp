#include "entry/ui/ErgebnissePage.h"

#include "EntryUiFixture.h"
#include "ModelCheck.h"
#include "RegattaBuilder.h"
#include "entry/ErgebnisseTab.h"

#include <QLabel>
#include <QSpinBox>
#include <QTableView>

using entry::ui::ErgebnissePage;

namespace {

// The Ergebnisse page on three classes chosen together: places, stop-watch times and individual
// starts, so that every field of the panel is shown.
class ErgebnissePageTest : public EntryUiFixture {
protected:
    void SetUp() override
    {
        EntryUiFixture::SetUp();
        setOption("Land", true);
        setOption("YachtNa_SNr", true);
        builder.addClass(1, QStringLiteral("Laser"));
        builder.addClass(2, QStringLiteral("Folkeboot"), {{"Erg_Art", QStringLiteral("Z")}});
        builder.addClass(3, QStringLiteral("Jollen"), {{"Erg_Art", QStringLiteral("S")}});
        dm.classSettings().load(dm.Klass());
        for (int i = 1; i <= 12; ++i)
            builder.addEntry(QString::number(100 * (i % 3 + 1) + i), QStringLiteral("GER"), i % 3 + 1,
                             {{"StmName", QStringLiteral("Name %1").arg(i)}, {"YachtName", QStringLiteral("Yacht")}});
        tab = std::make_unique<entry::ErgebnisseTab>(dm, prompter);
        tab->EdEKlNrChange(QStringLiteral("M"));
        tab->EdEKlNrExit();
        for (const int n : {1, 2, 3})
            tab->multiClassDialog().setChecked(n, true);
        tab->multiClassAccepted();
        tab->EdEWfNrChange(QStringLiteral("1"));
        tab->EdEWfNrExit();
    }
    void TearDown() override
    {
        shown.clear();
        tab.reset();
        EntryUiFixture::TearDown();
    }

    ErgebnissePage* page(QSize size)
    {
        auto* p = new ErgebnissePage(*tab);
        shown.emplace_back(p);
        p->setPickListChooser([this](QWidget*, const QStringList& rows) {
            pickListRows = rows;
            return pickListAnswer;
        });
        show(p, size);
        return p;
    }

    scoring::test::RegattaBuilder builder{dm};
    std::unique_ptr<entry::ErgebnisseTab> tab;
    QStringList pickListRows;
    int pickListAnswer = -1;
};

TEST_F(ErgebnissePageTest, EveryFieldFitsAndTheCodeDecidesThePanel)
{
    ASSERT_TRUE(tab->isReady());
    for (const QSize size : {QSize(1024, 580), QSize(1024, 768)}) {
        SCOPED_TRACE(size.height());
        ErgebnissePage* p = page(size);
        expectTidy(p);
        saveScreenshot(p, QStringLiteral("ergebnisse-%1x%2").arg(size.width()).arg(size.height()));
        shown.clear();
    }
    ErgebnissePage* p = page({1024, 580});
    testsupport::ModelCheck check(p->grid()->model());
    EXPECT_EQ(p->grid()->model()->rowCount(), 12);
    for (const char* name : {"EdERang", "EdEGestZt", "EdEStartZt", "EdEIndStartZt"})
        EXPECT_TRUE(p->findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;

    // A boat found by its sail number; RDG opens the points, ZFP its count.
    p->findChild<QLineEdit*>(QStringLiteral("EdESNr"))->setFocus();
    keys(QStringLiteral("201"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("EdERang"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("EdEDNF"));
    keys(QStringLiteral("rdg"));
    press(Qt::Key_Tab);
    auto* points = p->findChild<QLineEdit*>(QStringLiteral("EdEWiedGut"));
    EXPECT_TRUE(points->isEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("EdEWiedGut"));
    keys(QStringLiteral("7,5"));
    enter();
    EXPECT_EQ(builder.text(store::TableId::Ergeb,
                           {store::keys::buildSSNr(QStringLiteral("201"), QStringLiteral("GER"), 2), 1}, "WiedgutPkt"),
              QStringLiteral("7,5"));

    // The code list by double click; choosing ZFP shows the count.
    pickListAnswer = 3;
    QTest::mouseDClick(p->findChild<QLineEdit*>(QStringLiteral("EdEDNF")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(pickListRows.size(), 15);
    EXPECT_TRUE(pickListRows[3].startsWith(QStringLiteral("ZFP\t")));
    EXPECT_TRUE(p->findChild<QSpinBox*>(QStringLiteral("SpinEdEAnzZFP"))->isVisible());
    EXPECT_FALSE(points->isEnabled());
    tab->cancelResult();

    // A boat that starts on its own: leaving its code unchanged goes on to its start time.
    p->findChild<QLineEdit*>(QStringLiteral("EdESNr"))->setFocus();
    keys(QStringLiteral("302"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("EdEDNF"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("EdEIndStartZt"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

// Race day without the mouse: Enter in the search field goes on to the place of the boat found
// (it stayed in the search field), and Enter in the ZFP count stores the entry like every other
// result field (it only moved on).
TEST_F(ErgebnissePageTest, EnterTakesTheSearchOnAndStoresFromTheZfpCount)
{
    ErgebnissePage* p = page({1024, 580});
    auto* search = p->findChild<QLineEdit*>(QStringLiteral("EdESNr"));
    search->setFocus();
    keys(QStringLiteral("201"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("EdERang"));
    EXPECT_TRUE(
        p->findChild<QLabel*>(QStringLiteral("LblECurrent"))->text().startsWith(QStringLiteral("Segel-Nr 201 ")));
    press(Qt::Key_Tab);
    keys(QStringLiteral("zfp"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("SpinEdEAnzZFP"));
    press(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("3"));
    enter();
    const QString key = store::keys::buildSSNr(QStringLiteral("201"), QStringLiteral("GER"), 2);
    EXPECT_EQ(builder.text(store::TableId::Ergeb, {key, 1}, "DNF"), QStringLiteral("ZFP"));
    EXPECT_EQ(builder.text(store::TableId::Ergeb, {key, 1}, "ReserveS"), QStringLiteral("3"));
    EXPECT_FALSE(dm.Seg().isEditing());
    // Back to the search field, where the next boat is typed.
    EXPECT_EQ(focusName(), QStringLiteral("EdESNr"));

    // An empty search field moves on like Tab.
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("EdERang"));
}

// A double click on the class field offers "M" and the primary classes; a chosen row chooses its
// class as if it had been typed, and the race is to be chosen again.
TEST_F(ErgebnissePageTest, DoubleClickOnTheClassFieldOpensTheClassPickList)
{
    ErgebnissePage* p = page({1024, 768});
    pickListAnswer = 2;
    QTest::mouseDClick(p->findChild<QLineEdit*>(QStringLiteral("EdEKlNr")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(pickListRows, (QStringList{QStringLiteral(" M\t>> Mehrere Klassen <<"), QStringLiteral(" 1\tLaser"),
                                         QStringLiteral(" 2\tFolkeboot"), QStringLiteral(" 3\tJollen")}));
    EXPECT_EQ(tab->classText(), QStringLiteral("  2"));
    EXPECT_EQ(tab->className(), QStringLiteral("Folkeboot"));
    EXPECT_FALSE(tab->isMixed());
    EXPECT_FALSE(tab->isReady());
    EXPECT_TRUE(tab->raceEnabled());
    EXPECT_EQ(p->findChild<QLineEdit*>(QStringLiteral("EdEKlNr"))->text(), QStringLiteral("  2"));

    // Escape in the list changes nothing.
    pickListAnswer = -1;
    QTest::mouseDClick(p->findChild<QLineEdit*>(QStringLiteral("EdEKlNr")), Qt::LeftButton);
    EXPECT_EQ(tab->classText(), QStringLiteral("  2"));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
