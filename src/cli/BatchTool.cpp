#include "BatchTool.h"

#include "EnterCommand.h"
#include "FinalCommand.h"
#include "GroupsCommand.h"
#include "ListCommand.h"
#include "ScoreCommand.h"
#include "entry/EntryImport.h"
#include "entry/MasterDatabases.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "shell/MainSettings.h"
#include "shell/SettingsLocator.h"
#include "shell/SettingsStorage.h"
#include "store/CsvExchange.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace cli {

namespace {

using platform::ConsolePrompter;

struct Options {
    QString command;
    QStringList files;
    QStringList scoreArguments;
    ConsolePrompter::Policy policy = ConsolePrompter::Policy::Default;
};

const QString kOverwrite = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");

// Everything one command needs: the ports for the console and a data module with its file group.
// A new group is made in a folder of its own for this run, so that runs side by side, or a
// current folder that cannot be written, do not matter; it moves beside its name when saved.
class Session {
    // First, so that it goes last, after the group has been closed.
    QTemporaryDir m_private;

public:
    Session(ConsolePrompter::Policy policy, std::FILE* err)
        : prompter(policy, err)
        , report(prompter)
        , group(dm, prompter, dialogs, report)
        , csv(dm, prompter, dialogs, report)
        , m_policy(policy)
        , m_err(err)
    {
        m_private.setAutoRemove(true);
        group.setWorkingFolder(m_private.path());
    }

    // False, with the message said, when this run got no private working folder.
    bool ready()
    {
        if (m_private.isValid())
            return true;
        say(QStringLiteral("Es konnte kein Arbeitsverzeichnis für diesen Aufruf angelegt werden (%1).")
                .arg(m_private.errorString()));
        return false;
    }

    // Opens a group. A group that another program or run holds is refused. Working files beside it
    // mean that a program ended abnormally: the batch tool does not decide about them unless told
    // by --yes (take them over) or --no.
    bool open(const QString& path)
    {
        const QString base = path.left(path.size() - 4);
        store::GroupLock probe;
        if (!probe.acquire(base, path)) {
            prompter.warning(probe.refusal());
            return false;
        }
        probe.release();
        if (QFileInfo::exists(store::FileGroup::workingFile(base, store::TableId::Regatta)) &&
            m_policy == ConsolePrompter::Policy::Default) {
            say(QStringLiteral("Neben der Datei-Gruppe %1 liegen Arbeitsdateien: sie wurde nicht ordnungsgemäß "
                               "geschlossen.\nÜbernehmen Sie die ungesicherten Änderungen mit --yes, oder verwerfen "
                               "Sie sie mit --no.")
                    .arg(path));
            return false;
        }
        return group.openFile(path) && group.isOpen();
    }

    // Closes without touching the group files unless the command saved them itself.
    void closeDiscarding()
    {
        if (!group.isOpen())
            return;
        dm.setModified(false);
        group.close();
        // A declined overwrite skips one close.
        if (group.isOpen())
            group.close();
    }

    // Ends a command that changes the group: saves it when the command was done (and changed
    // something), discards it otherwise. 0 when done and saved, 1 (said why) when not.
    int finish(bool done, const QString& path)
    {
        if (!done) {
            say(QStringLiteral("Es wurde nichts gespeichert."));
            closeDiscarding();
            return 1;
        }
        if (dm.isModified())
            group.save();
        const bool saved = !dm.isModified();
        closeDiscarding();
        if (!saved) {
            say(QStringLiteral("Die Datei-Gruppe %1 wurde nicht gespeichert.").arg(path));
            return 1;
        }
        return 0;
    }

    bool saveAs(const QString& path)
    {
        dialogs.push(path);
        return group.saveAs();
    }

    void say(const QString& text) const
    {
        std::fprintf(m_err, "%s\n", text.toLocal8Bit().constData());
        std::fflush(m_err);
    }

    store::DataModule dm;
    ConsolePrompter prompter;
    platform::ConsoleFileDialogs dialogs;
    platform::ErrorReport report;
    store::FileGroup group;
    store::CsvExchange csv;

