#pragma once

#include <QString>

namespace shell {

// Rules on folder texts as the settings files store them. They are written on the text so that
// they hold for Windows paths ("D:\Luvora\") and do nothing to paths without a drive letter.
namespace pathtext {

// "D" for "D:\Luvora\", empty for paths without a drive letter.
QString driveLetter(const QString& path);
// True when both have drive letters and differ in nothing else ("D:\Luvora\" and "E:\Luvora\").
bool differOnlyInDrive(const QString& a, const QString& b);
// The path with its drive letter replaced; a path without one is returned unchanged.
QString withDrive(const QString& path, const QString& letter);
// Folders end with their separator: a backslash where the path uses backslashes, else "/".
QString asFolder(const QString& path);
// Folder and file name joined (the folder gets its separator when it lacks one).
QString join(const QString& folder, const QString& name);
// The folder part of a path, with its separator; empty when the path has none.
QString folderOf(const QString& path);
// The name after the last separator.
QString fileNameOf(const QString& path);
// Same folder text, ignoring a trailing separator and, for Windows paths, the case.
bool sameFolder(const QString& a, const QString& b);

} // namespace pathtext
} // namespace shell
