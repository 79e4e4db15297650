#pragma once

#include "cli/BatchTool.h"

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

} // namespace clitest
