#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace store {

enum class FieldType { Text, Int16, Bool, Float };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // characters of a text field; 0 for the other types

    // Declared column type of the table file; it carries the width so that a file's format can be checked.
    QString declaredType() const;
};

struct IndexDef {
    QString name;
    QString field;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    QStringList primaryKey; // empty: no key
    std::vector<IndexDef> indexes;

    // Position of a field, matched without regard to case; -1 when the table has no such field.
    int fieldIndex(const QString& fieldName) const;
    int fieldCount() const { return static_cast<int>(fields.size()); }
};

} // namespace store
