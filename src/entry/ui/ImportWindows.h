#pragma once

#include "entry/ImportPresenter.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace entry::ui {

// `TMeldeImp`: the instructions, the field list of the mapping (column and label), the check box
// and the buttons "Weiter", "Abbrechen" and "Ini-Datei".
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(ImportPresenter& presenter, QWidget* parent = nullptr);

    // Fills the dialog from the presenter without showing it.
    void load();
    ImportView::Choice run();

    QListWidget* fieldList() const { return m_fields; }
    QCheckBox* checks() const { return m_checks; }
    QPushButton* iniButton() const { return m_ini; }

private:
    ImportPresenter& m_presenter;
    QLabel* m_instructions;
    QListWidget* m_fields;
    QCheckBox* m_checks;
    QPushButton* m_ini;
    ImportView::Choice m_choice = ImportView::Choice::Abbrechen;
};

// `TMeldeImpProt`: the error protocol of the last run, above the main window and not modal,
// with "Schließen", "Drucken..." (a preview of the printed protocol) and a button that saves the
// protocol as a text file.
class ImportProtocolWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImportProtocolWindow(ImportPresenter& presenter, QWidget* parent = nullptr);

    void load();
    QTreeWidget* list() const { return m_list; }
    QLabel* timeLabel() const { return m_time; }

private:
    ImportPresenter& m_presenter;
    QLabel* m_time;
    QTreeWidget* m_list;
    QPushButton* m_print;
};

// The import's windows for its presenter.
class QtImportView : public ImportView {
public:
    QtImportView(ImportPresenter& presenter, QWidget* parent);
    Choice showImportDialog() override;
    void showProtocol() override;

    ImportDialog& dialog() { return *m_dialog; }
    ImportProtocolWindow& protocolWindow() { return *m_protocol; }

private:
    ImportDialog* m_dialog;
    ImportProtocolWindow* m_protocol;
};

} // namespace entry::ui
