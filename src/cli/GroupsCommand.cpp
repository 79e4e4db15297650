/*
 * Parses the groups command's step and numeric options and runs that step with a GroupSplitter
 * over the group scoring's rows. parseGroupsOptions reads the step word first, then flags from a
 * table that binds each flag to a field and an inclusive range. runGroupsStep builds the splitter,
 * installs the current-factor source and reads the stored settings and classes. It then
 * dispatches: first splits into changing or fixed groups, while new and final run a check first
 * and fill unset values from the stored settings. Random and reset are refused once races were
 * sailed or when there are no rows.
 */
#include "GroupsCommand.h"

#include "platform/Prompter.h"
#include "scoring/groups/GroupSplitter.h"
#include "store/DataModule.h"

namespace cli {

namespace {

// Inclusive range; "5" for 2..4 gives nullopt, as does any text that is not an integer.
std::optional<int> number(const QString& text, int low, int high)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

} // namespace

std::optional<GroupsOptions> parseGroupsOptions(const QStringList& arguments, QString& error)
{
    GroupsOptions options;
    if (arguments.isEmpty()) {
        error =
            QStringLiteral("Bitte geben Sie den Schritt der Gruppenbildung an: first, new, final, random oder reset.");
        return std::nullopt;
    }
    const QString& step = arguments[0];
    if (step == QLatin1String("first"))
        options.step = GroupsOptions::Step::First;
    else if (step == QLatin1String("new"))
        options.step = GroupsOptions::Step::New;
    else if (step == QLatin1String("final"))
        options.step = GroupsOptions::Step::Final;
    else if (step == QLatin1String("random"))
        options.step = GroupsOptions::Step::Random;
    else if (step == QLatin1String("reset"))
        options.step = GroupsOptions::Step::Reset;
    else {
        error = QStringLiteral("Unbekannter Schritt der Gruppenbildung: %1").arg(step);
        return std::nullopt;
    }
    struct Value {
        const char* name;
        int* target;
        int low;
        int high;
    };
    // A field left at 0 means its flag was not given, and runGroupsStep relies on that for its
    // defaults. Every lower bound is at least 1, so 0 can never be entered.
    const Value values[] = {{"--groups", &options.groups, 2, 4},
                            {"--pairs", &options.pairing, 1, 3},
                            {"--gold", &options.goldClass, 1, 15},
                            {"--silver", &options.silverClass, 1, 15},
                            {"--count", &options.goldCount, 2, 200}};
    // Starts at 1 because index 0 is the step. Flags are accepted for any step, even for a step
    // that ignores them, such as --gold with first.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--letters")) {
            options.letters = true;
            continue;
        }
        bool known = false;
        for (const Value& v : values) {
            if (a != QLatin1String(v.name))
                continue;
            known = true;
            // A flag at the end without a value gets the same range message as a bad number.
            const auto n = i + 1 < arguments.size() ? number(arguments[i + 1], v.low, v.high) : std::nullopt;
            if (!n) {
                error = QStringLiteral("%1 braucht eine Zahl von %2 bis %3.").arg(a).arg(v.low).arg(v.high);
                return std::nullopt;
            }
            *v.target = *n;
            // Skips the value that was just consumed.
            ++i;
        }
        if (!known) {
            error = QStringLiteral("Unbekannte Angabe: %1").arg(a);
            return std::nullopt;
        }
    }
    // first needs exactly one of --groups and --pairs. Giving neither or both is refused, which
    // lets runGroupsStep choose by options.groups > 0 alone.
    if (options.step == GroupsOptions::Step::First && (options.groups == 0) == (options.pairing == 0)) {
        error = QStringLiteral("Die Gruppenbildung vor dem ersten Start braucht entweder --groups N (wechselnde "
                               "Gruppen) oder --pairs P (feste Gruppen B, G, R, Y).");
        return std::nullopt;
    }
    return options;
}

bool runGroupsStep(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                   const GroupsOptions& options, std::uint32_t seed)
{
    scoring::GroupSplitter splitter(dm, prompter, report);
    const QString factor = options.currentFactor;
    // The splitter gets the current factor through this callback, which always yields the value
    // from the options.
    splitter.run().setCurrentFactorSource([factor] { return factor; });
    // Without an active SeGr the row list is empty. Random and reset then refuse, and the other
    // steps get an empty list.
    const scoring::GroupSplitter::Rows rows =
        dm.SeGr().isActive() ? dm.SeGr().rowIds() : scoring::GroupSplitter::Rows{};
    // Settings and classes are read once before the dispatch; they supply the defaults for new and
    // final.
    const scoring::GroupSettings s = splitter.settings();
    const scoring::GroupClasses classes = splitter.classes();
    switch (options.step) {
    case GroupsOptions::Step::First:
        return options.groups > 0 ? splitter.splitChanging(rows, options.groups)
                                  : splitter.splitFixed(rows, options.pairing);
    case GroupsOptions::Step::New:
        // checkNewSplit short-circuits the resplit. Without --pairs the stored pairing is used,
        // but at least 1, so a stored 0 gives 1.
        return splitter.checkNewSplit(false) &&
               splitter.resplit(rows, options.pairing > 0 ? options.pairing : std::max(s.pairing, 1), options.letters);
    case GroupsOptions::Step::Final: {
        if (!splitter.checkNewSplit(true))
            return false;
        // Each default falls through: command line, then the stored setting, then the first (for
        // silver the second) group class, then 1 (for silver 2). With no flags, stored 0 and
        // classes.groups {4,6}, gold is 4 and silver is 6.
        const int gold = options.goldClass > 0     ? options.goldClass
                         : s.goldClass > 0         ? s.goldClass
                         : !classes.groups.empty() ? classes.groups[0]
                                                   : 1;
        const int silver = options.silverClass > 0     ? options.silverClass
                           : s.silverClass > 0         ? s.silverClass
                           : classes.groups.size() > 1 ? classes.groups[1]
                                                       : 2;
        // The stored count is used only when it is at least 2; otherwise kProposedGoldCount is
        // used.
        const int count = options.goldCount > 0 ? options.goldCount
                          : s.goldCount >= 2    ? s.goldCount
                                                : scoring::GroupSettings::kProposedGoldCount;
        return splitter.splitFinal(rows, gold, silver, count);
    }
    case GroupsOptions::Step::Random:
    case GroupsOptions::Step::Reset:
        // The window offers both only before the first group race; here the user is told why not.
        if (splitter.racesSailed()) {
            prompter.error(QStringLiteral("In der Gruppenwertung (Klassen %1) wurden schon Wettfahrten gesegelt.\r%2 "
                                          "geht nur vor dem ersten Start.")
                               .arg(scoring::GroupClasses::joined(classes.groups),
                                    options.step == GroupsOptions::Step::Random
                                        ? QStringLiteral("Das Auslosen der Quali-Spalte")
                                        : QStringLiteral("Das Löschen der Gruppeneinteilung")));
            return false;
        }
        // Checked only after the races-sailed test, so a group with races reports that reason
        // first.
        if (rows.empty()) {
            prompter.error(QStringLiteral("Es gibt keine Meldungen für die Gruppenwertung."));
            return false;
        }
        return options.step == GroupsOptions::Step::Random ? splitter.fillRandomQualification(rows, seed)
                                                           : splitter.reset(rows);
    }
    return false;
}

} // namespace cli
