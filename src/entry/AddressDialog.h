#pragma once

#include <QString>
#include <QStringList>

namespace store {
class View;
}

namespace entry {

// The helmsman's address dialog TDialogStmAdr ("Steuerman/frau Adressen-Eingabe") on the current entry.
class AddressDialog {
public:
    explicit AddressDialog(store::View& entries)
        : m_entries(entries)
    {}

    static QString caption() { return QStringLiteral("Steuerman/frau Adressen-Eingabe"); }
    // The fields it edits, in tab order; the name field has the focus at start.
    static QStringList fields();
    QString text(const QString& field) const;
    void setText(const QString& field, const QString& text);
    // "OK" stores the entry; false when a rule refused (the dialog stays open).
    bool ok();
    // "Abbrechen" cancels the pending edit of the entry.
    void cancel();

private:
    store::View& m_entries;
};

} // namespace entry
