#pragma once

#include <QString>
#include <QStringList>

namespace store {

// The marks the record rules keep between stores; reset when a group is opened or created.
struct GroupMarks {
    bool bulkRun = false;          // scoring runs write without marking modified
    bool importing = false;        // CSV import: entry and protocol checks are skipped
    bool protocolRun = false;      // the next protocol post skips its checks once
    bool renumbering = false;      // LNr is being renumbered
    bool headerPosted = false;     // the next post of the header marks modified
    bool resultGridLoaded = false; // a class and race are chosen on the result entry tab
    int oldClassNumber = 16;
    QString deletedEntryKey;
    QString oldProtocolKey;
    QStringList protocolKeys; // keys of all protocols of the open group
};

} // namespace store
