#include "BatchTool.h"
#include "shell/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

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
    // Printing lays text out with fonts, which needs the GUI application; without a display it
    // runs on the offscreen platform. The other commands keep the plain core application.
    bool printing = false;
    for (int i = 1; i < argc; ++i)
        printing = printing || qstrcmp(argv[i], "print") == 0 || qstrcmp(argv[i], "kangaroo") == 0 ||
                   qstrcmp(argv[i], "publish") == 0;
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application =
        printing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luvora-cli"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // The version is the window program's.
    if (arguments == QStringList{QStringLiteral("--version")}) {
        std::printf("%s\n", shell::CommandLine::versionText().toLocal8Bit().constData());
        return 0;
    }
    return cli::run(arguments, stdout, stderr, settingsHome());
}
