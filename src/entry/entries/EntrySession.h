#pragma once

#include "GridModes.h"
#include "entry/EntryPanel.h"
#include "store/Table.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace entry {

// The working state of the Segler tab that its parts share: the chosen class, what is typed and
// not yet checked, the grid's mode, marks and sort order.
struct EntrySession {
    int chosenClass = -1; // -1 none, 0 all classes, 1..15
    bool classChosenEnabled = false;
    PanelLayout layout;
    QHash<QString, QString> typed; // text of changed controls until their checks ran
    QSet<QString> pending;
    bool sailTouched = false;
    bool gridCellEditing = false;
    bool storing = false;

    GridMode mode = GridMode::SingleSelection;
    QList<store::RowId> marked;
    QHash<QString, QString> bulk; // control -> pending value for every marked entry
    bool descending = false;
    QString sortIndex;

    // The control's typed text is handled: it is neither pending nor typed any more.
    void settle(const QString& control)
    {
        pending.remove(control);
        typed.remove(control);
    }
    void clearTyping()
    {
        typed.clear();
        pending.clear();
    }
    bool multiSelection() const { return mode == GridMode::MultiSelection; }
};

} // namespace entry
