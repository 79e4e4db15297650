/*
 * Plans, undoes and carries out a championship final series over the Segler, Klassen and Regatta
 * tables. Every dialogue goes through the prompter. plan() reads the qualification class and
 * resets the edits. checkClassEdit() gives each accepted class its role. takeOver() checks the
 * edits, saves the settings, assigns the roles and then moves every ranked boat into the final or
 * a fleet class. cancel() restores the boats' kept PKl values through clearBoats(). Settings are
 * packed into the first Regatta row; stored() always rereads them and overlays the member
 * qualification class.
 */
#include "scoring/FinalSeriesPlanner.h"

#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "scoring/core/GroupAssignment.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"

#include <algorithm>
#include <climits>
#include <set>

namespace scoring {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;

// Length of a class's race-status string; preparedStatuses() builds or keeps strings of exactly
// this size.
constexpr int kRaces = 15;

// Appended to every fleet message in takeOver(); the leading \r puts it on a line of its own.
QString notHeldLine()
{
    return QStringLiteral("\rAuch wenn das Flottenfinale nicht gesegelt wird, ist die Angabe der Primärklasse "
                          "erforderlich.");
}

// Yields 0 when the stored text does not parse as a class number, so boats without a class count
// as class 0.
int classNumberOf(const QVariant& value)
{
    return store::parseClassNumber(value.toString(), store::kStoredClassNumber).value_or(0);
}

// A class number as the entry fields hold it: empty for none.
QVariant classValue(int n)
{
    // Any number of 0 or below becomes an empty value, so clearing a class and storing "no class"
    // look the same in the table.
    return n > 0 ? QVariant(QString::number(n)) : QVariant();
}

} // namespace

// Maps each edit to its control's object name; an out-of-range enum value falls through the switch
// to an empty name.
QString finalEditName(FinalEdit edit)
{
    switch (edit) {
    case FinalEdit::Race:
        return QStringLiteral("SpinEdFinalWF");
    case FinalEdit::Boats:
        return QStringLiteral("SpinEdFinalBoote");
    case FinalEdit::Multiplier:
        return QStringLiteral("SpinEdPktMulti");
    case FinalEdit::Groups:
        return QStringLiteral("SpinEdFlottGrup");
    case FinalEdit::FinalClass:
        return QStringLiteral("SpinEdFinalPKl");
    case FinalEdit::Fleet1:
        return QStringLiteral("SpinEdFlott1PKl");
    case FinalEdit::Fleet2:
        return QStringLiteral("SpinEdFlott2PKl");
    case FinalEdit::Fleet3:
        return QStringLiteral("SpinEdFlott3PKl");
    case FinalEdit::FleetOverall:
        return QStringLiteral("SpinEdFlottenSKl");
    case FinalEdit::Overall:
        return QStringLiteral("SpinEdGesamtSKl");
    }
    return QString();
}

// Only the six class edits hold a class; Race, Boats, Multiplier and Groups give 0, which
// checkClassEdit() reads as "nothing to check".
int FinalParameters::classOf(FinalEdit edit) const
{
    switch (edit) {
    case FinalEdit::FinalClass:
        return finalClass;
    case FinalEdit::Fleet1:
        return fleetClasses[0];
    case FinalEdit::Fleet2:
        return fleetClasses[1];
    case FinalEdit::Fleet3:
        return fleetClasses[2];
    case FinalEdit::FleetOverall:
        return fleetOverallClass;
    case FinalEdit::Overall:
        return overallClass;
    default:
        return 0;
    }
}

// Mirror of classOf(); a non-class edit is silently ignored, so setClass(edit, 0) after a refused
// check only ever clears a class field.
void FinalParameters::setClass(FinalEdit edit, int classNumber)
{
    switch (edit) {
    case FinalEdit::FinalClass:
        finalClass = classNumber;
        break;
    case FinalEdit::Fleet1:
        fleetClasses[0] = classNumber;
        break;
    case FinalEdit::Fleet2:
        fleetClasses[1] = classNumber;
        break;
    case FinalEdit::Fleet3:
        fleetClasses[2] = classNumber;
        break;
    case FinalEdit::FleetOverall:
        fleetOverallClass = classNumber;
        break;
    case FinalEdit::Overall:
        overallClass = classNumber;
        break;
    default:
        break;
    }
}

