/*
 * Parses the options of the list and print commands and produces result lists from them: list
 * writes one file per class, print writes one PDF for all classes. parseListOptions reads the
 * shared options and, in print mode, hands the Drucken tab's choices to parseSheetOption, then
 * checks the finished call. Both writers build a ListProducer over the data module and settle the
 * chosen classes, taking every defined class when none is named. They then filter team lists
 * through teamClasses and report each refusal through the prompter. Each writer returns false when
 * any class failed, even though other output may already have been written.
 */
#include "ListCommand.h"

#include "output/print/PrintedLists.h"
#include "output/print/ResultReport.h"
#include "output/report/PageRenderer.h"
#include "platform/Prompter.h"
#include "shell/ListSettings.h"
#include "store/DataModule.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

// Reads a whole number from from to to, both included, and ignores blanks around it. Anything else
// gives nullopt: for example "4" for the range 1 to 3, or "2a".
std::optional<int> number(const QString& text, int from, int to)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < from || n > to)
        return std::nullopt;
    return n;
}

// The team list is made of the classes marked for team scoring only: every class means every such
// class; a class named without the mark is refused as the Drucken tab refuses it. False when one
// was refused or none is left.
bool teamClasses(const store::ClassSettings& classes, const ListOptions& options, bool all, QList<int>& chosen,
                 platform::Prompter& prompter)
{
    // Other list types pass through with chosen unchanged.
    if (options.listType != output::listtype::kTeamResults)
        return true;
    bool ok = true;
    QList<int> kept;
    for (const int n : chosen) {
        // Undefined numbers are kept so the caller can report them as missing. When every class is
        // chosen, an unmarked class is dropped silently; only a class named by the user raises an
        // error.
        if (!classes.isDefined(n) || classes[n].teamScoring) {
            kept << n;
        } else if (!all) {
            prompter.error(QStringLiteral("Klasse %1: Diese Klasse ist nicht als \"Teamwertung\" gekennzeichnet!\r"
                                          "Bitte setzen Sie dieses Kennzeichen in der Funktion \"Klassen\".")
                               .arg(n));
            ok = false;
        }
    }
    // With every class chosen and none of them marked, nothing is left, and this is reported once
    // rather than once per class.
    if (kept.isEmpty() && all) {
        prompter.error(QStringLiteral("Keine Klasse ist als \"Teamwertung\" gekennzeichnet!\r"
                                      "Bitte setzen Sie dieses Kennzeichen in der Funktion \"Klassen\"."));
        ok = false;
    }
    // chosen is replaced by the kept classes even when ok is false, so the caller goes on with the
    // ones that passed.
    chosen = kept;
    return ok;
}

