/*
 * Converts a grid's column layout to and from one comma-separated line and checks a stored line
 * against the fields the grid has.
 */
#include "GridLayout.h"

#include <QSet>

namespace entry {

QString GridLayout::encode() const
{
    QStringList parts;
    for (const Column& c : columns)
        parts << (c.hidden ? QStringLiteral("-") : QString()) + c.field + QLatin1Char(':') + QString::number(c.width);
    return parts.join(QLatin1Char(','));
}

std::optional<GridLayout> GridLayout::decode(const QString& line, const QStringList& fields)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    GridLayout layout;
    QSet<QString> seen;
    for (const QString& part : trimmed.split(QLatin1Char(','))) {
        Column c;
        QString item = part.trimmed();
        if (item.startsWith(QLatin1Char('-'))) {
            c.hidden = true;
            item.remove(0, 1);
        }
        // The last colon splits the field from the width, so a colon inside a field name stays in
        // the name. A colon at position 0, or none at all, means there is no field.
        const qsizetype colon = item.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0)
            return std::nullopt;
        c.field = item.left(colon);
        bool ok = false;
        c.width = item.mid(colon + 1).toInt(&ok);
        // Widths must lie in 1..10000, and one bad part rejects the whole line rather than
        // dropping only that column.
        if (!ok || c.width <= 0 || c.width > 10000 || !fields.contains(c.field) || seen.contains(c.field))
            return std::nullopt;
        seen.insert(c.field);
        layout.columns.push_back(c);
    }
    return layout;
}

} // namespace entry
