#pragma once

#include "GridExport.h"
#include "platform/ErrorSteps.h"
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
namespace store {
class DataModule;
class View;
} // namespace store

namespace entry {

class MasterDatabases;

// The Clubs and Boote tabs: the grid of the open clubs or boat-types database, its two working
// modes, the editing of its rows and the file commands (new, open, save as) of the database. The
// two tabs work alike; the kind chooses the table, the texts and the step numbers.
class MasterFileTab : public QObject, public workspace::WorkspaceTab {
    Q_OBJECT
public:
    enum class Kind { Clubs, Boote };
    enum class Mode { Edit, Select };
    struct Column {
        QString field;
        bool hidden = false;
    };

    MasterFileTab(Kind kind, store::DataModule& dm, platform::Prompter& prompter, platform::FileDialogs& dialogs,
                  platform::ErrorReport& report, MasterDatabases& masters);

    Kind kind() const { return m_kind; }
    // The grid's view (Clubs or Boote) and its columns in order.
    store::View& view() const;
    static std::vector<Column> columns(Kind kind);
    // The caption of the panel above the grid.
    QString panelCaption() const;
    Mode mode() const { return m_mode; }
    bool isOpen() const;
    // The grid takes input: the database is open.
    bool gridEnabled() const { return isOpen(); }
    // The navigator offers inserting: edit mode on an open database.
    bool insertEnabled() const { return isOpen() && m_mode == Mode::Edit; }

    // The folder the open and save dialogs start in, and where the current file name is kept.
    void setFolder(const QString& folder) { m_folder = folder; }
    const QString& folder() const { return m_folder; }
    void setCurrentFileStore(std::function<void(const QString&)> store) { m_fileStore = std::move(store); }

    // Menu commands of the tab, by their names; a command not enabled does nothing.
    static QStringList commandNames(Kind kind);
    bool commandEnabled(const QString& name) const;
    void runCommand(const QString& name);

    void newFile();
    void openFile();
    void saveAs();
    void help();
    // Writes all rows of the grid as a spreadsheet beside the open file, named like it with ".xlsx".
    void exportGrid();
    // The columns the grid shows, in their order, for the export; without it the columns that
    // are not hidden, captioned with their fields.
    void setShownColumns(std::function<std::vector<gridexport::Column>()> columns)
    {
        m_shownColumns = std::move(columns);
    }
    void setMode(Mode mode);
    void deleteSelected();
    // The rows the grid has selected (search-and-select mode).
    void setSelection(std::vector<store::RowId> rows);
    const std::vector<store::RowId>& selection() const { return m_selection; }

    // Grid editing (edit mode only). A cell of another row first stores the pending row; a
    // refusal keeps the user on the pending row. RowId -1 is the row being inserted.
    bool setCell(store::RowId row, const QString& field, const QVariant& value);
    bool moveTo(store::RowId row);
    bool insertRow();
    bool postRow();
    void cancelRow();

    // workspace::WorkspaceTab
    QString caption() const override;
    bool leave() override;
    void enter() override;
    void groupOpened() override { emit changed(); }
    void groupClosed() override { emit changed(); }

signals:
    // The caption, the mode, the commands or the open file changed.
    void changed();

private:
    QString currentFile() const;
    void setCurrentFile(const QString& path);
    QString kindText(QString text) const;
    QString fileFilter() const;
    store::TableId tableId() const;
    int step(int clubsStep) const
    {
        return m_kind == Kind::Clubs ? clubsStep : clubsStep + platform::errorstep::kBoatTypeOffset;
    }
    void postPending();
    void closeDatabase();
    enum class Opening { Opened, WrongFormat, Failed };
    // Opens a file in both views with its key; closed again when that fails.
    Opening openDatabase(const QString& path);

    Kind m_kind;
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    platform::ErrorReport& m_report;
    MasterDatabases& m_masters;
    Mode m_mode = Mode::Edit;
    bool m_shown = false;
    QString m_folder;
    std::function<void(const QString&)> m_fileStore;
    std::vector<store::RowId> m_selection;
    std::function<std::vector<gridexport::Column>()> m_shownColumns;
};

} // namespace entry
