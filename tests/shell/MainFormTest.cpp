#include "shell/ui/MainForm.h"

#include "MemoryStorage.h"
#include "ShellFixture.h"
#include "WidgetChecks.h"
#include "platform/Clock.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtPrompter.h"
#include "scoring/WertungTab.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/ActionSet.h"
#include "shell/ui/OptionsDialog.h"
#include "shell/ui/RemarkPanel.h"
#include "shell/ui/UserPathDialog.h"
#include "shell/ui/WertungPage.h"
#include "shell/ui/WindowPlacements.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace shell;
using shelltest::ShellFixture;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// One application for all tests, made before the first and gone before the program's statics are.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "shell_ui_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

TEST(QtFileDialogsTest, FiltersInQtsForm)
{
    struct Case {
        const char* ours;
        const char* qts;
    } cases[] = {
        {"Regatta-Daten (*.r04)|*.r04", "Regatta-Daten (*.r04 *.R04)"},
        {"Logo oben links (*.bmp)|*.bmp", "Logo oben links (*.bmp *.BMP)"},
        {"CSV-Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*", "CSV-Dateien (*.csv *.CSV);;Alle Dateien (*.*)"},
        {"Text|*.txt;*.TXT", "Text (*.txt *.TXT)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ours);
        EXPECT_EQ(platform::ui::QtFileDialogs::qtFilter(s(c.ours)), s(c.qts));
    }
}

// Presses the button with this caption in the message box that is about to open.
void pressLater(const QString& caption)
{
    QTimer::singleShot(0, [caption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == caption)
                return button->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
        box->reject();
    });
}

TEST(QtPrompterTest, GermanButtonsGiveTheirAnswers)
{
    using platform::Answer;
    using platform::Buttons;
    using platform::MessageKind;
    platform::ui::QtPrompter prompter;
    struct Case {
        Buttons buttons;
        const char* press;
        Answer answer;
    } cases[] = {
        {Buttons::YesNoCancel, "Ja", Answer::Yes},
        {Buttons::YesNoCancel, "Nein", Answer::No},
        {Buttons::YesNoCancel, "Abbrechen", Answer::Cancel},
        {Buttons::YesNo, "Nein", Answer::No},
        {Buttons::Ok, "OK", Answer::Ok},
        {Buttons::OkCancel, "Abbrechen", Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        pressLater(s(c.press));
        EXPECT_EQ(prompter.ask(MessageKind::Confirmation, s("Frage\rzweite Zeile"), c.buttons), c.answer);
    }
}

TEST(WindowPlacementsTest, DialogsTakeTheirPlaceByNameAndTheMainWindowIsKept)
{
    shelltest::MemoryStorage storage;
    MainSettings settings(storage, s("C:\\S\\luvora.ini"));
    settings.setWindow(s("Option"), WindowPlacement::parse(s("40,50,500,300,0")));
    QWidget main;
    main.resize(800, 600);
    ui::WindowPlacements placements(settings, main);
    QDialog dialog(&main);
    dialog.setObjectName(s("TOption"));
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(500, 300));
    QDialog other(&main);
    other.setObjectName(s("TUnbekannt"));
    other.resize(200, 100);
    other.show();
    EXPECT_EQ(other.size(), QSize(200, 100));
    dialog.resize(520, 320);
    placements.captureAll();
    EXPECT_EQ(settings.window(s("Option")).width, 520);
    EXPECT_EQ(settings.window(s("FormA")).width, 800);
    EXPECT_TRUE(settings.window(s("Unbekannt")).isEmpty());
}

// Most dialogs are made anew each time they open: the place a closed one was left at is kept for
// the next one and written at quit, also when the dialog is gone by then.
TEST(WindowPlacementsTest, DialogsMadeForEachOpeningKeepTheirPlace)
{
    shelltest::MemoryStorage storage;
    MainSettings settings(storage, s("C:\\S\\luvora.ini"));
    settings.setWindow(s("Option"), WindowPlacement::parse(s("40,50,500,300,0")));
    QWidget main;
    main.resize(800, 600);
    ui::WindowPlacements placements(settings, main);
    {
        QDialog first(&main);
        first.setObjectName(s("TOption"));
        first.show();
        ASSERT_EQ(first.size(), QSize(500, 300));
        first.resize(520, 320);
        first.close();
    }
    placements.captureAll();
    EXPECT_EQ(settings.window(s("Option")).width, 520);
    EXPECT_EQ(settings.window(s("Option")).height, 320);

    QDialog second(&main);
    second.setObjectName(s("TOption"));
    second.show();
    EXPECT_EQ(second.size(), QSize(520, 320));
    second.resize(540, 340);
    placements.captureAll();
    EXPECT_EQ(settings.window(s("Option")).width, 540) << "an open dialog at quit";
}

