#pragma once

#include "TabId.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace shell {

// The menus of the main window, in their order.
enum class Menu { Datei, Bearbeiten, Stammdaten, Clubs, Boote, Optionen, Hilfe };

// Who decides whether a command is enabled.
enum class EnableRule {
    Always,   // always
    Group,    // while a group is open
    Modified, // while the open group has unsaved changes
    Tab,      // the tab that shows the command (its presenter, or the built-in default)
    Undo,     // while the open group has an action to undo
    Redo,     // while the open group has an undone action to redo
};

// One command of the main window: its name (the object name of its action), where it sits, its
// caption, shortcuts (the first one is shown), hint ("short|long": the short part is the tool tip,
// the long part goes to the status line) and enabling rule.
struct ActionSpec {
    QString name;
    Menu menu;
    QString caption;
    QStringList shortcuts;
    QString hint;
    EnableRule rule;
    int editTab = 0;        // Bearbeiten: the number of the tab on which the item is visible
    QString section;        // a titled section of the menu starts with this item
    bool separator = false; // a separator line before the item
    bool inMenu = true;     // false for the toolbar's own buttons
};

class ActionCatalog {
public:
    static const std::vector<ActionSpec>& actions();
    static const ActionSpec* find(const QString& name);
    static QString menuTitle(Menu menu);
    static QString menuObjectName(Menu menu);
    // The commands of the toolbar, left to right ("ToolOptions" is the options button).
    static const QStringList& toolbar();
    static QString shortHint(const QString& hint);
    static QString longHint(const QString& hint);
};

} // namespace shell
