/*
 * Looks up named QActions among the children of the page's window, skipping names not found; a
 * page that is its own window gets none.
 */
#include "WindowActions.h"

#include <QAction>
#include <QWidget>

namespace entry::ui {

QList<QPointer<QAction>> windowActions(QWidget* page, const QStringList& names)
{
    QList<QPointer<QAction>> actions;
    if (QWidget* w = page->window(); w && w != page)
        for (const QString& name : names)
            if (auto* action = w->findChild<QAction*>(name))
                actions << action;
    return actions;
}

} // namespace entry::ui