class MainFormTest : public ShellFixture {
protected:
    MainFormTest()
    {
        form = std::make_unique<ui::MainForm>(shell, clock);
        form->resize(1024, 768);
        form->show();
    }

    QAction* action(const char* name) { return form->findChild<QAction*>(s(name)); }
    QMenu* menu(const char* name) { return form->findChild<QMenu*>(s(name)); }
    QTabWidget* tabs() { return form->workspaceView().tabs(); }

    // Saves a picture of a window when LUVORA_SCREENSHOTS names a folder (to look at, not to compare).
    void screenshot(QWidget& widget, const char* name)
    {
        const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QApplication::processEvents();
        widget.grab().save(QDir(folder).filePath(s(name) + s(".png")));
    }

    platform::SystemClock clock;
    std::unique_ptr<ui::MainForm> form;
};

TEST_F(MainFormTest, MenusWithAndWithoutAGroup)
{
    EXPECT_EQ(form->windowTitle(), s("Luvora Version 4.6a"));
    QStringList titles;
    for (QAction* m : form->menuBar()->actions())
        titles << m->text();
    EXPECT_EQ(titles, (QStringList{s("&Datei"), s("&Bearbeiten"), s("&Stammdaten"), s("&Clubs"), s("B&oote"),
                                   s("O&ptionen"), s("&?")}));
    auto enabledAt = [&](bool open) {
        for (const char* name : {"ActFileNew", "ActFileOpen", "DateiBackup", "DateiDelete", "MnUserPath",
                                 "MeldeDatenIniDatei", "DateiSetPrinter", "AnwendungBeenden"})
            EXPECT_TRUE(action(name)->isEnabled()) << name;
        for (const char* name :
             {"ActFileClose", "ActFileSaveAs", "ActFilePrint", "ActImportCSVFile", "ActExportCSVFile", "ActMeldeImport",
              "ActNennwerkImport", "KaenguruhStart", "ToolOptions"})
            EXPECT_EQ(action(name)->isEnabled(), open) << name;
        EXPECT_FALSE(action("ActFileSave")->isEnabled());
        EXPECT_EQ(menu("MenuBearbeiten")->isEnabled(), open);
        EXPECT_EQ(menu("MenuOptionen")->isEnabled(), open);
        EXPECT_FALSE(menu("MenuStammdaten")->isEnabled());
        EXPECT_FALSE(menu("MenuClubs")->isEnabled());
        EXPECT_FALSE(menu("MenuBoote")->isEnabled());
    };
    {
        SCOPED_TRACE("no group");
        enabledAt(false);
    }
    screenshot(*form, "main-no-group");

    action("ActFileNew")->trigger();
    {
        SCOPED_TRACE("new group");
        enabledAt(true);
    }
    EXPECT_EQ(form->windowTitle(), s("Luvora Version 4.6a - [Unbenannt.r04]"));
    EXPECT_TRUE(action("ActKlBemerk")->isVisible());
    EXPECT_FALSE(action("ActSegEdit")->isVisible());

    changeHeader();
    EXPECT_TRUE(action("ActFileSave")->isEnabled());
    action("ActKlBemerk")->trigger();
    EXPECT_TRUE(form->workspaceView().remarkPanel()->isVisible());
    screenshot(*form, "main-group-remark");

    EXPECT_EQ(action("ActFileOpen")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(s("Ctrl+F")), QKeySequence(s("Ctrl+O"))}));
    EXPECT_EQ(action("ToolOptions")->toolTip(), s("Optionen einstellen"));
    EXPECT_EQ(action("ToolOptions")->statusTip(), s("Aufruf eines Dialog-Fensters zum Einstellen von Optionen."));

    prompter.queue(platform::Answer::No);
    action("ActFileClose")->trigger();
    {
        SCOPED_TRACE("closed");
        enabledAt(false);
    }
    EXPECT_FALSE(form->workspaceView().remarkPanel()->isVisible());
}

