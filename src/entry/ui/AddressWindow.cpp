/*
 * Shows one line edit per address field that AddressDialog lists, each sized from that field's
 * width in the entries table and captioned with a German label that carries a mnemonic. Every user
 * edit is passed on to AddressDialog at once, so the dialog object always holds the typed text. OK
 * closes the window only when AddressDialog::ok() agrees, and every rejection calls its cancel()
 * before the window closes.
 */
#include "AddressWindow.h"

#include "entry/AddressDialog.h"
#include "store/TableDef.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::EnterMovesOn;
using workspace::ui::makeLineEdit;

namespace {

// A field that has no caption in this table is shown under its own field name.
QString captionOf(const QString& field)
{
    static const std::pair<const char*, const char*> captions[] = {
        {"StmName", "&Name"},   {"StmVName", "&Vorname"}, {"StmStrasse", "&Straße"},   {"StmPLZOrt", "&PLZ / Ort"},
        {"StmTel", "&Telefon"}, {"StmEMail", "&E-Mail"},  {"Sonstiges", "S&onstiges"},
    };
    for (const auto& [name, caption] : captions)
        if (field == QLatin1String(name))
            return QString::fromUtf8(caption);
    return field;
}

} // namespace

AddressWindow::AddressWindow(AddressDialog& dialog, const store::TableDef& entries, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("TDialogStmAdr"));
    setWindowTitle(AddressDialog::caption());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const QString& field : AddressDialog::fields()) {
        // The index is used without a check, so every field in AddressDialog::fields() must exist
        // in the entries table definition.
        const int width = entries.fields[static_cast<size_t>(entries.fieldIndex(field))].width;
        QLineEdit* edit = makeLineEdit(QStringLiteral("Ed") + field, width);
        // The minimum width is capped at 36 characters: a width of 50 gives 36 'x' advances plus
        // 14 pixels, and a width of 10 gives 10 advances plus 14.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * std::min(width, 36) + 14);
        edit->setText(dialog.text(field));
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { m_dialog.setText(field, text); });
        auto* label = new QLabel(captionOf(field));
        label->setBuddy(edit);
        form->addRow(label, edit);
        m_fields.insert(field, edit);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddressWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddressWindow::reject);
    EnterMovesOn::install(this);
    // StmName must be among the fields; otherwise value() returns null and setFocus would
    // dereference it.
    m_fields.value(QStringLiteral("StmName"))->setFocus();
}

void AddressWindow::accept()
{
    // When ok() refuses, the window stays open with the typed text, so the user can correct it.
    if (m_dialog.ok())
        QDialog::accept();
}

void AddressWindow::reject()
{
    m_dialog.cancel();
    QDialog::reject();
}

} // namespace entry::ui