    // A file this run is about to write: never one of an open group, nor a pipe or device; an
    // existing file only when the overwrite question is answered yes. False (said why) to stop.
    bool mayWrite(const QString& path)
    {
        const QFileInfo info(path);
        if (group.isFileOfAnOpenGroup(path)) {
            prompter.error(QStringLiteral("Die Datei  \"%1\"  gehört zu einer geöffneten Datei-Gruppe und wird nicht "
                                          "überschrieben!")
                               .arg(info.absoluteFilePath()));
            return false;
        }
        if (!info.exists())
            return true;
        if (!info.isFile()) {
            prompter.error(QStringLiteral("\"%1\"  ist keine gewöhnliche Datei und wird nicht überschrieben!")
                               .arg(info.absoluteFilePath()));
            return false;
        }
        if (prompter.ask(platform::MessageKind::Warning, kOverwrite, platform::Buttons::YesNo) == platform::Answer::Yes)
            return true;
        say(QStringLiteral("Die Datei %1 wurde nicht geschrieben.").arg(info.absoluteFilePath()));
        return false;
    }

private:
    ConsolePrompter::Policy m_policy;
    std::FILE* m_err;
};

QString groupPath(const QString& name)
{
    QString path = QFileInfo(name).absoluteFilePath();
    if (!path.endsWith(QStringLiteral(".r04"), Qt::CaseInsensitive))
        path += QStringLiteral(".R04");
    return path;
}

int newGroup(Session& s, const QString& target)
{
    s.group.newGroup();
    if (!s.group.isOpen() || !s.saveAs(target)) {
        s.say(QStringLiteral("Die Datei-Gruppe %1 wurde nicht angelegt.").arg(target));
        s.closeDiscarding();
        return 1;
    }
    s.group.close();
    return 0;
}

void printInfo(Session& s, QTextStream& out)
{
    store::View& header = s.dm.Regatta();
    header.first();
    out << "Datei-Gruppe:  " << s.group.fileName() << '\n';
    out << "Regatta:       " << header.text(QStringLiteral("RegName")) << '\n';
    out << "Datum:         " << header.text(QStringLiteral("RegDatum")) << '\n';
    out << "Wettfahrtltr.: " << header.text(QStringLiteral("WfLeiter")) << '\n';
    if (!header.text(QStringLiteral("SchiedsrName")).isEmpty())
        out << "Schiedsrichter:" << ' ' << header.text(QStringLiteral("SchiedsrName")) << '\n';

    // Entries per class (primary and secondary) and the races of each class that have results.
    const store::Table& segler = s.dm.table(store::TableId::Segler);
    const store::Table& ergeb = s.dm.table(store::TableId::Ergeb);
    const auto& sdef = segler.def();
    const int keyField = sdef.fieldIndex(QStringLiteral("SSNr"));
    std::map<int, int> counts;
    std::map<QString, std::set<int>> classesOf;
    const char* classFields[] = {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"};
    segler.forEachId([&](store::RowId id) {
        for (const char* field : classFields) {
            bool ok = false;
            const int n = segler.value(id, sdef.fieldIndex(QString::fromLatin1(field))).toString().toInt(&ok);
            if (ok && n > 0) {
                ++counts[n];
                classesOf[segler.value(id, keyField).toString()].insert(n);
            }
        }
    });
    const auto& edef = ergeb.def();
    const int eKey = edef.fieldIndex(QStringLiteral("SSNr"));
    const int eRace = edef.fieldIndex(QStringLiteral("Wf"));
    const int resultFields[] = {edef.fieldIndex(QStringLiteral("GesegRang")), edef.fieldIndex(QStringLiteral("DNF")),
                                edef.fieldIndex(QStringLiteral("GestopZeit")),
                                edef.fieldIndex(QStringLiteral("WiedgutPkt"))};
    std::map<int, std::set<int>> racesOf;
    ergeb.forEachId([&](store::RowId id) {
        bool hasResult = false;
        for (const int f : resultFields)
            hasResult = hasResult || !ergeb.value(id, f).toString().trimmed().isEmpty();
        if (!hasResult)
            return;
        const auto it = classesOf.find(ergeb.value(id, eKey).toString());
        if (it == classesOf.end())
            return;
        for (const int n : it->second)
            racesOf[n].insert(ergeb.value(id, eRace).toInt());
    });

    out << "\nKl  Name                       Art  Pkt  Meldungen  Wettfahrten mit Ergebnissen\n";
    store::View& klass = s.dm.Klass();
    klass.first();
    while (!klass.eof()) {
        const int n = klass.integer(QStringLiteral("KlNr"));
        QStringList races;
        for (const int r : racesOf[n])
            races << QString::number(r);
        out << QStringLiteral("%1  %2 %3    %4  %5  %6\n")
                   .arg(n, 2)
                   .arg(klass.text(QStringLiteral("KlName")), -25)
                   .arg(klass.text(QStringLiteral("Kl_Art")), -1)
                   .arg(klass.text(QStringLiteral("Pkt_System")), -3)
                   .arg(counts[n], 9)
                   .arg(races.isEmpty() ? QStringLiteral("-") : races.join(QStringLiteral(", ")));
        klass.next();
    }
    out << "\nMeldungen: " << segler.rowCount() << ", Ergebniszeilen: " << ergeb.rowCount()
        << ", Wettfahrt-Protokolle: " << s.dm.table(store::TableId::Wf).rowCount() << '\n';
}

int info(Session& s, const QString& file, std::FILE* out)
{
    if (!s.open(file))
        return 1;
    QTextStream stream(out);
    printInfo(s, stream);
    stream.flush();
    s.group.close(); // asks only after a recovery: --yes saves what was recovered
    return 0;
}

int exportCsv(Session& s, const QString& file, const QString& target)
{
    if (!s.open(file))
        return 1;
    if (!s.mayWrite(target)) {
        s.closeDiscarding();
        return 1;
    }
    const bool ok = s.csv.exportTo(QFileInfo(target).absoluteFilePath());
    s.group.close();
    return ok ? 0 : 1;
}

int importCsv(Session& s, const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source)) {
        s.prompter.warning(QStringLiteral("Die CSV-Datei mit den Regattadaten\r%1\rwurde nicht gefunden!").arg(source));
        return 1;
    }
    s.group.newGroup();
    if (!s.group.isOpen())
        return 1;
    if (!s.csv.importFrom(QFileInfo(source).absoluteFilePath())) {
        s.say(QStringLiteral("Die Datei-Gruppe %1 wurde nicht gespeichert.").arg(target));
        s.closeDiscarding();
        return 1;
    }
    if (!s.saveAs(target)) {
        s.say(QStringLiteral("Die Datei-Gruppe %1 wurde nicht gespeichert.").arg(target));
        s.closeDiscarding();
        return 1;
    }
    s.group.close();
    return 0;
}

