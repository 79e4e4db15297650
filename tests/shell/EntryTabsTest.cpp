#include "MainFormFixture.h"
#include "entry/EntryEditors.h"
#include "entry/EntryGridModel.h"
#include "entry/ui/KlassenPage.h"
#include "entry/ui/SeglerPage.h"
#include "platform/Clock.h"
#include "scoring/WertungTab.h"
#include "shell/ui/ActionSet.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/OptionsDialog.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace shell;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The Klassen and Segler tabs as the main window shows them, on the sample regatta.
class EntryTabsTest : public shelltest::MainFormFixture {};

TEST_F(EntryTabsTest, SampleRegattaOnTheKlassenAndSeglerTabs)
{
    const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
    ASSERT_TRUE(QFile::exists(sample));
    action("ActFileNew")->trigger();
    dialogs.queue(sample);
    action("ActImportCSVFile")->trigger();
    ui::WorkspaceView& workspace = form->workspaceView();
    auto* klassen = qobject_cast<entry::ui::KlassenPage*>(workspace.page(TabId::Klassen));
    ASSERT_NE(klassen, nullptr);
    EXPECT_GT(klassen->grid()->model()->rowCount(), 0);
    EXPECT_FALSE(klassen->findChild<QLineEdit*>(s("EdRegName"))->text().isEmpty());
    screenshot("main-klassen");

    workspace.requestTab(TabId::Segler);
    ASSERT_EQ(shell.workspace().current(), TabId::Segler);
    auto* segler = qobject_cast<entry::ui::SeglerPage*>(workspace.page(TabId::Segler));
    ASSERT_NE(segler, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* classEdit = segler->findChild<QLineEdit*>(s("Ed2KlNr"));
    classEdit->setFocus();
    QTest::keyClicks(classEdit, s("A"));
    QTest::keyClick(classEdit, Qt::Key_Return);
    EXPECT_EQ(segler->grid()->model()->rowCount(), shell.dataModule().table(store::TableId::Segler).rowCount());
    // The menu commands of the grid reach the page.
    action("ActSegMultiSel")->trigger();
    EXPECT_EQ(segler->grid()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(action("ActMultSegDelete")->isEnabled()) << "nothing marked yet";
    action("ActSegSingleSel")->trigger();
    screenshot("main-segler");
}

// What is being typed into a field or a grid cell belongs to the group when it is saved or the
// tab is left, also when the field was not left first; saving keeps the tab's class choice.
TEST_F(EntryTabsTest, TypedInputIsTakenBeforeSavingAndLeavingTheTab)
{
    const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
    action("ActFileNew")->trigger();
    dialogs.queue(sample);
    action("ActImportCSVFile")->trigger();
    ui::WorkspaceView& workspace = form->workspaceView();
    workspace.requestTab(TabId::Segler);
    auto* segler = qobject_cast<entry::ui::SeglerPage*>(workspace.page(TabId::Segler));
    ASSERT_NE(segler, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* classEdit = segler->findChild<QLineEdit*>(s("Ed2KlNr"));
    classEdit->setFocus();
    QTest::keyClicks(classEdit, s("1"));
    QTest::keyClick(classEdit, Qt::Key_Return);
    action("ActSegEdit")->trigger();
    store::View& entries = shell.dataModule().Segler();
    const auto typeIntoCell = [&](int row, const char* field, const QString& text) {
        QTableView* grid = segler->grid();
        const int column = segler->model()->columnOf(s(field));
        grid->setFocus();
        grid->setCurrentIndex(segler->model()->index(row, column));
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QApplication::processEvents();
        }
    };
    const auto nameOfRow = [&](int row) {
        return shell.dataModule()
            .table(store::TableId::Segler)
            .row(segler->model()->rowId(row))
            ->at(entries.fieldIndex(s("StmName")));
    };

    typeIntoCell(0, "StmName", s("Zander"));
    dialogs.queue(path(s("Getippt.R04")));
    action("ActFileSave")->trigger();
    EXPECT_EQ(nameOfRow(0).toString(), s("Zander")) << "saved with the cell being typed";
    EXPECT_FALSE(shell.fileGroup().isModified());
    // Saving closes and reopens the tables; the tab keeps its class and mode.
    EXPECT_TRUE(classEdit->isEnabled());
    EXPECT_EQ(classEdit->text(), s("  1"));
    EXPECT_TRUE(segler->grid()->isEnabled());

    typeIntoCell(1, "StmName", s("Yilmaz"));
    workspace.requestTab(TabId::Klassen);
    ASSERT_EQ(shell.workspace().current(), TabId::Klassen);
    EXPECT_EQ(nameOfRow(1).toString(), s("Yilmaz")) << "stored when the tab was left";

    // A fee typed into the panel is checked and taken before the group is saved.
    workspace.requestTab(TabId::Segler);
    action("ActSegSingleSel")->trigger();
    segler->grid()->selectRow(2);
    auto* fee = segler->findChild<QLineEdit*>(s("EdStGeld"));
    fee->setFocus();
    fee->selectAll();
    QTest::keyClicks(fee, s("12,5"));
    action("ActFileSave")->trigger();
    EXPECT_EQ(shell.dataModule()
                  .table(store::TableId::Segler)
                  .row(segler->model()->rowId(2))
                  ->at(entries.fieldIndex(s("StGeld")))
                  .toDouble(),
              12.5);
    EXPECT_FALSE(shell.fileGroup().isModified());
}

// "OK" in the options reaches the tab that is open behind the dialog at once: the country field of
// the entry panel, the referee field of the regatta header, looking up the yardstick of every boat.
TEST_F(EntryTabsTest, OptionsReachTheOpenTabAtOnce)
{
    action("ActFileNew")->trigger();
    ui::WorkspaceView& workspace = form->workspaceView();
    ui::OptionsDialog& dialog = form->optionsDialog();
    const auto chooseOptions = [&](std::initializer_list<QCheckBox*> boxes) {
        dialog.load(OptionsPresenter::PageData);
        dialog.show();
        for (QCheckBox* box : boxes)
            box->click();
        dialog.findChild<QPushButton*>(s("BtnOK"))->click();
        ASSERT_FALSE(dialog.isVisible());
    };

    workspace.requestTab(TabId::Segler);
    ASSERT_EQ(shell.workspace().current(), TabId::Segler);
    QWidget* segler = workspace.page(TabId::Segler);
    auto* country = segler->findChild<QLineEdit*>(s("EdNat"));
    ASSERT_NE(country, nullptr);
    EXPECT_FALSE(country->isVisibleTo(segler));
    chooseOptions({dialog.widgets().CBLand, dialog.widgets().CBImmerYst});
    EXPECT_TRUE(country->isVisibleTo(segler));
    EXPECT_TRUE(form->entryEditors().segler().alwaysYardstick());

    workspace.requestTab(TabId::Klassen);
    QWidget* klassen = workspace.page(TabId::Klassen);
    auto* referee = klassen->findChild<QLineEdit*>(s("EdSchRichter"));
    ASSERT_NE(referee, nullptr);
    EXPECT_FALSE(referee->isVisibleTo(klassen));
    chooseOptions({dialog.widgets().CBSchiedsrichter});
    EXPECT_TRUE(referee->isVisibleTo(klassen));
}

// A refused class number does not trap the user: one message, and then "Abbrechen" and the other
// tabs work again (each click brought the message back, up to three boxes a click).
TEST_F(EntryTabsTest, RefusedClassNumberLetsTheUserOut)
{
    action("ActFileNew")->trigger();
    ui::WorkspaceView& workspace = form->workspaceView();
    auto* page = qobject_cast<entry::ui::KlassenPage*>(workspace.page(TabId::Klassen));
    ASSERT_NE(page, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* number = page->findChild<QLineEdit*>(s("EdKlNr"));
    auto* insert = page->findChild<QPushButton*>(s("NavKlInsert"));
    auto* cancel = page->findChild<QPushButton*>(s("NavKlCancel"));
    const auto typeNumber = [&](const char* text) {
        QTest::mouseClick(insert, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), number);
        QTest::keyClicks(number, s(text));
    };

    // Leaving the field refuses the number once; the new class is given up.
    typeNumber("0");
    QTest::keyClick(number, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_FALSE(shell.dataModule().Klassen().isEditing());
    QTest::mouseClick(cancel, Qt::LeftButton);
    workspace.requestTab(TabId::Segler);
    EXPECT_EQ(shell.workspace().current(), TabId::Segler);
    EXPECT_EQ(prompter.messages().size(), 1);

    // Straight from the field to "Abbrechen": no message at all.
    workspace.requestTab(TabId::Klassen);
    prompter.clear();
    typeNumber("16");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(shell.dataModule().Klassen().isEditing());

    // Straight from the field to another tab: one message, and the tab changes.
    typeNumber("0");
    workspace.requestTab(TabId::Wertung);
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(shell.workspace().current(), TabId::Wertung);
    EXPECT_EQ(shell.dataModule().table(store::TableId::Klassen).rowCount(), 0);
}

} // namespace

namespace {

// The class editor offers group scoring, the final series and the ORC scoring types; the Gruppen
// and Finale tabs follow the marks once the classes are stored and the Klassen tab is left, and
// the Gruppen tab goes when the final race has been scored.
TEST_F(EntryTabsTest, ClassMarksShowTheGruppenAndFinaleTabs)
{
    action("ActFileNew")->trigger();
    ui::WorkspaceView& workspace = form->workspaceView();
    auto* page = qobject_cast<entry::ui::KlassenPage*>(workspace.page(TabId::Klassen));
    ASSERT_NE(page, nullptr);
    QStringList shown;
    for (int c = 0; c < page->grid()->model()->columnCount(); ++c)
        if (!page->grid()->isColumnHidden(c))
            shown << page->grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_TRUE(shown.contains(s("GR-W")) && shown.contains(s("MO-F"))) << shown.join(s(", ")).toStdString();
    QStringList types;
    auto* wArt = page->findChild<QComboBox*>(s("Combo_WArt"));
    for (int i = 0; i < wArt->count(); ++i)
        types << wArt->itemText(i);
    EXPECT_TRUE(types.contains(s("ORC-Club  Zeit/Zeit")) && types.contains(s("ORC-Club  Zeit/Distanz")));
    auto* group = page->findChild<QCheckBox*>(s("CheckEditGRWert"));
    auto* final = page->findChild<QCheckBox*>(s("CheckEditMeister"));
    EXPECT_TRUE(group->isVisibleTo(page) && final->isVisibleTo(page));

    QTabWidget* tabs = workspace.tabs();
    const auto tabShown = [&](TabId id) { return tabs->isTabVisible(tabIndex(id)); };
    EXPECT_FALSE(tabShown(TabId::Gruppen));
    EXPECT_FALSE(tabShown(TabId::Finale));

    // A class with the group mark, stored; the tab shows once the classes are read again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    page->findChild<QPushButton*>(s("NavKlInsert"))->click();
    QApplication::processEvents();
    auto* number = page->findChild<QLineEdit*>(s("EdKlNr"));
    QTest::keyClicks(number, s("1"));
    QTest::keyClick(number, Qt::Key_Tab);
    QTest::keyClicks(page->findChild<QLineEdit*>(s("EdKlName")), s("Gruppe A"));
    group->click();
    page->findChild<QPushButton*>(s("NavKlPost"))->click();
    ASSERT_EQ(shell.dataModule().table(store::TableId::Klassen).rowCount(), 1)
        << prompter.texts().join(s("|")).toStdString();
    workspace.requestTab(TabId::Segler);
    EXPECT_TRUE(tabShown(TabId::Gruppen));
    EXPECT_FALSE(tabShown(TabId::Finale));

    // The final-series mark instead of the group mark.
    workspace.requestTab(TabId::Klassen);
    page->grid()->selectRow(0);
    group->click();
    final->click();
    page->findChild<QPushButton*>(s("NavKlPost"))->click();
    workspace.requestTab(TabId::Segler);
    EXPECT_FALSE(tabShown(TabId::Gruppen));
    EXPECT_TRUE(tabShown(TabId::Finale));

    // Both marks; a scored final race ends the group scoring.
    workspace.requestTab(TabId::Klassen);
    page->grid()->selectRow(0);
    group->click();
    page->findChild<QPushButton*>(s("NavKlPost"))->click();
    workspace.requestTab(TabId::Segler);
    EXPECT_TRUE(tabShown(TabId::Gruppen));
    store::View& header = shell.dataModule().Regatta();
    ASSERT_TRUE(header.edit());
    header.setValue(s("ResB4"), true);
    ASSERT_TRUE(header.post());
    workspace.requestTab(TabId::Wertung);
    form->wertung().WeAbbrechenClick();
    EXPECT_FALSE(tabShown(TabId::Gruppen));
    EXPECT_TRUE(tabShown(TabId::Finale));
}

} // namespace
