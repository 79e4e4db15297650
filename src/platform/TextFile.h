#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Text files of the program: Windows-1252, lines ended by CR LF, written whole.
namespace textfile {

// Joins the lines with CR LF (also after the last one) and writes them atomically.
// Returns false and sets error when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// Reads a text file and splits it at CR LF, LF or a lone CR. A file that ends with a line break
// gives no empty last line. The file is Windows-1252, or UTF-8 when it starts with the UTF-8
// byte-order mark or is valid UTF-8 with characters beyond ASCII (which a Windows-1252 text with
// umlauts never is). A file in UTF-16 or UTF-32, a binary file and anything that is not a plain
// file (a pipe, a device, a folder) are refused: false, with a German error text.
bool readLines(const QString& path, QStringList& lines, QString* error = nullptr);

} // namespace textfile
} // namespace platform