// The program's main settings, found through the settings folder; nullopt without one.
std::optional<shell::MainSettings> readSettings(shell::DiskStorage& storage, const QString& settingsHome)
{
    if (settingsHome.isEmpty())
        return std::nullopt;
    std::optional<shell::MainSettings> settings;
    settings.emplace(storage, shell::SettingsLocator::findMainFile(storage, settingsHome));
    settings->load();
    return settings;
}

// The current factor of the program's settings, which every scoring run reads; empty without a
// settings folder.
QString currentFactorSetting(const std::optional<shell::MainSettings>& settings)
{
    return settings ? settings->currentFactor() : QString();
}

// The qualification class of a final series as the program keeps it (0 without settings).
int qualificationClassSetting(const std::optional<shell::MainSettings>& settings)
{
    return settings ? settings->qualificationClass() : 0;
}

// What every scoring run of a command reads from the program's settings.
template <typename Options> void takeRunSettings(Session& s, const QString& settingsHome, Options& options)
{
    shell::DiskStorage storage(&s.prompter);
    const auto settings = readSettings(storage, settingsHome);
    options.currentFactor = currentFactorSetting(settings);
    options.qualificationClass = qualificationClassSetting(settings);
}

// Scores the classes as batch runs, saves the group and prints the tables (and the JSON).
int score(Session& s, const QString& file, const QStringList& arguments, std::FILE* out, const QString& settingsHome)
{
    QString error;
    auto options = parseScoreOptions(arguments, error);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    // Asked before anything is scored, so that a "no" leaves the group as it was.
    if (!options->json.isEmpty() && options->json != QLatin1String("-") && !s.mayWrite(options->json)) {
        s.closeDiscarding();
        return 1;
    }
    takeRunSettings(s, settingsHome, *options);
    QTextStream stream(out);
    QByteArray json;
    const bool ok =
        scoreClasses(s.dm, s.prompter, s.report, *options, stream, options->json.isEmpty() ? nullptr : &json);
    stream.flush();
    if (s.dm.isModified())
        s.group.save();
    const bool saved = !s.dm.isModified();
    s.closeDiscarding();
    if (!saved) {
        s.say(QStringLiteral("Die Datei-Gruppe %1 wurde nicht gespeichert.").arg(file));
        return 1;
    }
    if (options->json == QLatin1String("-")) {
        std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), out);
        std::fflush(out);
    } else if (!options->json.isEmpty()) {
        QSaveFile target(options->json);
        if (!target.open(QIODevice::WriteOnly) || target.write(json) != json.size() || !target.commit()) {
            s.say(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(options->json));
            return 1;
        }
    }
    return ok ? 0 : 1;
}