FinalSeriesPlanner::FinalSeriesPlanner(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
{}

// Settings come from the Regatta table on every call, so they reflect the last save. The
// qualification class is then overwritten with the member value kept by plan() or
// setQualificationClass().
store::FinalSeriesSettings FinalSeriesPlanner::stored() const
{
    store::FinalSeriesSettings settings = store::storedFinalSeries(m_dm.table(store::TableId::Regatta));
    settings.qualificationClass = m_qualificationClass;
    return settings;
}

// Copies the stored settings into the edits. fleetGroups is clamped into 1..3, so a stored 0 shows
// as 1 and a stored 5 shows as 3; that keeps fleetClasses indexing in range.
void FinalSeriesPlanner::loadStored()
{
    const store::FinalSeriesSettings fs = stored();
    m_parameters.finalRace = fs.finalRace;
    m_parameters.finalBoats = fs.finalBoats;
    m_parameters.multiplier = fs.multiplier;
    m_parameters.fleetGroups = std::clamp(fs.fleetGroups, 1, 3);
    m_parameters.finalClass = fs.finalClass;
    m_parameters.fleetClasses = fs.fleetClasses;
    m_parameters.fleetOverallClass = fs.fleetOverallClass;
    m_parameters.overallClass = fs.overallClass;
}

// Starts from stored() so that fields without an edit (finalScored, fleetFinalNotHeld,
// qualification class) pass through unchanged to saveSettings().
store::FinalSeriesSettings FinalSeriesPlanner::settingsOfEdits() const
{
    store::FinalSeriesSettings fs = stored();
    fs.finalRace = m_parameters.finalRace;
    fs.finalBoats = m_parameters.finalBoats;
    fs.multiplier = m_parameters.multiplier;
    fs.fleetGroups = m_parameters.fleetGroups;
    fs.finalClass = m_parameters.finalClass;
    fs.fleetClasses = m_parameters.fleetClasses;
    // Classes of groups beyond the number of groups are not part of the final series.
    for (int g = m_parameters.fleetGroups; g < 3; ++g)
        fs.fleetClasses[static_cast<size_t>(g)] = 0;
    // Example: with fleetGroups 2, fleetClasses[2] has just been set to 0, even if its edit still
    // shows a class from an earlier three-group plan.
    fs.fleetOverallClass = m_parameters.fleetOverallClass;
    fs.overallClass = m_parameters.overallClass;
    return fs;
}

// Returns an empty list when Segler is closed. Callers such as plan() test for that before reading
// the first entry.
std::vector<store::RowId> FinalSeriesPlanner::rankOrder() const
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    std::vector<store::RowId> order;
    if (!segler.isOpen())
        return order;
    // A missing or non-numeric GesamtRg reads as 0 through toInt(), which the sort below treats as
    // unranked.
    const int rank = segler.def().fieldIndex(QStringLiteral("GesamtRg"));
    const auto pkl = static_cast<size_t>(segler.def().fieldIndex(QStringLiteral("PKl")));
    const store::ClassSettings& classes = m_dm.classSettings();
    std::vector<std::pair<int, store::RowId>> ranked;
    for (const store::RowId id : segler.order(QString())) {
        // Boats of classes outside the championship (another fleet of the same regatta) keep
        // their class and take no place.
        const int primary = classNumberOf(segler.row(id)->at(pkl));
        // Only boats whose PKl names a defined class flagged championshipFinal are ranked; this is
        // the same flag classCheckFails() demands of every final-series class.
        if (!classes.isDefined(primary) || !classes[primary].championshipFinal)
            continue;
        ranked.emplace_back(segler.row(id)->at(static_cast<size_t>(rank)).toInt(), id);
    }
    // A boat without a rank has not been scored in the qualification: it goes behind every ranked one.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        // Unranked entries (rank 0 or below) sort as INT_MAX. Ranks 3, 0, 1 come out as 1, 3, 0,
        // and stable_sort keeps unranked boats in the table's own order.
        const int ra = a.first > 0 ? a.first : INT_MAX;
        const int rb = b.first > 0 ? b.first : INT_MAX;
        return ra < rb;
    });
    for (const auto& [r, id] : ranked)
        order.push_back(id);
    return order;
}

