/*
 * Drives the entry import from a dialog choice to a stored run. startGeneral() and startService()
 * make sure their mapping file exists, load it into m_mapping and set the dialog texts before
 * show() asks the view for a button. Weiter leads to runImport(), which hands the chosen CSV file
 * and the mapping to the EntryImport held in m_import. The protocol of that run can later be saved
 * as Windows-1252 text or handed to the printer function, and the folders of the CSV and protocol
 * files are kept between calls.
 */
#include "ImportPresenter.h"

#include "platform/Cp1252.h"
#include "platform/FileDialogs.h"
#include "platform/Launcher.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "store/DataModule.h"
#include "store/OutputWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace entry {

const QString ImportPresenter::kDialogCaption = QStringLiteral("Meldedaten aus CSV-Datei importieren . . .");
const QString ImportPresenter::kProtocolCaption = QStringLiteral("Fehlerprotokoll für Meldedaten-Import");
const QString ImportPresenter::kFieldHeading = QStringLiteral(" Feldfolge    Feldname");
const QString ImportPresenter::kChecksCaption = QStringLiteral("Plausibilitätsprüfung beim Import ");

namespace {

// Shown in the dialog for the general import, where the Ini button is enabled. Each string is one
// line of the dialog.
const QStringList kGeneralInstructions = {
    QStringLiteral("Bitte vergleichen Sie die Folge der Felder mit der "),
    QStringLiteral("Reihenfolge der Felder in der CSV-Datei, aus der "),
    QStringLiteral("die Meldedaten importiert werden sollen. "),
    QStringLiteral("Wenn die Folge stimmt, dann klicken Sie auf "),
    QStringLiteral("\"Weiter\", um die Daten zu importieren."),
    QString(),
    QStringLiteral("Falls keine Übereinstimmung besteht, dann klicken "),
    QStringLiteral("Sie auf \"Ini-Datei\", um die Datei \"MeldeDaten.ini\""),
    QStringLiteral("in einem Editor zu öffnen und die Reihenfolge "),
    QStringLiteral("der Felder zu korrigieren."),
    QStringLiteral("Danach speichern Sie bitte die geänderte Datei"),
    QStringLiteral("und starten die Import-Funktion erneut."),
};

const QStringList kServiceInstructions = {
    QStringLiteral("Nennwerk - Meldedaten-Import !"),
    QStringLiteral("**********************************************"),
    QStringLiteral("Die Folge der Felder in der Liste entspricht der"),
    QStringLiteral("Spaltenfolge der CSV-Datei, die Sie bei Nennwerk"),
    QStringLiteral("herunterladen. Diese Liste darf nicht geändert werden."),
    QString(),
    QStringLiteral("Mit \"Weiter\" wählen Sie die heruntergeladene Datei"),
    QStringLiteral("aus, und die Meldedaten werden importiert."),
};

} // namespace

// The error report is only passed on to the import run; the presenter itself reports through the
// prompter.
ImportPresenter::ImportPresenter(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                                 platform::FileDialogs& dialogs, platform::Launcher& launcher)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_launcher(launcher)
    , m_import(dm, prompter, report)
{}

QString ImportPresenter::mappingPath(const QString& name) const
{
    // The path is relative to the settings folder, so an empty folder gives a path relative to the
    // working directory.
    return QDir(m_settingsFolder).filePath(name);
}

void ImportPresenter::ensureGeneral()
{
    const QString path = mappingPath(ImportMapping::kGeneralFile);
    // An existing file is left alone, including one the user has edited.
    if (QFileInfo::exists(path))
        return;
    QString error;
    if (!platform::textfile::writeLines(path, ImportMapping::defaultFileLines(), &error)) {
        m_prompter.error(error);
        return;
    }
    // The user is told only after the new file has been written. When the write fails, only the
    // error is shown.
    m_prompter.warning(QStringLiteral("Die Ini-Datei zum Import der Meldedaten\r\r\"%1\"\r\rwurde nicht gefunden.\rEs "
                                      "wird eine neue Ini-Datei angelegt.")
                           .arg(path));
}

bool ImportPresenter::ensureService()
{
    const QString path = mappingPath(ImportMapping::kServiceFile);
    if (QFileInfo::exists(path))
        return true;
    m_prompter.warning(QStringLiteral("Die Ini-Datei zum Import der Nennwerk-Meldedaten\r\r\"%1\"\r\rwurde nicht "
                                      "gefunden.\rEs wird deshalb eine Ini-Datei mit gleichem Inhalt aus einem Back-Up "
                                      "erstellt.")
                           .arg(path));
    const QString backup = mappingPath(ImportMapping::kServiceBackup);
    // The copy is given the backup's modification time, and the file must be open for setFileTime
    // to apply.
    if (QFileInfo::exists(backup) && QFile::copy(backup, path)) {
        QFile copy(path);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QFileInfo(backup).lastModified(), QFileDevice::FileModificationTime);
        return true;
    }
    m_prompter.warning(QStringLiteral("Die Back-Up-Datei zur Erstellung der Ini-Datei zum Import der "
                                      "Nennwerk-Meldedaten\r\r\"%1\"\r\rwurde auch nicht gefunden!")
                           .arg(backup));
    // When the backup is missing too, both warnings are shown.
    return false;
}

