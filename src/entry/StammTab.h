#pragma once

#include "GridExport.h"
#include "store/DataModule.h"
#include "workspace/WorkspaceTab.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {
class Prompter;
class FileDialogs;
class ErrorReport;
} // namespace platform

namespace entry {

// The Stammdaten tab: the sailors master file (new, open, save as, delete), its grid with the two
// working modes, the read-only grid of the open group's entries and the transfers between them.
class StammTab : public QObject, public workspace::WorkspaceTab {
    Q_OBJECT
public:
    enum class Mode { Edit, Select };

    // Initial folders of the dialogs, by their settings keys.
    struct Folders {
        QString open;    // StammLesen
        QString save;    // StammSpeichern
        QString remove;  // StammLoeschen
        QString exports; // StammExport
    };

    StammTab(store::DataModule& dm, platform::Prompter& prompter, platform::FileDialogs& dialogs,
             platform::ErrorReport& report);

    // Where a new master goes when none is open (the settings folder).
    void setSettingsFolder(const QString& folder) { m_settingsFolder = folder; }
    Folders& folders() { return m_folders; }
    // Moves the results and crew of an entry that gets a new key.
    void setRenameEntry(std::function<void(const QString& oldKey, const QString& newKey)> rename)
    {
        m_renameEntry = std::move(rename);
    }

    // The columns the master grid shows, in their order, for the export.
    void setShownColumns(std::function<std::vector<gridexport::Column>()> columns)
    {
        m_shownColumns = std::move(columns);
    }

    QString panelCaption() const;
    Mode mode() const { return m_mode; }
    // The order of the master grid: the file's order until the "Segel-Nr" caption is clicked,
    // then by SSNr (numeric sail numbers by value), ascending and descending in turn.
    enum class MasterOrder { File, Ascending, Descending };
    MasterOrder masterOrder() const { return m_masterOrder; }
    void sortMasterBySailNumber();
    // The entries grid is ordered by SSNr; its "Segel-Nr" caption turns the order round.
    bool entriesDescending() const { return m_entriesDescending; }
    void sortEntriesBySailNumber();
    bool masterOpen() const;
    bool entriesOpen() const;
    const QString& currentFile() const { return m_file; }

    static QStringList commandNames();
    bool commandEnabled(const QString& name) const;
    void runCommand(const QString& name);

    void newFile();
    void openFile();
    void saveAs();
    void deleteFile();
    void setMode(Mode mode);
    void deleteSelected();
    void entriesToMaster();
    void masterToEntries();
    void exportGrid();

    void setMasterSelection(std::vector<store::RowId> rows);
    void setEntrySelection(std::vector<store::RowId> rows);
    const std::vector<store::RowId>& masterSelection() const { return m_masterSelection; }
    const std::vector<store::RowId>& entrySelection() const { return m_entrySelection; }

    // Editing a cell of the master grid (edit mode); another row first stores the pending one.
    bool setCell(store::RowId row, const QString& field, const QVariant& value);
    bool moveTo(store::RowId row);

    // workspace::WorkspaceTab
    QString caption() const override { return QStringLiteral("Stammdaten"); }
    bool leave() override;
    void enter() override;
    void groupOpened() override;
    void groupClosed() override;

signals:
    void changed();

private:
    void closeMaster();
    // Opens a file as the master with the format check; false after the message.
    bool openMaster(const QString& path);
    bool saveAsTo(const QString& path, bool newFileMode, const QString& newFile);
    void copyEntryToMaster(store::View& entries, store::View& master);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    platform::ErrorReport& m_report;
    std::function<void(const QString&, const QString&)> m_renameEntry;
    std::function<std::vector<gridexport::Column>()> m_shownColumns;
    QString m_settingsFolder;
    Folders m_folders;
    QString m_file;
    Mode m_mode = Mode::Select;
    MasterOrder m_masterOrder = MasterOrder::File;
    bool m_entriesDescending = false;
    bool m_shown = false;
    std::vector<store::RowId> m_masterSelection;
    std::vector<store::RowId> m_entrySelection;
};

} // namespace entry
