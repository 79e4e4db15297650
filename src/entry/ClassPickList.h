#pragma once

#include <QString>
#include <QStringList>

namespace store {
class ClassSettings;
}

namespace entry {

// The class pick list that opens beside a tab's class number field.
enum class PickListTab { Segler, Ergebnisse, WfProtokoll };

QStringList classPickList(const store::ClassSettings& settings, PickListTab tab);

// The pick lists of the entry panel's class fields: the defined primary (or secondary) classes,
// each row a tab, the number, a tab and the class name.
QStringList classFieldPickList(const store::ClassSettings& settings, bool primary);

struct PickListChoice {
    QString number; // for the tab's class number field
    QString name;   // for its class name field
};
// What choosing a row of the class pick list puts into the tab's fields.
PickListChoice pickListChoice(const QString& row);

} // namespace entry
