#include "output/ui/DruckenPage.h"

#include "MainFormFixture.h"
#include "output/ui/ReportPreview.h"
#include "platform/Clock.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The Drucken tab in the main window, on the sample regatta.
class DruckenPageTest : public shelltest::MainFormFixture {};

TEST_F(DruckenPageTest, WritesTheHtmlPageOfAChosenClass)
{
    const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
    action("ActFileNew")->trigger();
    dialogs.queue(sample);
    action("ActImportCSVFile")->trigger();
    ui::WorkspaceView& workspace = form->workspaceView();
    workspace.requestTab(TabId::Drucken);
    ASSERT_EQ(shell.workspace().current(), TabId::Drucken);
    auto* page = qobject_cast<output::ui::DruckenPage*>(workspace.page(TabId::Drucken));
    ASSERT_NE(page, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_FALSE(page->htmlButton()->isEnabled());
    page->findChild<QRadioButton*>(s("RBtnDrGruppe4"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe4_245"))->click();
    QLineEdit* classEdit = page->classNumber();
    classEdit->setFocus();
    QTest::keyClicks(classEdit, s("2"));
    QTest::keyClick(classEdit, Qt::Key_Tab);
    EXPECT_EQ(page->findChild<QLineEdit*>(s("EdDrKlName"))->text(), s("420er"));
    ASSERT_TRUE(page->htmlButton()->isEnabled());
    screenshot("main-drucken");

    // "&Vorschau": the preview window, page by page and zoomed, and closed again.
    QString pageText;
    QSize normal, zoomed;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<output::ui::ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        pageText = preview->pageLabel()->text();
        normal = preview->view()->pixmap().deviceIndependentSize().toSize();
        preview->setZoom(150);
        zoomed = preview->view()->pixmap().deviceIndependentSize().toSize();
        preview->setZoom(100);
        const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
        if (!folder.isEmpty())
            preview->grab().save(QDir(folder).filePath(s("preview-245.png")));
        preview->findChild<QPushButton*>(s("BtnSchliessen"))->click();
    });
    page->findChild<QPushButton*>(s("BtnDrVorschau"))->click();
    EXPECT_EQ(pageText, s("Seite 1 von 1"));
    EXPECT_EQ(normal, QSize(794, 1123));
    EXPECT_EQ(zoomed, (QSizeF(794, 1123) * 1.5).toSize());

    dialogs.queue(dir.filePath(s("Erg_420er.htm")));
    page->htmlButton()->click();
    QFile written(dir.filePath(s("Erg_420er.htm")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("420er"));

    // The panels of the entry list and of the prize-giving list.
    page->findChild<QRadioButton*>(s("RBtnDrGruppe1"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe1_12"))->click();
    EXPECT_TRUE(page->findChild<QRadioButton*>(s("RBtnDrBoot"))->isVisible());
    screenshot("main-drucken-meldeliste");
    page->findChild<QRadioButton*>(s("RBtnDrGruppe2"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe2_249"))->click();
    EXPECT_TRUE(page->findChild<QSpinBox*>(s("SpinEdDrErsten"))->isVisible());
    EXPECT_FALSE(page->textButton()->isEnabled()); // the prize-giving list has no text form
    EXPECT_TRUE(page->htmlButton()->isEnabled());
    screenshot("main-drucken-siegerehrung");

    // The prize-giving list comes to the preview like the result lists.
    QString prizePage;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<output::ui::ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        prizePage = preview->pageLabel()->text();
        preview->findChild<QPushButton*>(s("BtnSchliessen"))->click();
    });
    page->findChild<QPushButton*>(s("BtnDrVorschau"))->click();
    EXPECT_EQ(prizePage, s("Seite 1 von 1"));
    for (const QString& text : prompter.texts())
        EXPECT_FALSE(text.contains(s("noch nicht verfügbar"))) << text.toStdString();
}

} // namespace