void ImportPresenter::startGeneral()
{
    ensureGeneral();
    // These are set before reading, so even a failed read leaves the dialog state switched to the
    // general import.
    m_general = true;
    m_instructions = kGeneralInstructions;
    QString error;
    if (!m_mapping.read(mappingPath(ImportMapping::kGeneralFile), &error)) {
        m_prompter.error(error);
        return;
    }
    show();
}

void ImportPresenter::startService()
{
    m_general = false;
    m_instructions = kServiceInstructions;
    QString error;
    if (!ensureService())
        m_mapping.parse({}); // an empty field list
    else if (!m_mapping.read(mappingPath(ImportMapping::kServiceFile), &error)) {
        m_prompter.error(error);
        return;
    }
    show();
}

void ImportPresenter::show()
{
    // Without a view nothing is shown and no import runs.
    if (!m_view)
        return;
    switch (m_view->showImportDialog()) {
    case ImportView::Choice::Weiter:
        runImport();
        break;
    case ImportView::Choice::IniDatei:
        editMapping();
        break;
    case ImportView::Choice::Abbrechen:
        break;
    }
}

void ImportPresenter::editMapping()
{
    ensureGeneral();
    const QString path = mappingPath(ImportMapping::kGeneralFile);
    if (!m_launcher.open(path))
        m_prompter.warning(
            QStringLiteral("Die Datei  \"%1\"  konnte nicht in einem Editor geöffnet werden.").arg(path));
}

bool ImportPresenter::runImport()
{
    // The entries table must be open and all three views active; otherwise the run is refused
    // without a message.
    if (!m_dm.table(store::TableId::Segler).isOpen() || !m_dm.Segler().isActive() || !m_dm.SeSta().isActive() ||
        !m_dm.Seg().isActive())
        return false;
    const auto file = m_dialogs.openFile({QStringLiteral("CSV-Datei mit Meldedaten öffnen..."),
                                          QStringLiteral("Meldedaten (*.csv)|*.csv"), m_csvFolder, QString()});
    if (!file)
        return false;
    // The folder is remembered only for a file that exists.
    if (QFileInfo::exists(*file))
        m_csvFolder = QFileInfo(*file).absolutePath();
    // A pending edit is stored first, so the import sees every entry as it stands.
    if (!m_dm.postAll())
        return false;
    const EntryImport::Outcome outcome = m_import.run(*file, m_mapping);
    store::View& entries = m_dm.Segler();
    // The entries view moves to its last row and the entry count is refreshed, even when the run
    // was stopped or imported nothing.
    entries.last();
    m_dm.recountEntries();
    // No summary or protocol is shown unless the run finished and read at least one boat.
    if (outcome != EntryImport::Outcome::Imported || m_import.boatCount() == 0)
        return false;
    m_prompter.information(m_import.summary());
    if (m_import.protocolWanted() && m_view)
        m_view->showProtocol();
    // True only when the run added or updated entries. A run that found only errors returns false
    // after showing its summary.
    return m_import.addedCount() + m_import.updatedCount() > 0;
}

bool ImportPresenter::saveProtocol()
{
    const auto file = m_dialogs.saveFile(
        {QStringLiteral("Fehlerprotokoll speichern unter..."), QStringLiteral("Textdatei (*.txt)|*.txt"),
         m_protocolFolder.isEmpty() ? m_csvFolder : m_protocolFolder, QStringLiteral("Fehlerprotokoll.txt")});
    if (!file)
        return false;
    QByteArray bytes;
    for (const QString& line : m_import.printout())
        bytes += platform::cp1252::encode(line) + "\r\n";
    if (!store::OutputWriter(m_prompter).write(*file, bytes, QString()))
        return false;
    // The folder is only remembered after a successful write.
    m_protocolFolder = QFileInfo(*file).absolutePath();
    return true;
}

QStringList ImportPresenter::protocolColumns()
{
    return {QStringLiteral("Segel-Nr"), QStringLiteral("Land"), QStringLiteral("Segler"), QStringLiteral("Zeile"),
            QStringLiteral("Hinweis")};
}

void ImportPresenter::printProtocol()
{
    // Without a printer function this command does nothing.
    if (m_printer)
        m_printer(kProtocolCaption, QStringLiteral("Import vom ") + m_import.runTimeText(), protocolColumns(),
                  m_import.protocol());
}

} // namespace entry