// The options of the Drucken tab's choices: true when a is one of them (error set when its value
// is wrong).
bool parseSheetOption(const QString& a, const QString& value, ListOptions& options, QString& error)
{
    // Values are compared trimmed and in lower case, so "ALLE" counts as "alle". --entries instead
    // splits the raw value.
    const QString v = value.trimmed().toLower();
    if (a == QLatin1String("--segler")) {
        if (v == QLatin1String("alle"))
            options.checkIn = output::CheckInFilter::All;
        else if (v == QLatin1String("mit"))
            options.checkIn = output::CheckInFilter::WithCheckIn;
        else if (v == QLatin1String("ohne"))
            options.checkIn = output::CheckInFilter::WithoutCheckIn;
        else
            error = QStringLiteral("Ungültige Angabe \"%1\" für --segler: alle, mit (nur mit Check-In) oder ohne "
                                   "(nur ohne Check-In).")
                        .arg(value);
    } else if (a == QLatin1String("--spalten")) {
        // auto is stored as 0 columns.
        if (v == QLatin1String("auto"))
            options.pageColumns = 0;
        else if (const auto n = number(v, 1, 3))
            options.pageColumns = *n;
        else
            error = QStringLiteral("Ungültige Angabe \"%1\" für --spalten: auto, 1, 2 oder 3.").arg(value);
    } else if (a == QLatin1String("--leerzeilen")) {
        if (const auto n = number(v, 0, 150))
            options.emptyLines = *n;
        else
            error = QStringLiteral("Ungültige Angabe \"%1\" für --leerzeilen: 0 bis 150.").arg(value);
    } else if (a == QLatin1String("--zieleinlauf")) {
        if (const auto n = number(v, 0, 500))
            options.finishRows = *n;
        else
            error = QStringLiteral("Ungültige Angabe \"%1\" für --zieleinlauf: 0 bis 500.").arg(value);
    } else if (a == QLatin1String("--drucken-von")) {
        if (v == QLatin1String("clubnamen"))
            options.entryColumns = output::EntryColumns::ClubNames;
        else if (v == QLatin1String("bootstyp"))
            options.entryColumns = output::EntryColumns::BoatAndClasses;
        else if (v == QLatin1String("yk-grund"))
            options.entryColumns = output::EntryColumns::YardstickReason;
        else if (v == QLatin1String("orc"))
            options.entryColumns = output::EntryColumns::OrcFactors;
        else
            error = QStringLiteral("Ungültige Angabe \"%1\" für --drucken-von: clubnamen, bootstyp, yk-grund oder orc.")
                        .arg(value);
    } else if (a == QLatin1String("--boote")) {
        if (v == QLatin1String("alle")) {
            options.boats = output::BoatSelection::All;
        } else if (v == QLatin1String("drittel")) {
            options.boats = output::BoatSelection::FirstThird;
        } else if (const auto n = number(v, 1, 500)) {
            options.boats = output::BoatSelection::FirstN;
            options.firstBoats = *n;
        } else {
            error = QStringLiteral("Ungültige Angabe \"%1\" für --boote: alle, drittel oder eine Zahl von 1 bis 500.")
                        .arg(value);
        }
    } else if (a == QLatin1String("--entries")) {
        // Empty parts between commas are skipped, so "A,,B" gives two keys. The keys themselves
        // are not trimmed.
        options.entries = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (options.entries.isEmpty())
            error = QStringLiteral("Bitte bei --entries die Schlüssel der Segler angeben (durch Kommas getrennt).");
    } else {
        // The flag is not one of the tab's options, so the caller goes on with its own.
        return false;
    }
    if (value.isEmpty() && error.isEmpty())
        error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
    return true;
}

} // namespace

