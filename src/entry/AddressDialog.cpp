/*
 * Edits the address fields of the view's current entry: setText opens an edit at the first real
 * change, ok posts it and cancel drops it.
 */
#include "AddressDialog.h"

#include "store/View.h"

namespace entry {

QStringList AddressDialog::fields()
{
    return {QStringLiteral("StmName"),   QStringLiteral("StmVName"), QStringLiteral("StmStrasse"),
            QStringLiteral("StmPLZOrt"), QStringLiteral("StmTel"),   QStringLiteral("StmEMail"),
            QStringLiteral("Sonstiges")};
}

QString AddressDialog::text(const QString& field) const
{
    return m_entries.text(field);
}

void AddressDialog::setText(const QString& field, const QString& text)
{
    if (m_entries.text(field) == text)
        return;
    // Without a current entry, or when the edit is refused, the text is silently dropped.
    if (!m_entries.isEditing() && (!m_entries.hasCurrent() || !m_entries.edit()))
        return;
    m_entries.setValue(field, text);
}

bool AddressDialog::ok()
{
    return m_entries.postIfEditing();
}

void AddressDialog::cancel()
{
    m_entries.cancel();
}

} // namespace entry