// The journal action scope lives until the method returns.
bool FinalSeriesPlanner::plan()
{
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Finale eingeteilt"));
    const std::vector<store::RowId> order = rankOrder();
    if (!order.empty()) {
        const store::Table& segler = m_dm.table(store::TableId::Segler);
        const int pkl = segler.def().fieldIndex(QStringLiteral("PKl"));
        // The best-ranked boat's PKl becomes the qualification class before the question below. It
        // therefore stays set even if the user cancels.
        m_qualificationClass = classNumberOf(segler.row(order.front())->at(static_cast<size_t>(pkl)));
    }
    const Answer answer = m_prompter.ask(
        MessageKind::Confirmation,
        QStringLiteral(
            "WICHTIG!\rDas Gesamtergebnis der Qualifikation muß als letzte Wertung durchgeführt worden sein,\r"
            "bevor die Parameter für die Finalwettfahrt gesetzt werden!\r\rEs ist sehr zu empfehlen, dass Sie nach "
            "Abschluß der Qualifikationswettfahrten\reine Sicherungskopie der Regatta-Dateigruppe erstellen!\rBei "
            "eventuellen Wertungsproblemen der Finalwettfahrt können Sie dann auf die Sicherungskopie zurückgreifen."
            "\r\rMöchten Sie die Vorbereitung des Finales fortsetzen  o d e r  diesen Vorgang abbrechen, um eine "
            "Sicherungskopie zu erstellen?"),
        Buttons::YesCancel);
    // Any answer other than Yes, including Cancel, leaves the edits, roles and boats untouched.
    if (answer != Answer::Yes)
        return false;
    // A fresh plan starts from the defaults (10 final boats, multiplier 2, one group, no classes)
    // with roles 3 to 5 cleared. Nothing is saved to the table until takeOver() or cancel().
    m_parameters = defaults();
    clearFinalRoles();
    return true;
}

// Three outcomes: refused once the final has been scored; after confirmation, a full undo of a
// planned final; otherwise only the edits are reset and saved.
bool FinalSeriesPlanner::cancel()
{
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Finale aufgehoben"));
    // Read before anything is reset; clearBoats() needs the old final and fleet classes to find
    // the boats to clear.
    const store::FinalSeriesSettings was = stored();
    if (was.finalScored) {
        m_prompter.information(QStringLiteral(
            "Die Finalwettfahrt wurde bereits gewertet!\r\rDie Parameter des Finales können  n i c h t  mehr geändert "
            "werden!\rWenn eine Änderung der Finalwertung zwingend erforderlich ist, so muß auf die\r"
            "Sicherungskopie, die nach Abschluß der Qualifikationswettfahrten erstellt wurde,\rzurückgegriffen "
            "werden.\rAuf der Basis der Sicherungskopie müssen die Parameter und Ergebnisse des Finales\rerneut "
            "eingegeben werden und der Wertungslauf der Finalwettfahrt durchgeführt werden."));
        // A scored final can no longer be changed here; false tells the caller to check the box
        // again.
        return false;
    }
    if (was.planned) {
        if (m_prompter.confirm(QStringLiteral("Die nächste Wettfahrt ist als Finale geplant!\rMöchten Sie die "
                                              "Planung des Finales ändern oder rückgängig machen?")) != Answer::Yes)
            return false;
        m_parameters = defaults();
        clearFinalRoles();
        // Must follow the reset but use `was`, because m_parameters no longer names the classes
        // the boats were moved into.
        clearBoats(was);
        // Writes planned and finalScored as false, with the default edits packed in ResA20.
        saveSettings(false, false, false);
        return true;
    }
    m_parameters = defaults();
    saveSettings(false, false, false);
    return true;
}

// Roles 3 (final class), 4 (fleet group class) and 5 (secondary class) are the ones
// checkClassEdit() hands out. Other role values are left as they are.
void FinalSeriesPlanner::clearFinalRoles()
{
    store::ClassSettings& classes = m_dm.classSettings();
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (classes[n].finalRole >= 3 && classes[n].finalRole <= 5)
            classes[n].finalRole = 0;
}