std::optional<ListOptions> parseListOptions(const QStringList& arguments, QString& error, bool printing)
{
    ListOptions options;
    int outputs = 0;
    // Arguments are read as pairs of flag and value, except for the two value-less print flags.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // These two flags take no value, so they are checked before any value is looked for.
        if (printing && (a == QLatin1String("--ohne-club") || a == QLatin1String("--wohnort"))) {
            (a == QLatin1String("--wohnort") ? options.homeTown : options.withoutClubs) = true;
            continue;
        }
        // This runs before the value check below, so a sheet option in last place gets its own
        // error text, built from an empty value.
        if (printing && parseSheetOption(a, i + 1 < arguments.size() ? arguments[i + 1] : QString(), options, error)) {
            if (!error.isEmpty())
                return std::nullopt;
            // Skips the value that parseSheetOption has read.
            ++i;
            continue;
        }
        const bool hasValue = i + 1 < arguments.size();
        const QString value = hasValue ? arguments[i + 1] : QString();
        if (!hasValue) {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
        if (a == QLatin1String("--type")) {
            const auto type = number(value, 1, 999);
            if (!type) {
                error = QStringLiteral("Ungültiger Listentyp \"%1\".").arg(value);
                return std::nullopt;
            }
            options.listType = *type;
        } else if (a == QLatin1String("--class")) {
            const auto n = number(value, 1, 15);
            if (!n) {
                error = QStringLiteral("Ungültige Klassen-Nr. \"%1\": gültig sind 1 bis 15.").arg(value);
                return std::nullopt;
            }
            // A class named twice is kept once, in the order it was first given.
            if (!options.classes.contains(*n))
                options.classes << *n;
        } else if (a == QLatin1String("--race")) {
            const auto r = number(value, 1, 15);
            if (!r) {
                error = QStringLiteral("Ungültige Wettfahrt-Nr. \"%1\": gültig sind 1 bis 15.").arg(value);
                return std::nullopt;
            }
            options.race = *r;
        } else if (a == QLatin1String("--status")) {
            const auto s = number(value, 0, 2);
            if (!s) {
                error = QStringLiteral("Ungültiger Ergebnis-Status \"%1\": 0 vorläufiges Zwischen-Ergebnis, "
                                       "1 Zwischen-Ergebnis, 2 End-Ergebnis.")
                            .arg(value);
                return std::nullopt;
            }
            options.status = *s;
        } else if (a == QLatin1String("--lang")) {
            if (value == QLatin1String("de"))
                options.language = output::Language::German;
            else if (value == QLatin1String("en"))
                options.language = output::Language::English;
            else {
                error = QStringLiteral("Ungültige Sprache \"%1\": de oder en.").arg(value);
                return std::nullopt;
            }
        } else if (a == QLatin1String("--team-discards")) {
            // number's nullopt is stored as it is, so the check reads the option itself.
            options.teamDiscards = number(value, 0, 3);
            if (!options.teamDiscards) {
                error = QStringLiteral("Ungültige Anzahl Team-Streicher \"%1\": gültig sind 0 bis 3.").arg(value);
                return std::nullopt;
            }
        } else if (printing && a == QLatin1String("--pdf")) {
            options.kind = output::FileKind::Pdf;
            options.folder = value;
            ++outputs;
        } else if (!printing && (a == QLatin1String("--text") || a == QLatin1String("--html"))) {
            // Each output flag is counted, so repeating even the same kind is refused after the
            // loop; the last one's kind and folder would be kept.
            options.kind = a == QLatin1String("--text") ? output::FileKind::Text : output::FileKind::Html;
            options.folder = value;
            ++outputs;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
        // Skips the value used by this option.
        ++i;
    }
    // 0 is the default and --type accepts only 1 to 999, so 0 means no --type was given.
    if (options.listType == 0) {
        error = QStringLiteral("Bitte den Listentyp mit --type angeben.");
        return std::nullopt;
    }
    if (printing && (outputs != 1 || options.folder.trimmed().isEmpty())) {
        error = QStringLiteral("Bitte genau eine PDF-Datei mit --pdf DATEI angeben.");
        return std::nullopt;
    }
    // The print checks run in this order, so a call with several faults reports only the first one
    // it meets.
    if (printing && !output::print::hasPrintedLayout(options.listType)) {
        error = QStringLiteral("Für den Listentyp %1 gibt es keine gedruckte Liste; gedruckt werden die "
                               "Listentypen 11 bis 15, 21 bis 26, 131, 233, 235, 238, 240, 245, 246, 249 und 250.")
                    .arg(options.listType);
        return std::nullopt;
    }
    if (printing && options.listType != 15 && !options.entries.isEmpty()) {
        error = QStringLiteral("--entries gilt nur für die Quittungen (Listentyp 15).");
        return std::nullopt;
    }
    if (printing && options.listType == 15 && options.entries.isEmpty()) {
        error = QStringLiteral("Bitte die Segler der Quittungen mit --entries SCHLÜSSEL,... angeben.");
        return std::nullopt;
    }
    if (printing && (options.listType == output::listtype::kSingleRace || options.listType == 25) &&
        options.race == 0) {
        error = QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!");
        return std::nullopt;
    }
    // print returns here, so its PDF path is never checked against the text or HTML forms.
    if (printing)
        return options;
    // list needs exactly one of --text or --html with a non-empty folder.
    if (outputs != 1 || options.folder.isEmpty()) {
        error = QStringLiteral("Bitte genau eine Ausgabe angeben: --text ORDNER oder --html ORDNER.");
        return std::nullopt;
    }
    const bool text = options.kind == output::FileKind::Text;
    // The chosen kind must exist for the list type: text is checked with hasTextForm, HTML with
    // hasHtmlForm.
    if (text ? !output::hasTextForm(options.listType) : !output::hasHtmlForm(options.listType)) {
        error = QStringLiteral("Der Listentyp %1 hat keine %2.")
                    .arg(options.listType)
                    .arg(text ? QStringLiteral("Text-Datei") : QStringLiteral("HTML-Datei"));
        return std::nullopt;
    }
    // A single-race list needs --race. List type 25 is checked this way only for print.
    if (options.listType == output::listtype::kSingleRace && options.race == 0) {
        error = QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!");
        return std::nullopt;
    }
    return options;
}

bool writeLists(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                const ListOptions& options, const shell::MainSettings* settings, QTextStream& out,
                platform::Progress* progress)
{
    output::ListProducer producer(dm, prompter, report);
    // The producer reads the settings pointer through a callback. The pointer may be nullptr when
    // the program has no settings.
    shell::useProgramSettings(producer, [settings] { return settings; });
    if (progress)
        producer.setProgress(*progress);
    // The callback holds options by reference, which stays valid because the producer lives only
    // for this call.
    producer.setPublicationRecord([&options] { return options.publicationRecord; });
    const store::ClassSettings& classes = dm.classSettings();
    QList<int> chosen = options.classes;
    const bool all = chosen.isEmpty();
    // No --class means every defined class from 1 to kClasses, in number order.
    if (all)
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (classes.isDefined(n))
                chosen << n;
    // A refused team class makes the result false, but the remaining classes are still written.
    bool ok = teamClasses(classes, options, all, chosen, prompter);
    // The folder is created with its parents before any list is made. If that fails, nothing is
    // produced.
    if (!QDir().mkpath(options.folder)) {
        prompter.error(QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.").arg(options.folder));
        return false;
    }
    const QDir folder(options.folder);
    // There is one progress step per chosen class, taken before the checks so that skipped classes
    // still advance it.
    platform::ProgressRun steps(producer.progress(), QStringLiteral("Listen werden geschrieben..."),
                                static_cast<int>(chosen.size()));
    for (const int n : chosen) {
        steps.step();
        // Only classes named by the user can be undefined here, because the every-class list holds
        // defined ones only.
        if (!classes.isDefined(n)) {
            prompter.error(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(n));
            ok = false;
            continue;
        }
        output::ListRequest request;
        request.listType = options.listType;
        request.race = options.race;
        // This call comes after listType and race are set and before status, language and team
        // discards. Status changes only when --status was given, and a missing --team-discards
        // gives 0.
        output::loadClassPrintSettings(dm, n, request);
        if (options.status)
            request.status = static_cast<output::ResultStatus>(*options.status);
        request.language = options.language;
        request.teamDiscards = options.teamDiscards.value_or(0);
        const auto list = producer.produce(n, request, options.kind);
        // produce returns nullopt on any failure, and lastOutcome tells a class without results
        // apart from other failures. For example, --class 3 naming a class with no results makes
        // the call return false.
        if (!list) {
            // Every class by default: a class without results is passed over (after its warning).
            if (!all || producer.lastOutcome() != scoring::ClassRun::Outcome::NoResults)
                ok = false;
            continue;
        }
        // The file name comes from the produced list and is placed inside the chosen folder.
        const QString path = folder.absoluteFilePath(list->fileName);
        if (!producer.writeFile(path, list->bytes, options.kind)) {
            ok = false;
            continue;
        }
        // Only files actually written are printed, one path per line.
        out << path << '\n';
    }
    return ok;
}

bool printLists(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                const ListOptions& options, const shell::MainSettings* settings, QTextStream& out,
                platform::Progress* progress)
{
    output::ListProducer producer(dm, prompter, report);
    shell::useProgramSettings(producer, [settings] { return settings; });
    if (progress)
        producer.setProgress(*progress);
    producer.setPublicationRecord([&options] { return options.publicationRecord; });
    const store::ClassSettings& classes = dm.classSettings();
    QList<int> chosen;
    bool ok = true;
    // Named classes are checked here first, so undefined ones never reach teamClasses.
    for (const int n : options.classes) {
        if (classes.isDefined(n)) {
            chosen << n;
        } else {
            prompter.error(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(n));
            ok = false;
        }
    }
    const bool all = options.classes.isEmpty();
    // The lists of the registration desk and the race committee take primary classes only.
    const int type = options.listType;
    // Types 11 and 21 to 26 are the limited ones. A class whose kind is 'S' is the secondary one.
    const bool primaryOnly = type == 11 || (type >= 21 && type <= 26);
    // When every class is chosen, secondary classes are left out silently. Only a secondary class
    // named by the user is refused below.
    if (all)
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (classes.isDefined(n) && !(primaryOnly && classes[n].kind == QLatin1Char('S')))
                chosen << n;
    if (primaryOnly) {
        // Loops over a copy because removeAll changes chosen.
        for (const int n : QList<int>(chosen)) {
            if (classes[n].kind != QLatin1Char('S'))
                continue;
            prompter.error(QStringLiteral("Die Klassen-Nr. %1 gehört zu einer Sekundär-Klasse!\r"
                                          "Für den gewählten Listentyp sind nur Primär-Klassen zulässig.")
                               .arg(n));
            chosen.removeAll(n);
            ok = false;
        }
        // When only secondary classes were named, nothing is left and the call ends after their
        // errors.
        if (chosen.isEmpty())
            return false;
    }
    // The PDF holds the classes in number order, not in the order they were named.
    std::sort(chosen.begin(), chosen.end());
    // teamClasses is called first so that its errors are shown even when ok is already false.
    ok = teamClasses(classes, options, all, chosen, prompter) && ok;
    // Reached, for example, by a team list with no marked class, or by named classes that were all
    // undefined.
    if (chosen.isEmpty())
        return false;
    output::ListRequest request;
    request.listType = options.listType;
    request.race = options.race;
    request.language = options.language;
    request.teamDiscards = options.teamDiscards.value_or(0);
    request.checkIn = options.checkIn;
    request.pageColumns = options.pageColumns;
    request.emptyLines = options.emptyLines;
    request.entryColumns = options.entryColumns;
    request.boats = options.boats;
    request.firstBoats = options.firstBoats;
    request.withoutClubs = options.withoutClubs;
    request.homeTown = options.homeTown;
    request.receiptEntries = options.entries;
    // As on the Drucken tab: the finish rows are the chosen classes' entries unless given.
    request.finishRows = 0;
    // Sums the entries of the primary classes. For example, class 1 with 12 entries and class 3 of
    // kind 'S' with 8 entries give 12.
    for (const int n : chosen)
        request.finishRows += classes[n].kind == QLatin1Char('S') ? 0 : classes[n].entryCount;
    // A given --zieleinlauf replaces the sum, even when it is 0.
    if (options.finishRows)
        request.finishRows = *options.finishRows;
    // The finish list (22) and the mark control (24) need rows. The count is 0 when --zieleinlauf
    // 0 is given or the classes have no entries.
    if ((request.listType == 22 || request.listType == 24) && request.finishRows == 0) {
        prompter.error(QStringLiteral("Bitte die max. Anzahl Boote für %1 eingegeben!")
                           .arg(request.listType == 22 ? QStringLiteral("den Zieleinlauf")
                                                       : QStringLiteral("die Bahnmarken-Kontrolle")));
        return false;
    }
    std::optional<output::ResultStatus> status;
    if (options.status)
        status = static_cast<output::ResultStatus>(*options.status);
    output::print::PrintedLists lists(producer, dm);
    int skipped = 0;
    // pages fills skipped with the count of items that gave no pages.
    const output::report::PageModel pages = lists.pages(chosen, request, status, &skipped);
    // Every class by default: a class without results is passed over (after its warning). A receipt
    // key without an entry always fails the call.
    if (skipped > 0 && (!all || type == 15))
        ok = false;
    // With no pages at all, no file is made. The message for receipts differs from the one for
    // result lists.
    if (pages.pages.empty()) {
        prompter.error(type == 15 ? QStringLiteral("Keiner der angegebenen Schlüssel gehört zu einer Meldung; es "
                                                   "wurde keine PDF-Datei geschrieben.")
                                  : QStringLiteral("Keine der gewählten Klassen hat eine Ergebnisliste; es wurde "
                                                   "keine PDF-Datei geschrieben."));
        return false;
    }
    const QString title = type == output::listtype::kTeamResults ? QStringLiteral("Gesamt-Ergebnis für Teamwertung")
                          : type == 15                           ? QStringLiteral("Bestätigung / Quittung")
                                                                 : QStringLiteral("Ergebnisliste");
    // Rendering advances the same progress the classes did. Empty bytes mean rendering failed.
    const QByteArray pdf = output::report::PageRenderer::pdf(pages, title, &producer.progress());
    if (pdf.isEmpty()) {
        prompter.error(QStringLiteral("Fehler beim Schreiben der PDF-Datei! "));
        return false;
    }
    // For print, folder holds the path of the PDF file itself.
    if (!producer.writeFile(options.folder, pdf, output::FileKind::Pdf))
        return false;
    // The file can be written while the call still returns false, when some class or key was
    // skipped or refused.
    out << QFileInfo(options.folder).absoluteFilePath() << '\n';
    return ok;
}

} // namespace cli
