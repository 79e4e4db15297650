/*
 * Writes and reads the program's text files. writeLines encodes each line with cp1252::encode,
 * ends it with CR LF and hands the whole byte block to writeWholeFile. readLines runs checkInput
 * on an existing file and reads at most one byte past kMaxInputBytes. It then picks the decoding
 * from the leading bytes and the content. Last, it splits the text at CR LF, LF or a lone CR.
 */
#include "TextFile.h"

#include "Cp1252.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace platform::textfile {

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    // A CR LF follows every line, the last one too, so an empty list writes an empty file.
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += cp1252::encode(line);
        bytes += "\r\n";
    }
    return writeWholeFile(path, bytes, error);
}

bool checkInput(const QString& path, QString* error, qint64 maxBytes)
{
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("Die Datei  \"%1\"  wurde nicht gefunden!").arg(path));
    // Opening a pipe would wait for a writer that never comes; a device may never end.
    if (!info.isFile())
        return fail(
            QStringLiteral("Die Datei  \"%1\"  ist keine gewöhnliche Datei und kann nicht gelesen werden!").arg(path));
    // The size shown is rounded up to whole MB: a file one byte over 64 MB shows as 65, beside the
    // limit of 64.
    if (info.size() > maxBytes)
        return fail(QStringLiteral("Die Datei  \"%1\"  ist mit %2 MB zu groß und wird nicht gelesen!\rDas Programm "
                                   "liest Textdateien bis %3 MB.")
                        .arg(path)
                        .arg((info.size() + 1024 * 1024 - 1) / (1024 * 1024))
                        .arg(maxBytes / (1024 * 1024)));
    return true;
}

bool readLines(const QString& path, QStringList& lines, QString* error)
{
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(path);
    // A missing file skips the check, so the open below fails and reports that the file cannot be
    // read.
    if (info.exists() && !checkInput(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Die Datei  \"%1\"  kann nicht gelesen werden!").arg(path));
    // A file that grew since the check is read no further than the limit allows.
    QByteArray bytes = file.read(kMaxInputBytes + 1);
    // Asking for one byte more than the limit is what lets a file that grew past it show here.
    if (bytes.size() > kMaxInputBytes)
        return fail(QStringLiteral("Die Datei  \"%1\"  ist zu groß und wird nicht gelesen!").arg(path));
    // True when the data begins with every byte of mark; data shorter than the mark never matches.
    const auto startsWith = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < static_cast<qsizetype>(mark.size()))
            return false;
        qsizetype i = 0;
        for (const unsigned char b : mark)
            if (static_cast<unsigned char>(bytes[i++]) != b)
                return false;
        return true;
    };
    QString text;
    // With the UTF-8 mark the mark is dropped and the rest must decode without error; otherwise
    // nothing is read.
    if (startsWith({0xEF, 0xBB, 0xBF})) {
        bytes.remove(0, 3);
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(bytes);
        if (utf8.hasError())
            return fail(QStringLiteral("Die Datei  \"%1\"  ist als UTF-8 gekennzeichnet, enthält aber ungültige "
                                       "Zeichen!\rEs wurde nichts gelesen.")
                            .arg(path));
    } else if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF}) || bytes.contains('\0')) {
        // A UTF-16 mark in either byte order refuses the file, and so does any zero byte, which
        // also catches UTF-16 or UTF-32 without a mark.
        return fail(QStringLiteral("Die Datei  \"%1\"  ist keine Textdatei in Windows-1252 (ANSI) oder UTF-8\r"
                                   "(vielleicht UTF-16 oder eine Binärdatei) und kann nicht gelesen werden!\r"
                                   "Bitte speichern Sie sie als ANSI- oder UTF-8-Textdatei.")
                        .arg(path));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8(bytes);
        // UTF-8 is taken only when some byte has its top bit set and the whole decodes cleanly:
        // "ä" as C3 A4 passes, a lone E4 from Windows-1252 fails and falls back to cp1252. Pure
        // ASCII reads the same either way.
        const bool beyondAscii = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) != 0; });
        text = beyondAscii && !utf8.hasError() ? asUtf8 : cp1252::decode(bytes);
    }
    // The list is cleared only after decoding succeeded, so every refused file leaves the caller's
    // lines as they were.
    lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // CR followed by LF counts as one break, the LF being skipped: "a\r\nb\rc\n" gives a,
            // b and c.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Text after the last break becomes the last line; a trailing break adds no empty line, and an
    // empty file gives an empty list.
    if (start < n)
        lines.append(text.mid(start));
    return true;
}

} // namespace platform::textfile
