/*
 * Builds the change log of a Journal and writes it out. changeLog walks the journal's actions from
 * last to first, drops those outside the time window, and keeps for each the changes that match
 * the class, race and sail-number filters. An action with no matching change is dropped only when
 * one of those row filters is set. The changelog functions turn entries into columns,
 * tab-separated text or indented JSON; parseTime reads the times typed for the filter.
 */
#include "ChangeLog.h"

#include "History.h"
#include "JournalText.h"
#include "Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace store {

namespace {

bool matches(const JournalChange& c, const ChangeLogFilter& filter)
{
    // A class or race of 0 means the filter is off.
    if (filter.classNumber != 0 && journaltext::classOf(c) != filter.classNumber)
        return false;
    if (filter.race != 0 && journaltext::raceOf(c) != filter.race)
        return false;
    // The filter is trimmed and compared without case, so " ger 12 " matches "GER 12".
    if (!filter.sailNumber.isEmpty() &&
        journaltext::sailNumberOf(c).compare(filter.sailNumber.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

QJsonValue jsonValue(const QVariant& value)
{
    // An invalid or null value is written as JSON null.
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Int and LongLong both go out as JSON numbers; any other type, dates included, goes out
        // as its string form.
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    default:
        return value.toString();
    }
}

QString fieldName(const QString& table, int field)
{
    // The table is looked up by name, without case, among these six schema tables. For an unknown
    // table or a field index out of range the number itself is used, so field 7 becomes "7".
    for (const TableDef* def :
         {&schema::regatta(), &schema::klassen(), &schema::segler(), &schema::ergeb(), &schema::wf(), &schema::crew()})
        if (def->name.compare(table, Qt::CaseInsensitive) == 0 && field >= 0 && field < def->fieldCount())
            return def->fields[static_cast<size_t>(field)].name;
    return QString::number(field);
}

} // namespace

std::vector<ChangeLogEntry> changeLog(const Journal& journal, const ChangeLogFilter& filter)
{
    std::vector<ChangeLogEntry> out;
    // The changes are grouped by action id.
    const auto changes = journal.allChanges();
    const auto actions = journal.actions();
    for (auto a = actions.rbegin(); a != actions.rend(); ++a) {
        // Both bounds are inclusive: an action at exactly the since or until time is kept.
        if (filter.since.isValid() && a->time < filter.since)
            continue;
        if (filter.until.isValid() && a->time > filter.until)
            continue;
        ChangeLogEntry entry;
        entry.action = *a;
        // An action with no recorded changes gets an empty list.
        if (const auto found = changes.find(a->id); found != changes.end())
            for (const JournalChange& c : found->second)
                if (matches(c, filter))
                    entry.changes.push_back(c);
        // Without row filters an action is listed even when it has no changes.
        const bool byRows = filter.classNumber != 0 || filter.race != 0 || !filter.sailNumber.isEmpty();
        if (byRows && entry.changes.empty())
            continue;
        // The description is built only from the changes that matched.
        entry.description = journaltext::actionText(entry.changes);
        out.push_back(std::move(entry));
    }
    return out;
}

namespace changelog {

QString kindText(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Change:
        return QStringLiteral("Änderung");
    case ActionKind::Undo:
        return QStringLiteral("Rückgängig");
    case ActionKind::Redo:
        return QStringLiteral("Wiederholen");
    case ActionKind::Restore:
        return QStringLiteral("Wiederherstellung");
    case ActionKind::Upkeep:
        return QStringLiteral("Nebenbei");
    }
    // A value outside the listed kinds gives an empty text.
    return {};
}

QStringList columnTitles()
{
    return {QStringLiteral("Zeit"), QStringLiteral("Arbeitsplatz"), QStringLiteral("Aktion"),
            QStringLiteral("Änderung"), QStringLiteral("Grund")};
}

QStringList columns(const ChangeLogEntry& entry)
{
    QString title = entry.action.title;
    if (entry.action.undone)
        title += QStringLiteral(" (rückgängig gemacht)");
    return {History::timeText(entry.action.time), entry.action.station, title, entry.description, entry.action.reason};
}

QString text(const std::vector<ChangeLogEntry>& entries)
{
    QString out = columnTitles().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const ChangeLogEntry& e : entries) {
        QStringList cells = columns(e);
        // Tabs and line breaks inside a cell become blanks, so every entry stays on one line; a
        // reason "a\nb" becomes "a b".
        for (QString& cell : cells)
            cell.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QByteArray json(const std::vector<ChangeLogEntry>& entries)
{
    // The change kind's integer value picks the name, so index 0 gives an empty text.
    static const char* const kinds[] = {"", "insert", "update", "delete"};
    QJsonArray list;
    for (const ChangeLogEntry& e : entries) {
        QJsonObject action;
        action[QStringLiteral("id")] = e.action.id;
        action[QStringLiteral("time")] = e.action.time.toString(Qt::ISODateWithMs);
        action[QStringLiteral("station")] = e.action.station;
        action[QStringLiteral("action")] = e.action.title;
        action[QStringLiteral("kind")] = kindText(e.action.kind);
        action[QStringLiteral("undone")] = e.action.undone;
        action[QStringLiteral("reason")] = e.action.reason;
        action[QStringLiteral("description")] = e.description;
        QJsonArray changes;
        for (const JournalChange& c : e.changes) {
            QJsonObject change;
            change[QStringLiteral("table")] = c.table;
            change[QStringLiteral("row")] = journaltext::rowText(c.table, c.key);
            // The parts of a key are separated by the ASCII unit separator, which is shown as "|".
            change[QStringLiteral("key")] = QString(c.key).replace(QChar(0x1f), QLatin1Char('|'));
            change[QStringLiteral("change")] = QString::fromLatin1(kinds[static_cast<int>(c.kind)]);
            QJsonObject fields;
            for (const FieldChange& f : c.fields)
                fields[fieldName(c.table, f.field)] = QJsonObject{{QStringLiteral("before"), jsonValue(f.before)},
                                                                  {QStringLiteral("after"), jsonValue(f.after)}};
            change[QStringLiteral("fields")] = fields;
            changes.append(change);
        }
        action[QStringLiteral("changes")] = changes;
        list.append(action);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

std::optional<QDateTime> parseTime(const QString& typed, const QDate& today)
{
    const QString text = typed.trimmed();
    // The formats are tried in order and the first that fits wins. The date-only formats give
    // midnight, so an until of "13.06.2026" stops at the start of that day.
    for (const char* format :
         {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "yyyy-MM-dd HH:mm:ss",
          "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm", "dd.MM.yyyy", "yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    // A bare time is put on today's date: "9:05" fails "HH:mm" but matches "H:mm" and gives 09:05
    // today.
    for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return QDateTime(today, t);
    }
    return std::nullopt;
}

} // namespace changelog

} // namespace store