TEST_F(MainFormTest, TabsSwitchAndARefusedSwitchStays)
{
    ASSERT_EQ(tabs()->count(), kTabCount);
    EXPECT_FALSE(tabs()->isTabVisible(tabIndex(TabId::Gruppen)));
    EXPECT_FALSE(tabs()->isTabVisible(tabIndex(TabId::Finale)));
    action("ActFileNew")->trigger();

    tabs()->setCurrentIndex(tabIndex(TabId::Stammdaten));
    EXPECT_EQ(shell.workspace().current(), TabId::Stammdaten);
    EXPECT_TRUE(menu("MenuStammdaten")->isEnabled());
    EXPECT_FALSE(menu("MenuBearbeiten")->isEnabled());

    struct Refusing : entry::WorkspaceTab {
        QString caption() const override { return s("Segler"); }
        bool leave() override { return false; }
    };
    auto* page = new QWidget;
    form->installTab(TabId::Segler, std::make_unique<Refusing>(), page);
    tabs()->setCurrentIndex(tabIndex(TabId::Segler));
    EXPECT_EQ(form->workspaceView().page(TabId::Segler), page);
    tabs()->setCurrentIndex(tabIndex(TabId::Wertung));
    EXPECT_EQ(shell.workspace().current(), TabId::Segler);
    EXPECT_EQ(tabs()->currentIndex(), tabIndex(TabId::Segler));
    screenshot(*form, "main-segler");
}

TEST_F(MainFormTest, EnterMovesToTheNextField)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* first = new QLineEdit(page);
    auto* second = new QLineEdit(page);
    layout->addWidget(first);
    layout->addWidget(second);
    struct Plain : entry::WorkspaceTab {
        QString caption() const override { return s("Wertung"); }
    };
    form->installTab(TabId::Wertung, std::make_unique<Plain>(), page);
    tabs()->setCurrentIndex(tabIndex(TabId::Wertung));
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    first->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != first)
        GTEST_SKIP() << "no keyboard focus on this platform";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(first, &enter);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(MainFormTest, OptionsDialogShowsTheRulesOfItsControls)
{
    action("ActFileNew")->trigger();
    ui::OptionsDialog& dialog = form->optionsDialog();
    dialog.load(OptionsPresenter::PageData);
    dialog.show();
    EXPECT_EQ(dialog.pages()->currentIndex(), 1);
    const ui::OptionsWidgets& w = dialog.widgets();
    EXPECT_FALSE(w.CBMeldeKarte->isEnabled());
    w.CBCheckIn->click();
    EXPECT_TRUE(w.CBMeldeKarte->isEnabled());
    w.CBYachtName->click();
    EXPECT_FALSE(w.CBRumpfNr->isEnabled());
    EXPECT_TRUE(w.CBYachtNameDr->isEnabled());
    screenshot(dialog, "options-data");
    dialog.pages()->setCurrentIndex(3);
    EXPECT_FALSE(w.htmlLines[0]->isEnabled());
    screenshot(dialog, "options-html");
    dialog.pages()->setCurrentIndex(2);
    screenshot(dialog, "options-print");
    dialog.pages()->setCurrentIndex(0);
    screenshot(dialog, "options-club");
    dialog.findChild<QPushButton*>(s("BtnAbbrechen"))->click();
    EXPECT_FALSE(shell.dataModule().Regatta().boolean(s("CheckIn")));
}

