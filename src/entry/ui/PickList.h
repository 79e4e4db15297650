#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace entry::ui {

// The tabbed pick list that opens below a field: one row per text, its parts (separated by tabs)
// in columns. Returns the chosen row, or -1 when the list was closed without a choice (Escape, or
// a click elsewhere).
using PickListChooser = std::function<int(QWidget* anchor, const QStringList& rows)>;

int showPickList(QWidget* anchor, const QStringList& rows);

} // namespace entry::ui
