#pragma once

#include "shell/ActionCatalog.h"

#include <QHash>
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace shell {
class MainPresenter;
}

namespace shell::ui {

// The actions of the main window, built from the catalog: menus, toolbar, shortcuts and hints.
// Every action carries its name as object name, so that a tab's widget can find the commands it
// serves (window()->findChild<QAction*>("ActSegSearch")) and keep their enabled state itself.
class ActionSet : public QObject {
    Q_OBJECT
public:
    ActionSet(QMainWindow& window, MainPresenter& presenter);

    QAction* action(const QString& name) const { return m_actions.value(name); }
    QMenu* menu(Menu menu) const { return m_menus.value(static_cast<int>(menu)); }
    QToolBar* toolbar() const { return m_toolbar; }

    // Applies the presenter's enabled and visible states.
    void refresh();

private:
    QAction* create(const ActionSpec& spec);

    QMainWindow& m_window;
    MainPresenter& m_presenter;
    QHash<QString, QAction*> m_actions;
    QHash<int, QMenu*> m_menus;
    QToolBar* m_toolbar = nullptr;
};

} // namespace shell::ui
