#pragma once

#include <QDialog>
#include <QPointer>

class QTableView;

namespace entry {
class ErgebnisseTab;
}

namespace entry::ui {

// `TSeglerWahlZE`: the entries of the open race without a result; a click records the boat as
// the next finisher. "Ende" returns to the input by entry list.
class FinishOrderWindow : public QDialog {
    Q_OBJECT
public:
    explicit FinishOrderWindow(ErgebnisseTab& tab, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    // Shown while finish-order input is on and a race is open.
    void follow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<ErgebnisseTab> m_tab;
    QTableView* m_grid;
    bool m_descending = false;
};

} // namespace entry::ui
