#include "BatchTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The home of the window program's pointer files: beside the programs where they were installed
// together and the folder is writable, else the user's configuration folder of Luvora.
QString settingsHome()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("IniDateiOrdner.ini"))))
        return programFolder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Luvora"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luvora-cli"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return cli::run(arguments, stdout, stderr, settingsHome());
}
