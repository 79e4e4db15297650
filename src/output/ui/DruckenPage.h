/*
 * Declares the widget behind the Drucken tab. It keeps a reference to its DruckenTab presenter and
 * raw pointers to its child controls, and builds those controls in three parts through buildLists,
 * buildSettings and buildSide. Four public accessors give outside code the class-number field and
 * the text, HTML and publish buttons. The event filter and the refresh and chooseSeveral helpers
 * stay private to the page.
 */
#pragma once

#include <QList>
#include <QWidget>

// Forward declarations are enough because the class stores only pointers to these widgets, so code
// that includes this header does not pull in the Qt widget headers.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace output {
class DruckenTab;
}

namespace output::ui {

// The Drucken tab's page: list groups and lists, the class and race, the list settings, the class
// remark, the description and the four output buttons. It shows what the presenter exposes and
// forwards the user's events to it.
class DruckenPage : public QWidget {
    Q_OBJECT
public:
    // The presenter is bound to the reference m_p, so it must outlive the page.
    explicit DruckenPage(DruckenTab& presenter, QWidget* parent = nullptr);

    QLineEdit* classNumber() const { return m_EdDrKlNr; }
    QPushButton* textButton() const { return m_BtnDrText; }
    QPushButton* htmlButton() const { return m_BtnDrHtml; }
    QPushButton* publishButton() const { return m_BtnDrVeroeffentlichen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLists();
    QWidget* buildSettings();
    QWidget* buildSide();
    void refresh();
    void chooseSeveral();

    // This is a reference and not an owning pointer. It cannot be reseated, and its lifetime is
    // the presenter owner's concern.
    DruckenTab& m_p;
    QList<QRadioButton*> m_groups;
    // Every widget pointer starts as nullptr and stays null until the build helpers have run.
    QStackedWidget* m_listPanels = nullptr;
    // This list is nested: each element is itself a list of radio buttons.
    QList<QList<QRadioButton*>> m_lists;
    QLineEdit* m_EdDrKlNr = nullptr;
    QLineEdit* m_EdDrKlName = nullptr;
    QListWidget* m_lbxDrKlNr = nullptr;
    QWidget* m_raceRow = nullptr;
    QLineEdit* m_EdDrWfNr = nullptr;
    QWidget* m_copiesRow = nullptr;
    QSpinBox* m_SpinEdDrKopien = nullptr;
    QWidget* m_statusRow = nullptr;
    QComboBox* m_ComboDrErgebnis = nullptr;
    QWidget* m_checkInRow = nullptr;
    QComboBox* m_ComboDrCheckIn = nullptr;
    QWidget* m_columnsRow = nullptr;
    QComboBox* m_ComboDrSpalten = nullptr;
    QWidget* m_emptyRow = nullptr;
    QSpinBox* m_SpinEdDrLeerz = nullptr;
    QWidget* m_finishRow = nullptr;
    QSpinBox* m_SpinEdDrZiel = nullptr;
    QGroupBox* m_endBlocks = nullptr;
    QList<QCheckBox*> m_endBoxes;
    QGroupBox* m_entryColumns = nullptr;
    QList<QRadioButton*> m_entryChoices;
    QGroupBox* m_boats = nullptr;
    QList<QRadioButton*> m_boatChoices;
    QSpinBox* m_SpinEdDrErsten = nullptr;
    QCheckBox* m_ChBDrOhneClub = nullptr;
    QCheckBox* m_ChBDrWohnort = nullptr;
    QWidget* m_teamRow = nullptr;
    QSpinBox* m_SpinEdDrTeamStr = nullptr;
    QGroupBox* m_remarkBox = nullptr;
    QPlainTextEdit* m_MemoDrHinweis = nullptr;
    QPushButton* m_BtnDrUebernehmen = nullptr;
    QPushButton* m_BtnDrAbbrechen = nullptr;
    QPlainTextEdit* m_MemoDrBeschreibung = nullptr;
    QPushButton* m_BtnDrVorschau = nullptr;
    QPushButton* m_BtnDrDrucken = nullptr;
    QPushButton* m_BtnDrText = nullptr;
    QPushButton* m_BtnDrHtml = nullptr;
    QPushButton* m_BtnDrVeroeffentlichen = nullptr;
    bool m_filling = false;
};

} // namespace output::ui
