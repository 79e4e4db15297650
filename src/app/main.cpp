// luvora: the race office's program. Builds the ports, finds the settings and shows the main window.

#include "platform/Clock.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtLauncher.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/QtTranslation.h"
#include "shell/SettingsStorage.h"
#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The pointer files live beside the program where it may write there; an installed program keeps
// them in the user's configuration folder instead.
QString homeFolder(const QString& programFolder)
{
    QTemporaryFile probe(QDir(programFolder).filePath(QStringLiteral("luvora-probe-XXXXXX")));
    if (probe.open())
        return programFolder;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return config;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Luvora"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Without Qt's translations installed its dialogs speak English; the program still works.
    platform::ui::QtTranslation::install(app);

    const QString programFolder = QApplication::applicationDirPath();
    const QString programFile = QFileInfo(QApplication::applicationFilePath()).fileName();

    platform::ui::QtPrompter prompter;
    platform::ui::QtFileDialogs dialogs;
    platform::ui::QtLauncher launcher;
    platform::SystemClock clock;
    shell::DiskStorage storage(&prompter);

    shell::MainPresenter presenter({prompter, dialogs, launcher, storage},
                                   {programFolder, programFile, homeFolder(programFolder)});
    presenter.start();

    shell::ui::MainForm window(presenter, clock);
    prompter.setParent(&window);
    dialogs.setParent(&window);
    window.restorePlacement();
    window.show();
    window.checkScreen();
    // A new regatta that was never saved and a crash ended is offered again.
    presenter.offerUntitledWork();
    return QApplication::exec();
}
