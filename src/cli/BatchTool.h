#pragma once

#include <QStringList>
#include <cstdio>

namespace cli {

// The batch tool: each command opens what it needs, works without widgets, writes its messages to
// standard error and says by its exit status whether it worked.
//   0 done, 1 failed, 2 wrong call.
// settingsHome is the folder of the program's pointer files: the scoring reads the program's
// options (the current factor) from the settings found there; none when empty.
int run(const QStringList& arguments, std::FILE* out = stdout, std::FILE* err = stderr,
        const QString& settingsHome = QString());

QString usage();

} // namespace cli
