#pragma once

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace shell::ui {

// The controls of the four pages of the options dialog, named as the program has always named them.
struct OptionsWidgets {
    // Veranstaltender Club
    QLineEdit* clubAbbreviation = nullptr;
    QLineEdit* clubName = nullptr;
    QLineEdit* clubStreet = nullptr;
    QLineEdit* clubTown = nullptr;
    QLineEdit* clubPhone = nullptr;
    QLineEdit* clubArea = nullptr;
    // Daten-Konfiguration
    QCheckBox* CBLand = nullptr;
    QCheckBox* CBCheckIn = nullptr;
    QCheckBox* CBMeldeKarte = nullptr;
    QCheckBox* CBSegelAnweisung = nullptr;
    QSpinBox* SpinSekWert = nullptr;
    QCheckBox* CBYachtName = nullptr;
    QCheckBox* CBSchiedsrichter = nullptr;
    QCheckBox* CBYachtNameDr = nullptr;
    QCheckBox* CBYstKorr = nullptr;
    QCheckBox* CBJGLang = nullptr;
    QCheckBox* CBDSV = nullptr;
    QCheckBox* CBImmerYst = nullptr;
    QCheckBox* CBRumpfNr = nullptr;
    QCheckBox* CBRumpfNrDr = nullptr;
    QButtonGroup* wind = nullptr;   // ids 1 m/s, 2 Bft, 3 Kn
    QButtonGroup* course = nullptr; // ids 1 km, 2 sm
    QDoubleSpinBox* SpinStromFaktor = nullptr;
    // Listen-Druck/Text-Datei
    QButtonGroup* nameLayout = nullptr; // ids 1 to 3
    QCheckBox* CBTextDatei = nullptr;
    QCheckBox* CBMargins = nullptr;
    QSpinBox* SpinTopMargin = nullptr;
    QSpinBox* SpinBottomMargin = nullptr;
    QCheckBox* CBGrafik = nullptr;
    QLineEdit* EdLogoDatei = nullptr;
    QPushButton* BtnLogo = nullptr;
    QLabel* ImageLogo = nullptr;
    QButtonGroup* logoShape = nullptr; // ids 1 to 3
    QList<QRadioButton*> logoShapeButtons;
    QCheckBox* CBFooter = nullptr;
    QLineEdit* EdFooterDatei = nullptr;
    QPushButton* BtnFooter = nullptr;
    QComboBox* ComboSprache = nullptr;
    // HTML-Datei
    QButtonGroup* htmlHeader = nullptr; // ids 0 standard, 1 extended
    QList<QCheckBox*> htmlLines;
    QList<QSpinBox*> fontSizes;
};

// Builders of the pages; each returns the page with its controls filled into the struct.
QWidget* buildClubPage(OptionsWidgets& w);
QWidget* buildDataPage(OptionsWidgets& w);
QWidget* buildPrintPage(OptionsWidgets& w);
QWidget* buildHtmlPage(OptionsWidgets& w);

} // namespace shell::ui