// Enters one race of a class from a result file; saves only when every line was taken.
int enter(Session& s, const QString& file, const QStringList& arguments)
{
    QString error;
    const auto options = parseEnterOptions(arguments, error);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    QStringList lines;
    if (!readResultFile(options->file, lines, error)) {
        s.say(error);
        return 1;
    }
    if (!s.open(file))
        return 1;
    const bool ok = enterResults(s.dm, s.prompter, *options, lines, [&s](const QString& text) { s.say(text); });
    return s.finish(ok, file);
}

// Imports an entry file into a group. The protocol goes to standard error; with discrepancies the
// group is saved only when the question is answered yes.
int importEntries(Session& s, const QString& file, const QStringList& arguments, const QString& settingsHome)
{
    QString source;
    QString mappingFile;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--mapping") && i + 1 < arguments.size() && mappingFile.isEmpty())
            mappingFile = arguments[++i];
        else if (!arguments[i].startsWith(QLatin1String("--")) && source.isEmpty())
            source = arguments[i];
        else {
            s.say(QStringLiteral("Unbekannte oder doppelte Angabe: %1").arg(arguments[i]));
            s.say(usage());
            return 2;
        }
    }
    if (source.isEmpty()) {
        s.say(usage());
        return 2;
    }
    // Without --mapping the general mapping file of the program's settings folder is used.
    QString clubsFile;
    if (!settingsHome.isEmpty()) {
        shell::DiskStorage storage(&s.prompter);
        shell::MainSettings settings(storage, shell::SettingsLocator::findMainFile(storage, settingsHome));
        settings.load();
        clubsFile = settings.folder(QStringLiteral("ClubLesen"));
        if (mappingFile.isEmpty())
            mappingFile =
                QFileInfo(settings.path()).absolutePath() + QLatin1Char('/') + entry::ImportMapping::kGeneralFile;
    }
    if (mappingFile.isEmpty() || !QFileInfo::exists(mappingFile)) {
        s.say(QStringLiteral("Die Ini-Datei zum Import der Meldedaten%1 wurde nicht gefunden.\nBitte geben Sie die "
                             "Zuordnung der Spalten mit --mapping DATEI.ini an.")
                  .arg(mappingFile.isEmpty() ? QString() : QStringLiteral(" ") + mappingFile));
        return 1;
    }
    entry::ImportMapping mapping;
    QString error;
    if (!mapping.read(mappingFile, &error)) {
        s.prompter.error(error);
        return 1;
    }
    if (!mapping.unknownKeys().isEmpty())
        s.say(QStringLiteral("Diese Einträge der Ini-Datei bezeichnen kein Feld und werden übergangen: %1")
                  .arg(mapping.unknownKeys().join(QStringLiteral(", "))));
    if (!s.open(file))
        return 1;
    entry::MasterDatabases masters(s.dm, s.prompter, s.report);
    if (!clubsFile.isEmpty()) {
        masters.setClubsFile(clubsFile);
        masters.autoOpenClubs();
    }
    entry::EntryImport import(s.dm, s.prompter, s.report);
    const auto outcome = import.run(QFileInfo(source).absoluteFilePath(), mapping);
    if (outcome != entry::EntryImport::Outcome::Imported) {
        s.say(QStringLiteral("Es wurde nichts importiert."));
        masters.closeAll();
        s.closeDiscarding();
        return 1;
    }
    const QStringList protocol = import.protocol();
    if (!protocol.isEmpty()) {
        s.say(QStringLiteral("Fehlerprotokoll für Meldedaten-Import (%1)").arg(import.runTimeText()));
        s.say(QStringLiteral("   Segel-Nr\tLand\tSegler\tZeile\tHinweis"));
        for (const QString& entry : protocol)
            s.say(entry);
    }
    s.prompter.information(import.summary());
    s.say(QStringLiteral("Neu: %1, aktualisiert: %2").arg(import.addedCount()).arg(import.updatedCount()));
    const bool keep = protocol.isEmpty() ||
                      s.prompter.confirm(QStringLiteral(
                          "Beim Import wurden Unstimmigkeiten festgestellt (s. Fehlerprotokoll).\r"
                          "Sollen die importierten Meldedaten trotzdem gespeichert werden?")) == platform::Answer::Yes;
    masters.closeAll();
    if (keep && s.dm.isModified())
        s.group.save();
    const bool saved = keep && !s.dm.isModified();
    s.closeDiscarding();
    if (!saved) {
        s.say(QStringLiteral("Die Datei-Gruppe %1 wurde nicht gespeichert.").arg(file));
        return 1;
    }
    return 0;
}

