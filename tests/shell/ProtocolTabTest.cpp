#include "MainFormFixture.h"
#include "entry/WfProtokollTab.h"
#include "entry/ui/WfProtokollPage.h"
#include "platform/Clock.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using namespace shell;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The Wf-Protokoll tab as the main window shows it, on the sample regatta.
class ProtocolTabTest : public shelltest::MainFormFixture {};

TEST_F(ProtocolTabTest, SampleRegattaProtocolsAndTheCurrentFactor)
{
    const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
    ASSERT_TRUE(QFile::exists(sample));
    action("ActFileNew")->trigger();
    dialogs.queue(sample);
    action("ActImportCSVFile")->trigger();
    ASSERT_TRUE(shell.fileGroup().isOpen());
    prompter.clear();

    form->workspaceView().tabs()->setCurrentIndex(tabIndex(TabId::WfProtokoll));
    ASSERT_EQ(shell.workspace().current(), TabId::WfProtokoll);
    auto* page = qobject_cast<entry::ui::WfProtokollPage*>(form->workspaceView().page(TabId::WfProtokoll));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->grid()->isEnabled());

    // The first class with protocols, chosen as the user types it.
    int chosen = 0;
    const store::Table& wf = shell.dataModule().table(store::TableId::Wf);
    for (const auto& [id, row] : wf.rows()) {
        const int n = row[1].toString().toInt();
        if (n >= 1 && (chosen == 0 || n < chosen))
            chosen = n;
    }
    ASSERT_GT(chosen, 0) << "the sample has race protocols";
    auto* classField = page->findChild<QLineEdit*>(s("EdWfKlNr"));
    classField->setFocus();
    classField->setText(QString::number(chosen));
    Q_EMIT classField->textEdited(classField->text());
    Q_EMIT classField->returnPressed();
    QApplication::processEvents();
    EXPECT_TRUE(page->grid()->isEnabled());
    int expected = 0;
    for (const auto& [id, row] : wf.rows())
        expected += row[1].toString().toInt() == chosen ? 1 : 0;
    EXPECT_EQ(page->grid()->model()->rowCount(), expected);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(s("|")).toStdString();

    screenshot("main-wfprotokoll");

    // Saving reopens the tables; the class stays chosen.
    dialogs.queue(path(s("Protokoll.R04")));
    action("ActFileSave")->trigger();
    ASSERT_FALSE(shell.fileGroup().isUntitled());
    EXPECT_TRUE(page->grid()->isEnabled());
    EXPECT_EQ(page->grid()->model()->rowCount(), expected);
    EXPECT_EQ(classField->text().trimmed(), QString::number(chosen));

    // The current factor stored by "OK" in the options reaches the tab; set on the tab, it is the
    // program setting at once.
    shell.settings().setCurrentFactor(s("0,90"));
    form->options().effects().relayout();
    auto* factor = page->findChild<QDoubleSpinBox*>(s("EdWfStromFaktor"));
    EXPECT_DOUBLE_EQ(factor->value(), 0.90);
    factor->setValue(0.80);
    EXPECT_EQ(shell.settings().currentFactor(), s("0,80"));

    // Leaving the tab with a refused protocol keeps the user on it.
    auto* tabs = form->workspaceView().tabs();
    page->findChild<QLineEdit*>(s("EdWfNr"))->setFocus();
    auto* direction = page->findChild<QLineEdit*>(s("EdWfWdRicht"));
    direction->setText(s("NO"));
    Q_EMIT direction->textEdited(direction->text());
    ASSERT_TRUE(shell.dataModule().Wf().isEditing());
    shell.dataModule().Wf().setValue(s("WfNr"), QVariant());
    tabs->setCurrentIndex(tabIndex(TabId::Wertung));
    EXPECT_EQ(shell.workspace().current(), TabId::WfProtokoll);
    EXPECT_TRUE(prompter.saw(s("Es wurde keine Wettfahrtnummer eingegeben!")));
}

} // namespace
