#pragma once

#include <QTableView>

namespace entry::ui {

// The entry grid. Typing jumps to the matching row of the focused column only in search mode;
// in the other modes a typed key does nothing (or starts editing the cell in edit mode).
class EntryGridView : public QTableView {
public:
    using QTableView::QTableView;

    void setIncrementalSearch(bool on) { m_search = on; }
    void keyboardSearch(const QString& search) override
    {
        if (m_search)
            QTableView::keyboardSearch(search);
    }

private:
    bool m_search = false;
};

} // namespace entry::ui
