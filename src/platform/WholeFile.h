#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes as the whole content of path: into a file beside it first, every write and the
// flush before the rename checked, so that only a complete file replaces the target. On a full
// disk (or any other failure) the target stays as it was and error says why, in German.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Waits until the file's content is on the disk itself, not only in the system's cache, so that a
// rename that follows cannot outlive its content after a power cut. False when that failed.
bool syncToDisk(const QString& path);

} // namespace platform
