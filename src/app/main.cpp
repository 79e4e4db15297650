// luvora: the race office's program. Reads the command line, builds the ports, finds the settings
// and shows the main window; a file group named on the command line is opened as "Öffnen..." would.

#include "platform/Clock.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtLauncher.h"
#include "platform/ui/QtProgress.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/QtTranslation.h"
#include "shell/CommandLine.h"
#include "shell/ProgramLayout.h"
#include "shell/SettingsStorage.h"
#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

// "--version" and "--help" answer before the application is made, so they work without a display.
int answered(const shell::CommandLine& line)
{
    if (line.action == shell::CommandLine::Action::Version)
        print(stdout, shell::CommandLine::versionText());
    else if (line.action == shell::CommandLine::Action::Help)
        print(stdout, shell::CommandLine::helpText());
    else
        return -1;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    if (const int code = answered(shell::CommandLine::parse(raw)); code >= 0)
        return code;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Luvora"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's own options (-platform, ...) are gone from the arguments now.
    const shell::CommandLine line = shell::CommandLine::parse(QApplication::arguments().mid(1));
    if (line.action == shell::CommandLine::Action::Wrong) {
        print(stderr, line.problem + QLatin1Char('\n') + shell::CommandLine::helpText());
        return 2;
    }
    // Without Qt's translations installed its dialogs speak English; the program still works.
    platform::ui::QtTranslation::install(app);

    const shell::ProgramLayout layout = shell::ProgramLayout::find(QApplication::applicationDirPath());
    const QString programFile = QFileInfo(QApplication::applicationFilePath()).fileName();
    const QString home = layout.homeFolder(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QString problem;
    if (!layout.provideSample(home, &problem))
        print(stderr, QStringLiteral("Die Beispieldaten wurden nicht eingerichtet: %1").arg(problem));

    platform::ui::QtPrompter prompter;
    platform::ui::QtFileDialogs dialogs;
    platform::ui::QtLauncher launcher;
    platform::ui::QtProgress progress;
    platform::SystemClock clock;
    shell::DiskStorage storage(&prompter);

    shell::MainPresenter presenter({prompter, dialogs, launcher, storage}, {layout.programFolder, programFile, home});
    presenter.setDataFolder(layout.dataFolder);
    // Before the window is made: its tabs take the progress box from the presenter.
    presenter.setProgress(progress);
    presenter.start();

    shell::ui::MainForm window(presenter, clock);
    prompter.setParent(&window);
    dialogs.setParent(&window);
    progress.setParent(&window);
    window.restorePlacement();
    window.show();
    window.checkScreen();
    // A new regatta that was never saved and a crash ended is offered again.
    presenter.offerUntitledWork();
    // The group named on the command line is opened once the window is up, so that the recovery
    // question and the messages stand on it (a recovered untitled regatta is closed with the
    // usual question whether to save it).
    if (!line.groupFile.isEmpty())
        QTimer::singleShot(0, &window, [&presenter, &line] { presenter.openGroupFile(line.groupFile); });
    return QApplication::exec();
}
