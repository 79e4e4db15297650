/*
 * Turns the arguments of the final command into FinalOptions and carries them out on a
 * FinalSeriesPlanner. parseFinalOptions reads flags with their values, except the bare --cancel,
 * and picks the action from the kind of option seen; exactly one of cancel, fleet-final or the
 * planning parameters must appear. runFinal then cancels the planning, or marks the fleet final
 * once the final race is scored. Otherwise it undoes a stored planning, plans anew, copies the
 * parameters in, runs the class and boat checks and takes the planning over.
 */
#include "FinalCommand.h"

#include "platform/Prompter.h"

namespace cli {

namespace {

using scoring::FinalEdit;

// The text is trimmed first, so " 3 " is accepted. Text that is not an integer, or that lies
// outside from..to inclusive, gives nullopt; number("16", 1, 15) is nullopt.
std::optional<int> number(const QString& text, int from, int to)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < from || value > to)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<FinalOptions> parseFinalOptions(const QStringList& arguments, QString& error)
{
    FinalOptions options;
    bool cancel = false;
    bool fleet = false;
    bool takeOver = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // --cancel takes no value, so it skips both the value handling and the extra ++i at the
        // end of the loop.
        if (a == QLatin1String("--cancel")) {
            cancel = true;
            continue;
        }
        const bool hasValue = i + 1 < arguments.size();
        const QString value = hasValue ? arguments[i + 1] : QString();
        scoring::FinalParameters& p = options.parameters;
        // On success take stores the number and marks the call as a take-over. On failure it
        // writes an error that names the value, the flag and the allowed range.
        const auto take = [&](int& target, int from, int to) {
            const auto n = number(value, from, to);
            if (!n) {
                error = QStringLiteral("Ungültiger Wert \"%1\" bei %2: gültig sind %3 bis %4.")
                            .arg(value, a)
                            .arg(from)
                            .arg(to);
                return false;
            }
            target = *n;
            takeOver = true;
            return true;
        };
        // Every flag other than --cancel needs a following argument. A trailing "--race" with
        // nothing after it is refused here, before its name is even checked.
        bool ok = hasValue;
        if (!hasValue) {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
        if (a == QLatin1String("--race")) {
            ok = take(p.finalRace, 1, 15);
        } else if (a == QLatin1String("--boats")) {
            ok = take(p.finalBoats, 2, 99);
        } else if (a == QLatin1String("--final-class")) {
            ok = take(p.finalClass, 1, 99);
        } else if (a == QLatin1String("--fleet-overall")) {
            ok = take(p.fleetOverallClass, 1, 99);
        } else if (a == QLatin1String("--overall")) {
            ok = take(p.overallClass, 1, 99);
        } else if (a == QLatin1String("--multiplier")) {
            // A comma counts as the decimal separator, so "1,5" becomes "1.5". Only the five
            // spellings below are accepted; "3" is refused.
            const QString m = value.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            if (m == QLatin1String("1") || m == QLatin1String("1.0"))
                p.multiplier = 1.0f;
            else if (m == QLatin1String("1.5"))
                p.multiplier = 1.5f;
            else if (m == QLatin1String("2") || m == QLatin1String("2.0"))
                p.multiplier = 2.0f;
            else {
                error = QStringLiteral("Ungültiger Multiplikator \"%1\": gültig sind 1,0, 1,5 und 2,0.").arg(value);
                return std::nullopt;
            }
            takeOver = true;
        } else if (a == QLatin1String("--fleet-classes")) {
            // "3,5" gives fleetGroups 2, fleetClasses[0] = 3 and fleetClasses[1] = 5. More than
            // three parts is refused before anything is written, so only indices 0 to 2 are ever
            // filled. An empty value splits into one empty part, which number refuses.
            const QStringList parts = value.split(QLatin1Char(','));
            if (parts.size() > 3) {
                error = QStringLiteral("Bei --fleet-classes sind höchstens drei Klassen möglich.");
                return std::nullopt;
            }
            p.fleetGroups = static_cast<int>(parts.size());
            for (qsizetype g = 0; g < parts.size() && ok; ++g) {
                const auto n = number(parts[g], 1, 99);
                if (!n) {
                    error = QStringLiteral("Ungültige Klassennummer \"%1\" bei --fleet-classes.").arg(parts[g]);
                    return std::nullopt;
                }
                p.fleetClasses[static_cast<size_t>(g)] = *n;
            }
            takeOver = true;
        } else if (a == QLatin1String("--fleet-final")) {
            if (value == QLatin1String("held"))
                options.fleetFinalNotHeld = false;
            else if (value == QLatin1String("not-held"))
                options.fleetFinalNotHeld = true;
            else {
                error = QStringLiteral("Bei --fleet-final ist \"held\" oder \"not-held\" anzugeben.");
                return std::nullopt;
            }
            fleet = true;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
        if (!ok)
            return std::nullopt;
        // Skips the value that was just consumed.
        ++i;
    }
    // Exactly one kind must be given. "--cancel --race 2" sums to 2 and an empty argument list
    // sums to 0; both are refused. Repeating one kind, such as --race twice, is allowed, and the
    // later value wins.
    if (int(cancel) + int(fleet) + int(takeOver) != 1) {
        error = QStringLiteral("Bitte geben Sie entweder die Parameter des Finales, --cancel oder --fleet-final an.");
        return std::nullopt;
    }
    options.action = cancel  ? FinalOptions::Action::Cancel
                     : fleet ? FinalOptions::Action::FleetFinal
                             : FinalOptions::Action::TakeOver;
    return options;
}

bool runFinal(scoring::FinalSeriesPlanner& planner, platform::Prompter& prompter, const FinalOptions& options)
{
    switch (options.action) {
    case FinalOptions::Action::Cancel:
        return planner.cancel();
    case FinalOptions::Action::FleetFinal:
        if (!planner.stored().finalScored) {
            // As on the tab, where the box opens only once the final race has been scored.
            prompter.error(QStringLiteral("Die Finalwettfahrt wurde noch nicht gewertet!\rErst danach kann angegeben "
                                          "werden, ob das Flottenfinale durchgeführt wurde."));
            return false;
        }
        planner.setFleetFinalNotHeld(options.fleetFinalNotHeld);
        return true;
    case FinalOptions::Action::TakeOver:
        break;
    }
    const store::FinalSeriesSettings stored = planner.stored();
    // A stored planning, whether scored or only planned, is cancelled before the new one. A failed
    // cancel stops the command.
    if (stored.finalScored || stored.planned) {
        // A planning taken over is changed as on the tab: undone first, then planned anew.
        if (!planner.cancel())
            return false;
    }
    if (!planner.plan())
        return false;
    // The command's values are copied in only after plan() succeeded, so they are what the checks
    // and the take-over below work on.
    planner.parameters() = options.parameters;
    bool ok = true;
    // ok stands to the right of &&, so all six class checks run even after one has failed, not
    // only up to the first failure.
    for (const FinalEdit edit : {FinalEdit::FinalClass, FinalEdit::Fleet1, FinalEdit::Fleet2, FinalEdit::Fleet3,
                                 FinalEdit::FleetOverall, FinalEdit::Overall})
        ok = planner.checkClassEdit(edit) && ok;
    planner.checkBoatsEdit();
    if (!ok)
        return false;
    // Success needs both a returned list and an empty one. A nullopt or a non-empty list makes the
    // command fail.
    const auto missing = planner.takeOver();
    return missing && missing->empty();
}

} // namespace cli
