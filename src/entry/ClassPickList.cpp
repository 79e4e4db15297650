/*
 * Builds the text rows of the class pick lists from the class settings, walking numbers 1 to
 * kClasses and skipping classes that are not defined. pickListChoice splits a chosen row back into
 * the number and name for the tab's fields.
 */
#include "ClassPickList.h"

#include "store/ClassSettings.h"

namespace entry {

QStringList classPickList(const store::ClassSettings& settings, PickListTab tab)
{
    QStringList rows;
    // A catch-all row comes ahead of the numbered rows: all classes on the Segler tab, several
    // classes on the others.
    rows << (tab == PickListTab::Segler ? QStringLiteral(" A\t>>>  Alle Klassen  <<<")
                                        : QStringLiteral(" M\t>> Mehrere Klassen <<"));
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        const store::ClassSetting& c = settings[n];
        if (!c.defined)
            continue;
        // The Ergebnisse tab lists only classes of kind 'P'.
        if (tab == PickListTab::Ergebnisse && c.kind != QLatin1Char('P'))
            continue;
        // The number is right-aligned to width 2, so class 7 gives " 7" and class 12 gives "12".
        // pickListChoice relies on this, taking the number from the first two characters and the
        // name from the fourth on.
        QString row = QStringLiteral("%1\t%2").arg(n, 2).arg(c.name);
        if (tab == PickListTab::Segler)
            row += QStringLiteral("  (") + c.kind + QLatin1Char(')');
        rows << row;
    }
    return rows;
}

QStringList classFieldPickList(const store::ClassSettings& settings, bool primary)
{
    QStringList rows;
    const QChar wanted = primary ? QLatin1Char('P') : QLatin1Char('S');
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (settings[n].defined && settings[n].kind == wanted)
            rows << QStringLiteral("\t%1\t%2").arg(n).arg(settings[n].name);
    return rows;
}

PickListChoice pickListChoice(const QString& row)
{
    PickListChoice choice;
    // The catch-all row " A\t>>>  Alle Klassen  <<<" yields the number "A".
    choice.number = row.left(2).trimmed();
    choice.name = row.mid(3);
    return choice;
}

} // namespace entry