// Writes text or HTML lists of the classes into a folder, each result list after its re-score.
// The group itself is not changed.
int list(Session& s, const QString& file, const QStringList& arguments, std::FILE* out, const QString& settingsHome)
{
    QString error;
    auto options = parseListOptions(arguments, error);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    takeRunSettings(s, settingsHome, *options);
    QTextStream stream(out);
    const bool ok = writeLists(s.dm, s.prompter, s.report, *options, stream);
    stream.flush();
    s.closeDiscarding();
    return ok ? 0 : 1;
}

// The organising club of the program's settings, for the page headers of the printed lists.
output::PageSettings pageSettings(const std::optional<shell::MainSettings>& found)
{
    output::PageSettings page;
    if (!found)
        return page;
    const shell::MainSettings& settings = *found;
    const shell::ClubData club = settings.club();
    page.organizer = club.name;
    page.racingArea = club.area;
    page.fontSizes = settings.fontSizes();
    page.abbreviation = club.abbreviation;
    page.street = club.street;
    page.town = club.town;
    page.phone = club.phone;
    page.graphicsFolder = settings.graphicsFolder();
    return page;
}

// Prints the result lists of the classes into one PDF file, each after its re-score.
// The group itself is not changed.
int print(Session& s, const QString& file, const QStringList& arguments, std::FILE* out, const QString& settingsHome)
{
    QString error;
    auto options = parseListOptions(arguments, error, true);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    shell::DiskStorage storage(&s.prompter);
    const auto settings = readSettings(storage, settingsHome);
    options->currentFactor = currentFactorSetting(settings);
    options->qualificationClass = qualificationClassSetting(settings);
    // The full club names come from the clubs database of the program's settings, as in the window.
    entry::MasterDatabases masters(s.dm, s.prompter, s.report);
    if (settings) {
        const QString clubs = settings->folder(QStringLiteral("ClubLesen"));
        if (!clubs.isEmpty() && QFileInfo::exists(clubs)) {
            masters.setClubsFile(clubs);
            masters.autoOpenClubs();
        }
    }
    QTextStream stream(out);
    const bool ok = printLists(s.dm, s.prompter, s.report, *options, pageSettings(settings), stream);
    stream.flush();
    masters.closeAll();
    s.closeDiscarding();
    return ok ? 0 : 1;
}

