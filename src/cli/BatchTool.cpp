#include "BatchTool.h"

#include "EnterCommand.h"
#include "FinalCommand.h"
#include "GroupsCommand.h"
#include "HistoryCommand.h"
#include "KangarooCommand.h"
#include "ListCommand.h"
#include "PublishCommand.h"
#include "ScoreCommand.h"
#include "entry/EntryImport.h"
#include "entry/MasterDatabases.h"
#include "output/ListContext.h"
#include "output/ListProducer.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"
#include "shell/ListSettings.h"
#include "shell/MainSettings.h"
#include "shell/SettingsLocator.h"
#include "shell/SettingsStorage.h"
#include "store/CsvExchange.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"
#include "store/OutputWriter.h"

#include <QDateTime>
#include <QFileInfo>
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
        , progress(platform::ConsoleProgress::terminalLines(err))
        , m_policy(policy)
        , m_err(err)
    {
        csv.setProgress(progress);
        m_private.setAutoRemove(true);
        group.setWorkingFolder(m_private.path());
    }

    // The folder of this run's own files, removed at its end.
    QString privateFolder() const { return m_private.path(); }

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
    // Long work says how far it has come on the error stream, once it lasts more than a second and
    // where a person reads it.
    platform::ConsoleProgress progress;

    // A file this run is about to write: never one of an open group, nor a pipe or device; an
    // existing file only when the overwrite question is answered yes. False (said why) to stop.
    bool mayWrite(const QString& path)
    {
        store::OutputWriter writer(prompter);
        const auto permission = writer.mayWrite(path);
        if (permission == store::OutputWriter::Permission::Declined)
            say(QStringLiteral("Die Datei %1 wurde nicht geschrieben.").arg(QFileInfo(path).absoluteFilePath()));
        return permission == store::OutputWriter::Permission::Granted;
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

// A stored text as the terminal shows it: a control character would move the cursor, clear the
// screen or turn the line round, so it is written visibly instead, as ^M for CR, ^? for DEL and
// <U+202E> for the characters beyond.
QString visible(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        if (!output::isHiddenCharacter(c))
            shown += c;
        else if (c.unicode() < 0x20)
            shown += QLatin1Char('^') + QChar(c.unicode() + 0x40);
        else if (c.unicode() == 0x7F)
            shown += QStringLiteral("^?");
        else
            shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return shown;
}

void printInfo(Session& s, QTextStream& out)
{
    store::View& header = s.dm.Regatta();
    header.first();
    out << "Datei-Gruppe:  " << visible(s.group.fileName()) << '\n';
    out << "Regatta:       " << visible(header.text(QStringLiteral("RegName"))) << '\n';
    out << "Datum:         " << visible(header.text(QStringLiteral("RegDatum"))) << '\n';
    out << "Wettfahrtltr.: " << visible(header.text(QStringLiteral("WfLeiter"))) << '\n';
    if (!header.text(QStringLiteral("SchiedsrName")).isEmpty())
        out << "Schiedsrichter:" << ' ' << visible(header.text(QStringLiteral("SchiedsrName"))) << '\n';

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
                   .arg(visible(klass.text(QStringLiteral("KlName"))), -25)
                   .arg(visible(klass.text(QStringLiteral("Kl_Art"))), -1)
                   .arg(visible(klass.text(QStringLiteral("Pkt_System"))), -3)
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

// The history commands: log (reads only), undo and restore (save when done).
int history(Session& s, const QString& command, const QString& file, const QStringList& arguments, std::FILE* out)
{
    QString error;
    std::optional<LogOptions> log;
    std::optional<UndoOptions> undo;
    std::optional<RestoreOptions> restore;
    if (command == QLatin1String("log"))
        log = parseLogOptions(arguments, error);
    else if (command == QLatin1String("undo"))
        undo = parseUndoOptions(arguments, error);
    else
        restore = parseRestoreOptions(arguments, error);
    if (!error.isEmpty()) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    QTextStream stream(out);
    if (log) {
        writeLog(s.dm, *log, stream);
        stream.flush();
        s.closeDiscarding();
        return 0;
    }
    const bool done = undo ? undoSteps(s.dm, s.prompter, *undo, stream) : restoreTo(s.dm, *restore, stream);
    stream.flush();
    return s.finish(done, file);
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
    QString error;
    if (!platform::textfile::checkInput(source, &error)) {
        s.prompter.error(error + QStringLiteral("\rEs wurde nichts importiert."));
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

// The team discards as the Drucken tab keeps them, unless the call gave them.
void takeTeamDiscards(const std::optional<shell::MainSettings>& settings, std::optional<int>& discards)
{
    if (!discards && settings && settings->teamDiscards() >= 0)
        discards = std::min(settings->teamDiscards(), 3);
}

// What every scoring run of a command reads from the program's settings.
template <typename Options> void takeRunSettings(Session& s, const QString& settingsHome, Options& options)
{
    shell::DiskStorage storage(&s.prompter);
    const auto settings = readSettings(storage, settingsHome);
    options.currentFactor = currentFactorSetting(settings);
    options.qualificationClass = qualificationClassSetting(settings);
    takeTeamDiscards(settings, options.teamDiscards);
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
    const bool ok = scoreClasses(s.dm, s.prompter, s.report, *options, stream,
                                 options->json.isEmpty() ? nullptr : &json, &s.progress);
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
        // Says why when it fails; the file keeps what it had.
        if (!store::OutputWriter(s.prompter).write(options->json, json, QString()))
            return 1;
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
    // The file is read, and found to hold results, before the group is opened and locked.
    QStringList lines;
    if (!readResultFile(options->file, lines, error)) {
        s.say(error);
        return 1;
    }
    const auto say = [&s](const QString& text) { s.say(text); };
    if (!hasResultLine(lines, say)) {
        s.say(QStringLiteral("Es wurde nichts gespeichert."));
        return 1;
    }
    if (!s.open(file))
        return 1;
    // A store error (a full disk) is reported like any other and ends the run without a change.
    bool ok = false;
    s.report.guard(platform::errorstep::kEnterResults,
                   [&] { ok = enterResults(s.dm, s.prompter, *options, lines, say); });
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
    // The entry file is looked at before the group is opened and locked: a pipe or a device would
    // keep the group locked while the run waits for it.
    if (!QFileInfo::exists(source)) {
        s.prompter.warning(QStringLiteral("Die CSV-Datei mit den Meldedaten\r%1\rwurde nicht gefunden!").arg(source));
        return 1;
    }
    QString error;
    if (!platform::textfile::checkInput(source, &error)) {
        s.prompter.error(error + QStringLiteral("\rEs wurde nichts importiert."));
        return 1;
    }
    // Without --mapping the general mapping file of the program's settings folder is used.
    QString clubsFile;
    QString settingsFolder;
    if (!settingsHome.isEmpty()) {
        shell::DiskStorage storage(&s.prompter);
        shell::MainSettings settings(storage, shell::SettingsLocator::findMainFile(storage, settingsHome));
        settings.load();
        clubsFile = settings.folder(QStringLiteral("ClubLesen"));
        settingsFolder = QFileInfo(settings.path()).absolutePath();
        if (mappingFile.isEmpty())
            mappingFile = settingsFolder + QLatin1Char('/') + entry::ImportMapping::kGeneralFile;
    }
    if (mappingFile.isEmpty() || !QFileInfo::exists(mappingFile)) {
        s.say(QStringLiteral("Die Ini-Datei zum Import der Meldedaten%1 wurde nicht gefunden.\nBitte geben Sie die "
                             "Zuordnung der Spalten mit --mapping DATEI.ini an.")
                  .arg(mappingFile.isEmpty() ? QString() : QStringLiteral(" ") + mappingFile));
        return 1;
    }
    entry::ImportMapping mapping;
    if (!mapping.read(mappingFile, &error)) {
        s.prompter.error(error);
        return 1;
    }
    if (!mapping.unknownKeys().isEmpty())
        s.say(QStringLiteral("Diese Einträge der Ini-Datei bezeichnen kein Feld und werden übergangen: %1")
                  .arg(mapping.unknownKeys().join(QStringLiteral(", "))));
    // The clubs database of the DSV check: the one of the settings, as the window program opens it.
    // Where the window program never ran, the default one it would make in its settings folder,
    // made for this run from what the program ships.
    if (clubsFile.isEmpty()) {
        const QString beside = settingsFolder.isEmpty()
                                   ? QString()
                                   : settingsFolder + QLatin1Char('/') + entry::MasterDatabases::defaultClubsFile();
        if (!beside.isEmpty() && QFileInfo::exists(beside)) {
            clubsFile = beside;
        } else if (entry::MasterDatabases::installDefaults(s.privateFolder(), &error)) {
            clubsFile = s.privateFolder() + QLatin1Char('/') + entry::MasterDatabases::defaultClubsFile();
            s.say(QStringLiteral("Ohne Einstellungen des Programms werden die DSV-Nummern mit der mitgelieferten "
                                 "Club-Datei geprüft."));
        } else {
            s.say(error);
        }
    }
    // A pipe or device named as clubs database is not opened at all; the protocol then says
    // that the DSV numbers were not looked up.
    if (!clubsFile.isEmpty() && QFileInfo::exists(clubsFile) && !QFileInfo(clubsFile).isFile()) {
        s.prompter.warning(QStringLiteral("Die Clubsdatei\r\"%1\"\rist keine gewöhnliche Datei und wird nicht "
                                          "geöffnet.")
                               .arg(clubsFile));
        clubsFile.clear();
    }
    if (!s.open(file))
        return 1;
    entry::MasterDatabases masters(s.dm, s.prompter, s.report);
    if (!clubsFile.isEmpty()) {
        masters.setClubsFile(clubsFile);
        masters.autoOpenClubs();
    }
    entry::EntryImport import(s.dm, s.prompter, s.report);
    import.setProgress(s.progress);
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
    const bool keep = !import.discrepancies() ||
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

// The clubs database of the program's settings, which the lists read the full club names from
// as the Drucken tab does.
void openClubs(entry::MasterDatabases& masters, const std::optional<shell::MainSettings>& settings)
{
    if (!settings)
        return;
    const QString clubs = settings->folder(QStringLiteral("ClubLesen"));
    if (clubs.isEmpty())
        return;
    masters.setClubsFile(clubs);
    masters.autoOpenClubs();
}

// Writes text or HTML lists of the classes into a folder (list), or prints their result lists
// into one PDF file (print), each result list after its re-score, with the program's settings and
// clubs database as the Drucken tab has them. The group itself is not changed.
int lists(Session& s, const QString& file, const QStringList& arguments, std::FILE* out, const QString& settingsHome,
          bool printing)
{
    QString error;
    auto options = parseListOptions(arguments, error, printing);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    shell::DiskStorage storage(&s.prompter);
    const auto settings = readSettings(storage, settingsHome);
    entry::MasterDatabases masters(s.dm, s.prompter, s.report);
    openClubs(masters, settings);
    takeTeamDiscards(settings, options->teamDiscards);
    options->publicationRecord = store::FileGroup::publicationFile(s.group.base());
    QTextStream stream(out);
    const shell::MainSettings* program = settings ? &*settings : nullptr;
    const bool ok = printing ? printLists(s.dm, s.prompter, s.report, *options, program, stream, &s.progress)
                             : writeLists(s.dm, s.prompter, s.report, *options, program, stream, &s.progress);
    stream.flush();
    masters.closeAll();
    s.closeDiscarding();
    return ok ? 0 : 1;
}

// Writes the start list of the kangaroo class; the group itself is not changed.
int kangaroo(Session& s, const QString& file, const QStringList& arguments, std::FILE* out, const QString& settingsHome)
{
    QString error;
    const auto options = parseKangarooOptions(arguments, error);
    if (!options) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    shell::DiskStorage storage(&s.prompter);
    const auto settings = readSettings(storage, settingsHome);
    QTextStream stream(out);
    const bool ok = writeKangarooList(s.dm, s.prompter, *options,
                                      settings ? shell::pageSettings(*settings) : output::PageSettings{}, stream);
    stream.flush();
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

// Explains one boat's scoring, publishes results into a folder, or shows the changes since the
// latest publication; the tables of the group are not changed (publishing writes the group's
// publication record beside them).
int publication(Session& s, const QString& command, const QString& file, const QStringList& arguments, std::FILE* out,
                const QString& settingsHome)
{
    QString error;
    std::optional<ExplainOptions> explainOptions;
    std::optional<PublishOptions> publishOptions;
    if (command == QLatin1String("explain"))
        explainOptions = parseExplainOptions(arguments, error);
    else
        publishOptions = parsePublishOptions(arguments, error, command == QLatin1String("publish"));
    if (!explainOptions && !publishOptions) {
        s.say(error);
        s.say(usage());
        return 2;
    }
    if (!s.open(file))
        return 1;
    shell::DiskStorage storage(&s.prompter);
    const auto settings = readSettings(storage, settingsHome);
    const shell::MainSettings* program = settings ? &*settings : nullptr;
    output::ListProducer producer(s.dm, s.prompter, s.report);
    shell::useProgramSettings(producer, [program] { return program; });
    const QString base = s.group.base();
    producer.setPublicationRecord([base] { return store::FileGroup::publicationFile(base); });
    QTextStream stream(out);
    bool ok = false;
    if (explainOptions)
        ok = explainBoat(producer, *explainOptions, stream);
    else if (command == QLatin1String("publish"))
        ok = publishResults(producer, s.dm, *publishOptions);
    else
        ok = printChanges(producer, s.dm, *publishOptions, stream);
    stream.flush();
    s.closeDiscarding();
    return ok ? 0 : 1;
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
        "  score GRUPPE.R04 [--class N]... [--races LISTE] [--discards K] [--team-discards D]\n"
        "       [--json DATEI|-]          Klassen werten, Ergebnisse speichern und als Tabelle zeigen\n"
        "                                 (Klassen mit Teamwertung auch ihre Teams)\n"
        "  enter GRUPPE.R04 --class N --race R DATEI\n"
        "                                 Ergebnisse einer Wettfahrt aus DATEI eintragen, je Zeile\n"
        "                                 Segel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP;Name;Schlüssel\n"
        "                                 (Name: Nachname des Steuermanns, Schlüssel: der Meldungs-\n"
        "                                 Schlüssel; beide nur, wo Segel-Nr und Nat mehrdeutig sind)\n"
        "  list GRUPPE.R04 --type T [--class N]... [--race R] [--status 0|1|2] [--lang de|en]\n"
        "       [--team-discards D] (--text ORDNER | --html ORDNER)\n"
        "                                 Listen als Text- oder HTML-Dateien in ORDNER schreiben\n"
        "  print GRUPPE.R04 --type T [--class N]... [--race R] [--status 0|1|2] [--lang de|en] --pdf DATEI\n"
        "       [--team-discards D] [--segler alle|mit|ohne] [--spalten auto|1|2|3] [--leerzeilen N]\n"
        "       [--zieleinlauf N] [--drucken-von clubnamen|bootstyp|yk-grund|orc] [--boote alle|drittel|N]\n"
        "       [--ohne-club] [--wohnort] [--entries SCHLÜSSEL,...]\n"
        "                                 gedruckte Listen der Klassen in eine PDF-Datei schreiben\n"
        "                                 (Listentyp 240: Teamwertung der Klassen mit Teamwertung)\n"
        "  final GRUPPE.R04 --race R --final-class N --fleet-classes A[,B[,C]] [--boats N]\n"
        "       [--multiplier 1|1,5|2] [--fleet-overall N] [--overall N]   (Frage: --yes)\n"
        "  final GRUPPE.R04 --cancel | --fleet-final held|not-held\n"
        "                                 Finale einer Meisterschaft planen und übernehmen, zurücksetzen\n"
        "                                 oder das nicht gesegelte Flottenfinale kennzeichnen\n"
        "  kangaroo GRUPPE.R04 --duration hh:mm [--race R] (--pdf DATEI | --text DATEI)\n"
        "                                 Känguruh-Startliste der Känguruh-Klasse schreiben\n"
        "  import-entries GRUPPE.R04 DATEI.csv [--mapping DATEI.ini]\n"
        "                                 Meldungen aus einer CSV-Datei übernehmen; Fehlerprotokoll auf\n"
        "                                 der Standardfehlerausgabe, gespeichert wird mit Unstimmigkeiten\n"
        "                                 nur bei --yes\n"
        "  groups GRUPPE.R04 first (--groups N | --pairs P) | new [--pairs P] [--letters]\n"
        "       | final [--gold K] [--silver K] [--count N] | random | reset\n"
        "                                 Gruppenwertung: Gruppen vor dem ersten Start, neu nach\n"
        "                                 gesegelten Wettfahrten oder für die Finalläufe bilden,\n"
        "                                 Quali-Spalte auslosen (--yes), Gruppen löschen (--yes)\n"
        "  explain GRUPPE.R04 --class N --boat SEGELNR [--json]\n"
        "                                 Berechnung eines Bootes: je Wettfahrt Ergebnis, Regel und Punkte,\n"
        "                                 berechnete Zeit, Streicher und Gleichstände\n"
        "  publish GRUPPE.R04 ORDNER [--class N]... [--state vorläufig|endgültig]\n"
        "                                 Ergebnisse veröffentlichen: HTML-Seiten, PDF und JSON in ORDNER,\n"
        "                                 Version und Stand je Klasse in der Datei GRUPPE.P04\n"
        "  changes GRUPPE.R04 [--class N]...\n"
        "                                 Änderungen seit der letzten Veröffentlichung zeigen\n"
        "  log GRUPPE.R04 [--class N] [--race R] [--sail SEGELNR] [--since ZEIT] [--json]\n"
        "                                 Änderungsprotokoll zeigen, neueste Aktion zuerst\n"
        "  undo GRUPPE.R04 [--steps N]    die letzten N Aktionen rückgängig machen (Frage bei später\n"
        "                                 geänderten Datensätzen: --yes)\n"
        "  restore GRUPPE.R04 --to ZEIT   den Stand zu einer Zeit wiederherstellen (\"13.06.2026 14:05\")\n"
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
                  options.command == QLatin1String("groups") || options.command == QLatin1String("kangaroo") ||
                  options.command == QLatin1String("explain") || options.command == QLatin1String("publish") ||
                  options.command == QLatin1String("changes") || options.command == QLatin1String("log") ||
                  options.command == QLatin1String("undo") || options.command == QLatin1String("restore")) &&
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
        return need(1) ? lists(session, groupPath(options.files[0]), options.scoreArguments, out, settingsHome, false)
                       : 2;
    if (options.command == QLatin1String("print"))
        return need(1) ? lists(session, groupPath(options.files[0]), options.scoreArguments, out, settingsHome, true)
                       : 2;
    if (options.command == QLatin1String("kangaroo"))
        return need(1) ? kangaroo(session, groupPath(options.files[0]), options.scoreArguments, out, settingsHome) : 2;
    if (options.command == QLatin1String("import-entries"))
        return need(1) ? importEntries(session, groupPath(options.files[0]), options.scoreArguments, settingsHome) : 2;
    if (options.command == QLatin1String("final"))
        return need(1) ? planFinal(session, groupPath(options.files[0]), options.scoreArguments, settingsHome) : 2;
    if (options.command == QLatin1String("groups"))
        return need(1) ? groups(session, groupPath(options.files[0]), options.scoreArguments, settingsHome) : 2;
    if (options.command == QLatin1String("explain") || options.command == QLatin1String("publish") ||
        options.command == QLatin1String("changes"))
        return need(1) ? publication(session, options.command, groupPath(options.files[0]), options.scoreArguments, out,
                                     settingsHome)
                       : 2;
    if (options.command == QLatin1String("log") || options.command == QLatin1String("undo") ||
        options.command == QLatin1String("restore"))
        return need(1) ? history(session, options.command, groupPath(options.files[0]), options.scoreArguments, out)
                       : 2;
    if (options.command == QLatin1String("import-csv"))
        return need(2) ? importCsv(session, options.files[0], groupPath(options.files[1])) : 2;
    std::fprintf(err, "%s\n", usage().toLocal8Bit().constData());
    return 2;
}

} // namespace cli
