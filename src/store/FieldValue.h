#pragma once

#include "TableDef.h"

#include <QVariant>

namespace store {

// Normalised form of a value for a field: empty text becomes an empty field, text is cut to the
// field's width, numbers typed as text are parsed (comma or point). Throws StoreError when the
// value does not fit the field.
QVariant normalizeValue(const FieldDef& field, const QVariant& value);

} // namespace store
