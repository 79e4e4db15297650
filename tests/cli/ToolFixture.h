#pragma once

#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "cli/BatchTool.h"
#include "platform/ErrorReport.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace clitest {

// What one run of the batch tool wrote, and its exit status.
struct Result {
    int status = 0;
    QString out;
    QString err;
};

// Reads back what was written to a temporary file, and closes it.
inline QString slurp(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(n));
    std::fclose(f);
    return QString::fromLocal8Bit(bytes);
}

// Runs the batch tool in this process and captures what it writes.
inline Result runTool(const QStringList& arguments, const QString& settingsHome = QString())
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Result r;
    r.status = cli::run(arguments, out, err, settingsHome);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// A group's store as the window program holds it, with scripted messages and file dialogs: what
// opens a group beside the batch tool, or fills one for it.
struct ProgramFiles {
    store::DataModule dm;
    testsupport::ScriptedPrompter prompter;
    testsupport::ScriptedFileDialogs dialogs;
    platform::ErrorReport report{prompter};
    store::FileGroup files{dm, prompter, dialogs, report};
};

} // namespace clitest
