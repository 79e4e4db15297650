#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

namespace entry {
class StartTimeDialog;
}

namespace entry::ui {

// `TDlgStartZt`: one masked time field per class number, in three columns of five.
class StartTimeWindow : public QDialog {
    Q_OBJECT
public:
    StartTimeWindow(StartTimeDialog& dialog, bool resultEntryReady, QWidget* parent = nullptr);

    // Fills the window from the dialog (opened for its race).
    void load();
    QLineEdit* field(int classNumber) const { return m_fields.at(static_cast<size_t>(classNumber - 1)); }

    void accept() override;

private:
    StartTimeDialog& m_dialog;
    bool m_ready;
    QLabel* m_heading;
    std::array<QLabel*, 15> m_labels{};
    std::array<QLineEdit*, 15> m_fields{};
};

// The command "Startzeit / Zeitversatz eingeben": opens the dialog for the race open on the
// result tab and, on OK, stores the start values and (when result entry is ready) recomputes the
// sailed times of the entries shown there. True when the values were taken over.
bool editStartTimes(StartTimeDialog& dialog, int race, bool resultEntryReady, QWidget* parent);

} // namespace entry::ui