// The settings-folder and information windows show their texts whole and their controls apart:
// the folder in use, "Übernehmen" asleep until it changes; the product, its version and OK.
TEST_F(MainFormTest, SmallDialogsLookTidy)
{
    UserPathPresenter presenter(storage, prompter, dialogs, shell.location());
    ui::UserPathDialog userPath(presenter, form.get());
    presenter.show();
    userPath.show();
    QApplication::processEvents();
    screenshot(userPath, "userpath");
    testsupport::expectTidy(&userPath);
    EXPECT_EQ(userPath.field()->text(), shell.location().settingsFolder);
    EXPECT_FALSE(userPath.applyButton()->isEnabled());

    ui::AboutDialog about(form.get());
    about.show();
    QApplication::processEvents();
    screenshot(about, "about");
    testsupport::expectTidy(&about);
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.join(u'\n').contains(s("Version 4.6a"))) << texts.join(u'|').toStdString();
    auto* ok = about.findChild<QPushButton*>(s("OKButton"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// On the Segler tab of a new regatta the grid is empty: the menu offers single selection only;
// with the regatta closed, none of the grid commands.
TEST_F(MainFormTest, SeglerMenuFollowsTheEmptyGridAndTheClosedRegatta)
{
    action("ActFileNew")->trigger();
    tabs()->setCurrentIndex(tabIndex(TabId::Segler));
    ASSERT_EQ(shell.workspace().current(), TabId::Segler);
    const auto enabled = [&] {
        QStringList names;
        for (const char* name :
             {"ActSegSearch", "ActSegEdit", "ActSegSingleSel", "ActSegMultiSel", "ActMultSegDelete", "ActAllSegDelete"})
            if (action(name)->isEnabled())
                names << s(name);
        return names.join(u' ').toStdString();
    };
    EXPECT_EQ(enabled(), "ActSegSingleSel");
    action("ActFileClose")->trigger();
    EXPECT_EQ(enabled(), "");
}

// As a new user would: a new regatta filled from the sample's CSV file, saved, reopened, every
// class scored on the Wertung tab, and the program quit with its questions.
TEST_F(MainFormTest, SampleRegattaFromNewToScoredAndQuit)
{
    const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
    ASSERT_TRUE(QFile::exists(sample)) << sample.toStdString();
    action("ActFileNew")->trigger();
    dialogs.queue(sample);
    action("ActImportCSVFile")->trigger();
    const int classes = [&] {
        int n = 0;
        for (int k = 1; k <= 15; ++k)
            n += shell.dataModule().classSettings().isDefined(k) ? 1 : 0;
        return n;
    }();
    ASSERT_GT(classes, 0);
    dialogs.queue(path(s("Herbstpokal.R04")));
    action("ActFileSave")->trigger();
    ASSERT_FALSE(shell.fileGroup().isUntitled());
    EXPECT_FALSE(action("ActFileSave")->isEnabled());
    action("ActFileClose")->trigger();
    dialogs.queue(path(s("Herbstpokal.R04")));
    action("ActFileOpen")->trigger();
    ASSERT_TRUE(shell.fileGroup().isOpen());
    EXPECT_TRUE(form->windowTitle().endsWith(s("Herbstpokal.R04]")));

    tabs()->setCurrentIndex(tabIndex(TabId::Wertung));
    ASSERT_EQ(shell.workspace().current(), TabId::Wertung);
    auto* page = qobject_cast<ui::WertungPage*>(form->workspaceView().page(TabId::Wertung));
    ASSERT_NE(page, nullptr);
    int scored = 0;
    // The run shows the wait cursor until its results are shown.
    int shownWithoutCursor = 0;
    bool running = false;
    QObject::connect(&form->wertung(), &scoring::WertungTab::changed, form.get(),
                     [&] { shownWithoutCursor += running && !QApplication::overrideCursor() ? 1 : 0; });
    for (int k = 1; k <= 15; ++k) {
        if (!shell.dataModule().classSettings().isDefined(k))
            continue;
        SCOPED_TRACE(k);
        page->classNumber()->setText(QString::number(k));
        form->wertung().EdWeKlNrChange(QString::number(k));
        form->wertung().EdWeKlNrExit();
        // Also with the choice of how to score a secondary class, the window fits a screen of 1024.
        QApplication::processEvents();
        EXPECT_LE(form->minimumSizeHint().width(), 1024);
        EXPECT_EQ(form->width(), 1024);
        running = true;
        page->startButton()->click();
        running = false;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (form->wertung().lastRun()) {
            ++scored;
            EXPECT_GT(page->grid()->model()->rowCount(), 2);
        }
        if (k == 1)
            screenshot(*form, "main-wertung");
    }
    EXPECT_GT(scored, 0);
    EXPECT_EQ(shownWithoutCursor, 0) << "the scoring run shows the wait cursor";

    // Quitting: the question first; the save question when the run changed the group.
    const bool modified = shell.fileGroup().isModified();
    prompter.clear();
    prompter.queue(platform::Answer::Yes);
    if (modified)
        prompter.queue(platform::Answer::Yes);
    EXPECT_TRUE(shell.requestQuit());
    EXPECT_EQ(prompter.messages()[0].text, s("Möchten Sie Luvora wirklich beenden?"));
    EXPECT_EQ(prompter.messages().size(), modified ? 2 : 1);
    EXPECT_FALSE(shell.fileGroup().isOpen());
    EXPECT_TRUE(QFile::exists(path(s("luvora.ini"))));
}

} // namespace
