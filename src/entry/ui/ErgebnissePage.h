#pragma once

#include "PickList.h"
#include "entry/ErgebnisseTab.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;
class QToolButton;

namespace entry::ui {

class FinishOrderWindow;

// The page of the Ergebnisse tab: class and race, the tool buttons of the input modes, the result
// grid and the entry panel. It shows what ErgebnisseTab exposes and forwards every change, exit and
// click to it.
class ErgebnissePage : public QWidget {
    Q_OBJECT
public:
    explicit ErgebnissePage(ErgebnisseTab& tab, QWidget* parent = nullptr);
    ~ErgebnissePage() override;

    QTableView* grid() const { return m_grid; }
    FinishOrderWindow* finishOrderWindow() const { return m_window; }
    void setPickListChooser(PickListChooser chooser) { m_choose = std::move(chooser); }

    // The main-window commands this page serves.
    static QStringList commandNames() { return ErgebnisseTab::commandNames(); }
    void runCommand(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildChoice(QVBoxLayout* layout);
    void buildPanel(QVBoxLayout* layout);
    void show();
    void showCurrentRow();
    void focusControl(const QString& name);
    void leaveFocusedField();
    void store();
    void openCodePickList();
    void openClassPickList();
    void openSearchPickList();
    void openMultiClass();

    QPointer<ErgebnisseTab> m_tab;
    PickListChooser m_choose;
    bool m_showing = false;
    QList<QPointer<QAction>> m_windowActions;

    QLineEdit* m_klNr;
    QLabel* m_klName;
    QLineEdit* m_wfNr;
    QToolButton* m_list;
    QToolButton* m_finishOrder;
    QToolButton* m_deleteLast;
    QToolButton* m_deleteAll;
    QPushButton* m_dnc;
    QPushButton* m_dna;
    QTableView* m_grid;

    QLabel* m_current;
    QLineEdit* m_search;
    QLineEdit* m_rank;
    QLabel* m_rankLabel;
    QLineEdit* m_code;
    QLineEdit* m_points;
    QLabel* m_pointsLabel;
    QSpinBox* m_zfp;
    QLabel* m_zfpLabel;
    QLineEdit* m_finish;
    QLabel* m_finishLabel;
    QLineEdit* m_start;
    QLabel* m_startLabel;
    QLineEdit* m_indStart;
    QLabel* m_indStartLabel;
    QPushButton* m_post;
    QPushButton* m_cancel;
    FinishOrderWindow* m_window;
};

} // namespace entry::ui
