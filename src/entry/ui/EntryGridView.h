#pragma once

#include <QTableView>
#include <functional>

namespace entry::ui {

// The entry grid. Typing jumps to the matching row of the focused column only in search mode;
// in the other modes a typed key does nothing (or starts editing the cell in edit mode). Moving
// down from the last row asks for a new entry.
class EntryGridView : public QTableView {
public:
    using QTableView::QTableView;

    void setIncrementalSearch(bool on) { m_search = on; }
    void keyboardSearch(const QString& search) override
    {
        if (m_search)
            QTableView::keyboardSearch(search);
    }

    // Called for the Down key on the last row; true when it was taken.
    void setBelowLastRow(std::function<bool()> handler) { m_belowLastRow = std::move(handler); }

    // Hands the text of an open cell editor to the model and closes the editor.
    void commitEditing()
    {
        if (state() != EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_search = false;
    std::function<bool()> m_belowLastRow;
};

} // namespace entry::ui
