#pragma once

#include "EntryImport.h"
#include "ImportMapping.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class FileDialogs;
class Launcher;
} // namespace platform

namespace entry {

// The windows of the entry import: the modal import dialog and the protocol window.
class ImportView {
public:
    enum class Choice { Weiter, Abbrechen, IniDatei };
    virtual ~ImportView() = default;
    // Shows the import dialog with the presenter's instructions and field list; returns the button.
    virtual Choice showImportDialog() = 0;
    // Shows (or refreshes) the protocol window with the presenter's last run.
    virtual void showProtocol() = 0;
};

// The three commands of the entry import ("Meldedaten importieren...", the online-entry import and
// "Meldedaten Ini-Datei..."), widget-free: the mapping files in the settings folder, the dialog's
// texts and field list, the file choice, the run and its summary.
class ImportPresenter {
public:
    static const QString kDialogCaption;   // "Meldedaten aus CSV-Datei importieren . . ."
    static const QString kProtocolCaption; // "Fehlerprotokoll für Meldedaten-Import"
    static const QString kFieldHeading;    // " Feldfolge    Feldname"
    static const QString kChecksCaption;   // "Plausibilitätsprüfung beim Import "

    ImportPresenter(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                    platform::FileDialogs& dialogs, platform::Launcher& launcher);

    void setView(ImportView* view) { m_view = view; }
    // Where the run shows how far it has come, with "Abbrechen" (a stopped run stores nothing).
    void setProgress(platform::Progress& progress) { m_import.setProgress(progress); }
    // The folder of the mapping files (the settings folder).
    void setSettingsFolder(const QString& folder) { m_settingsFolder = folder; }
    // The open dialog's folder (setting MeldeCSVDatei); the folder of the last chosen file.
    const QString& csvFolder() const { return m_csvFolder; }
    void setCsvFolder(const QString& folder) { m_csvFolder = folder; }

    // ActMeldeImport, ActNennwerkImport, MeldeDatenIniDatei.
    void startGeneral();
    void startService();
    void editMapping();

    // What the import dialog shows.
    const QStringList& instructions() const { return m_instructions; }
    QStringList fieldList() const { return m_mapping.fieldList(); }
    bool iniButtonEnabled() const { return m_general; }
    bool checks() const { return m_import.checks(); }
    void setChecks(bool on) { m_import.setChecks(on); }

    // "Weiter": asks for the file and imports it. True when a run stored entries.
    bool runImport();

    // What the protocol window shows, and its "save as text file" button.
    const EntryImport& lastRun() const { return m_import; }
    bool saveProtocol();
    // The captions of the protocol's columns, in the window and on paper.
    static QStringList protocolColumns();

    // The printout of the protocol: title, second heading line, column captions and the lines
    // (cells separated by tabs). The owner gives it; without one the protocol is not printed.
    using ProtocolPrinter = std::function<void(const QString& title, const QString& subtitle,
                                               const QStringList& captions, const QStringList& lines)>;
    void setProtocolPrinter(ProtocolPrinter printer) { m_printer = std::move(printer); }
    bool canPrintProtocol() const { return static_cast<bool>(m_printer); }
    // "Drucken..." of the protocol window: the last run's protocol to the printout.
    void printProtocol();

private:
    QString mappingPath(const QString& name) const;
    void ensureGeneral();
    bool ensureService();
    void show();

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    platform::Launcher& m_launcher;
    ImportView* m_view = nullptr;
    EntryImport m_import;
    ImportMapping m_mapping;
    QString m_settingsFolder;
    QString m_csvFolder;
    QString m_protocolFolder;
    QStringList m_instructions;
    bool m_general = true;
    ProtocolPrinter m_printer;
};

} // namespace entry
