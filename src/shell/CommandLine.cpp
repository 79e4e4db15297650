/*
 * Reads the window program's arguments into a CommandLine and supplies the texts for --version and
 * --help. parse() scans the arguments left to right. --help, -h or --version returns at once. An
 * unknown option is recorded as the problem, but the scan goes on. After "--", every argument
 * counts as a file name.
 */
#include "CommandLine.h"

#include "MainPresenter.h"

namespace shell {

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            // The first --help or --version ends the scan, so an earlier wrong argument is
            // dropped: "x -q --help" gives Help.
            return CommandLine{Action::Help, QString(), QString()};
        }
        if (!optionsEnded && argument == QLatin1String("--version")) {
            return CommandLine{Action::Version, QString(), QString()};
        }
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is taken as a file name. Only the first unknown option is named in the
        // problem.
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (line.problem.isEmpty())
                line.problem = QStringLiteral("Die Angabe \"%1\" kennt Luvora nicht.").arg(argument);
            continue;
        }
        files << argument;
    }
    // Two or more files, or one blank name, make the line Wrong, unless an unknown option has
    // already set the problem.
    if (line.problem.isEmpty() && files.size() > 1)
        line.problem = QStringLiteral("Luvora öffnet beim Start nur eine Datei-Gruppe, nicht %1.").arg(files.size());
    if (line.problem.isEmpty() && files.size() == 1 && files[0].trimmed().isEmpty())
        line.problem = QStringLiteral("Der Name der Datei-Gruppe ist leer.");
    if (!line.problem.isEmpty()) {
        line.action = Action::Wrong;
        return line;
    }
    // With no file, value(0) gives an empty groupFile, which means an empty workspace.
    line.groupFile = files.value(0);
    return line;
}

QString CommandLine::versionText()
{
    // The version text is the main window's caption.
    return MainPresenter::kCaption;
}

QString CommandLine::helpText()
{
    return QStringLiteral("Aufruf: luvora [DATEI-GRUPPE.R04]\n"
                          "Startet Luvora; eine angegebene Datei-Gruppe wird geöffnet wie mit \"Öffnen...\"\n"
                          "(mit der Frage nach der Wiederherstellung nach einem Absturz und der Sperre der Gruppe).\n"
                          "  --version   die Version zeigen\n"
                          "  --help      diese Hilfe zeigen\n"
                          "Jeder Aufruf öffnet ein eigenes Fenster; eine Datei-Gruppe, die in einem anderen Fenster\n"
                          "offen ist, bleibt dort gesperrt.\n"
                          "Für Arbeiten ohne Fenster gibt es das Stapelprogramm luvora-cli (luvora-cli --help).");
}

} // namespace shell