// Checks run in a fixed order and stop at the first failure with one error message. The order is
// range, existence, primary or secondary kind, the championshipFinal flag, then conflicts between
// the final class and the fleet classes.
bool FinalSeriesPlanner::classCheckFails(FinalEdit edit, int n)
{
    // Only the upper bound is tested here; 0 never arrives because checkClassEdit() returns early
    // for it.
    if (n > store::ClassSettings::kClasses) {
        m_prompter.error(QStringLiteral("Ungültige Klassennummer!\r1 bis 15 sind gültige Klassennummern."));
        return true;
    }
    const store::ClassSettings& classes = m_dm.classSettings();
    if (!classes.isDefined(n)) {
        m_prompter.error(QStringLiteral("Klassennummer %1 existiert nicht!\rDie Klassen für die Finalwertung müssen in "
                                        "der Funktion \"Klassen\" definiert werden.")
                             .arg(n));
        return true;
    }
    // Only FleetOverall and Overall take a secondary class (kind 'S'); every other class edit
    // needs a primary class.
    const bool wantsSecondary = edit == FinalEdit::FleetOverall || edit == FinalEdit::Overall;
    const bool secondary = classes[n].kind == QLatin1Char('S');
    if (!wantsSecondary && secondary) {
        m_prompter.error(QStringLiteral("Klassennummer %1 ist eine Sekundärklasse!").arg(n));
        return true;
    }
    if (wantsSecondary && !secondary) {
        m_prompter.error(QStringLiteral("Klassennummer %1 ist eine Primärklasse!").arg(n));
        return true;
    }
    if (!classes[n].championshipFinal) {
        m_prompter.error(QStringLiteral("Die Klassennummer %1 wurde nicht als MO_F-Klasse gekenzeichnet!").arg(n));
        return true;
    }
    if (edit == FinalEdit::FinalClass) {
        // Only the fleet classes of the groups in use count. With fleetGroups 1, a stale class
        // left in fleetClasses[1] does not block the final class.
        for (int g = 0; g < m_parameters.fleetGroups && g < 3; ++g)
            if (m_parameters.fleetClasses[static_cast<size_t>(g)] == n) {
                m_prompter.error(
                    QStringLiteral("Die Klassennummer %1 ist zur Wertung des Flottenfinales vorgesehen!").arg(n));
                return true;
            }
    }
    // The reverse conflict: a fleet group may not reuse the class already chosen for the final.
    if ((edit == FinalEdit::Fleet1 || edit == FinalEdit::Fleet2 || edit == FinalEdit::Fleet3) &&
        m_parameters.finalClass == n) {
        m_prompter.error(QStringLiteral("Die Klassennummer %1 ist zur Wertung des Finales vorgesehen!").arg(n));
        return true;
    }
    return false;
}

// A class of 0 means "none" and is always accepted. A refused class is reset to 0 so the edit no
// longer shows it.
bool FinalSeriesPlanner::checkClassEdit(FinalEdit edit)
{
    const int n = m_parameters.classOf(edit);
    if (n == 0)
        return true;
    if (classCheckFails(edit, n)) {
        m_parameters.setClass(edit, 0);
        return false;
    }
    // Role 3 for the final class and 4 for any fleet group. Role 5 is the fallback for
    // FleetOverall and Overall, the only other edits with a class.
    int role = 5;
    if (edit == FinalEdit::FinalClass)
        role = 3;
    else if (edit == FinalEdit::Fleet1 || edit == FinalEdit::Fleet2 || edit == FinalEdit::Fleet3)
        role = 4;
    // The role is set as soon as the edit is accepted; prepareClasses() later picks classes by
    // role 3 or higher.
    m_dm.classSettings()[n].finalRole = role;
    return true;
}

