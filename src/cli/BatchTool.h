#pragma once

#include <QStringList>
#include <cstdio>

namespace cli {

// The batch tool: each command opens what it needs, works without widgets, writes its messages to
// standard error and says by its exit status whether it worked.
//   0 done, 1 failed, 2 wrong call.
int run(const QStringList& arguments, std::FILE* out = stdout, std::FILE* err = stderr);

QString usage();

} // namespace cli
