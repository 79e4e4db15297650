#pragma once

#include "entry/LookupDialogs.h"

#include <QPointer>
#include <QWidget>

namespace store {
struct TableDef;
}

namespace entry::ui {

// The selection and address windows of the entry editor as modal Qt dialogs.
class QtLookupDialogs : public LookupDialogs {
public:
    QtLookupDialogs(const store::TableDef& entries, QWidget* parent = nullptr)
        : m_entries(entries)
        , m_parent(parent)
    {}

    void setParent(QWidget* parent) { m_parent = parent; }
    void showClubSearch(ClubSearch& search) override;
    void showBoatSearch(BoatSearch& search) override;
    void showAddress(AddressDialog& dialog) override;

private:
    const store::TableDef& m_entries;
    QPointer<QWidget> m_parent;
};

} // namespace entry::ui
