#pragma once

#include "ImportMapping.h"
#include "platform/ErrorSteps.h"
#include "platform/Progress.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform
namespace store {
class DataModule;
}

namespace entry {

// Imports an entry file (semicolon-separated, one boat per line, leading "##" lines are headings)
// into the open group through a column mapping: builds each entry's key, updates an entry that is
// already there (same sail number and names, ignoring case) instead of adding it again, checks
// classes, birth dates, yardsticks and DSV numbers and collects every discrepancy in a protocol.
// A file that cannot be read, or a run that fails, stores nothing: the group keeps what it had.
class EntryImport {
public:
    enum class Outcome { NoGroup, FileMissing, Refused, Failed, Stopped, Imported };

    // Step numbers of the error report.
    static constexpr int kStepFile = platform::errorstep::kImportFile;
    static constexpr int kStepKeys = platform::errorstep::kImportKeys;
    static constexpr int kStepFields = platform::errorstep::kImportFields;

    EntryImport(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report);
    EntryImport(const EntryImport&) = delete;
    EntryImport& operator=(const EntryImport&) = delete;

    // Where a run shows the lines done. The user may stop it there: the group then keeps what it had.
    void setProgress(platform::Progress& progress) { m_progress = &progress; }

    // The "Plausibilitätsprüfung beim Import" check box: the DSV numbers are checked, and with a
    // discrepancy the summary points to the protocol.
    bool checks() const { return m_checks; }
    void setChecks(bool on) { m_checks = on; }

    // Imports one file. Shows the messages of a missing or unreadable file and of a failed run
    // itself; the summary is left to the caller (summary(), protocolWanted()).
    Outcome run(const QString& path, const ImportMapping& mapping);

    int boatCount() const { return m_boats; }
    int addedCount() const { return m_added; }
    int updatedCount() const { return m_updated; }
    bool discrepancies() const { return m_discrepancy; }
    const QDateTime& runTime() const { return m_time; }
    // The run's date and time as the protocol shows it: short date, two blanks, hours:minutes.
    QString runTimeText() const;

    // Protocol entries, tab-separated: sail number right-aligned to 10, country, surname, the line
    // number ("Zeile 7"), the message; sorted alphabetically.
    QStringList protocol() const;
    // The closing message of a run that read at least one boat.
    QString summary() const;
    // With the checks on and a discrepancy found, the protocol window is shown with the summary.
    bool protocolWanted() const { return m_checks && m_discrepancy; }
    // The printed protocol as lines of text.
    QStringList printout() const;

private:
    struct Line;
    struct Target;
    // False when the line could not be stored (the protocol says why).
    bool processLine(Line& line);
    // The steps of a line: the parts of its key, the entry it updates (or a new one), its fields,
    // and the store of the row.
    void readKeyParts(Line& line);
    bool findOrMakeEntry(Line& line, Target& target);
    // The key of the line: a classed duplicate loses its class, an unclassed one counts up. False
    // when all 100 keys of the sail number and country are taken.
    bool composeKey(Line& line);
    void writeFields(Line& line, Target& target);
    // A birth date, birth year, yardstick, primary class or DSV number checked; an invalid one is
    // noted and cleared.
    void checkValue(Line& line, const Target& target, const QString& field, QString& value);
    void storeEntry(const Line& line, Target& target);
    // A protocol entry that is a discrepancy, and one that only informs.
    void note(const Line& line, const QString& message);
    void inform(const Line& line, const QString& message);
    void moveCrew(const QString& newKey, const QString& oldKey);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
    bool m_checks = true;
    int m_boats = 0;
    int m_added = 0;
    int m_updated = 0;
    bool m_discrepancy = false;
    QDateTime m_time;
    QStringList m_protocol;
    struct Context;
    Context* m_ctx = nullptr;
    platform::NoProgress m_quiet;
    platform::Progress* m_progress = &m_quiet;
};

} // namespace entry
