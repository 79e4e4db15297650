#pragma once

#include <QDialog>
#include <QList>
#include <map>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace scoring {
class GroupWizard;
}

namespace scoring::ui {

// `TDlgGrup` ("Gruppen bilden für Gruppenwertung"): one panel per step of the wizard, with
// "Zurück", "Weiter" (or "Beenden") and "Abbrechen". The steps, their order and what "Beenden"
// does live in the wizard; the dialog shows the step and hands the choices in.
class GroupWizardDialog : public QDialog {
    Q_OBJECT
public:
    explicit GroupWizardDialog(scoring::GroupWizard& wizard, QWidget* parent = nullptr);

    // Shows the wizard's current step (after start()) until it is finished or closed.
    int run();
    // Lays out the current step again (the wizard moved).
    void showStep();

    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }

protected:
    void reject() override;

private:
    QWidget* choicePanel(const char* name, QButtonGroup*& group, const QStringList& captions);
    QWidget* groupsPanel();
    QWidget* finalPanel();
    QWidget* warningPanel();
    void takeChoices();
    void onNext();
    void onBack();

    scoring::GroupWizard& m_w;
    QLabel* m_heading = nullptr;
    QLabel* m_explanation = nullptr;
    QStackedWidget* m_panels = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_kindPanel = nullptr;
    QWidget* m_groupsPanel = nullptr;
    QWidget* m_wayPanel = nullptr;
    QWidget* m_pairsPanel = nullptr;
    QWidget* m_newFixedPanel = nullptr;
    QWidget* m_finalPanel = nullptr;
    QWidget* m_warningPanel = nullptr;
    QButtonGroup* m_kind = nullptr;
    QButtonGroup* m_way = nullptr;
    QButtonGroup* m_pairs = nullptr;
    QButtonGroup* m_newFixed = nullptr;
    QSpinBox* m_groups = nullptr;
    QSpinBox* m_gold = nullptr;
    QSpinBox* m_silver = nullptr;
    QSpinBox* m_goldCount = nullptr;
    QCheckBox* m_hideWarning = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace scoring::ui
