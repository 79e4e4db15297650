/*
 * Path helpers that work only on the text and never touch the file system. Both "\" and "/" count
 * as separators. A drive letter is an ASCII letter followed by ":". A path with a drive letter or
 * a backslash is treated as a Windows path, which gets backslashes when it is turned into a folder
 * and compares without regard to case.
 */
#include "PathText.h"

namespace shell::pathtext {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

QString trimSeparator(const QString& path)
{
    QString out = path;
    // "D:\Luvora\" becomes "D:\Luvora". A drive root such as "D:\" and a single "/" are left as
    // they are.
    while (out.size() > 1 && isSeparator(out.back()) && !(out.size() == 3 && out[1] == QLatin1Char(':')))
        out.chop(1);
    return out;
}

} // namespace

QString driveLetter(const QString& path)
{
    // The ASCII check keeps a non-ASCII letter before ":" from counting as a drive.
    if (path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == QLatin1Char(':'))
        return path.left(1);
    return QString();
}

bool differOnlyInDrive(const QString& a, const QString& b)
{
    if (driveLetter(a).isEmpty() || driveLetter(b).isEmpty() || a.size() != b.size())
        return false;
    // "d:\x" against "D:\x" gives false, because the letters differ only in case.
    return a[0].toUpper() != b[0].toUpper() && a.mid(1) == b.mid(1);
}

QString withDrive(const QString& path, const QString& letter)
{
    if (driveLetter(path).isEmpty() || letter.size() != 1)
        return path;
    return letter + path.mid(1);
}

QString asFolder(const QString& path)
{
    if (path.isEmpty() || isSeparator(path.back()))
        return path;
    // "D:" becomes "D:\" and "/home/x" becomes "/home/x/". An empty path stays empty.
    const bool windows = path.contains(QLatin1Char('\\')) || !driveLetter(path).isEmpty();
    return path + (windows ? QLatin1Char('\\') : QLatin1Char('/'));
}

QString join(const QString& folder, const QString& name)
{
    return asFolder(folder) + name;
}

QString folderOf(const QString& path)
{
    // "D:\A\b.bmp" gives "D:\A\", and "b.bmp" gives an empty string.
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return path.left(i + 1);
    return QString();
}

QString fileNameOf(const QString& path)
{
    return path.mid(folderOf(path).size());
}

bool sameFolder(const QString& a, const QString& b)
{
    const QString x = trimSeparator(a);
    const QString y = trimSeparator(b);
    // Only the first path decides whether case is ignored. "D:\Luvora\" and "d:\luvora" count as
    // the same folder.
    const bool windows = !driveLetter(x).isEmpty() || x.contains(QLatin1Char('\\'));
    return x.compare(y, windows ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace shell::pathtext
