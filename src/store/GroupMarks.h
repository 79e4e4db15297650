#pragma once

#include <QString>

namespace store {

// The marks the record rules keep between stores; reset when a group is opened or created.
struct GroupMarks {
    bool bulkRun = false;      // scoring runs write without marking modified
    bool importing = false;    // CSV import: entry and protocol checks are skipped
    bool protocolRun = false;  // the next protocol post skips its checks once
    bool renumbering = false;  // LNr is being renumbered
    bool headerPosted = false; // the next post of the header marks modified
    int oldClassNumber = 16;
    QString deletedEntryKey;
    QString oldProtocolKey;
};

} // namespace store
