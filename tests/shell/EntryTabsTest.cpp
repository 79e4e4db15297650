#include "ShellFixture.h"
#include "entry/ui/KlassenPage.h"
#include "entry/ui/SeglerPage.h"
#include "platform/Clock.h"
#include "shell/ui/ActionSet.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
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
class EntryTabsTest : public shelltest::ShellFixture {
protected:
    EntryTabsTest()
    {
        form = std::make_unique<ui::MainForm>(shell, clock);
        form->resize(1024, 768);
        form->show();
    }

    void screenshot(const char* name)
    {
        const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QApplication::processEvents();
        form->grab().save(QDir(folder).filePath(s(name) + s(".png")));
    }

    QAction* action(const char* name) { return form->findChild<QAction*>(s(name)); }

    platform::SystemClock clock;
    std::unique_ptr<ui::MainForm> form;
};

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

} // namespace