// Only warns; any boat count is kept, and 10 passes without a message.
void FinalSeriesPlanner::checkBoatsEdit()
{
    const int n = m_parameters.finalBoats;
    if (n == 10)
        return;
    m_prompter.warning(QStringLiteral("Sie haben %1 für das Finale geplant.\rBitte beachten Sie, dass die MO-F "
                                      "die 10 punktbesten Boote für das Finale vorsieht.\r\rBei Bedarf kann mit "
                                      "Luvora allerdings auch eine von 10 abweichende Bootezahl als Finale gewertet "
                                      "werden.")
                           .arg(platform::numbers::counted(n, QStringLiteral("Boot"), QStringLiteral("Boote"))));
}

// Every missing parameter gets its own error, so one call can show several messages. The caller
// receives the list to mark those edits.
std::optional<std::vector<FinalEdit>> FinalSeriesPlanner::takeOver()
{
    const FinalParameters& p = m_parameters;
    std::vector<FinalEdit> missing;
    const auto require = [&](bool given, FinalEdit edit, const QString& text) {
        if (given)
            return;
        m_prompter.error(text);
        missing.push_back(edit);
    };
    require(p.finalRace != 0, FinalEdit::Race, QStringLiteral("Bitte wählen Sie die Wettfahrt für das Finale!"));
    require(p.finalClass != 0, FinalEdit::FinalClass,
            QStringLiteral("Für das Finale muß eine Primärklassen-Nr. angegeben werden!"));
    require(p.fleetClasses[0] != 0, FinalEdit::Fleet1,
            QStringLiteral("Für das Flottenfinale muß eine Primärklassen-Nr. angegeben werden!") + notHeldLine());
    // Group 2 is required only when fleetGroups is 2 or more, and group 3 only when it is 3. The
    // fleet-overall secondary class is needed whenever there is more than one group.
    require(p.fleetGroups < 2 || p.fleetClasses[1] != 0, FinalEdit::Fleet2,
            QStringLiteral("Da das Flottenfinale in Gruppen gesegelt werden soll, muß eine Primärklassen-Nr. für die "
                           "Gruppe 2 angegeben werden!") +
                notHeldLine());
    require(p.fleetGroups < 3 || p.fleetClasses[2] != 0, FinalEdit::Fleet3,
            QStringLiteral("Das Flottenfinale soll in drei Gruppen gesegelt werden. Es muß eine Primärklassen-Nr. für "
                           "die Gruppe 3 angegeben werden!") +
                notHeldLine());
    require(p.fleetGroups < 2 || p.fleetOverallClass != 0, FinalEdit::FleetOverall,
            QStringLiteral("Das Flottenfinale soll in Gruppen gesegelt werden. Es muß eine Sekundärklassen-Nr. zur "
                           "Ermittlung des Gruppengesamtergebnisses angegeben werden!") +
                notHeldLine());
    // A non-empty list means nothing was saved or moved.
    if (!missing.empty())
        return missing;

    // The state after the qualification is kept in a copy of the file group before the boats move.
    if (m_backup) {
        // Without a backup hook this step is skipped entirely. With one, a failed copy lets the
        // user choose between going on and giving up.
        if (const std::optional<QString> copy = m_backup()) {
            m_prompter.information(
                QStringLiteral("Vor der Übernahme der Parameter wurde eine Sicherungskopie der Regatta-Dateigruppe "
                               "mit dem Stand nach der Qualifikation angelegt:\r\r%1\r\rBei Wertungsproblemen der "
                               "Finalwettfahrt können Sie diese Datei-Gruppe öffnen.")
                    .arg(*copy));
        } else if (m_prompter.ask(MessageKind::Warning,
                                  QStringLiteral("Es konnte keine Sicherungskopie der Regatta-Dateigruppe angelegt "
                                                 "werden!\r\rMöchten Sie die Parameter trotzdem übernehmen?"),
                                  Buttons::YesNo) != Answer::Yes) {
            // nullopt marks that the user stopped at the backup question, which is different from
            // missing edits.
            return std::nullopt;
        }
    }

    // The settings are saved first, so that the roles follow them.
    saveSettings(true, stored().finalScored, stored().fleetFinalNotHeld);
    // Reread after saving, so roles, class preparation and boat assignment all work from the same
    // packed settings.
    const store::FinalSeriesSettings fs = stored();
    m_dm.classSettings().assignFinalRoles(fs);
    // Must follow assignFinalRoles(), because prepareClasses() selects the classes by their role.
    prepareClasses(fs);
    assignBoats(fs);
    // The list is empty here; an empty result means the take-over was done.
    return missing;
}

