#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace output {
class KangarooDialog;
}

namespace output::ui {

// `TKaenguruh`, "Känguruh-Start": shows what the dialog's presenter exposes and forwards the user's
// input to it. Fixed width, only a close button in the title bar.
class KangarooWindow : public QDialog {
    Q_OBJECT
public:
    KangarooWindow(KangarooDialog& dialog, QWidget* parent = nullptr);

    QLineEdit* durationField() const { return m_EdUWfDauer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    KangarooDialog& m_d;
    bool m_filling = false;
    QLineEdit* m_EdUKlNr;
    QLineEdit* m_EdUKlName;
    QLineEdit* m_EdUWfDauer;
    QSpinBox* m_SpinUWfNr;
    QLabel* m_LaUNullboot;
    QTreeWidget* m_lbKaenguruh;
    QPushButton* m_BtnStart;
    QPushButton* m_BtnVorschau;
    QPushButton* m_BtnDruck;
    QSpinBox* m_SpinUKopie;
    QPushButton* m_BtnCancel;
};

} // namespace output::ui
