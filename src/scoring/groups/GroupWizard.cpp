/*
 * Drives the group wizard as a state machine over numbered steps. start() runs the splitter's
 * check for the chosen purpose and seeds the choices from the stored group settings. next() runs
 * the class checks of the first steps, then either calls finish() on a step that does the work or
 * moves to the step that following() picks. Each move pushes the old step onto a bounded history
 * that back() pops, and the outcome is Open only between a successful start and a finish, a
 * refusal or a cancel. The rows are fetched through the callback only inside finish(), so they
 * reflect the grid at that moment.
 */
#include "scoring/groups/GroupWizard.h"

#include "scoring/core/GroupAssignment.h"

#include <algorithm>

namespace scoring {

// The order matters: a pairing of 1 to 3 in the choices indexes this list at pairing - 1.
const QStringList GroupWizard::kPairings{
    QStringLiteral("B mit G    -    R mit Y"),
    QStringLiteral("B mit R    -    G mit Y"),
    QStringLiteral("B mit Y    -    G mit R"),
};

GroupWizard::GroupWizard(GroupSplitter& splitter, std::function<GroupSplitter::Rows()> rows)
    : m_splitter(splitter)
    , m_rows(std::move(rows))
{}

void GroupWizard::setWarningSetting(std::function<bool()> hidden, std::function<void(bool)> remember)
{
    m_warningHidden = std::move(hidden);
    m_rememberWarning = std::move(remember);
}

bool GroupWizard::start(Purpose purpose)
{
    m_purpose = purpose;
    // The history is cleared and the outcome set to Closed first, so a refused check below leaves
    // the wizard closed with no back step left over from an earlier run.
    m_history.clear();
    m_outcome = Outcome::Closed;
    const GroupSettings s = m_splitter.settings();
    const GroupClasses classes = m_splitter.classes();
    // The choices go back to their defaults before the stored settings are copied in, so fields
    // not taken from the settings (such as newLetters) never carry over from an earlier run.
    m_choices = {};
    m_choices.fixedGroups = s.fixedGroups();
    // Stored values out of range are pulled in, e.g. 0 groups shows as 2 and 7 as 4.
    m_choices.groups = std::clamp(s.groups, 2, 4);
    m_choices.manual = s.manual();
    m_choices.pairing = s.pairing >= 1 && s.pairing <= 3 ? s.pairing : 1;
    // The gold class is the stored one if positive, else the first group class, else 1; silver
    // likewise uses the second group class or 2. With nothing stored and group classes {5, 6},
    // gold is 5 and silver 6.
    m_choices.goldClass = s.goldClass > 0 ? s.goldClass : classes.groups.size() > 0 ? classes.groups[0] : 1;
    m_choices.silverClass = s.silverClass > 0 ? s.silverClass : classes.groups.size() > 1 ? classes.groups[1] : 2;
    // A gold count below 2 falls back to the proposed count; larger counts are capped, e.g. 350
    // becomes 200.
    m_choices.goldCount = s.goldCount >= 2 ? std::min(s.goldCount, 200) : GroupSettings::kProposedGoldCount;
    // Without a hidden-warning callback the warning step is always shown.
    m_choices.hideWarning = m_warningHidden && m_warningHidden();

    switch (purpose) {
    case Purpose::FirstSplit:
        if (!m_splitter.checkFirstSplit())
            return false;
        m_step = KindStep;
        break;
    case Purpose::NewSplit:
        if (!m_splitter.checkNewSplit(false))
            return false;
        // With the warning hidden, the new split opens directly on the work step for the stored
        // kind of groups.
        m_step = m_choices.hideWarning ? (m_choices.fixedGroups ? NewFixedStep : NewMeanderStep) : WarningStep;
        break;
    case Purpose::FinalRuns:
        if (!m_splitter.checkNewSplit(true))
            return false;
        m_step = m_choices.hideWarning ? FinalInfoStep : WarningStep;
        break;
    }
    // Open only once the purpose's check has passed.
    m_outcome = Outcome::Open;
    return true;
}

QString GroupWizard::heading() const
{
    switch (m_step) {
    case KindStep:
        return QStringLiteral("Art der Gruppenwertung . . .");
    case GroupsStep:
        return QStringLiteral("Gruppenbildung vor dem ersten Start . . .");
    case ChangingWayStep:
    case FixedWayStep:
    case ManualChangingStep:
        // These three steps share a heading that follows the manual choice made on the way steps.
        return m_choices.manual ? QStringLiteral("Manuelle Gruppenbildung . . .")
                                : QStringLiteral("Automatische Gruppenbildung . . .");
    case MeanderStep:
        return QStringLiteral("Automatische Gruppenbildung . . .");
    case LettersStep:
        return QStringLiteral("Automatische Gruppenbildung B, G, R, Y . . .");
    case PairsStep:
    case ManualPairsStep:
    case ManualLettersStep:
        return QStringLiteral("Wahl der Gruppenpaare . . .");
    case WarningStep:
        return QStringLiteral("Warnung !!!");
    case NewMeanderStep:
        return QStringLiteral("Neue Gruppenbildung . . .");
    case NewFixedStep:
        return m_choices.newLetters ? QStringLiteral("Neue Gruppenbildung B, G, R, Y . . .")
                                    : QStringLiteral("Wahl der Gruppenpaare . . .");
    case FinalInfoStep:
        return QStringLiteral("Vorbereitung für Finalläufe . . .");
    case FinalClassesStep:
        return QStringLiteral("Informationen für Finalläufe . . .");
    default:
        return {};
    }
}

QString GroupWizard::explanation() const
{
    switch (m_step) {
    case KindStep:
        return QStringLiteral("Wählen Sie, wie die Boote auf die Gruppen verteilt werden sollen.");
    case GroupsStep:
        return QStringLiteral("In wie viele Gruppen soll das Feld aufgeteilt werden? Für jede Gruppe wird eine "
                              "Primärklasse mit Kennzeichen \"Gr-W\" benötigt.");
    case ChangingWayStep:
    case FixedWayStep:
        return QStringLiteral("Sollen die Boote automatisch nach der \"Quali\"-Spalte oder von Hand den Gruppen "
                              "zugeordnet werden?");
    case MeanderStep: {
        // The walk for the planned number of groups, once down and back and two steps on.
        QStringList walk;
        // Clamped again because the dialog may change the choices between start() and here.
        const int groups = std::clamp(m_choices.groups, 2, 4);
        // 2 * groups + 2 values are shown, e.g. 8 for three groups; each comes from meanderGroup.
        for (int i = 0; i < 2 * groups + 2; ++i)
            walk << QString::number(meanderGroup(i, groups));
        return QStringLiteral("Die Boote werden nach dem Qualifikations-Rang (\"Quali\"-Spalte) sortiert und nach "
                              "dem Meandersystem auf die Gruppen verteilt:\r") +
               walk.join(QStringLiteral(", ")) + QStringLiteral(", ...\r\r\"Beenden\" führt die Gruppenbildung durch.");
    }
    case LettersStep:
        return QStringLiteral("Die Boote werden nach dem Qualifikations-Rang (\"Quali\"-Spalte) sortiert und nach "
                              "dem Meandersystem den Gruppen B, G, R und Y zugeordnet:\rB, G, R, Y, Y, R, G, B, "
                              "B, G, ...\r\rJe zwei Gruppen segeln zusammen in einer Primärklasse.");
    case PairsStep:
    case ManualPairsStep:
        return QStringLiteral("Welche Gruppen sollen in der nächsten Wettfahrt zusammen segeln?");
    case ManualLettersStep:
        // QStringList::value gives an empty string for a pairing outside 1 to 3 instead of
        // failing.
        return QStringLiteral("Gruppenpaare: ") + kPairings.value(m_choices.pairing - 1) +
               QStringLiteral("\r\rTragen Sie nach \"Beenden\" in der Spalte \"Gruppe\" für jedes Boot B, G, R "
                              "oder Y ein.\rDie Primärklasse ergibt sich aus dem gewählten Gruppenpaar.\r\rZum "
                              "Schluss \"Ende der Manuellen Gruppenbildung.\" anklicken.");
    case ManualChangingStep:
        return QStringLiteral("Tragen Sie nach \"Beenden\" in der Spalte \"P-Kl\" für jedes Boot die Primärklasse "
                              "seiner Gruppe ein.\r\rZum Schluss \"Ende der Manuellen Gruppenbildung.\" anklicken.");
    case WarningStep:
        return QStringLiteral("Eine neue Gruppenbildung kann nicht rückgängig gemacht werden!\r\rBitte speichern "
                              "Sie vorher eine Kopie der Regatta-Dateien (\"Speichern unter ...\").");
    case NewMeanderStep:
        return QStringLiteral("Die Gesamtwertung wird neu berechnet, die bisher gesegelten Wettfahrten der "
                              "Gruppen werden fixiert, und die Boote werden nach dem Gesamtrang nach dem "
                              "Meandersystem neu auf die Gruppen verteilt.\r\r\"Beenden\" führt die "
                              "Gruppenbildung durch.");
    case NewFixedStep:
        return QStringLiteral("Die Gesamtwertung wird neu berechnet, und die bisher gesegelten Wettfahrten der "
                              "Gruppen werden fixiert.");
    case FinalInfoStep:
        return QStringLiteral("Für die Finalläufe wird das Feld nach dem Gesamtrang in eine Goldgruppe und eine "
                              "Silbergruppe geteilt.\rDie besten Boote segeln in der Goldgruppe, alle anderen in "
                              "der Silbergruppe; die Ränge der Silbergruppe schließen an die Goldgruppe an.\r\r"
                              "Die bisher gesegelten Wettfahrten der Gruppen werden fixiert.");
    case FinalClassesStep:
        return QStringLiteral("\"Beenden\" teilt die Boote auf Gold- und Silbergruppe auf.");
    default:
        return {};
    }
}

bool GroupWizard::isLastStep() const
{
    // These six steps are exactly those finish() handles; a step listed here without a case there
    // would make finish() return false and close the wizard.
    switch (m_step) {
    case MeanderStep:
    case PairsStep:
    case ManualLettersStep:
    case ManualChangingStep:
    case NewMeanderStep:
    case FinalClassesStep:
        return true;
    default:
        return false;
    }
}

QString GroupWizard::nextCaption() const
{
    return isLastStep() ? QStringLiteral("Beenden") : QStringLiteral("Weiter");
}

// Only called by next() for steps that are not last; the default keeps the current step.
int GroupWizard::following() const
{
    switch (m_step) {
    case KindStep:
        return m_choices.fixedGroups ? FixedWayStep : GroupsStep;
    case GroupsStep:
        return ChangingWayStep;
    case ChangingWayStep:
        return m_choices.manual ? ManualChangingStep : MeanderStep;
    case FixedWayStep:
        return m_choices.manual ? ManualPairsStep : LettersStep;
    case LettersStep:
    case NewFixedStep:
        // Both lead to the pair choice; at PairsStep, finish() tells the first split from the new
        // split by the purpose.
        return PairsStep;
    case ManualPairsStep:
        return ManualLettersStep;
    case WarningStep:
        if (m_purpose == Purpose::FinalRuns)
            return FinalInfoStep;
        // Reads the stored kind of groups, not the dialog's fixedGroups choice.
        return m_splitter.settings().fixedGroups() ? NewFixedStep : NewMeanderStep;
    case FinalInfoStep:
        return FinalClassesStep;
    default:
        return m_step;
    }
}

void GroupWizard::moveTo(int step)
{
    // At most kHistory (15) steps are kept, the oldest dropped first, so back() can retrace at
    // most 15 moves.
    m_history.push_back(m_step);
    while (static_cast<int>(m_history.size()) > kHistory)
        m_history.pop_front();
    m_step = step;
}

GroupWizard::Outcome GroupWizard::next()
{
    // Once finished or closed, further calls change nothing and repeat the outcome.
    if (m_outcome != Outcome::Open)
        return m_outcome;
    // The class checks of the first two steps; every refusal closes the wizard.
    if (m_step == KindStep && !m_splitter.checkClasses(m_choices.fixedGroups, m_choices.fixedGroups ? 2 : 0)) {
        m_outcome = Outcome::Closed;
        return m_outcome;
    }
    if (m_step == GroupsStep && !m_splitter.checkClasses(false, m_choices.groups)) {
        m_outcome = Outcome::Closed;
        return m_outcome;
    }
    // The check box is stored only when leaving the warning forward; back() and cancel() leave the
    // remembered setting as it was.
    if (m_step == WarningStep && m_rememberWarning)
        m_rememberWarning(m_choices.hideWarning);
    // A last step does not move on; the splitter's result alone decides Finished or Closed.
    if (isLastStep()) {
        m_outcome = finish() ? Outcome::Finished : Outcome::Closed;
        return m_outcome;
    }
    moveTo(following());
    return m_outcome;
}

bool GroupWizard::finish()
{
    // Without a rows callback the splitter is handed an empty list.
    const GroupSplitter::Rows rows = m_rows ? m_rows() : GroupSplitter::Rows{};
    const Choices& c = m_choices;
    switch (m_step) {
    case MeanderStep:
        return m_splitter.splitChanging(rows, c.groups);
    case PairsStep:
        if (m_purpose == Purpose::NewSplit)
            return m_splitter.resplit(rows, c.pairing, c.newLetters);
        return m_splitter.splitFixed(rows, c.pairing);
    case ManualLettersStep:
        // Manual fixed groups always use two group classes; no rows are passed, since the cells
        // are filled in the grid afterwards and checked by endManual().
        return m_splitter.startManual(true, 2, c.pairing);
    case ManualChangingStep:
        // Pairing 0 because changing groups use no pairs.
        return m_splitter.startManual(false, c.groups, 0);
    case NewMeanderStep:
        // Kinds of changing groups re-split with pairing 0 and no new letters.
        return m_splitter.resplit(rows, 0, false);
    case FinalClassesStep:
        return m_splitter.splitFinal(rows, c.goldClass, c.silverClass, c.goldCount);
    default:
        // Steps that do no work report false, which next() turns into Closed.
        return false;
    }
}

void GroupWizard::back()
{
    // Nothing happens once the wizard is finished or closed, or on its first step; the choices
    // keep what the user set on later steps.
    if (m_outcome != Outcome::Open || m_history.empty())
        return;
    m_step = m_history.back();
    m_history.pop_back();
}

void GroupWizard::cancel()
{
    // No data is written here, since all writes happen only in finish().
    m_outcome = Outcome::Closed;
}

} // namespace scoring
