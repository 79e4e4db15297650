#pragma once

#include "entry/KlassenTab.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class QVBoxLayout;

namespace store {
class DataModule;
}

namespace entry {
class ViewTableModel;
}

namespace entry::ui {

// The page of the Klassen tab: the regatta header fields, the class grid with its navigator and the
// class editor. It shows what KlassenTab exposes and forwards every change and exit to it.
class KlassenPage : public QWidget {
    Q_OBJECT
public:
    KlassenPage(KlassenTab& tab, store::DataModule& dm, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }

private:
    void buildHeader(QVBoxLayout* layout);
    void buildGrid(QVBoxLayout* layout);
    void buildEditor(QVBoxLayout* layout);
    void showHeader();
    void showForm();
    void showCurrentRow();
    void focusControl(const QString& name, bool selectAll);
    // Runs the exit of the focused field before a command that does not move the focus.
    void leaveFocusedField();
    void insertClass();
    void postClass();

    QPointer<KlassenTab> m_tab;
    store::DataModule& m_dm;
    bool m_showing = false;

    QLineEdit* m_regName;
    QLineEdit* m_regDatum;
    QLineEdit* m_wfLeiter;
    QLineEdit* m_schiedsr;
    QLabel* m_schiedsrLabel;

    ViewTableModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_grid;
    QPushButton* m_insert;
    QPushButton* m_delete;
    QPushButton* m_post;
    QPushButton* m_cancel;

    QWidget* m_editor;
    QLineEdit* m_klNr;
    QLineEdit* m_klName;
    QComboBox* m_wArt;
    QComboBox* m_eArt;
    QComboBox* m_pSyst;
    QCheckBox* m_rlWert;
    QLineEdit* m_qFakt;
    QSpinBox* m_msch;
    QCheckBox* m_jahrg;
    QComboBox* m_priSek;
    QCheckBox* m_teamW;
    QCheckBox* m_grWert;
    QCheckBox* m_meister;
};

} // namespace entry::ui
