#include "shell/ui/MainForm.h"

#include "MainFormFixture.h"
#include "MemoryStorage.h"
#include "RegattaBuilder.h"
#include "WidgetChecks.h"
#include "XlsxFile.h"
#include "output/DruckenTab.h"
#include "platform/Clock.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtLauncher.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/QtTranslation.h"
#include "scoring/WertungTab.h"
#include "scoring/ui/WertungPage.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/ActionSet.h"
#include "shell/ui/OptionsDialog.h"
#include "shell/ui/RemarkPanel.h"
#include "shell/ui/UserPathDialog.h"
#include "shell/ui/WindowPlacements.h"
#include "shell/ui/WorkspaceView.h"
#include "store/Keys.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

using namespace shell;
using shelltest::MainFormFixture;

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

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// "Ini-Datei" and the help with no program to open the file: the launcher says it failed, so that the
// user gets the message (xdg-open's complaint went to standard error only).
TEST(QtLauncherTest, FailsWhenNoProgramOpensTheFile)
{
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char* script; // the xdg-open found on the path; none when null
        bool opened;
    } cases[] = {{nullptr, false}, {"echo 'xdg-open: no method available' >&2; exit 3", false}, {"exit 0", true}};
    qputenv("PATH", bin.path().toLocal8Bit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script ? c.script : "no xdg-open");
        QFile launcher(bin.filePath(s("xdg-open")));
        launcher.remove();
        if (c.script) {
            ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
            launcher.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
            launcher.close();
            launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        EXPECT_EQ(platform::ui::QtLauncher().open(bin.filePath(s("MeldeDaten.ini"))), c.opened);
    }
    qputenv("PATH", path);
}
#endif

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

