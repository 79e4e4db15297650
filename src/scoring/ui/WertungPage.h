#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace scoring {
class WertungTab;
}

namespace scoring::ui {

// The Wertung tab's page: the class choice, the race and fixed boxes, discards, the secondary-class
// choice, the class note, Start/Abbrechen/Hilfe, the details switches and the result grid. It shows
// what the presenter exposes and forwards the user's events to it.
class WertungPage : public QWidget {
    Q_OBJECT
public:
    explicit WertungPage(scoring::WertungTab& presenter, QWidget* parent = nullptr);

    QLineEdit* classNumber() const { return m_EdWeKlNr; }
    QPushButton* startButton() const { return m_WeStart; }
    QTableView* grid() const { return m_StrGridE; }
    QCheckBox* raceBox(int race) const { return m_races.value(race - 1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildClassRow();
    QWidget* buildRaceRows();
    QWidget* buildTakeoverChoice();
    QWidget* buildSide();
    void refresh();

    scoring::WertungTab& m_p;
    QLineEdit* m_EdWeKlNr = nullptr;
    QLineEdit* m_EdWeKlName = nullptr;
    QListWidget* m_lbxWeKlNr = nullptr;
    QPlainTextEdit* m_MemoKlHinweis = nullptr;
    QList<QCheckBox*> m_races;
    QList<QCheckBox*> m_fixed;
    QWidget* m_fixedRow = nullptr;
    QSpinBox* m_SpinEdWeStreich = nullptr;
    QGroupBox* m_GrBoxWe3 = nullptr;
    QRadioButton* m_RBtnWe1 = nullptr;
    QRadioButton* m_RBtnWe2 = nullptr;
    QList<QCheckBox*> m_details;
    QPushButton* m_WeStart = nullptr;
    QPushButton* m_WeAbbrechen = nullptr;
    QPushButton* m_WeHilfe = nullptr;
    QTableView* m_StrGridE = nullptr;
    bool m_filling = false;
};

} // namespace scoring::ui
