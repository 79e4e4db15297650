#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Text files of the program: Windows-1252, lines ended by CR LF, written whole.
namespace textfile {

// Joins the lines with CR LF (also after the last one) and writes them atomically.
// Returns false and sets error when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// Reads a Windows-1252 file and splits it at CR LF, LF or a lone CR. A file that ends with a line
// break gives no empty last line.
bool readLines(const QString& path, QStringList& lines, QString* error = nullptr);

} // namespace textfile
} // namespace platform
