#pragma once

#include <QDialog>

class QCheckBox;
class QTreeWidget;

namespace entry {
class BoatSearch;
}

namespace entry::ui {

// `TDlgBoSuche`: the boat-type list. Enter or a double click chooses a type; "Neuer Bootstyp" opens
// the new-type window; "Schließen" (or closing the window) leaves the entry without a boat type.
class BoatSearchWindow : public QDialog {
    Q_OBJECT
public:
    BoatSearchWindow(BoatSearch& search, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    void done(int result) override;

private:
    void fill();
    void newBoat();

    BoatSearch& m_search;
    QTreeWidget* m_list = nullptr;
    QCheckBox* m_autoActivate;
    QCheckBox* m_onlyActive;
};

} // namespace entry::ui
