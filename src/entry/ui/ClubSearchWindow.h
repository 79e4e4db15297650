#pragma once

#include <QDialog>

class QTreeWidget;

namespace entry {
class ClubSearch;
}

namespace entry::ui {

// `TDlgClSuche`: the club list. Enter or a double click chooses a club; "Neuer Club" opens the
// new-club window; "Schließen" (or closing the window) leaves the person without a club.
class ClubSearchWindow : public QDialog {
    Q_OBJECT
public:
    ClubSearchWindow(ClubSearch& search, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    void done(int result) override;

private:
    void newClub();

    ClubSearch& m_search;
    QTreeWidget* m_list;
};

} // namespace entry::ui
