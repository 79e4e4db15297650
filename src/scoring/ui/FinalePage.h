#pragma once

#include "scoring/FinalSeriesPlanner.h"

#include <QMap>
#include <QWidget>

class QAbstractSpinBox;
class QGridLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace scoring {
class FinaleTab;
}

namespace scoring::ui {

// The Finale tab's page (`TSheetMO_F`): the planning box, the parameter edits, "Übernehmen",
// "Zurücksetzen", "Hilfe", the fleet-final box and the grid of the championship's entries. It
// shows what the presenter exposes and forwards the user's events to it.
class FinalePage : public QWidget {
    Q_OBJECT
public:
    explicit FinalePage(scoring::FinaleTab& presenter, QWidget* parent = nullptr);

    QCheckBox* planBox() const { return m_CbFinalParam; }
    QAbstractSpinBox* edit(scoring::FinalEdit edit) const { return m_edits.value(edit); }
    QPushButton* takeOverButton() const { return m_BtnFinalUebernehmen; }
    QPushButton* resetButton() const { return m_BtnFinalAbbr; }
    QPushButton* helpButton() const { return m_BtnFinalHilfe; }
    QCheckBox* fleetBox() const { return m_ChBoxFinalFlotte; }
    QTableView* grid() const { return m_tvGridSeMei; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildParameters();
    QWidget* buildSide();
    void addEdit(QGridLayout* grid, int row, int column, scoring::FinalEdit edit, const QString& caption,
                 QAbstractSpinBox* box);
    void refresh();

    scoring::FinaleTab& m_p;
    QCheckBox* m_CbFinalParam = nullptr;
    QMap<scoring::FinalEdit, QAbstractSpinBox*> m_edits;
    QMap<scoring::FinalEdit, QLabel*> m_labels;
    QPushButton* m_BtnFinalUebernehmen = nullptr;
    QPushButton* m_BtnFinalAbbr = nullptr;
    QPushButton* m_BtnFinalHilfe = nullptr;
    QCheckBox* m_ChBoxFinalFlotte = nullptr;
    QTableView* m_tvGridSeMei = nullptr;
    bool m_refreshing = false;
    bool m_leaving = false;
};

} // namespace scoring::ui
