#pragma once

#include "entry/MasterFileTab.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace entry {
class ViewTableModel;
}

namespace entry::ui {

// The page of the Clubs or Boote tab: the caption of the open database, the two mode buttons, the
// grid and its navigator. It shows what MasterFileTab exposes and forwards every edit and click.
class MasterFilePage : public QWidget {
    Q_OBJECT
public:
    explicit MasterFilePage(MasterFileTab& tab, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    void runCommand(const QString& name);

private:
    // A cell being typed in is taken into the row first.
    void takeTypedCell();
    void showState();
    void selectionChanged();
    void currentRowChanged();

    QPointer<MasterFileTab> m_tab;
    QLabel* m_caption;
    QToolButton* m_editMode;
    QToolButton* m_selectMode;
    ViewTableModel* m_model;
    QTableView* m_grid;
    QPushButton* m_insert;
    QPushButton* m_post;
    QPushButton* m_cancel;
    QList<QPointer<QAction>> m_windowActions;
    bool m_showing = false;
};

} // namespace entry::ui
