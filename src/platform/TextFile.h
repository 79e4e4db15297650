#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Text files of the program: Windows-1252, lines ended by CR LF, written whole.
namespace textfile {

// Joins the lines with CR LF (also after the last one) and writes them atomically.
// Returns false and sets error when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// The largest text file the program reads (entry files, result files, exchange files, mapping
// files): far above any regatta's, far below what would strain the memory.
constexpr qint64 kMaxInputBytes = 64 * 1024 * 1024;

// Checks a file that is about to be read, before anything else is opened for it: it must exist,
// be a plain file (not a pipe, a device or a folder, which could keep a reader waiting or feed it
// without end) and hold at most maxBytes. False with a German error text.
bool checkInput(const QString& path, QString* error = nullptr, qint64 maxBytes = kMaxInputBytes);

// Reads a text file and splits it at CR LF, LF or a lone CR. A file that ends with a line break
// gives no empty last line. The file is Windows-1252, or UTF-8 when it starts with the UTF-8
// byte-order mark or is valid UTF-8 with characters beyond ASCII (which a Windows-1252 text with
// umlauts never is). A file in UTF-16 or UTF-32, a binary file and anything that checkInput()
// refuses are refused: false, with a German error text.
bool readLines(const QString& path, QStringList& lines, QString* error = nullptr);

} // namespace textfile
} // namespace platform
