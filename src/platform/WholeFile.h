#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes as the whole content of path: into a file beside it first, every write and the
// flush before the rename checked, so that only a complete file replaces the target. On a full
// disk (or any other failure) the target stays as it was and error says why, in German.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