// A full 15-character qualification status string is copied with every '1' turned into '2'.
// Otherwise a fresh string is built: with finalRace 4 it is "222" followed by twelve '0'. A
// finalRace of 1 or less gives all '0'.
QString FinalSeriesPlanner::preparedStatuses(const QString& qualificationStatuses, int finalRace)
{
    if (qualificationStatuses.size() == kRaces) {
        QString statuses = qualificationStatuses;
        statuses.replace(QLatin1Char('1'), QLatin1Char('2'));
        return statuses;
    }
    QString statuses(kRaces, QLatin1Char('0'));
    for (int r = 1; r < finalRace && r <= kRaces; ++r)
        statuses[r - 1] = QLatin1Char('2');
    return statuses;
}

// The position counts fleet boats only, from 0; assignBoats() subtracts the finalists before
// calling.
int FinalSeriesPlanner::fleetGroupOf(int position, int groups)
{
    return meanderGroup(position, groups);
}

// Gives every final-series class (role 3 or higher) the qualification class's race statuses and
// discard count. The other Klassen rows are left alone.
void FinalSeriesPlanner::prepareClasses(const store::FinalSeriesSettings& fs)
{
    store::Table& klassen = m_dm.table(store::TableId::Klassen);
    if (!klassen.isOpen())
        return;
    const auto& d = klassen.def();
    const auto nr = static_cast<size_t>(d.fieldIndex(QStringLiteral("KlNr")));
    const auto statusField = static_cast<size_t>(d.fieldIndex(QStringLiteral("Gewert_Wf")));
    const auto discardsField = static_cast<size_t>(d.fieldIndex(QStringLiteral("Anz_Strei")));
    QString qualification;
    int discards = 0;
    // When the qualification class has no Klassen row, the statuses stay empty and discards stay
    // 0. The statuses are then built from finalRace alone.
    if (const auto id = klassen.findKey({fs.qualificationClass})) {
        qualification = klassen.row(*id)->at(statusField).toString();
        discards = klassen.row(*id)->at(discardsField).toInt();
    }
    const QString statuses = preparedStatuses(qualification, fs.finalRace);
    store::ClassSettings& classes = m_dm.classSettings();
    // Changes are collected first and applied in one transaction, so the loop over rows() does not
    // see its own updates.
    std::vector<std::pair<store::RowId, store::Row>> changed;
    for (const auto& [id, row] : klassen.rows()) {
        const int n = row[nr].toInt();
        if (!classes.isDefined(n) || !classes[n].championshipFinal || classes[n].finalRole < 3)
            continue;
        store::Row updated = row;
        updated[statusField] = statuses;
        updated[discardsField] = discards;
        changed.emplace_back(id, std::move(updated));
    }
    store::Transaction tx({&klassen});
    for (auto& [id, row] : changed) {
        // The in-memory class settings get the same discard count as the table row.
        classes[row[nr].toInt()].discards = discards;
        klassen.update(id, std::move(row));
    }
    tx.commit();
    m_dm.markModified();
}

