/*
 * Tests the Drucken tab on the sample regatta: importing the CSV file, choosing the result list of
 * class 2, showing it in the preview, writing it as HTML, and keeping the preview's zoom and size
 * and the folders of saved files in the settings. The preview is modal, so every test arms a
 * zero-delay single-shot timer before clicking "Vorschau". The timer's lambda then runs inside the
 * preview's own event loop and must click "BtnSchliessen"; otherwise the click never returns. Each
 * action that asks for a file is preceded by an answer queued on `dialogs`. `WindowProgressTest`
 * builds its own `MainForm` after handing the progress to the shell.
 */
#include "output/ui/DruckenPage.h"

#include "MainFormFixture.h"
#include "RecordingProgress.h"
#include "output/ui/ReportPreview.h"
#include "platform/Clock.h"
#include "shell/MainSettings.h"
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

// Converts from UTF-8 so that literals with umlauts, such as "Öffnen" or "verfügbar", compare
// equal to the texts of the widgets.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The Drucken tab in the main window, on the sample regatta.
class DruckenPageTest : public shelltest::MainFormFixture {};

// The window's long work reports to the progress the program gives the presenter before the
// window is made: the CSV import, the printed lists of the Drucken tab and their pages.
class WindowProgressTest : public shelltest::ShellFixture {
protected:
    // Looks the action up by object name on the given form; `findChild` yields null when no action
    // has that name. This fixture has no form of its own, so the test passes its local one.
    static QAction* action(QWidget& form, const char* name) { return form.findChild<QAction*>(s(name)); }

    // Records each caption shown and how deeply progress calls are nested; the test clears it
    // before the step it measures.
    testsupport::RecordingProgress progress;
    // Handed to the form's constructor. As a fixture member it outlives the form, which lives on
    // the stack of the test body.
    platform::SystemClock clock;
};