// Plans and takes over the final of a championship, undoes the planning, or marks the fleet final,
// as the Finale tab does; saves the group only when that was done. The qualification class goes
// into the program's settings, where every later scoring run finds it.
int planFinal(Session& s, const QString& file, const QStringList& arguments, const QString& settingsHome)
{
    QString error;
    const auto options = parseFinalOptions(arguments, error);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    shell::DiskStorage storage(&s.prompter);
    auto settings = readSettings(storage, settingsHome);
    scoring::FinalSeriesPlanner planner(s.dm, s.prompter);
    planner.setQualificationClass(qualificationClassSetting(settings));
    std::optional<int> qualification;
    planner.setQualificationClassStore([&qualification](int n) { qualification = n; });
    planner.setBackupCopy([&s] {
        return s.group.storeCopyBeside(QStringLiteral("_Quali_") +
                                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")));
    });
    if (s.finish(runFinal(planner, s.prompter, *options), file) != 0)
        return 1;
    if (qualification && settings) {
        settings->setQualificationClass(*qualification);
        settings->save();
    }
    return 0;
}

// A step of the group scoring; the group is saved when the step was done.
int groups(Session& s, const QString& file, const QStringList& arguments, const QString& settingsHome)
{
    QString error;
    auto options = parseGroupsOptions(arguments, error);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    {
        shell::DiskStorage storage(&s.prompter);
        options->currentFactor = currentFactorSetting(readSettings(storage, settingsHome));
    }
    const auto seed = static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
    return s.finish(runGroupsStep(s.dm, s.prompter, s.report, *options, seed), file);
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Aufruf: luvora-cli [--yes|--no] BEFEHL ...\n"
        "  new GRUPPE.R04                 neue, leere Datei-Gruppe anlegen\n"
        "  info GRUPPE.R04                Kopfdaten, Klassen mit Meldungen und Wettfahrten zeigen\n"
        "  export-csv GRUPPE.R04 DATEI.csv   Datei-Gruppe als CSV-Austauschdatei schreiben\n"
        "  import-csv DATEI.csv GRUPPE.R04   CSV-Austauschdatei als neue Datei-Gruppe speichern\n"
        "  score GRUPPE.R04 [--class N]... [--races LISTE] [--discards K] [--json DATEI|-]\n"
        "                                 Klassen werten, Ergebnisse speichern und als Tabelle zeigen\n"
        "  enter GRUPPE.R04 --class N --race R DATEI\n"
        "                                 Ergebnisse einer Wettfahrt aus DATEI eintragen, je Zeile\n"
        "                                 Segel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP\n"
        "  list GRUPPE.R04 --type T [--class N]... [--race R] [--status 0|1|2] [--lang de|en]\n"
        "       (--text ORDNER | --html ORDNER)\n"
        "                                 Listen als Text- oder HTML-Dateien in ORDNER schreiben\n"
        "  print GRUPPE.R04 --type T [--class N]... [--race R] [--status 0|1|2] [--lang de|en] --pdf DATEI\n"
        "       [--segler alle|mit|ohne] [--spalten auto|1|2|3] [--leerzeilen N] [--zieleinlauf N]\n"
        "       [--drucken-von clubnamen|bootstyp|yk-grund|orc] [--boote alle|drittel|N] [--ohne-club]\n"
        "       [--wohnort] [--entries SCHLÜSSEL,...]\n"
        "                                 gedruckte Listen der Klassen in eine PDF-Datei schreiben\n"
        "  final GRUPPE.R04 --race R --final-class N --fleet-classes A[,B[,C]] [--boats N]\n"
        "       [--multiplier 1|1,5|2] [--fleet-overall N] [--overall N]   (Frage: --yes)\n"
        "  final GRUPPE.R04 --cancel | --fleet-final held|not-held\n"
        "                                 Finale einer Meisterschaft planen und übernehmen, zurücksetzen\n"
        "                                 oder das nicht gesegelte Flottenfinale kennzeichnen\n"
        "  import-entries GRUPPE.R04 DATEI.csv [--mapping DATEI.ini]\n"
        "                                 Meldungen aus einer CSV-Datei übernehmen; Fehlerprotokoll auf\n"
        "                                 der Standardfehlerausgabe, gespeichert wird mit Unstimmigkeiten\n"
        "                                 nur bei --yes\n"
        "  groups GRUPPE.R04 first (--groups N | --pairs P) | new [--pairs P] [--letters]\n"
        "       | final [--gold K] [--silver K] [--count N] | random | reset\n"
        "                                 Gruppenwertung: Gruppen vor dem ersten Start, neu nach\n"
        "                                 gesegelten Wettfahrten oder für die Finalläufe bilden,\n"
        "                                 Quali-Spalte auslosen (--yes), Gruppen löschen (--yes)\n"
        "Fragen beantwortet --yes mit Ja, --no mit Nein (ohne Angabe: die sichere Antwort).\n"
        "Meldungen gehen auf die Standardfehlerausgabe; Exit-Status 0: erledigt, 1: Fehler, 2: falscher Aufruf.");
}

