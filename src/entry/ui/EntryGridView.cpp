/*
 * When the grid has a Down handler set, an unmodified Down key on the last row first commits any
 * open cell editor and then lets the handler claim the key. Any other key, and a Down that the
 * handler declines, gets normal table handling.
 */
#include "EntryGridView.h"

#include <QKeyEvent>

namespace entry::ui {

void EntryGridView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && m_belowLastRow && model() &&
        currentIndex().isValid() && currentIndex().row() == model()->rowCount() - 1) {
        // The editor is committed first, so the handler sees the edited value in the model before
        // it decides.
        commitEditing();
        if (m_belowLastRow()) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace entry::ui