TEST_F(WindowProgressTest, CsvImportAndPrintedListsReportToTheProgressGivenToThePresenter)
{
    // Must come before the form is constructed, because the form takes the progress when it is
    // made.
    shell.setProgress(progress);
    ui::MainForm form(shell, clock);
    form.show();
    action(form, "ActFileNew")->trigger();
    dialogs.queue(qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv"));
    action(form, "ActImportCSVFile")->trigger();
    EXPECT_TRUE(progress.captions.contains(s("CSV-Datei wird importiert...")))
        << progress.captions.join(s("|")).toStdString();

    ui::WorkspaceView& workspace = form.workspaceView();
    workspace.requestTab(TabId::Drucken);
    auto* page = qobject_cast<output::ui::DruckenPage*>(workspace.page(TabId::Drucken));
    ASSERT_NE(page, nullptr);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Chooses the result lists and then one list of them; only then does the class number field
    // decide whether "Vorschau" is enabled.
    page->findChild<QRadioButton*>(s("RBtnDrGruppe4"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe4_245"))->click();
    QLineEdit* classEdit = page->classNumber();
    classEdit->setFocus();
    QTest::keyClicks(classEdit, s("2"));
    // Tab leaves the field, and leaving it commits the class number; typing alone does not enable
    // the buttons.
    QTest::keyClick(classEdit, Qt::Key_Tab);
    ASSERT_TRUE(page->findChild<QPushButton*>(s("BtnDrVorschau"))->isEnabled());
    progress.captions.clear();
    QTimer::singleShot(0, [] {
        if (auto* preview = qobject_cast<output::ui::ReportPreview*>(QApplication::activeModalWidget()))
            preview->findChild<QPushButton*>(s("BtnSchliessen"))->click();
    });
    page->findChild<QPushButton*>(s("BtnDrVorschau"))->click();
    EXPECT_EQ(progress.captions, QStringList{s("Listen werden erstellt...")});
    // A depth of 0 after the preview shows that the nesting the list building opened was closed
    // again.
    EXPECT_EQ(progress.depth, 0);
}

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
    // Before any class is chosen, HTML output is disabled.
    EXPECT_FALSE(page->htmlButton()->isEnabled());
    page->findChild<QRadioButton*>(s("RBtnDrGruppe4"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe4_245"))->click();
    QLineEdit* classEdit = page->classNumber();
    classEdit->setFocus();
    QTest::keyClicks(classEdit, s("2"));
    QTest::keyClick(classEdit, Qt::Key_Tab);
    // Leaving the field with class 2 fills in the class name from the sample data, which names the
    // HTML file below.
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
        // Zooming to 150 rescales the pixmap of the page: 794 × 1.5 = 1191 and 1123 × 1.5 =
        // 1684.5, which `toSize` rounds to 1685.
        preview->setZoom(150);
        zoomed = preview->view()->pixmap().deviceIndependentSize().toSize();
        // Resets to 100 so that the screenshot and the later zoom checks start from the normal
        // size.
        preview->setZoom(100);
        const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
        // A screenshot is taken only when the environment names a folder.
        if (!folder.isEmpty())
            preview->grab().save(QDir(folder).filePath(s("preview-245.png")));
        preview->findChild<QPushButton*>(s("BtnSchliessen"))->click();
    });
    page->findChild<QPushButton*>(s("BtnDrVorschau"))->click();
    EXPECT_EQ(pageText, s("Seite 1 von 1"));
    EXPECT_EQ(normal, QSize(794, 1123));
    EXPECT_EQ(zoomed, (QSizeF(794, 1123) * 1.5).toSize());

    // The preview fits the screen (it came up 900 x 1000 on any screen) and opens again with the
    // size and zoom it was left with, kept in the settings like every other window's.
    QRect frame, room;
    QSize inner;
    int zoomAtOpen = 0;
    // A zoom of 0 and an invalid size mean the preview is closed as it came up. The values are
    // captured by copy, because the timer fires after `look` has returned from its click.
    const auto look = [&](int setZoom, QSize setSize) {
        QTimer::singleShot(0, [&, setZoom, setSize] {
            auto* preview = qobject_cast<output::ui::ReportPreview*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            frame = preview->frameGeometry();
            inner = preview->size();
            room = preview->screen()->availableGeometry();
            zoomAtOpen = preview->zoom();
            if (setZoom)
                preview->setZoom(setZoom);
            if (setSize.isValid())
                preview->resize(setSize);
            preview->findChild<QPushButton*>(s("BtnSchliessen"))->click();
        });
        page->findChild<QPushButton*>(s("BtnDrVorschau"))->click();
    };
    // The first opening records the state it came up in (zoom 100) and then leaves the preview at
    // zoom 75 and 640 × 420, which the settings must hold once it is closed.
    look(75, QSize(640, 420));
    // The frame geometry includes the title bar, so the whole window must lie within the screen's
    // available area, not just its client part.
    EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                      << " on " << room.width() << "x" << room.height();
    EXPECT_EQ(zoomAtOpen, 100);
    EXPECT_EQ(shell.settings().previewZoom(), 75);
    EXPECT_EQ(shell.settings().window(s("Vorschau")).width, 640);
    // The second opening changes nothing and only reads back the zoom and size the first one left.
    look(0, {});
    EXPECT_EQ(zoomAtOpen, 75);
    EXPECT_EQ(inner, QSize(640, 420));

    // Answers the HTML save dialog with a file in the fixture's folder; the check then reads that
    // file back.
    dialogs.queue(dir.filePath(s("Erg_420er.htm")));
    page->htmlButton()->click();
    QFile written(dir.filePath(s("Erg_420er.htm")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("420er"));

    // The panels of the entry list and of the prize-giving list.
    page->findChild<QRadioButton*>(s("RBtnDrGruppe1"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe1_12"))->click();
    // The entry list shows its own panel with the boat option.
    EXPECT_TRUE(page->findChild<QRadioButton*>(s("RBtnDrBoot"))->isVisible());
    screenshot("main-drucken-meldeliste");
    page->findChild<QRadioButton*>(s("RBtnDrGruppe2"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe2_249"))->click();
    // The prize-giving list shows a spin box for how many places it covers.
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
    // No message raised during the whole test may say that a list is not yet available.
    for (const QString& text : prompter.texts())
        EXPECT_FALSE(text.contains(s("noch nicht verfügbar"))) << text.toStdString();
}

// Each kind of file is saved where the last one of its kind went, also after a new start: the
// text, HTML and PDF folders go into the settings file at quit (they were forgotten).
TEST_F(DruckenPageTest, SaveDialogsStartWhereTheLastFileOfTheirKindWent)
{
    action("ActFileNew")->trigger();
    dialogs.queue(qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv"));
    action("ActImportCSVFile")->trigger();
    form->workspaceView().requestTab(TabId::Drucken);
    auto* page = qobject_cast<output::ui::DruckenPage*>(form->workspaceView().page(TabId::Drucken));
    ASSERT_NE(page, nullptr);
    page->findChild<QRadioButton*>(s("RBtnDrGruppe4"))->click();
    page->findChild<QRadioButton*>(s("RBtnDrListe4_245"))->click();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    page->classNumber()->setFocus();
    QTest::keyClicks(page->classNumber(), s("2"));
    QTest::keyClick(page->classNumber(), Qt::Key_Tab);
    ASSERT_TRUE(page->htmlButton()->isEnabled());

    // The three folders must exist before a save dialog can start in them.
    const QString texts = path(s("text")), html = path(s("html")), pdf = path(s("pdf"));
    for (const QString& folder : {texts, html, pdf})
        ASSERT_TRUE(QDir().mkpath(folder));
    dialogs.queue(html + s("/Erg.htm"));
    page->htmlButton()->click();
    dialogs.queue(texts + s("/Erg.txt"));
    page->textButton()->click();
    // A cancelled dialog: nothing is written, but the request, and with it its start folder, is
    // still recorded.
    dialogs.queue(std::nullopt);
    page->htmlButton()->click();
    // Four requests: the CSV import, the HTML save, the text save and the cancelled HTML save.
    ASSERT_EQ(dialogs.requests().size(), 4);
    // The last HTML dialog starts in the HTML folder, although the text save in between went to
    // another folder.
    EXPECT_EQ(QDir(dialogs.requests().last().folder), QDir(html));
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<output::ui::ReportPreview*>(QApplication::activeModalWidget())) {
            // Queued inside the timer because the PDF's save dialog is asked for from within the
            // modal preview.
            dialogs.queue(pdf + s("/Erg.pdf"));
            preview->findChild<QPushButton*>(s("BtnPdf"))->click();
            preview->findChild<QPushButton*>(s("BtnSchliessen"))->click();
        }
    });
    page->findChild<QPushButton*>(s("BtnDrVorschau"))->click();
    ASSERT_TRUE(QFile::exists(pdf + s("/Erg.pdf")));

    prompter.clear();
    // The answers are taken in the order the quit asks its questions.
    prompter.queue(platform::Answer::Yes);
    prompter.queue(platform::Answer::No); // the question to save the regatta
    ASSERT_TRUE(shell.requestQuit());
    // Reads the settings file anew from storage, so the folders must have been written at quit and
    // not only held in memory.
    shell::MainSettings written(storage, path(s("luvora.ini")));
    written.load();
    EXPECT_EQ(QDir(written.folder(s("TextDatei"))), QDir(texts));
    EXPECT_EQ(QDir(written.folder(s("HtmlDatei"))), QDir(html));
    EXPECT_EQ(QDir(written.folder(s("PdfDatei"))), QDir(pdf));
}

} // namespace
