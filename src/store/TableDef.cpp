/*
 * Turns field definitions into the column types declared in a table file, and finds a field's
 * position by name without regard to case.
 */
#include "TableDef.h"

namespace store {

QString FieldDef::declaredType() const
{
    switch (type) {
    case FieldType::Text:
        // A text field of width 40 gives TEXT(40).
        return QStringLiteral("TEXT(%1)").arg(width);
    case FieldType::Int16:
        return QStringLiteral("INT16");
    case FieldType::Bool:
        return QStringLiteral("BOOL");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    }
    // Reached only for a type value outside the four listed; the declared type is then empty.
    return {};
}

int TableDef::fieldIndex(const QString& fieldName) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace store
