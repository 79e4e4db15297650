#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1252: Latin-1 plus the printable characters in 0x80..0x9F. Our own small table,
// because Qt's converter has this code page only where Qt was built with ICU.
namespace cp1252 {

QString decode(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray encode(const QString& text);
bool canEncode(const QString& text);

} // namespace cp1252
} // namespace platform
