#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace shell {
class ChangeLogPresenter;
}

namespace shell::ui {

// The "Änderungsprotokoll" window: shows what the presenter lists and forwards every choice to it.
class ChangeLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChangeLogWindow(ChangeLogPresenter& presenter, QWidget* parent = nullptr);

    void refresh();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ChangeLogPresenter& m_presenter;
    QComboBox* m_class;
    QSpinBox* m_race;
    QLineEdit* m_sail;
    QLineEdit* m_since;
    QTableWidget* m_table;
    QLineEdit* m_reason;
    QLineEdit* m_nextReason;
    QPushButton* m_undo;
    QPushButton* m_restore;
    bool m_filling = false;
};

} // namespace shell::ui

namespace shell::ui {

// Ctrl+Z and Ctrl+Y belong to a text field while it has typing of its own to undo or redo; in a
// field without (a stored result's field, for one), they reach "Bearbeiten - Rückgängig /
// Wiederholen" of the main window.
class UndoKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace shell::ui
