/*
 * Builds the main window's menu bar, toolbar and actions from the static catalog, and keeps their
 * states in step with the presenter. The constructor first creates the menus in a fixed order and
 * then one action per catalog entry, placing the entries marked for menus. It then fills the
 * toolbar from the catalog's toolbar list. Actions and menus are stored in hashes keyed by action
 * name and by the menu's int value. A triggered action only passes its name to the presenter, and
 * refresh reads the enabled and visible states back from it, so the shown states change only when
 * refresh runs.
 */
#include "ActionSet.h"

#include "shell/MainPresenter.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace shell::ui {

namespace {

// Only these catalog names get an icon from the current style; any other name gets a null icon and
// shows as text alone.
QIcon iconFor(const QString& name)
{
    QStyle* style = QApplication::style();
    if (name == QStringLiteral("ActFileNew"))
        return style->standardIcon(QStyle::SP_FileIcon);
    if (name == QStringLiteral("ActFileOpen"))
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    if (name == QStringLiteral("ActFileSave"))
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    if (name == QStringLiteral("ActFilePrint"))
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    if (name == QStringLiteral("ActEditUndo"))
        return style->standardIcon(QStyle::SP_ArrowBack);
    if (name == QStringLiteral("ActEditRedo"))
        return style->standardIcon(QStyle::SP_ArrowForward);
    if (name == QStringLiteral("ToolOptions"))
        return style->standardIcon(QStyle::SP_FileDialogInfoView);
    if (name == QStringLiteral("HelpContents"))
        return style->standardIcon(QStyle::SP_DialogHelpButton);
    return {};
}

} // namespace

ActionSet::ActionSet(QMainWindow& window, MainPresenter& presenter)
    : QObject(&window)
    , m_window(window)
    , m_presenter(presenter)
{
    // The order of this list is the left-to-right order of the menu bar. The menus must exist
    // before the action loop below, because it looks them up with menu(spec.menu).
    for (const Menu menu :
         {Menu::Datei, Menu::Bearbeiten, Menu::Stammdaten, Menu::Clubs, Menu::Boote, Menu::Optionen, Menu::Hilfe}) {
        QMenu* m = window.menuBar()->addMenu(ActionCatalog::menuTitle(menu));
        m->setObjectName(ActionCatalog::menuObjectName(menu));
        m->setToolTipsVisible(true);
        m_menus.insert(static_cast<int>(menu), m);
    }
    // Every catalog entry becomes an action, including one that is not placed in a menu, so it
    // still has its shortcut and can be found by name.
    for (const ActionSpec& spec : ActionCatalog::actions()) {
        QAction* action = create(spec);
        if (!spec.inMenu)
            continue;
        QMenu* m = menu(spec.menu);
        // A section heading takes precedence over a plain separator when a spec asks for both.
        if (!spec.section.isEmpty())
            m->addSection(spec.section);
        else if (spec.separator)
            m->addSeparator();
        m->addAction(action);
    }
    m_toolbar = window.addToolBar(QStringLiteral("Werkzeuge"));
    m_toolbar->setObjectName(QStringLiteral("ToolBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const QString& name : ActionCatalog::toolbar()) {
        // A separator goes in just before the options, help and print buttons, which splits the
        // toolbar into groups.
        QAction* a = action(name);
        // The toolbar shows the short hint as its button text.
        if (name == QStringLiteral("ToolOptions") || name == QStringLiteral("HelpContents") ||
            name == QStringLiteral("ActFilePrint"))
            m_toolbar->addSeparator();
        m_toolbar->addAction(a);
    }
    // Applies the presenter's initial states at once, so no action starts enabled or visible
    // against the presenter's view.
    refresh();
}

// Creates one action parented to the window, wires it to the presenter and records it in m_actions
// under its catalog name.
QAction* ActionSet::create(const ActionSpec& spec)
{
    auto* action = new QAction(spec.caption, &m_window);
    action->setObjectName(spec.name);
    action->setIcon(iconFor(spec.name));
    // Icons show only on the toolbar; the menus list text alone.
    action->setIconVisibleInMenu(false);
    QList<QKeySequence> keys;
    for (const QString& k : spec.shortcuts)
        keys << QKeySequence(k);
    action->setShortcuts(keys);
    // ApplicationShortcut lets the keys fire while another top-level window of the application,
    // such as the change log, has focus.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // The tool tip names the key as the menu does ("Neu (Strg+N)").
    QString tip = ActionCatalog::shortHint(spec.hint);
    if (!keys.isEmpty())
        tip += QStringLiteral(" (%1)").arg(keys.first().toString(QKeySequence::NativeText));
    action->setToolTip(tip);
    action->setStatusTip(ActionCatalog::longHint(spec.hint));
    // Adding the action to the window keeps its shortcuts live even when it is in no menu or
    // toolbar.
    m_window.addAction(action);
    const QString name = spec.name;
    // The name is copied into the lambda and serves as the presenter's command key; the action
    // does nothing on its own.
    connect(action, &QAction::triggered, this, [this, name] { m_presenter.trigger(name); });
    m_actions.insert(spec.name, action);
    return action;
}

void ActionSet::refresh()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        // An empty optional leaves the enabled state untouched, so actions whose state a tab
        // widget manages itself are not overwritten.
        if (const auto enabled = m_presenter.actionEnabled(it.key()))
            it.value()->setEnabled(*enabled);
        it.value()->setVisible(m_presenter.actionVisible(it.key()));
    }
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        const bool enabled = m_presenter.menuEnabled(static_cast<Menu>(it.key()));
        it.value()->setEnabled(enabled);
        // Both the menu and its menu bar entry are switched, so a disabled menu's title greys out
        // as well.
        it.value()->menuAction()->setEnabled(enabled);
    }
}

} // namespace shell::ui
