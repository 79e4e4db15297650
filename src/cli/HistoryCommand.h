#pragma once

#include "store/ChangeLog.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace platform {
class Prompter;
}

namespace store {
class DataModule;
}

namespace cli {

// `log GROUP.R04 [--class N] [--race R] [--sail SNR] [--since TIME] [--json]`
struct LogOptions {
    store::ChangeLogFilter filter;
    bool json = false;
};

// `undo GROUP.R04 [--steps N]`
struct UndoOptions {
    int steps = 1;
};

// `restore GROUP.R04 --to TIME`
struct RestoreOptions {
    QDateTime time;
};

// Read the options that follow the group; nullopt with a German error text for a wrong call.
std::optional<LogOptions> parseLogOptions(const QStringList& arguments, QString& error);
std::optional<UndoOptions> parseUndoOptions(const QStringList& arguments, QString& error);
std::optional<RestoreOptions> parseRestoreOptions(const QStringList& arguments, QString& error);

// Writes the change log of the open group as the window's "Änderungsprotokoll" lists it.
void writeLog(store::DataModule& dm, const LogOptions& options, QTextStream& out);
// Undoes the latest actions one by one, as "Bearbeiten - Rückgängig" does; a conflict is asked
// through the prompter. Says each step on out; false when not every step was done.
bool undoSteps(store::DataModule& dm, platform::Prompter& prompter, const UndoOptions& options, QTextStream& out);
// Brings the group back to its state at the time given, as one new action.
bool restoreTo(store::DataModule& dm, const RestoreOptions& options, QTextStream& out);

} // namespace cli
