#pragma once

#include "PickList.h"
#include "entry/WfProtokollTab.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace store {
class DataModule;
}

namespace entry {
class ViewTableModel;
}

namespace entry::ui {

// The page of the Wf-Protokoll tab: the class field, the protocols of the class in a grid with
// its navigator, and the fields of the current protocol. It shows what WfProtokollTab exposes and
// forwards every change and exit to it.
class WfProtokollPage : public QWidget {
    Q_OBJECT
public:
    WfProtokollPage(WfProtokollTab& tab, store::DataModule& dm, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    void setPickListChooser(PickListChooser chooser) { m_choose = std::move(chooser); }

private:
    using Field = WfProtokollTab::Field;

    void buildClassRow(QVBoxLayout* layout);
    void buildGrid(QVBoxLayout* layout);
    void buildPanel(QVBoxLayout* layout);
    QWidget* control(Field field) const { return m_controls[static_cast<size_t>(field)]; }
    void showLayout();
    void showForm();
    void showCurrentRow();
    void focusControl(const QString& name);
    void leaveFocusedField();
    void openClassPickList();

    QPointer<WfProtokollTab> m_tab;
    store::DataModule& m_dm;
    PickListChooser m_choose;
    bool m_showing = false;

    QLineEdit* m_klNr;
    QLabel* m_klName;
    QLabel* m_units;
    QLabel* m_factorLabel;
    QDoubleSpinBox* m_factor;
    ViewTableModel* m_model;
    QTableView* m_grid;
    QPushButton* m_insert;
    QPushButton* m_delete;
    QPushButton* m_post;
    QPushButton* m_cancel;
    QGroupBox* m_panel;
    std::array<QWidget*, WfProtokollTab::kFieldCount> m_controls{};
    std::array<QLabel*, WfProtokollTab::kFieldCount> m_labels{};
    QComboBox* m_status;
    QPlainTextEdit* m_memo;
};

} // namespace entry::ui
