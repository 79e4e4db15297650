/*
 * Carries out the group splits of a regatta on the entries table. It checks the class setup,
 * qualification ranks and race state, assigns each boat a primary class (PKl), the overall
 * secondary class (SK1) and for fixed groups a letter (Gruppe), and stores the GroupSettings in
 * the header. Every change to the store goes through write, which runs the work in one journal
 * action and one transaction over the entries, classes and regatta tables, while the SeGr view's
 * controls are disabled. Before writing, each operation first filters the grid rows through fleet
 * and runs its checks, which may prompt the user; a refusal or a failed check returns false with
 * nothing written. The cell editors at the end do the same for single boats.
 */
#include "scoring/groups/GroupSplitter.h"

#include "platform/ErrorReport.h"
#include "platform/Prompter.h"
#include "scoring/core/GroupAssignment.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/rules/ValueChecks.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <random>

namespace scoring {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;

// Step of the error report for the writes of a group split.
constexpr int kWriteStep = 281;
// `QualRg` is a small integer field.
constexpr int kMostQualificationRank = 32767;

const QString kWizardCancelled = QStringLiteral("Der Dialog zur Gruppenbildung wird abgebrochen!");
const QString kFinalCancelled = QStringLiteral("Der Dialog zur Vorbereitung der Finalläufe wird abgebrochen!");

bool contains(const std::vector<int>& numbers, int n)
{
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

} // namespace

GroupSplitter::GroupSplitter(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_report(report)
    , m_run(dm, prompter, report)
{}

GroupClasses GroupSplitter::classes() const
{
    return GroupClasses::of(m_dm.classSettings());
}

GroupSettings GroupSplitter::settings() const
{
    return GroupSettings::read(m_dm);
}

// Races count as sailed when the header flag is set, or when any group class's Gewert_Wf status
// string holds a '1' or '2'. Class numbers without a row in the classes table are skipped.
bool GroupSplitter::racesSailed() const
{
    if (settings().racesSailed)
        return true;
    const store::Table& klassen = m_dm.table(store::TableId::Klassen);
    if (!klassen.isOpen())
        return false;
    const int statusField = klassen.def().fieldIndex(QStringLiteral("Gewert_Wf"));
    for (const int k : classes().groups) {
        const auto id = klassen.findKey({k});
        if (!id)
            continue;
        const QString statuses = (*klassen.row(*id))[static_cast<size_t>(statusField)].toString();
        if (statuses.contains(QLatin1Char('1')) || statuses.contains(QLatin1Char('2')))
            return true;
    }
    return false;
}

// The missing overall class is reported first. Changing groups need one primary class per planned
// group, e.g. 3 planned with 2 defined fails. Fixed groups always need exactly two, whatever
// plannedGroups is.
bool GroupSplitter::checkClasses(bool fixedGroups, int plannedGroups)
{
    const GroupClasses c = classes();
    const int count = static_cast<int>(c.groups.size());
    if (c.overall == 0) {
        m_prompter.error(QStringLiteral("Es existiert keine Sekundärklasse mit Kennzeichen \"Gr-W\"!\rEine "
                                        "Sekundärklasse mit Kennzeichen \"Gr-W\" wird aber zur Bildung des "
                                        "Gesamtergebnisses benötigt!\r\r") +
                         kWizardCancelled);
        return false;
    }
    if (!fixedGroups && count < plannedGroups) {
        m_prompter.error(QStringLiteral("Sie haben  %1  Gruppen geplant, ").arg(plannedGroups) +
                         QStringLiteral("es ist/sind aber nur  %1  Primärklasse(n) definiert!").arg(count) +
                         QStringLiteral("\rFür jede Gruppe muß eine Primärklasse mit Kennzeichen \"Gr-W\" "
                                        "definiert sein!\r\r") +
                         kWizardCancelled);
        return false;
    }
    if (fixedGroups && count < 2) {
        m_prompter.error(QStringLiteral("Es ist nur  %1  Primärklasse mit Kennzeichen \"Gr-W\" definiert!\rFür "
                                        "diese Art der Gruppenwertung werden aber  2  Primärklassen benötigt!\r\r")
                             .arg(count) +
                         kWizardCancelled);
        return false;
    }
    return true;
}

// A boat is kept when any of its defined classes (PKl, SK1..SK5) carries the group mark, or when
// it has no defined class at all. Boats only in unmarked classes drop out. Empty, non-numeric or
// undefined class numbers are ignored.
GroupSplitter::Rows GroupSplitter::fleet(const Rows& rows) const
{
    const store::ClassSettings& all = m_dm.classSettings();
    Rows boats;
    boats.reserve(rows.size());
    for (const store::RowId id : rows) {
        bool inClass = false;
        bool inGroupClass = false;
        for (const char* field : {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"}) {
            bool ok = false;
            const int k = value(id, field).toInt(&ok);
            if (!ok || !all.isDefined(k))
                continue;
            inClass = true;
            inGroupClass = inGroupClass || all[k].groupScoring;
        }
        if (inGroupClass || !inClass)
            boats.push_back(id);
    }
    return boats;
}

bool GroupSplitter::checkQualification(const Rows& rows)
{
    for (const store::RowId id : fleet(rows)) {
        // Empty or non-numeric ranks convert to 0, so they fail the same way as a rank of 0 or
        // less.
        if (value(id, "QualRg").toInt() <= 0) {
            m_prompter.error(QStringLiteral("Der Qualifikations-Rang (\"Quali\"-Spalte) wurde lückenhaft "
                                            "eingetragen!\rFür jeden Segler muß hier ein Wert eingetragen werden (z. "
                                            "B. Platz in der Aktuellen Rangliste).\r\r") +
                             kWizardCancelled);
            return false;
        }
    }
    return true;
}

bool GroupSplitter::checkFirstSplit()
{
    if (!racesSailed())
        return true;
    m_prompter.error(QStringLiteral("In der Gruppenwertung wurden bereits Wettfahrten gesegelt und gewertet!\rEine "
                                    "\"Gruppenbildung vor dem ersten Start\" ist nicht mehr möglich!\r\rBitte "
                                    "Starten Sie den Dialog \"Neue Gruppenbildung nach gesegelten Wettfahrten\"!"));
    return false;
}

bool GroupSplitter::checkNewSplit(bool finalRuns)
{
    // Once final runs are set up, the user must confirm any change; anything but Yes stops here
    // before the race check.
    if (settings().kind == groupkind::Final) {
        const QString caution =
            finalRuns ? QStringLiteral("Vorsicht! Wenn bereits Finalläufe gewertet wurden, kann eine Änderung der "
                                       "Gruppen zu Fehlern führen!")
                      : QStringLiteral("Vorsicht! Eine Änderung der Gruppen kann zu Fehlern führen!");
        if (m_prompter.ask(MessageKind::Warning,
                           QStringLiteral("In der Gruppenwertung haben bereits die Finalläufe begonnen!\r") + caution +
                               QStringLiteral("\r\rMöchten Sie trotzdem Änderungen vornehmen?"),
                           Buttons::YesNo) != Answer::Yes)
            return false;
    }
    if (!racesSailed()) {
        m_prompter.error(QStringLiteral("In der Gruppenwertung wurden bisher noch keine Wettfahrten gesegelt und "
                                        "gewertet!\rBitte Starten Sie den Dialog \"Gruppenbildung vor dem ersten "
                                        "Start\"!"));
        return false;
    }
    // Final runs pick their own gold and silver classes, so the group class count is not checked
    // for them.
    if (finalRuns)
        return true;
    const GroupSettings s = settings();
    return checkClasses(s.fixedGroups(), s.groups);
}

// Returns the trimmed text of a field of an entries row, or an empty string when the row no longer
// exists.
QString GroupSplitter::value(store::RowId row, const char* field) const
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::Row* r = segler.row(row);
    if (!r)
        return {};
    return (*r)[static_cast<size_t>(segler.def().fieldIndex(QString::fromLatin1(field)))].toString().trimmed();
}

// Rows that are gone are skipped. A row is updated only when a normalized value differs, so
// assigning a boat its current values writes nothing.
void GroupSplitter::setFields(store::RowId row, Fields fields)
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::Row* stored = segler.row(row);
    if (!stored)
        return;
    store::Row changed = *stored;
    for (const auto& [name, v] : fields) {
        const auto i = static_cast<size_t>(segler.def().fieldIndex(QString::fromLatin1(name)));
        changed[i] = store::normalizeValue(segler.def().fields[i], v);
    }
    if (changed != *stored)
        segler.update(row, std::move(changed));
}

// The transaction is committed only when work returns normally; the guard reports anything it
// throws under step kWriteStep, and ok is then false. Controls are enabled again, the module
// marked modified and entries recounted in either case, so the grid is never left disabled.
bool GroupSplitter::write(const std::function<void()>& work)
{
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Gruppeneinteilung"));
    store::View& grid = m_dm.SeGr();
    grid.disableControls();
    const bool ok = m_report.guard(kWriteStep, [&] {
        store::Transaction tx({&m_dm.table(store::TableId::Segler), &m_dm.table(store::TableId::Klassen),
                               &m_dm.table(store::TableId::Regatta)});
        work();
        tx.commit();
    });
    grid.enableControls();
    m_dm.markModified();
    m_report.guard(kWriteStep, [&] { m_dm.recountEntries(); });
    return ok;
}

// Stable sort on the rank in field, e.g. ranks 3, empty, 1 in grid order come out as 1, 3, empty.
GroupSplitter::Rows GroupSplitter::rankedBy(const Rows& rows, const char* field) const
{
    // Entries without a rank go last; equal ranks keep the order of the grid.
    const auto rank = [&](store::RowId id) {
        bool ok = false;
        const int r = value(id, field).toInt(&ok);
        // Missing, non-numeric or non-positive ranks sort as the largest int, behind every real
        // rank.
        return ok && r > 0 ? r : std::numeric_limits<int>::max();
    };
    Rows ranked = rows;
    std::stable_sort(ranked.begin(), ranked.end(), [&](store::RowId a, store::RowId b) { return rank(a) < rank(b); });
    return ranked;
}

// Every boat of the fleet must already have the overall class in SK1, or the resplit stops with an
// error naming that class.
bool GroupSplitter::overallAssigned(const Rows& rows, int overall)
{
    for (const store::RowId id : rows) {
        if (value(id, "SK1").toInt() != overall) {
            m_prompter.error(
                QStringLiteral("Die Zuordnung der Boote zur Sekundärklasse  %1  ist lückenhaft").arg(overall) +
                QStringLiteral("\rBitte überprüfen Sie die Sekundärklasse.\r\rDer Dialog wird abgebrochen!"));
            return false;
        }
    }
    return true;
}

bool GroupSplitter::scoreOverall(const GroupClasses& c)
{
    // A race scored in a group class but not yet ticked in the overall class would be left out of
    // the ranking that splits the fleet: it joins the overall result as a fixed race first.
    store::Table& klassen = m_dm.table(store::TableId::Klassen);
    const auto statusField = static_cast<size_t>(klassen.def().fieldIndex(QStringLiteral("Gewert_Wf")));
    const auto statusesOf = [&](int k) {
        const auto id = klassen.findKey({k});
        return id ? (*klassen.row(*id))[statusField].toString() : QString();
    };
    if (const auto overallId = klassen.findKey({c.overall})) {
        // The overall status string is padded to 15 characters with '0'. E.g. overall "10" with
        // group "112" becomes "100000000000000"; positions 1 and 2 are '0' in the overall string
        // while the group has '1' and '2', so both become '2', giving "122000000000000".
        QString overall = statusesOf(c.overall).leftJustified(15, QLatin1Char('0'));
        bool changed = false;
        for (const int k : c.groups) {
            const QString group = statusesOf(k);
            for (qsizetype r = 0; r < std::min<qsizetype>(group.size(), 15); ++r)
                if ((group[r] == QLatin1Char('1') || group[r] == QLatin1Char('2')) && overall[r] == QLatin1Char('0')) {
                    overall[r] = QLatin1Char('2');
                    changed = true;
                }
        }
        // The classes row is rewritten only when at least one race was added.
        if (changed) {
            store::Row row = *klassen.row(*overallId);
            row[statusField] = overall;
            klassen.update(*overallId, std::move(row));
        }
    }
    // The overall class is scored through m_run even when its classes row was not found; the
    // result decides whether the caller goes on.
    return m_run.batch(c.overall).scored();
}

void GroupSplitter::fixSailedRaces(const std::vector<int>& classNumbers)
{
    store::Table& klassen = m_dm.table(store::TableId::Klassen);
    const auto statusField = static_cast<size_t>(klassen.def().fieldIndex(QStringLiteral("Gewert_Wf")));
    for (const int k : classNumbers) {
        const auto id = klassen.findKey({k});
        if (!id)
            continue;
        store::Row row = *klassen.row(*id);
        QString statuses = row[statusField].toString();
        // In each listed class every '1' becomes '2'; a class without '1' keeps its row unchanged.
        if (!statuses.contains(QLatin1Char('1')))
            continue;
        statuses.replace(QLatin1Char('1'), QLatin1Char('2'));
        row[statusField] = statuses;
        klassen.update(*id, std::move(row));
    }
}

void GroupSplitter::assignMeander(const Rows& ranked, const GroupClasses& c, int groups)
{
    for (size_t i = 0; i < ranked.size(); ++i) {
        // meanderGroup yields a 1-based group number for the boat's position in the ranking; it
        // selects the primary class from c.groups, and SK1 is set to the overall class.
        const int group = meanderGroup(static_cast<int>(i), groups);
        setFields(ranked[i], {{"PKl", QString::number(c.groups.at(static_cast<size_t>(group - 1)))},
                              {"SK1", QString::number(c.overall)}});
    }
}

void GroupSplitter::assignLetters(const Rows& ranked)
{
    // The letter comes from the boat's position in the ranking, not from any earlier letter.
    for (size_t i = 0; i < ranked.size(); ++i)
        setFields(ranked[i], {{"Gruppe", QString(QLatin1Char(fixedGroupLetter(static_cast<int>(i))))}});
}

void GroupSplitter::assignPairs(const Rows& rows, const GroupClasses& c, int pairing)
{
    for (const store::RowId id : rows) {
        const QString letter = value(id, "Gruppe");
        // The letter is read back from the store, so in a transaction it sees letters just set by
        // assignLetters. Boats without a single letter, or whose letter has no group for this
        // pairing, keep their classes.
        const auto group = letter.size() == 1 ? pairedGroup(letter.at(0).toLatin1(), pairing) : std::nullopt;
        if (!group)
            continue;
        setFields(id, {{"PKl", QString::number(c.groups.at(static_cast<size_t>(*group - 1)))},
                       {"SK1", QString::number(c.overall)}});
    }
}

void GroupSplitter::finishAssignment(GroupSettings s, bool firstSplit)
{
    // The settings are written again outside the transaction, so a races flag found in the classes
    // is stored too; unchanged settings write nothing. The class info box appears only for a first
    // split before any race.
    s.racesSailed = s.racesSailed || racesSailed();
    s.write(m_dm);
    if (firstSplit && !s.racesSailed)
        showClassInfo();
}

bool GroupSplitter::splitChanging(const Rows& grid, int groups)
{
    const Rows rows = fleet(grid);
    // The fleet is taken before the checks so the qualification check looks only at boats that
    // take part.
    if (!checkFirstSplit() || !checkClasses(false, groups) || !checkQualification(rows))
        return false;
    const GroupClasses c = classes();
    GroupSettings s = settings();
    s.kind = groupkind::Changing;
    s.groups = groups;
    // The settings are stored inside the same transaction as the boat assignments, so a failure
    // rolls back both together.
    if (!write([&] {
            assignMeander(rankedBy(rows, "QualRg"), c, groups);
            s.write(m_dm);
        }))
        return false;
    finishAssignment(s, true);
    return true;
}

bool GroupSplitter::splitFixed(const Rows& grid, int pairing)
{
    const Rows rows = fleet(grid);
    if (!checkFirstSplit() || !checkClasses(true, 2) || !checkQualification(rows))
        return false;
    const GroupClasses c = classes();
    GroupSettings s = settings();
    s.kind = groupkind::Fixed;
    s.groups = 2;
    s.pairing = std::clamp(pairing, 1, 3);
    if (!write([&] {
            // Letters must be stored before assignPairs runs, because it reads each boat's letter
            // back to choose its primary class.
            assignLetters(rankedBy(rows, "QualRg"));
            assignPairs(rows, c, s.pairing);
            s.write(m_dm);
        }))
        return false;
    finishAssignment(s, true);
    return true;
}

// Only the settings change here. Boats are assigned later, one by one through the cell editors,
// and endManual closes the manual phase.
bool GroupSplitter::startManual(bool fixedGroups, int groups, int pairing)
{
    if (!checkFirstSplit() || !checkClasses(fixedGroups, fixedGroups ? 2 : groups))
        return false;
    GroupSettings s = settings();
    s.kind = fixedGroups ? groupkind::FixedManual : groupkind::ChangingManual;
    s.groups = fixedGroups ? 2 : groups;
    if (fixedGroups)
        s.pairing = std::clamp(pairing, 1, 3);
    return write([&] { s.write(m_dm); });
}

bool GroupSplitter::resplit(const Rows& grid, int pairing, bool newLetters)
{
    const Rows rows = fleet(grid);
    GroupSettings s = settings();
    const bool fixedGroups = s.fixedGroups();
    if (!checkClasses(fixedGroups, fixedGroups ? 2 : s.groups))
        return false;
    const GroupClasses c = classes();
    // The overall class is scored first so that the GesamtRg ranking used below includes every
    // race scored so far.
    if (!overallAssigned(rows, c.overall) || !scoreOverall(c))
        return false;
    // New letters need an explicit Yes. A No keeps the present letters, but boats are still paired
    // again with the given pairing.
    if (fixedGroups && newLetters &&
        m_prompter.confirm(QStringLiteral("Möchten Sie wirklich die Gruppen B, G, R, Y neu einteilen?\rDiese Gruppen "
                                          "werden vor dem ersten Start eingeteilt und sollten normalerweise "
                                          "unverändert bleiben!\rEine Änderung der Gruppen kann nicht mehr "
                                          "rückgängig gemacht werden!\r\rMöchten Sie trotzdem die Gruppen B, G, R, "
                                          "Y neu einteilen?")) != Answer::Yes)
        newLetters = false;
    s.kind = fixedGroups ? groupkind::Fixed : groupkind::Changing;
    if (fixedGroups) {
        s.groups = 2;
        s.pairing = std::clamp(pairing, 1, 3);
    }
    s.racesSailed = true;
    return write([&] {
        // Races scored so far become fixed ('2') in every group class before the boats move.
        fixSailedRaces(c.groups);
        const Rows ranked = rankedBy(rows, "GesamtRg");
        if (!fixedGroups) {
            assignMeander(ranked, c, s.groups);
        } else {
            if (newLetters)
                assignLetters(ranked);
            assignPairs(rows, c, s.pairing);
        }
        s.write(m_dm);
    });
}

bool GroupSplitter::splitFinal(const Rows& grid, int goldClass, int silverClass, int goldCount)
{
    const Rows rows = fleet(grid);
    const store::ClassSettings& all = m_dm.classSettings();
    for (const int k : {goldClass, silverClass}) {
        if (!all.isDefined(k)) {
            m_prompter.error(QStringLiteral("Die angegebene Klasse  %1  existiert nicht!").arg(k) +
                             QStringLiteral("\rBitte überprüfen Sie die Klassen-Definitionen.\r\r") + kFinalCancelled);
            return false;
        }
        if (all[k].kind != QLatin1Char('P') || !all[k].groupScoring) {
            m_prompter.error(QStringLiteral("Die angegebene Klasse  %1  ist entweder keine Primärklasse oder").arg(k) +
                             QStringLiteral("\rdas Kennzeichen \"Gr-W\" wurde nicht gesetzt!\rBitte überprüfen Sie "
                                            "die Klassen-Definitionen.\r\r") +
                             kFinalCancelled);
            return false;
        }
    }
    // One class for both groups would rank the silver boats behind themselves.
    if (goldClass == silverClass) {
        m_prompter.error(QStringLiteral("Für die Goldgruppe und die Silbergruppe müssen verschiedene Primärklassen "
                                        "angegeben werden!\r\r") +
                         kFinalCancelled);
        return false;
    }
    const GroupClasses c = classes();
    // Gold and silver come first, then any other group class not yet named; all of them have their
    // scored races fixed below.
    std::vector<int> list{goldClass, silverClass};
    for (const int k : c.groups)
        if (!contains(list, k))
            list.push_back(k);

    const bool sailed = racesSailed();
    if (sailed) {
        // The ranking that splits the fleet must be the current one.
        if (c.overall == 0) {
            // With no overall class, checkClasses stops at its first test; it is called here only
            // to show that error message.
            checkClasses(false, 0);
            return false;
        }
        if (!overallAssigned(rows, c.overall) || !scoreOverall(c))
            return false;
    }
    GroupSettings s = settings();
    s.kind = groupkind::Final;
    s.goldClass = goldClass;
    s.silverClass = silverClass;
    // The gold count is kept within 2..200. E.g. 30 with 50 boats puts the first 30 boats in the
    // gold class and the other 20 in the silver class.
    s.goldCount = std::clamp(goldCount, 2, 200);
    s.racesSailed = s.racesSailed || sailed;
    return write([&] {
        // Before any race the grid order decides gold and silver; after races it is the overall
        // rank.
        const Rows ranked = sailed ? rankedBy(rows, "GesamtRg") : rows;
        for (size_t i = 0; i < ranked.size(); ++i)
            setFields(ranked[i],
                      {{"PKl", QString::number(static_cast<int>(i) < s.goldCount ? goldClass : silverClass)}});
        fixSailedRaces(list);
        s.write(m_dm);
    });
}

bool GroupSplitter::confirmManualChange()
{
    return m_prompter.ask(MessageKind::Warning,
                          QStringLiteral("Die Gruppeneinteilung für alle Boote ist bereits abgeschlossen!\r\rMöchten "
                                         "Sie trotzdem noch die Gruppenzuordnung dieses Bootes ändern?"),
                          Buttons::YesNo) == Answer::Yes;
}

void GroupSplitter::editQualification(store::RowId row, const QString& text)
{
    const QString typed = text.trimmed();
    // When digitsOnly rejects the text, nothing is stored.
    if (!store::valuechecks::digitsOnly(&m_prompter, typed, true))
        return;
    bool ok = false;
    const int rank = typed.toInt(&ok);
    // Empty text is allowed and stores a null rank. A number above 32767 is refused because QualRg
    // is a small integer field.
    if (!typed.isEmpty() && (!ok || rank > kMostQualificationRank)) {
        m_prompter.error(QStringLiteral("Der Qualifikations-Rang darf höchstens %1 sein!").arg(kMostQualificationRank));
        return;
    }
    write([&] { setFields(row, {{"QualRg", typed.isEmpty() ? QVariant() : QVariant(rank)}}); });
}

void GroupSplitter::editGroupLetter(store::RowId row, const QString& text)
{
    const GroupSettings s = settings();
    const GroupClasses c = classes();
    const QString typed = text.trimmed().toUpper();
    const bool letter = typed.size() == 1 && std::find(kFixedGroupLetters.begin(), kFixedGroupLetters.end(),
                                                       typed.at(0).toLatin1()) != kFixedGroupLetters.end();
    if (letter) {
        // A No leaves the boat where it was: its group is not lost over a question.
        if (s.kind == groupkind::Fixed && !confirmManualChange())
            return;
        const auto group = pairedGroup(typed.at(0).toLatin1(), s.pairing);
        // The primary class stays empty when the letter has no group for the pairing or the group
        // number exceeds the defined group classes.
        const QString primary = group && static_cast<size_t>(*group) <= c.groups.size()
                                    ? QString::number(c.groups[static_cast<size_t>(*group - 1)])
                                    : QString();
        write([&] { setFields(row, {{"Gruppe", typed}, {"PKl", primary}, {"SK1", QString::number(c.overall)}}); });
        return;
    }
    // A single unknown character is reported. Either way, any text that is not a valid letter,
    // including an empty cell, clears letter, primary class and SK1.
    if (typed.size() == 1)
        m_prompter.error(QStringLiteral("Ungültige Eingabe!\rGültige Gruppenbezeichnugen sind B, G, R, und Y."));
    write([&] { setFields(row, {{"Gruppe", QString()}, {"PKl", QString()}, {"SK1", QString()}}); });
}

void GroupSplitter::editPrimaryClass(store::RowId row, const QString& text)
{
    const GroupSettings s = settings();
    const GroupClasses c = classes();
    const QString typed = text.trimmed();
    // Class numbers 0..99, leading zeros allowed. Accepted are the group classes, and under final
    // runs also the gold and silver classes.
    if (const auto number = store::parseClassNumber(typed, {.leadingZeros = true, .lowest = 0, .highest = 99})) {
        const bool groupClass = contains(c.groups, *number) ||
                                (s.kind == groupkind::Final && (*number == s.goldClass || *number == s.silverClass));
        if (groupClass) {
            // Only automatic changing groups and final runs ask before a boat is moved; manual
            // modes change it at once.
            if ((s.kind == groupkind::Changing || s.kind == groupkind::Final) && !confirmManualChange())
                return;
            write([&] { setFields(row, {{"PKl", QString::number(*number)}, {"SK1", QString::number(c.overall)}}); });
            return;
        }
        m_prompter.error(QStringLiteral("Ungültige Eingabe!\rBitte die Klassennummer einer gültigen Primärklasse "
                                        "eingeben!"));
    }
    // Reached for unparsable text and after the invalid-class error: the boat loses both its
    // primary and its overall class.
    write([&] { setFields(row, {{"PKl", QString()}, {"SK1", QString()}}); });
}

bool GroupSplitter::endManual(const Rows& grid)
{
    const Rows rows = fleet(grid);
    GroupSettings s = settings();
    if (!s.manual())
        return false;
    // Manual changing groups are complete when every boat has a primary class; manual fixed groups
    // when every boat has a letter.
    const char* field = s.kind == groupkind::ChangingManual ? "PKl" : "Gruppe";
    for (const store::RowId id : rows) {
        if (value(id, field).isEmpty()) {
            m_prompter.error(QStringLiteral("Bei mindestens einem Boote fehlt noch die Gruppenzuordnung!\r\rBitte "
                                            "stellen Sie sicher, dass alle Boote einer Gruppe zugeordnet sind,\rbevor "
                                            "Sie den Schalter \"Ende der Manuellen Gruppenbildung\" anklicken."));
            return false;
        }
    }
    // Ending the manual phase turns the kind into its automatic counterpart, so later edits ask
    // for confirmation.
    s.kind = s.kind == groupkind::ChangingManual ? groupkind::Changing : groupkind::Fixed;
    if (!write([&] { s.write(m_dm); }))
        return false;
    finishAssignment(s, true);
    return true;
}

// Each rank 1..count is given once: rank k goes to a position drawn from the ones still free, and
// the drawn slot is filled with the pool's last entry. The same seed always gives the same ranks;
// a count of 0 or less gives an empty list.
std::vector<int> GroupSplitter::randomRanks(int count, std::uint32_t seed)
{
    std::vector<int> ranks(static_cast<size_t>(std::max(count, 0)), 0);
    std::vector<size_t> pool(ranks.size());
    std::iota(pool.begin(), pool.end(), size_t{0});
    std::mt19937 generator(seed);
    for (int k = 1; !pool.empty(); ++k) {
        std::uniform_int_distribution<size_t> draw(0, pool.size() - 1);
        const size_t j = draw(generator);
        ranks[pool[j]] = k;
        pool[j] = pool.back();
        pool.pop_back();
    }
    return ranks;
}

bool GroupSplitter::fillRandomQualification(const Rows& grid, std::uint32_t seed)
{
    const Rows rows = fleet(grid);
    if (m_prompter.ask(MessageKind::Warning,
                       QStringLiteral("Hier können Sie die \"Quali\"-Spalte mit Zufallszahlen füllen.\rDies ist "
                                      "sinnvoll, wenn keine Qualifikationsränge aus einer Rangliste vorliegen,\rund "
                                      "die \"Quali\"-Spalte auch nicht manuell gefüllt werden soll.\r\rMöchten Sie "
                                      "jetzt den Zufallsgenerator starten?"),
                       Buttons::YesNo) != Answer::Yes)
        return false;
    // ranks[i] belongs to rows[i], so ranks follow the fleet order of the grid.
    const std::vector<int> ranks = randomRanks(static_cast<int>(rows.size()), seed);
    return write([&] {
        for (size_t i = 0; i < rows.size(); ++i)
            setFields(rows[i], {{"QualRg", ranks[i]}});
    });
}

bool GroupSplitter::reset(const Rows& grid)
{
    const Rows rows = fleet(grid);
    // After races there is no reset and no message; the call just returns false.
    if (racesSailed())
        return false;
    if (m_prompter.confirm(QStringLiteral("Vor dem ersten Start können Sie hier bisherige Gruppeneinteilungen "
                                          "\rlöschen und so wieder eine Grundstellung vornehmen.\rDie Spalten "
                                          "\"Gruppe\" und \"P-Kl\" werden dabei gelöscht.\r\rSoll die Grundstellung "
                                          "jetzt durchführt werden?")) != Answer::Yes)
        return false;
    // The group count is kept; every other setting goes back to its default, and each boat loses
    // its letter, primary and overall class.
    GroupSettings s = settings();
    s.kind = groupkind::None;
    s.pairing = 0;
    s.goldCount = 0;
    s.goldClass = 0;
    s.silverClass = 0;
    s.racesSailed = false;
    return write([&] {
        s.write(m_dm);
        for (const store::RowId id : rows)
            setFields(id, {{"PKl", QString()}, {"Gruppe", QString()}, {"SK1", QString()}});
    });
}

void GroupSplitter::showClassInfo()
{
    const GroupSettings s = settings();
    const GroupClasses c = classes();
    std::vector<int> used;
    if (s.kind == groupkind::Final) {
        used = {s.goldClass, s.silverClass};
    } else {
        // Outside final runs, the first group classes are listed: two for fixed groups, otherwise
        // GrupZahl, but never more than are defined. More than two listed classes switch the
        // wording from "beide" to "alle".
        const size_t count = s.fixedGroups() ? 2 : static_cast<size_t>(s.groups);
        used.assign(c.groups.begin(), c.groups.begin() + static_cast<std::ptrdiff_t>(std::min(count, c.groups.size())));
    }
    m_prompter.information(
        QStringLiteral("Info über die Verwendung von Klassen:\r\rFür die Gruppenwertung werden die Primärklassen  ") +
        GroupClasses::joined(used) + QStringLiteral("  verwendet!") +
        QStringLiteral("\rFür die Ergebniseingabe und für die Wertung der Einzelgruppen bitte diese Primärklassen "
                       "heranziehen.\r\r") +
        (used.size() > 2 ? QStringLiteral("Das Gesamtergebnis über alle Gruppen wird mit der Sekundärklasse  ")
                         : QStringLiteral("Das Gesamtergebnis über beide Gruppen wird mit der Sekundärklasse  ")) +
        QString::number(c.overall) + QStringLiteral("  ermittelt."));
}

} // namespace scoring