// Deals out the boats in rankOrder(); m_assignment is rebuilt from scratch and is left empty when
// Segler is closed.
void FinalSeriesPlanner::assignBoats(const store::FinalSeriesSettings& fs)
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    m_assignment.clear();
    if (!segler.isOpen())
        return;
    const auto& d = segler.def();
    const auto key = static_cast<size_t>(d.fieldIndex(QStringLiteral("SSNr")));
    const auto rank = static_cast<size_t>(d.fieldIndex(QStringLiteral("GesamtRg")));
    const auto pkl = static_cast<size_t>(d.fieldIndex(QStringLiteral("PKl")));
    const auto savePkl = static_cast<size_t>(d.fieldIndex(QStringLiteral("SavePKl")));
    const auto sk1 = static_cast<size_t>(d.fieldIndex(QStringLiteral("SK1")));
    const auto sk2 = static_cast<size_t>(d.fieldIndex(QStringLiteral("SK2")));
    const bool groups = fs.fleetGroups > 1;
    const std::vector<store::RowId> order = rankOrder();
    std::vector<std::pair<store::RowId, store::Row>> changed;
    int position = 0;
    for (const store::RowId id : order) {
        ++position;
        store::Row row = *segler.row(id);
        FinalAssignment a;
        a.key = row[key].toString();
        a.rank = row[rank].toInt();
        // The class the boat sailed the qualification in comes back when the planning is undone.
        if (row[savePkl].toString().trimmed().isEmpty())
            row[savePkl] = row[pkl];
        // Example with finalBoats 10 and three groups: places 1 to 10 go to the final class. Place
        // 11 is fleet position 0 and place 12 is position 1, each passed to fleetGroupOf() with 3
        // groups.
        if (position <= fs.finalBoats) {
            a.primary = fs.finalClass;
            // With groups, finalists lose SK2, while fleet boats get the fleet-overall class
            // there. With a single group, SK2 is left as it was.
            if (groups)
                row[sk2] = QVariant();
        } else if (!groups) {
            a.primary = fs.fleetClasses[0];
            a.fleetGroup = 1;
        } else {
            // The group number is used 1-based to index fleetClasses, so fleetGroupOf() must
            // return 1 to the group count.
            a.fleetGroup = fleetGroupOf(position - fs.finalBoats - 1, std::min(fs.fleetGroups, 3));
            a.primary = fs.fleetClasses[static_cast<size_t>(a.fleetGroup - 1)];
            row[sk2] = classValue(fs.fleetOverallClass);
        }
        row[pkl] = classValue(a.primary);
        // Every ranked boat, finalist or fleet, gets the overall secondary class in SK1.
        row[sk1] = classValue(fs.overallClass);
        changed.emplace_back(id, std::move(row));
        m_assignment.push_back(a);
    }
    store::Transaction tx({&segler});
    for (auto& [id, row] : changed)
        segler.update(id, std::move(row));
    tx.commit();
    m_dm.markModified();
    // Called after the commit so the counts see the new classes.
    m_dm.recountEntries();
}

// Undoes assignBoats() using the settings as they were before the reset in cancel().
void FinalSeriesPlanner::clearBoats(const store::FinalSeriesSettings& was)
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    if (!segler.isOpen())
        return;
    const auto& d = segler.def();
    const auto pkl = static_cast<size_t>(d.fieldIndex(QStringLiteral("PKl")));
    const auto savePkl = static_cast<size_t>(d.fieldIndex(QStringLiteral("SavePKl")));
    const auto sk1 = static_cast<size_t>(d.fieldIndex(QStringLiteral("SK1")));
    const auto sk2 = static_cast<size_t>(d.fieldIndex(QStringLiteral("SK2")));
    // The boats in the final and fleet classes: those the take-over moved have their class of the
    // qualification kept; a boat without it (moved before it was kept) is left without a class.
    std::set<int> finalClasses{was.finalClass};
    for (int g = 0; g < was.fleetGroups && g < 3; ++g)
        finalClasses.insert(was.fleetClasses[static_cast<size_t>(g)]);
    // Class 0 is dropped so that boats with no or unparseable PKl, which classNumberOf() reads as
    // 0, are not caught.
    finalClasses.erase(0);
    std::vector<std::pair<store::RowId, store::Row>> changed;
    for (const auto& [id, stored] : segler.rows()) {
        store::Row row = stored;
        const bool kept = !row[savePkl].toString().trimmed().isEmpty();
        // Boats neither moved (no SavePKl) nor in a final or fleet class are skipped. A moved boat
        // is restored even if its class has changed since.
        if (!kept && finalClasses.count(classNumberOf(row[pkl])) == 0)
            continue;
        // SavePKl is emptied after restoring, so a later take-over stores the qualification class
        // again.
        row[pkl] = kept ? row[savePkl] : QVariant();
        row[savePkl] = QVariant();
        row[sk1] = QVariant();
        // SK2 is cleared only when groups were used, matching assignBoats(), which touches SK2
        // only in that case.
        if (was.fleetGroups > 1)
            row[sk2] = QVariant();
        // Only rows that really differ are written.
        if (row != stored)
            changed.emplace_back(id, std::move(row));
    }
    store::Transaction tx({&segler});
    for (auto& [id, row] : changed)
        segler.update(id, std::move(row));
    tx.commit();
    m_dm.markModified();
    m_dm.recountEntries();
}

