#pragma once

#include <QDialog>
#include <QHash>

class QLineEdit;

namespace store {
struct TableDef;
}

namespace entry {
class AddressDialog;
}

namespace entry::ui {

// `TDialogStmAdr`: the helmsman's address on the current entry. "OK" stores the entry, "Abbrechen"
// drops what was typed.
class AddressWindow : public QDialog {
    Q_OBJECT
public:
    AddressWindow(AddressDialog& dialog, const store::TableDef& entries, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    AddressDialog& m_dialog;
    QHash<QString, QLineEdit*> m_fields;
};

} // namespace entry::ui