// Qt's own dialogs speak German where Qt's translations are installed (the build machines have
// them: scripts/install-deps.sh), and a folder without them leaves Qt's texts as they are.
TEST(QtTranslationTest, QtsOwnTextsInGerman)
{
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QTemporaryDir empty;
    EXPECT_EQ(platform::ui::QtTranslation::install(*qApp, empty.path()), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);

    const QString folder = platform::ui::QtTranslation::defaultFolder();
    if (!QFile::exists(QDir(folder).filePath(s("qtbase_de.qm"))))
        GTEST_SKIP() << "Qt's translations are not installed in " << folder.toStdString();
    QTranslator* translator = platform::ui::QtTranslation::install(*qApp);
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), s("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), s("Suchen in:"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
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

// The settings file may hold any numbers: a window never comes up larger than the screen or
// outside it (a size of 100000 took the program down at start).
TEST(WindowPlacementsTest, PlacesFromTheSettingsFileStayOnTheScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    struct Case {
        const char* stored;
        bool sizeable;
        bool maximized; // a window that does not fit comes up maximized
    } cases[] = {
        {"0,0,100000,100000,0", true, true},        {"0,0,100000,100000,2", true, true},
        {"-100000,-100000,300,200,0", true, false}, {"99999,99999,300,200,0", true, false},
        {"40,50,100000,200,0", true, true},         {"99999,40,300,200,0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QWidget window;
        window.resize(300, 200);
        if (!c.sizeable)
            window.setFixedSize(300, 200);
        ui::WindowPlacements::apply(window, WindowPlacement::parse(s(c.stored)), c.sizeable);
        EXPECT_EQ(window.isMaximized(), c.maximized);
        const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
        EXPECT_TRUE(available.contains(normal))
            << normal.x() << "," << normal.y() << " " << normal.width() << "x" << normal.height();
    }

    // Through the settings, as at start and as a dialog opens.
    shelltest::MemoryStorage storage;
    MainSettings settings(storage, s("C:\\S\\luvora.ini"));
    settings.setWindow(s("FormA"), WindowPlacement::parse(s("0,0,100000,100000,0")));
    settings.setWindow(s("Option"), WindowPlacement::parse(s("0,0,100000,100000,0")));
    QWidget main;
    ui::WindowPlacements placements(settings, main);
    placements.restoreMainWindow();
    EXPECT_TRUE(main.isMaximized());
    EXPECT_TRUE(available.contains(main.normalGeometry()));
    QDialog dialog(&main);
    dialog.setObjectName(s("TOption"));
    dialog.show();
    EXPECT_LE(dialog.width(), available.width());
    EXPECT_LE(dialog.height(), available.height());
}

class MainFormTest : public MainFormFixture {
protected:
    QMenu* menu(const char* name) { return form->findChild<QMenu*>(s(name)); }
    QTabWidget* tabs() { return form->workspaceView().tabs(); }
};

TEST_F(MainFormTest, MenusWithAndWithoutAGroup)
{
    EXPECT_EQ(form->windowTitle(), s("Luvora Version 4.6a"));
    QStringList titles;
    for (QAction* m : form->menuBar()->actions())
        titles << m->text();
    EXPECT_EQ(titles, (QStringList{s("&Datei"), s("&Bearbeiten"), s("Sta&mmdaten"), s("&Clubs"), s("B&oote"),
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
    // The toolbar's tool tips name the keys the menu shows.
    EXPECT_EQ(action("ActFileSave")->toolTip(),
              s("Speichern (%1)").arg(QKeySequence(s("Ctrl+S")).toString(QKeySequence::NativeText)));
    EXPECT_EQ(action("ActFileOpen")->toolTip(),
              s("Öffnen (%1)").arg(QKeySequence(s("Ctrl+F")).toString(QKeySequence::NativeText)));
    EXPECT_EQ(action("ToolOptions")->statusTip(), s("Aufruf eines Dialog-Fensters zum Einstellen von Optionen."));
    EXPECT_EQ(
        action("ActErgZtVersatz")->statusTip(),
        s("Aufruf des Dialogs zur Eingabe von Startzeit bzw. Zeitversatz der gewählten Klasse(n) und Wettfahrt."));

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

    struct Refusing : workspace::WorkspaceTab {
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

// A text field claims its editing keys before the menus see them: a command on such a key would
// edit the field instead (Ctrl+U emptied the regatta name). Every shortcut of the window is checked
// against the editing keys of this platform and of Windows, and against what the fields claim.
TEST_F(MainFormTest, NoShortcutIsAnEditingKey)
{
    QList<QKeySequence> editing;
    for (const QKeySequence::StandardKey key : {QKeySequence::Undo,
                                                QKeySequence::Redo,
                                                QKeySequence::Cut,
                                                QKeySequence::Copy,
                                                QKeySequence::Paste,
                                                QKeySequence::SelectAll,
                                                QKeySequence::Deselect,
                                                QKeySequence::Delete,
                                                QKeySequence::Backspace,
                                                QKeySequence::DeleteStartOfWord,
                                                QKeySequence::DeleteEndOfWord,
                                                QKeySequence::DeleteEndOfLine,
                                                QKeySequence::DeleteCompleteLine,
                                                QKeySequence::InsertParagraphSeparator,
                                                QKeySequence::InsertLineSeparator,
                                                QKeySequence::MoveToNextChar,
                                                QKeySequence::MoveToPreviousChar,
                                                QKeySequence::MoveToNextWord,
                                                QKeySequence::MoveToPreviousWord,
                                                QKeySequence::MoveToStartOfLine,
                                                QKeySequence::MoveToEndOfLine,
                                                QKeySequence::MoveToStartOfDocument,
                                                QKeySequence::MoveToEndOfDocument,
                                                QKeySequence::SelectNextChar,
                                                QKeySequence::SelectPreviousChar,
                                                QKeySequence::SelectNextWord,
                                                QKeySequence::SelectPreviousWord,
                                                QKeySequence::SelectStartOfLine,
                                                QKeySequence::SelectEndOfLine,
                                                QKeySequence::SelectStartOfDocument,
                                                QKeySequence::SelectEndOfDocument})
        editing += QKeySequence::keyBindings(key);
    for (const char* key : {"Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A", "Ctrl+Ins",
                            "Shift+Ins", "Shift+Del", "Ctrl+Backspace", "Ctrl+Del", "Ctrl+K", "Ctrl+U"})
        editing += QKeySequence(s(key));

    QLineEdit line(s("Herbstpokal"));
    QPlainTextEdit memo(s("Bemerkung"));
    QSpinBox spin;
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(s("Deutsch"));

    // Undo and redo share Ctrl+Z and Ctrl+Y with the fields on purpose: a field with typing of its
    // own to undo keeps the key, in any other the window's action takes it (UndoKeyFilter).
    QList<QKeySequence> shortcuts;
    for (const QAction* a : form->findChildren<QAction*>())
        if (a->objectName() != s("ActEditUndo") && a->objectName() != s("ActEditRedo"))
            shortcuts += a->shortcuts();
    for (const QShortcut* shortcut : form->findChildren<QShortcut*>())
        shortcuts += shortcut->keys();
    ASSERT_TRUE(shortcuts.contains(QKeySequence(s("Ctrl+S"))));
    for (const QKeySequence& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.toString().toStdString());
        EXPECT_FALSE(editing.contains(shortcut));
        const QKeyCombination key = shortcut[0];
        for (QWidget* field : std::initializer_list<QWidget*>{&line, &memo, &spin, &combo}) {
            QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
            probe.ignore();
            QApplication::sendEvent(field, &probe);
            EXPECT_FALSE(probe.isAccepted()) << field->metaObject()->className() << " claims the key";
        }
    }
    EXPECT_EQ(action("KaenguruhStart")->shortcut(), QKeySequence(s("Ctrl+Shift+K")));
}

TEST_F(MainFormTest, EnterMovesToTheNextField)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* first = new QLineEdit(page);
    auto* second = new QLineEdit(page);
    layout->addWidget(first);
    layout->addWidget(second);
    struct Plain : workspace::WorkspaceTab {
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

// Enter behaves the same everywhere: it presses the focused button and moves on from any other
// control. On a check box or radio button of the options it accepted the dialog; on the Wertung
// tab's "Start" it did nothing.
TEST_F(MainFormTest, EnterPressesTheFocusedButtonAndMovesOnFromOtherControls)
{
    action("ActFileNew")->trigger();
    ui::OptionsDialog& dialog = form->optionsDialog();
    dialog.load(OptionsPresenter::PageData);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const ui::OptionsWidgets& w = dialog.widgets();
    for (QAbstractButton* control : std::initializer_list<QAbstractButton*>{w.CBLand, w.wind->button(1)}) {
        SCOPED_TRACE(control->text().toStdString());
        control->setFocus();
        const bool checked = control->isChecked();
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog was accepted";
        EXPECT_NE(QApplication::focusWidget(), control);
        EXPECT_EQ(control->isChecked(), checked);
    }
    auto* cancel = dialog.findChild<QPushButton*>(s("BtnAbbrechen"));
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    tabs()->setCurrentIndex(tabIndex(TabId::Wertung));
    auto* page = qobject_cast<scoring::ui::WertungPage*>(form->workspaceView().page(TabId::Wertung));
    ASSERT_NE(page, nullptr);
    QSignalSpy started(page->startButton(), &QPushButton::clicked);
    page->startButton()->setFocus();
    QTest::keyClick(page->startButton(), Qt::Key_Return);
    EXPECT_EQ(started.count(), 1) << "Enter on the focused button";
    page->classNumber()->setFocus();
    QTest::keyClick(page->classNumber(), Qt::Key_S, Qt::AltModifier);
    // The key presses the button as a click does, drawn pressed for a moment first.
    EXPECT_TRUE(started.count() == 2 || started.wait(2000)) << "its Alt key from a field of the page";
    EXPECT_EQ(started.count(), 2);
}

// An Alt key that two controls of one window share only moves the focus between them: a button
// behind it is never pressed (Alt+S of "Start" met Alt+S of the menu "Stammdaten"). On every tab a
// button's key is its own: no menu and no other control of the tab takes it.
TEST_F(MainFormTest, AltKeysOfButtonsAreTheirOwnOnEveryTab)
{
    action("ActFileNew")->trigger();
    QHash<QKeySequence, QString> menus;
    for (const QAction* menu : form->menuBar()->actions())
        menus.insert(QKeySequence::mnemonic(menu->text()), menu->text());
    ASSERT_EQ(menus.size(), form->menuBar()->actions().size());
    for (const TabId id : kAllTabs) {
        QWidget* page = form->workspaceView().page(id);
        if (!page)
            continue;
        SCOPED_TRACE(tabCaption(id).toStdString());
        QHash<QKeySequence, QString> taken = menus;
        QHash<QKeySequence, QString> labels;
        for (const QWidget* widget : page->findChildren<QWidget*>()) {
            QString text;
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
            else if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
                text = label->text();
            else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
                text = box->title();
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (key.isEmpty())
                continue;
            if (qobject_cast<const QAbstractButton*>(widget)) {
                EXPECT_FALSE(taken.contains(key) || labels.contains(key))
                    << text.toStdString() << " shares its key with "
                    << taken.value(key, labels.value(key)).toStdString();
                taken.insert(key, text);
            } else {
                // A field's caption may share its key with a menu: the key then takes turns.
                EXPECT_FALSE(taken.contains(key) && !menus.contains(key))
                    << text.toStdString() << " shares its key with " << taken.value(key).toStdString();
                labels.insert(key, text);
            }
        }
    }

    // The items of "Bearbeiten" shown on a tab each have an Alt key, none shared.
    auto* edit = form->menuBar()->findChild<QMenu*>(s("MenuBearbeiten"));
    ASSERT_NE(edit, nullptr);
    for (const TabId id : {TabId::Klassen, TabId::Segler, TabId::Ergebnisse}) {
        SCOPED_TRACE(tabCaption(id).toStdString());
        form->workspaceView().requestTab(id);
        ASSERT_EQ(shell.workspace().current(), id);
        QHash<QKeySequence, QString> items;
        for (const QAction* item : edit->actions()) {
            if (item->isSeparator() || !item->isVisible())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            EXPECT_FALSE(key.isEmpty()) << item->text().toStdString() << " has no Alt key";
            EXPECT_FALSE(items.contains(key))
                << item->text().toStdString() << " shares its key with " << items.value(key).toStdString();
            items.insert(key, item->text());
        }
        EXPECT_FALSE(items.isEmpty());
    }
}

// Captions with plain spelling mistakes are mended where the user reads them.
TEST_F(MainFormTest, CaptionsAreSpelledRight)
{
    action("ActFileNew")->trigger();
    const QStringList mistakes = {s("Datails"), s("Mame "), s("Quadrad"), s("Konkrolle"), s("Bescheibung")};
    const auto check = [&](const QWidget& window) {
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            QStringList texts = {widget->toolTip()};
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                texts << button->text();
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                texts << label->text();
            if (const auto* box = qobject_cast<const QGroupBox*>(widget))
                texts << box->title();
            if (const auto* combo = qobject_cast<const QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
            for (const QString& text : texts)
                for (const QString& mistake : mistakes)
                    EXPECT_FALSE(text.contains(mistake))
                        << widget->objectName().toStdString() << ": " << text.toStdString();
        }
    };
    check(*form);
    check(form->optionsDialog());
    EXPECT_EQ(form->optionsDialog().widgets().htmlLines[0]->text(), s("Name des veranstaltenden Clubs"));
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
    // A radio button of a unit (its handler took the program down under the address sanitizer).
    w.wind->button(2)->click();
    EXPECT_EQ(form->options().options().wind, 2);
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

// The Clubs and Boote tabs show the databases of the settings; their menus work while the tab is
// shown, and the spreadsheet export writes the grid as it is shown.
TEST_F(MainFormTest, ClubsAndBooteTabsShowTheirDatabasesAndServeTheirMenus)
{
    action("ActFileNew")->trigger();
    for (const auto& [id, grid, help, text] : {std::tuple{TabId::Clubs, "tvGridCl", "ActClHilfe", "Act_Club-Hilfe"},
                                               std::tuple{TabId::Boote, "tvGridBo", "ActBoHilfe", "Act_Boot-Hilfe"}}) {
        prompter.clear();
        tabs()->setCurrentIndex(tabIndex(id));
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(s("|")).toStdString();
        auto* view = form->findChild<QTableView*>(s(grid));
        ASSERT_NE(view, nullptr);
        EXPECT_GT(view->model()->rowCount(), 0);
        ASSERT_TRUE(action(help)->isEnabled());
        action(help)->trigger();
        EXPECT_TRUE(prompter.saw(s(text)));
    }
    screenshot("main-boote");
    // The export writes the grid's columns as the user arranged them, beside the database.
    prompter.clear();
    auto* boote = form->findChild<QTableView*>(s("tvGridBo"));
    QHeaderView* header = boote->horizontalHeader();
    header->moveSection(header->visualIndex(2), 0); // "Boot" first
    ASSERT_TRUE(action("ActBoExport")->isEnabled());
    action("ActBoExport")->trigger();
    const QString sheet = QDir(shell.location().settingsFolder).filePath(s("Boote-4_2012.xlsx"));
    EXPECT_TRUE(prompter.saw(s("Die Bootedaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert.")
                                 .arg(QDir::toNativeSeparators(sheet))))
        << prompter.texts().join(s("|")).toStdString();
    const testsupport::XlsxFile written = testsupport::XlsxFile::read(sheet);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.texts.mid(0, 3), QStringList({s("Boot"), s("Aktiv"), s("Yst")}));
    EXPECT_EQ(written.rows, boote->model()->rowCount() + 1);

    // Opening a file that is not a boat-types database is refused; the tab's menu stays usable.
    tabs()->setCurrentIndex(tabIndex(TabId::Clubs));
    prompter.clear();
    dialogs.queue(QDir(shell.location().settingsFolder).filePath(s("Boote-4_2012.db")));
    action("ActClOpen")->trigger();
    EXPECT_TRUE(prompter.saw(s("entspricht  n i c h t  dem Format einer Clubsdatei !")));
    EXPECT_FALSE(action("ActClSaveAs")->isEnabled());
    EXPECT_TRUE(action("ActClOpen")->isEnabled());
    EXPECT_TRUE(menu("MenuClubs")->isEnabled());
    EXPECT_FALSE(menu("MenuBoote")->isEnabled());
}

// The Stammdaten tab makes a new sailors master in the settings folder, takes the group's entries
// into it and exports it from the menu; its column layouts go into "GridView.ini".
TEST_F(MainFormTest, StammdatenTabMakesAMasterAndTakesTheEntries)
{
    action("ActFileNew")->trigger();
    store::View& entries = shell.dataModule().Segler();
    entries.insert();
    entries.setValue(s("SSNr"), store::keys::buildSSNr(s("4711"), s("GER"), 0));
    entries.setValue(s("SNr"), s("4711"));
    entries.setValue(s("StmName"), s("Meyer"));
    entries.setValue(s("StmVName"), s("Anna"));
    ASSERT_TRUE(entries.post());
    tabs()->setCurrentIndex(tabIndex(TabId::Stammdaten));
    prompter.clear();
    const QString master = QDir(shell.location().settingsFolder).filePath(s("Segler.db"));
    dialogs.queue(master);
    // No master, nothing to export; an empty one neither.
    EXPECT_FALSE(action("ActStaExport")->isEnabled());
    ASSERT_TRUE(action("ActStaNew")->isEnabled());
    action("ActStaNew")->trigger();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(s("|")).toStdString();
    EXPECT_TRUE(QFileInfo::exists(master));
    EXPECT_TRUE(action("ActStaSaveAs")->isEnabled());
    EXPECT_FALSE(action("ActStaExport")->isEnabled());

    auto* grid = form->findChild<QTableView*>(s("tvGridStaSe"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_FALSE(action("ActSeToStamm")->isEnabled());
    grid->selectRow(0);
    ASSERT_TRUE(action("ActSeToStamm")->isEnabled());
    action("ActSeToStamm")->trigger();
    EXPECT_EQ(form->findChild<QTableView*>(s("tvGridStamm"))->model()->rowCount(), 1);
    screenshot("main-stammdaten");

    // The menu's export writes the master grid in the format its file name ends in.
    ASSERT_TRUE(action("ActStaExport")->isEnabled());
    const QDir folder(shell.location().settingsFolder);
    for (const char* name : {"Stamm.txt", "Stamm.htm", "Stamm.xlsx"}) {
        SCOPED_TRACE(name);
        prompter.clear();
        const QString file = folder.filePath(s(name));
        dialogs.queue(file);
        prompter.queue(platform::Answer::Yes); // all rows
        action("ActStaExport")->trigger();
        EXPECT_FALSE(prompter.saw(s("noch nicht zur Verfügung")));
        EXPECT_TRUE(prompter.saw(s("Möchten Sie  a l l e  Zeilen speichern?")));
        if (QFileInfo(file).suffix() == s("xlsx")) {
            const testsupport::XlsxFile x = testsupport::XlsxFile::read(file);
            ASSERT_TRUE(x.ok);
            EXPECT_TRUE(x.texts.contains(s("Meyer"))) << x.texts.join(u'|').toStdString();
            EXPECT_TRUE(x.texts.contains(s("St´mann-Name")));
            continue;
        }
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_TRUE(bytes.contains("Meyer")) << bytes.constData();
        EXPECT_EQ(bytes.contains("<td>Meyer</td>"), QFileInfo(file).suffix() == s("htm")) << bytes.constData();
    }
    EXPECT_EQ(dialogs.requests().last().title,
              s("Segler-Stammdaten exportieren als Text-, Excel- oder HTML-Datei ... "));

    // The standard layouts of both grids go into "GridView.ini" of the settings folder.
    prompter.clear();
    ASSERT_TRUE(action("ActStaColSave")->isEnabled());
    ASSERT_TRUE(action("ActStaSeColSave")->isEnabled());
    action("ActStaColSave")->trigger();
    action("ActStaSeColSave")->trigger();
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(s("|")).toStdString();
    QFile gridView(QDir(shell.location().settingsFolder).filePath(s("GridView.ini")));
    ASSERT_TRUE(gridView.open(QIODevice::ReadOnly));
    const QByteArray stored = gridView.readAll();
    EXPECT_TRUE(stored.contains("[StammTemp]\r\nSpalten=-IndName:")) << stored.constData();
    EXPECT_TRUE(stored.contains("[StaSeTemp]\r\nSpalten=StmName:")) << stored.constData();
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
        for (const char* name : {"ActSegSearch", "ActSegEdit", "ActSegSingleSel", "ActSegMultiSel", "ActMultSegDelete",
                                 "ActAllSegDelete", "ActSegQuittung"})
            if (action(name)->isEnabled())
                names << s(name);
        return names.join(u' ').toStdString();
    };
    EXPECT_EQ(enabled(), "ActSegSingleSel");
    action("ActFileClose")->trigger();
    EXPECT_EQ(enabled(), "");
}

// The current factor set in the options reaches the run of the Wertung tab.
TEST_F(MainFormTest, WertungRunTakesTheCurrentFactorOfTheOptions)
{
    action("ActFileNew")->trigger();
    ASSERT_TRUE(shell.fileGroup().isOpen());
    store::DataModule& dm = shell.dataModule();
    scoring::test::RegattaBuilder build(dm);
    build.addClass(9, s("Fluss"),
                   {{"Wert_Art", s("S")}, {"W_Art", s("Yardstick/Strom")}, {"Erg_Art", s("Z")}, {"Gewert_Wf", s("1")}});
    const QString key = build.addEntry(s("901"), s("GER"), 9, {{"Ystck", s("100")}});
    build.addResult(key, 1, {{"GestopZeit", s("02:00:00")}});
    build.addProtocol(9, 1, s("Gültige Wf"), {{"BahnL", s("10")}, {"StromG", s("1")}});
    dm.classSettings().clear();
    dm.classSettings().load(dm.Klass());
    shell.settings().setCurrentFactor(s("0,75"));

    tabs()->setCurrentIndex(tabIndex(TabId::Wertung));
    auto* page = qobject_cast<scoring::ui::WertungPage*>(form->workspaceView().page(TabId::Wertung));
    ASSERT_NE(page, nullptr);
    page->classNumber()->setText(s("9"));
    form->wertung().EdWeKlNrChange(s("9"));
    form->wertung().EdWeKlNrExit();
    if (!page->raceBox(1)->isChecked())
        page->raceBox(1)->click();
    page->startButton()->click();
    ASSERT_TRUE(form->wertung().lastRun().has_value()) << prompter.texts().join(s("\n")).toStdString();
    EXPECT_EQ(build.text(store::TableId::Ergeb, {key, 1}, "BerechZeit"), s("02:21:11")); // 8471 s, not 9000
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
    auto* page = qobject_cast<scoring::ui::WertungPage*>(form->workspaceView().page(TabId::Wertung));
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

// Every command of the menus, triggered on its own tab with the sample regatta open, and every list
// of the Drucken tab previewed and printed: none says that it is not there yet. A command or list
// still to be built would stand in the lists below.
TEST_F(MainFormTest, EveryCommandAndListIsThereExceptThoseStillToBeBuilt)
{
    const QStringList waitingCommands;
    const QList<int> waitingLists;

    const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
    const auto openSample = [&] {
        if (shell.fileGroup().isOpen())
            return;
        shell.trigger(s("ActFileNew"));
        dialogs.queue(sample);
        shell.trigger(s("ActImportCSVFile"));
        ASSERT_TRUE(shell.fileGroup().isOpen());
    };
    // A window a command opens is closed again at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        }
    });
    closer.start(20);
    const auto notThere = [&] {
        return prompter.saw(s("noch nicht zur Verfügung")) || prompter.saw(s("noch nicht verfügbar"));
    };

    QStringList missing;
    for (const ActionSpec& spec : ActionCatalog::actions()) {
        SCOPED_TRACE(spec.name.toStdString());
        openSample();
        TabId tab = TabId::Klassen;
        if (spec.menu == Menu::Stammdaten)
            tab = TabId::Stammdaten;
        else if (spec.menu == Menu::Clubs)
            tab = TabId::Clubs;
        else if (spec.menu == Menu::Boote)
            tab = TabId::Boote;
        else if (spec.editTab == 2)
            tab = TabId::Segler;
        else if (spec.editTab == 3)
            tab = TabId::Ergebnisse;
        form->workspaceView().requestTab(tab);
        prompter.clear();
        // The program stays: quitting is answered "Nein".
        if (spec.name == s("AnwendungBeenden"))
            prompter.queue(platform::Answer::No);
        shell.trigger(spec.name);
        if (notThere())
            missing << spec.name;
    }
    EXPECT_EQ(missing, waitingCommands);

    // Every list of the Drucken tab for class 1, race 1.
    shell.fileGroup().close();
    openSample();
    form->workspaceView().requestTab(TabId::Drucken);
    ASSERT_EQ(shell.workspace().current(), TabId::Drucken);
    QWidget* page = form->workspaceView().page(TabId::Drucken);
    // The team list wants a class marked for team scoring; the sample has none.
    shell.dataModule().classSettings()[1].teamScoring = true;
    QList<int> missingLists;
    for (int group = 1; group <= 4; ++group) {
        page->findChild<QRadioButton*>(QStringLiteral("RBtnDrGruppe%1").arg(group))->click();
        for (const output::DruckenTab::ListChoice& list : output::DruckenTab::lists(group)) {
            SCOPED_TRACE(list.type);
            page->findChild<QRadioButton*>(QStringLiteral("RBtnDrListe%1_%2").arg(group).arg(list.type))->click();
            for (const char* name : {"EdDrKlNr", "EdDrWfNr"}) {
                auto* edit = page->findChild<QLineEdit*>(s(name));
                if (edit && edit->isVisible() && edit->isEnabled()) {
                    // Typed and left, without depending on which window has the focus.
                    edit->selectAll();
                    QTest::keyClicks(edit, s("1"));
                    emit edit->editingFinished();
                }
            }
            // The preview makes the same pages as the printer (which is not asked here).
            auto* preview = page->findChild<QPushButton*>(s("BtnDrVorschau"));
            ASSERT_EQ(preview->isEnabled(), list.type != 248) // the certificate data are a text file only
                << prompter.texts().join(s("|")).toStdString();
            prompter.clear();
            if (preview->isEnabled())
                preview->click();
            if (notThere())
                missingLists << list.type;
        }
    }
    std::sort(missingLists.begin(), missingLists.end());
    QList<int> waiting = waitingLists;
    std::sort(waiting.begin(), waiting.end());
    EXPECT_EQ(missingLists, waiting);
}