// Writes the edits as packed settings, together with the planned and finalScored flags, into the
// first Regatta row. Other header rows are never touched.
void FinalSeriesPlanner::saveSettings(bool planned, bool finalScored, bool fleetNotHeld)
{
    store::FinalSeriesSettings fs = settingsOfEdits();
    fs.fleetFinalNotHeld = fleetNotHeld;
    store::Table& header = m_dm.table(store::TableId::Regatta);
    // With a closed or empty header nothing is written, but the qualification class is still
    // passed to its hook.
    if (header.isOpen() && !header.rows().empty()) {
        const auto& [id, stored] = *header.rows().begin();
        store::Row row = stored;
        const auto& d = header.def();
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("ResB3")))] = planned;
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("ResB4")))] = finalScored;
        row[static_cast<size_t>(d.fieldIndex(QStringLiteral("ResA20")))] = fs.pack();
        // The row is written, and the data module marked modified, only when a value changed.
        if (row != stored) {
            header.update(id, std::move(row));
            m_dm.markModified();
        }
    }
    if (m_storeQualification)
        m_storeQualification(m_qualificationClass);
}

// Rewrites only the packed settings, based on stored() rather than the edits. Unsaved edit changes
// and the ResB3/ResB4 flags are therefore left as they are.
void FinalSeriesPlanner::setFleetFinalNotHeld(bool notHeld)
{
    const store::FinalSeriesSettings fs = stored();
    store::Table& header = m_dm.table(store::TableId::Regatta);
    if (header.isOpen() && !header.rows().empty()) {
        store::FinalSeriesSettings changed = fs;
        changed.fleetFinalNotHeld = notHeld;
        const auto& [id, stored] = *header.rows().begin();
        store::Row row = stored;
        row[static_cast<size_t>(header.def().fieldIndex(QStringLiteral("ResA20")))] = changed.pack();
        if (row != stored) {
            header.update(id, std::move(row));
            m_dm.markModified();
        }
    }
    if (m_storeQualification)
        m_storeQualification(m_qualificationClass);
    // Each case explains the next scoring step. Its message is shown even when the header could
    // not be written.
    if (notHeld)
        m_prompter.information(QStringLiteral(
            "Das Flottenfinale wurde nicht durchgeführt, obwohl das Finale der punktbesten Boote gültig gewertet "
            "wurde!\r\rIn der Funktion \"Wertung\" führen Sie bitte eine Wertung der Finalwettfahrt der Flottenklasse "
            "durch,\rdamit jedem Boot der Flotte die vorgesehenen 20 Punkte zugeordnet werden!\rErgebnisse müssen "
            "hierfür nicht eingegeben werden."));
    else
        m_prompter.information(QStringLiteral("Das Flottenfinale wurde gesegelt und soll gewertet werden!\r\rFür die "
                                              "Flottenklasse die Ergebnisse der Finalwettfahrt eingeben und den "
                                              "Wertungslauf durchführen!"));
}

// Only shows the help message; no data is read or changed.
void FinalSeriesPlanner::showHelp()
{
    m_prompter.information(QStringLiteral(
        "Für eine sichere Durchführung einer MO-Final-Wertung ist ein gutes Verständnis dieser\rAnwendungsfunktion "
        "sehr WICHTIG!\r\rBitte rufen Sie die HILFE auf und lesen Sie den Abschnitt \"Funktionsbeschreibung / Funktion "
        "MO-Finale\".\rIm Installationsverzeichnis von Luvora finden Sie Datenbeispiele im Unterverzeichnis\r\"Beisp "
        "\\\\ MO-Finale\", die die einzelnen Phasen dieser Wertung zeigen.\rDie Datenbeispiele sind wiederum in der "
        "Hilfe im Abschnitt \"Datenbeispiele / Beispiel MO-Finale\" erklärt."));
}

} // namespace scoring
