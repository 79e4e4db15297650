#pragma once

#include "PickList.h"
#include "entry/SeglerTab.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace store {
class DataModule;
}

namespace entry {
class EntryGridModel;
}

namespace entry::ui {

class EntryGridView;
class EntryPanelView;

// The page of the Segler tab: the class choice, the tool buttons of the grid modes, the entry grid
// with its navigator and the entry panel. It shows what SeglerTab exposes and forwards every
// change, exit, click and double click to it.
class SeglerPage : public QWidget {
    Q_OBJECT
public:
    SeglerPage(SeglerTab& tab, store::DataModule& dm, QWidget* parent = nullptr);

    // The main-window commands the page serves ("ActSegSearch", ..., "ActAllSegDelete",
    // "ActSegQuittung").
    static QStringList commandNames();
    void runCommand(const QString& name);
    bool commandEnabled(const QString& name) const;

    // How the class pick lists are shown (a popup list; tests choose a row instead).
    void setPickListChooser(PickListChooser chooser) { m_choose = std::move(chooser); }

    QTableView* grid() const;
    EntryPanelView* panel() const { return m_panel; }
    EntryGridModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildTop(QVBoxLayout* layout);
    void buildGrid(QVBoxLayout* layout);
    void wirePanel();
    void showClass();
    void showPanel();
    void showLayout();
    void showMode();
    void showCurrentRow();
    void updateCommands();
    void focusControl(const QString& name);
    bool gridHasFocus() const;
    void leaveFocusedField();
    void openClassPickList();
    void openFieldPickList(const QString& control);
    void newEntry();
    void postEntry();
    void cancelEntry();
    void gridDoubleClicked(const QModelIndex& index);
    void marksChanged();

    QPointer<SeglerTab> m_tab;
    store::DataModule& m_dm;
    PickListChooser m_choose;
    bool m_showing = false;
    bool m_moving = false; // the grid's current row is being followed by the tab
    QString m_typing;      // the control whose typed text is being handed over

    QLineEdit* m_classEdit;
    QLabel* m_className;
    QToolButton* m_modeButtons[4];
    QToolButton* m_deleteMarked;
    QToolButton* m_deleteAll;
    EntryGridModel* m_model;
    EntryGridView* m_grid;
    QPushButton* m_insert;
    QPushButton* m_delete;
    QPushButton* m_post;
    QPushButton* m_cancel;
    EntryPanelView* m_panel;
    // The main window's actions of the commands, once the page sits in a window that has them.
    QList<QPointer<QAction>> m_windowActions;
};

} // namespace entry::ui
