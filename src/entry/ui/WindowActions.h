#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

class QAction;
class QWidget;

namespace entry::ui {

// The actions of the window that holds page, by the names given (those it has): the menu commands
// a page keeps in step with itself. None when the page is shown on its own.
QList<QPointer<QAction>> windowActions(QWidget* page, const QStringList& names);

} // namespace entry::ui