int run(const QStringList& arguments, std::FILE* out, std::FILE* err, const QString& settingsHome)
{
    Options options;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--yes"))
            options.policy = ConsolePrompter::Policy::Yes;
        else if (argument == QLatin1String("--no"))
            options.policy = ConsolePrompter::Policy::No;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            options.command = QStringLiteral("help");
        else if (options.command.isEmpty())
            options.command = argument;
        else if ((options.command == QLatin1String("score") || options.command == QLatin1String("enter") ||
                  options.command == QLatin1String("list") || options.command == QLatin1String("print") ||
                  options.command == QLatin1String("import-entries") || options.command == QLatin1String("final") ||
                  options.command == QLatin1String("groups")) &&
                 !options.files.isEmpty())
            options.scoreArguments << argument;
        else
            options.files << argument;
    }
    const auto need = [&](int n) {
        if (options.files.size() == n)
            return true;
        std::fprintf(err, "%s\n", usage().toLocal8Bit().constData());
        return false;
    };
    if (options.command == QLatin1String("help")) {
        std::fprintf(out, "%s\n", usage().toLocal8Bit().constData());
        return 0;
    }
    for (const QString& file : options.files) {
        if (file.trimmed().isEmpty()) {
            std::fprintf(err, "%s\n%s\n", "Ein Dateiname ist leer: bitte geben Sie jede Datei mit ihrem Namen an.",
                         usage().toLocal8Bit().constData());
            return 2;
        }
    }
    Session session(options.policy, err);
    if (!session.ready())
        return 1;
    if (options.command == QLatin1String("new"))
        return need(1) ? newGroup(session, groupPath(options.files[0])) : 2;
    if (options.command == QLatin1String("info"))
        return need(1) ? info(session, groupPath(options.files[0]), out) : 2;
    if (options.command == QLatin1String("export-csv"))
        return need(2) ? exportCsv(session, groupPath(options.files[0]), options.files[1]) : 2;
    if (options.command == QLatin1String("score"))
        return need(1) ? score(session, groupPath(options.files[0]), options.scoreArguments, out, settingsHome) : 2;
    if (options.command == QLatin1String("enter"))
        return need(1) ? enter(session, groupPath(options.files[0]), options.scoreArguments) : 2;
    if (options.command == QLatin1String("list"))
        return need(1) ? list(session, groupPath(options.files[0]), options.scoreArguments, out, settingsHome) : 2;
    if (options.command == QLatin1String("print"))
        return need(1) ? print(session, groupPath(options.files[0]), options.scoreArguments, out, settingsHome) : 2;
    if (options.command == QLatin1String("import-entries"))
        return need(1) ? importEntries(session, groupPath(options.files[0]), options.scoreArguments, settingsHome) : 2;
    if (options.command == QLatin1String("final"))
        return need(1) ? planFinal(session, groupPath(options.files[0]), options.scoreArguments, settingsHome) : 2;
    if (options.command == QLatin1String("groups"))
        return need(1) ? groups(session, groupPath(options.files[0]), options.scoreArguments, settingsHome) : 2;
    if (options.command == QLatin1String("import-csv"))
        return need(2) ? importCsv(session, options.files[0], groupPath(options.files[1])) : 2;
    std::fprintf(err, "%s\n", usage().toLocal8Bit().constData());
    return 2;
}

} // namespace cli
