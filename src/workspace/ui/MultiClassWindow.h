#pragma once

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;

namespace workspace {
class MultiClassPresenter;
}

namespace workspace::ui {

// `TDlgMehrKl`: fifteen boxes, one per class number, in three columns of five.
class MultiClassWindow : public QDialog {
    Q_OBJECT
public:
    explicit MultiClassWindow(QWidget* parent = nullptr);

    // Shows the boxes of a dialog opened for its purpose; on OK returns the chosen numbers
    // ("1, 3, 4"), on "Abbrechen" nothing (and nothing is changed).
    std::optional<QString> run(MultiClassPresenter& dialog);
    // Fills the window from the dialog without showing it.
    void show(const MultiClassPresenter& dialog);
    QCheckBox* box(int classNumber) const { return m_boxes.at(static_cast<size_t>(classNumber - 1)); }

private:
    QLabel* m_heading;
    std::array<QCheckBox*, 15> m_boxes{};
};

} // namespace workspace::ui
