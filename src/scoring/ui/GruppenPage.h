#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace scoring {
class GruppenTab;
}

namespace scoring::ui {

// The Gruppen tab's page: the grid `tvGridSeGr` of the entries and the six buttons of the group
// scoring. It shows what the presenter exposes and forwards the user's events to it.
class GruppenPage : public QWidget {
    Q_OBJECT
public:
    explicit GruppenPage(scoring::GruppenTab& presenter, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QPushButton* button(const QString& objectName) const;

private:
    QPushButton* addButton(const char* name, const QString& caption, const QString& hint);
    void refresh();

    scoring::GruppenTab& m_p;
    QTableView* m_grid = nullptr;
    QPushButton* m_BtnAnfang = nullptr;
    QPushButton* m_BtnGrNeu = nullptr;
    QPushButton* m_BtnFinal = nullptr;
    QPushButton* m_BtnManualDone = nullptr;
    QPushButton* m_BtnRandomizeQuali = nullptr;
    QPushButton* m_BtnReset = nullptr;
    QWidget* m_side = nullptr;
};

} // namespace scoring::ui
