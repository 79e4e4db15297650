/*
 * Tests the entry-import commands of the main window end to end: the modal mapping dialog, the CSV
 * import into the Segler table, and the error protocol window with saving and printing. The
 * fixture shows a real MainForm with a system clock. triggerWithDialog queues a zero-delay timer
 * before triggering an action, so the callback runs inside the modal dialog's event loop. There it
 * records the field list and the Ini button state, then closes the dialog with the chosen button.
 * Fakes from ShellFixture answer file dialogs, record prompts and stand in for the editor
 * launcher.
 */
#include "ShellFixture.h"
#include "entry/ImportPresenter.h"
#include "entry/ui/ImportWindows.h"
#include "entry/ui/SeglerPage.h"
#include "output/ui/ReportPreview.h"
#include "platform/Clock.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WorkspaceView.h"
#include "store/DataModule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace shell;

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The import commands of the main window: the mapping dialog, the run and the protocol window.
class ImportCommandsTest : public shelltest::ShellFixture {
protected:
    ImportCommandsTest()
    {
        form = std::make_unique<ui::MainForm>(shell, clock);
        form->resize(1024, 768);
        form->show();
    }

    void screenshot(QWidget& widget, const char* name)
    {
        // With no folder in LUVORA_SCREENSHOTS, no screenshot is taken.
        const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QApplication::processEvents();
        widget.grab().save(QDir(folder).filePath(s(name) + s(".png")));
    }

    // Runs a command whose modal import dialog is answered by clicking one of its buttons; what
    // the dialog showed is kept for the checks.
    void triggerWithDialog(const char* action, const char* button)
    {
        entry::ui::ImportDialog& dialog = form->entryImportView().dialog();
        // The timer fires only once the action's dialog runs its modal loop, so the lambda sees
        // the dialog filled and open.
        QTimer::singleShot(0, &dialog, [this, &dialog, button] {
            shownFields.clear();
            for (int i = 0; i < dialog.fieldList()->count(); ++i)
                shownFields << dialog.fieldList()->item(i)->text().simplified();
            iniEnabled = dialog.iniButton()->isEnabled();
            // The image name tells the regular import from the Nennwerk one by the button pressed.
            screenshot(dialog, button == std::string("BtnWeiter") ? "import-dialog" : "import-dialog-nennwerk");
            dialog.findChild<QPushButton*>(s(button))->click();
        });
        // This call blocks until the timer's click closes the dialog.
        form->findChild<QAction*>(s(action))->trigger();
    }

    // Mapping files live in the shell's settings folder.
    QString settingsFile(const QString& name) { return QDir(shell.location().settingsFolder).filePath(name); }

    platform::SystemClock clock;
    std::unique_ptr<ui::MainForm> form;
    QStringList shownFields;
    bool iniEnabled = false;
};

