#pragma once

#include "Journal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace store {

// What the change log shows: an action is listed when one of its changes matches every filter set.
struct ChangeLogFilter {
    int classNumber = 0; // 0: every class
    int race = 0;        // 0: every race
    QString sailNumber;  // empty: every boat
    QDateTime since;     // invalid: from the start
    QDateTime until;     // invalid: to the end

    bool isEmpty() const
    {
        return classNumber == 0 && race == 0 && sailNumber.isEmpty() && !since.isValid() && !until.isValid();
    }
};

struct ChangeLogEntry {
    JournalAction action;
    QString description;                // one line, of the changes that match the filter
    std::vector<JournalChange> changes; // the changes that match the filter
};

// The change log of a journal: its complete actions that match the filter, newest first.
std::vector<ChangeLogEntry> changeLog(const Journal& journal, const ChangeLogFilter& filter);

namespace changelog {

// "Änderung", "Rückgängig", "Wiederholen", "Wiederherstellung".
QString kindText(ActionKind kind);
// The columns of an entry as the window, the text export and the batch tool show them: time,
// station, action, description, reason.
QStringList columns(const ChangeLogEntry& entry);
QStringList columnTitles();
// The log as text, one line an entry, columns separated by tabs, a line of column titles first.
QString text(const std::vector<ChangeLogEntry>& entries);
// The log as JSON: an array of actions, each with its changes and their fields before and after.
QByteArray json(const std::vector<ChangeLogEntry>& entries);
// A time as the user types it: "13.06.2026 14:05[:30]", "2026-06-13 14:05[:30]" (or with "T"), or a
// time of day ("14:05") for today; nullopt when it is none of these.
std::optional<QDateTime> parseTime(const QString& text, const QDate& today = QDate::currentDate());

} // namespace changelog

} // namespace store
