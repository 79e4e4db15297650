#pragma once

#include "entry/GridLayout.h"
#include "entry/StammTab.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QTableView;
class QToolButton;

namespace entry {
class ViewTableModel;
}

namespace entry::ui {

class ColumnChooser;

// The page of the Stammdaten tab: the caption of the open master, the two mode buttons, the
// master grid and under it the read-only grid of the group's entries.
class StammPage : public QWidget {
    Q_OBJECT
public:
    StammPage(StammTab& tab, store::DataModule& dm, QWidget* parent = nullptr);

    QTableView* masterGrid() const { return m_master; }
    QTableView* entriesGrid() const { return m_entries; }
    void runCommand(const QString& name);

    // Where the column layouts are kept: a stored line by name, and storing one.
    struct LayoutStore {
        std::function<QString(const QString& name)> read;
        std::function<void(const QString& name, const QString& line)> write;
    };
    // Takes the store and shows the layouts stored under the grids' names.
    void setLayoutStore(LayoutStore store);
    // Stores both grids' layouts under their names.
    void storeLayouts();
    // The column commands of the two grids.
    static QStringList layoutCommands();
    // The chooser asks through this; tests answer it.
    std::function<std::optional<GridLayout>(ColumnChooser&)> chooseColumns;

private:
    struct Grid;
    Grid& gridOf(const QString& command);
    void restore(Grid& grid, const QString& name);
    void runLayoutCommand(const QString& name);

    void showState();
    void masterSelectionChanged();
    void entrySelectionChanged();
    void masterRowChanged();

    QPointer<StammTab> m_tab;
    QLabel* m_caption;
    QToolButton* m_editMode;
    QToolButton* m_selectMode;
    ViewTableModel* m_masterModel;
    ViewTableModel* m_entriesModel;
    QTableView* m_master;
    QTableView* m_entries;
    QList<QPointer<QAction>> m_windowActions;
    bool m_showing = false;
    struct Grid {
        QTableView* view = nullptr;
        ViewTableModel* model = nullptr;
        GridLayout defaults;
        QString standardName;
        bool fixedWidths = false;
    };
    Grid m_masterGrid;
    Grid m_entriesGrid;
    LayoutStore m_store;
};

} // namespace entry::ui
