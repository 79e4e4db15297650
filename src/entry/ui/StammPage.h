#pragma once

#include "entry/StammTab.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTableView;
class QToolButton;

namespace entry {
class ViewTableModel;
}

namespace entry::ui {

// The page of the Stammdaten tab: the caption of the open master, the two mode buttons, the
// master grid and under it the read-only grid of the group's entries.
class StammPage : public QWidget {
    Q_OBJECT
public:
    StammPage(StammTab& tab, store::DataModule& dm, QWidget* parent = nullptr);

    QTableView* masterGrid() const { return m_master; }
    QTableView* entriesGrid() const { return m_entries; }
    void runCommand(const QString& name);

private:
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
};

} // namespace entry::ui
