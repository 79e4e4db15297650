/*
 * Shows tab-separated rows as a popup list below an anchor widget and blocks in a local event loop
 * until the popup hides. Enter, Return or activating an item records that row's index before
 * hiding. Any other way of hiding, such as Escape or a click outside the popup, leaves the index
 * at -1. The QPointer guard makes the function return -1 if the popup was deleted while the loop
 * ran.
 */
#include "PickList.h"

#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTreeWidget>

namespace entry::ui {

namespace {

// Ends the local loop when the popup hides, whatever hid it.
class PickListPopup : public QTreeWidget {
public:
    QEventLoop loop;
    // Stays -1 unless a row is chosen before the popup hides.
    int chosen = -1;

protected:
    void hideEvent(QHideEvent* event) override
    {
        QTreeWidget::hideEvent(event);
        loop.quit();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
            chosen = indexOfTopLevelItem(currentItem());
            hide();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

int showPickList(QWidget* anchor, const QStringList& rows)
{
    if (rows.isEmpty())
        return -1;
    auto* popup = new PickListPopup;
    // Hiding alone does not delete the popup; the close after the loop deletes it through this
    // attribute.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowFlags(Qt::Popup);
    popup->setObjectName(QStringLiteral("PickList"));
    popup->setRootIsDecorated(false);
    popup->setHeaderHidden(true);
    popup->setAllColumnsShowFocus(true);
    int columns = 1;
    for (const QString& row : rows) {
        // The column count is the largest number of parts in any row, so shorter rows leave their
        // last columns empty; "3\tLaser" gives two columns.
        const QStringList parts = row.split(QLatin1Char('\t'));
        columns = std::max(columns, static_cast<int>(parts.size()));
        new QTreeWidgetItem(popup, parts);
    }
    popup->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        popup->resizeColumnToContents(c);
    QObject::connect(popup, &QTreeWidget::itemActivated, popup, [popup](QTreeWidgetItem* item) {
        popup->chosen = popup->indexOfTopLevelItem(item);
        popup->hide();
    });
    // Row 0 is current at once, so Enter without moving picks the first row.
    popup->setCurrentItem(popup->topLevelItem(0));
    int width = 24;
    for (int c = 0; c < columns; ++c)
        width += popup->columnWidth(c);
    // More than seven rows make the list taller rather than scroll at once.
    const int visibleRows = std::min(static_cast<int>(rows.size()), rows.size() > 7 ? 16 : 7);
    const int rowHeight = popup->sizeHintForRow(0) > 0 ? popup->sizeHintForRow(0) : 20;
    popup->resize(std::max(width, anchor->width()), rowHeight * visibleRows + 2 * popup->frameWidth() + 4);
    popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    QPointer<PickListPopup> guard(popup);
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
    popup->loop.exec();
    const int chosen = guard ? guard->chosen : -1;
    if (guard)
        guard->close();
    return chosen;
}

} // namespace entry::ui