TEST_F(ImportCommandsTest, MeldedatenImportierenRunsTheImportAndShowsTheProtocol)
{
    savedGroup();
    // No mapping yet: the command makes the default file and says so; the field list stays empty.
    QFile::remove(settingsFile(s("MeldeDaten.ini")));
    triggerWithDialog("ActMeldeImport", "BtnAbbrechen");
    EXPECT_TRUE(prompter.saw(s("Es wird eine neue Ini-Datei angelegt.")));
    EXPECT_TRUE(shownFields.isEmpty());
    EXPECT_TRUE(iniEnabled);
    EXPECT_FALSE(prompter.saw(s("noch nicht zur Verfügung")));

    // "Ini-Datei" opens the mapping in the text editor.
    triggerWithDialog("ActMeldeImport", "BtnIniDatei");
    // value(0) gives an empty string if nothing was opened, so the check fails cleanly.
    EXPECT_EQ(launcher.opened.value(0), settingsFile(s("MeldeDaten.ini")));
    // Without a program for it the user is told (in German, not on standard error).
    launcher.works = false;
    form->findChild<QAction*>(s("MeldeDatenIniDatei"))->trigger();
    EXPECT_TRUE(prompter.saw(s("konnte nicht in einem Editor geöffnet werden.")));
    launcher.works = true;

    QFile ini(settingsFile(s("MeldeDaten.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Maps each field name to its column number in the CSV.
    ini.write(s("[MeldeDatenfelder in der CSV-Datei]\nSegel-Nr=1\nSteuermann-Name=2\nSteuermann-Vorname=3\n"
                "Yardstick=4\nBoots-Typ=5\n")
                  .toUtf8());
    ini.close();
    QFile csv(path(s("meldungen.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // A header line and two boats; the second has the invalid yardstick 1x and lands in the
    // protocol.
    csv.write(
        s("##Segel-Nr;Name;Vorname;Yardstick;Boot\n4711;Müller;Jörg;105;Pirat\n4712;Schulz;Eva;1x;Laser\n").toUtf8());
    csv.close();

    // The queued path answers the open-file dialog.
    dialogs.queue(path(s("meldungen.csv")));
    prompter.clear();
    triggerWithDialog("ActMeldeImport", "BtnWeiter");
    EXPECT_EQ(shownFields, QStringList({s("01 Segel-Nr"), s("02 Steuermann-Name"), s("03 Steuermann-Vorname"),
                                        s("04 Yardstick"), s("05 Boots-Typ")}));
    EXPECT_EQ(dialogs.requests().last().title, s("CSV-Datei mit Meldedaten öffnen..."));
    // The double spaces are part of the expected message text.
    EXPECT_TRUE(prompter.saw(s("Es wurden die Meldedaten von  2  Booten  importiert!")))
        << prompter.texts().join(s("|")).toStdString();
    // Both rows become entries, the one with the bad yardstick included, while the protocol
    // records its error.
    EXPECT_EQ(shell.dataModule().table(store::TableId::Segler).rowCount(), 2);
    EXPECT_TRUE(shell.fileGroup().isModified());
    // The folder of the chosen CSV is remembered.
    EXPECT_EQ(form->entryImport().csvFolder(), dir.path());

    entry::ui::ImportProtocolWindow& protocol = form->entryImportView().protocolWindow();
    ASSERT_TRUE(protocol.isVisible());
    EXPECT_EQ(protocol.windowTitle(), s("Fehlerprotokoll für Meldedaten-Import"));
    ASSERT_EQ(protocol.list()->topLevelItemCount(), 1);
    EXPECT_EQ(protocol.list()->topLevelItem(0)->text(0), s("4712"));
    EXPECT_EQ(protocol.list()->topLevelItem(0)->text(3), s("Zeile 3"));
    EXPECT_TRUE(protocol.list()->topLevelItem(0)->text(4).startsWith(s("Yardstick \"1x\" ist ungültig")));
    form->workspaceView().requestTab(TabId::Segler);
    EXPECT_EQ(shell.workspace().current(), TabId::Segler);
    // The imported entries are on the Segler tab under "all classes".
    auto* segler = qobject_cast<entry::ui::SeglerPage*>(form->workspaceView().page(TabId::Segler));
    ASSERT_NE(segler, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* classEdit = segler->findChild<QLineEdit*>(s("Ed2KlNr"));
    classEdit->setFocus();
    // Typing "A" and pressing Enter selects all classes.
    QTest::keyClicks(classEdit, s("A"));
    QTest::keyClick(classEdit, Qt::Key_Return);
    EXPECT_EQ(segler->grid()->model()->rowCount(), 2);
    screenshot(*form, "import-main");
    screenshot(protocol, "import-protocol");

    // The protocol is saved as a text file.
    dialogs.queue(path(s("protokoll.txt")));
    protocol.findChild<QPushButton*>(s("BtnSpeichern"))->click();
    QFile saved(path(s("protokoll.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is read as Latin-1 and uses CRLF line ends, as the expected strings show.
    const QString text = QString::fromLatin1(saved.readAll());
    EXPECT_TRUE(text.startsWith(s("FEHLERPROTOKOLL - Meldedatenimport\r\n")));
    EXPECT_TRUE(text.contains(s("      4712\t\tSchulz\tZeile 3\tYardstick")));

    // "Drucken..." shows the printed protocol in the preview of the printed lists.
    auto* print = protocol.findChild<QPushButton*>(s("BtnDrucken"));
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isHidden());
    QStringList printed;
    QString pageLabel;
    // Closes the modal preview from inside its loop after collecting every text item; if the
    // active modal widget is not a ReportPreview, the lambda does nothing.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<output::ui::ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        pageLabel = preview->pageLabel()->text();
        for (const auto& page : preview->pages().pages)
            for (const auto& item : page.texts)
                printed << item.text;
        preview->findChild<QPushButton*>(s("BtnSchliessen"))->click();
    });
    print->click();
    EXPECT_TRUE(printed.contains(s("Fehlerprotokoll für Meldedaten-Import"))) << printed.join(u'|').toStdString();
    EXPECT_TRUE(printed.contains(s("4712")));
    EXPECT_TRUE(printed.contains(s("Zeile 3")));
    EXPECT_TRUE(printed.contains(s("Seite 1")));
    EXPECT_FALSE(pageLabel.isEmpty());

    protocol.findChild<QPushButton*>(s("BtnSchliessen"))->click();
    EXPECT_FALSE(protocol.isVisible());

    // A further import shows at once in the grid that is on the screen.
    QFile more(path(s("noch.csv")));
    ASSERT_TRUE(more.open(QIODevice::WriteOnly));
    // This file has no header line and uses CRLF line ends.
    more.write("4713;Neu;Nina;110;Pirat\r\n");
    more.close();
    dialogs.queue(path(s("noch.csv")));
    triggerWithDialog("ActMeldeImport", "BtnWeiter");
    // The Segler grid on screen shows the new boat without being reopened.
    EXPECT_EQ(segler->grid()->model()->rowCount(), 3);
    EXPECT_TRUE(prompter.saw(s("Es wurden die Meldedaten von  1  Boot  erfolgreich importiert!")));
}

TEST_F(ImportCommandsTest, NennwerkImportUsesTheShippedMappingAndRestoresItFromTheBackup)
{
    savedGroup();
    // The backup mapping is present in the settings folder at the start.
    ASSERT_TRUE(QFile::exists(settingsFile(s("MeldeDatenNennwerkBU.ini"))));
    QFile::remove(settingsFile(s("MeldeDatenNennwerk.ini")));
    triggerWithDialog("ActNennwerkImport", "BtnAbbrechen");
    EXPECT_TRUE(prompter.saw(s("Es wird deshalb eine Ini-Datei mit gleichem Inhalt aus einem Back-Up erstellt.")));
    EXPECT_TRUE(QFile::exists(settingsFile(s("MeldeDatenNennwerk.ini"))));
    // For the Nennwerk import, the Ini button of the dialog stays disabled.
    EXPECT_FALSE(iniEnabled);
    EXPECT_TRUE(shownFields.contains(s("02 Segel-Nr")));

    // Without the backup as well, the list is empty and a run imports nothing.
    QFile::remove(settingsFile(s("MeldeDatenNennwerk.ini")));
    // With both files gone, there is nothing to restore.
    QFile::remove(settingsFile(s("MeldeDatenNennwerkBU.ini")));
    prompter.clear();
    triggerWithDialog("ActNennwerkImport", "BtnAbbrechen");
    EXPECT_TRUE(prompter.saw(s("wurde auch nicht gefunden!")));
    EXPECT_TRUE(shownFields.isEmpty());
}
