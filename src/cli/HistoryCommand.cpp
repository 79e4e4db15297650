/*
 * Parses the options of the log, undo and restore commands and runs them against the data module's
 * journal and a store::History. Each parser walks flags with their values, refuses an unknown flag
 * or a missing value, and returns nullopt with a German message. writeLog filters the journal and
 * prints it as text or JSON. undoSteps undoes one step at a time, asks its confirmations through
 * the prompter and stops at the first step not done. restoreTo restores to a time; both print the
 * outcome's message with carriage returns turned into newlines.
 */
#include "HistoryCommand.h"

#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/History.h"

#include <QTextStream>

namespace cli {

namespace {

// Only integers of 1 or more are accepted; "0", "-2" and "abc" give nullopt.
std::optional<int> positive(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

// On failure the error gets examples of accepted forms and the empty optional is returned; on
// success the error is left untouched.
std::optional<QDateTime> time(const QString& text, QString& error)
{
    const auto parsed = store::changelog::parseTime(text);
    if (!parsed)
        error = QStringLiteral("Die Zeit \"%1\" ist unverständlich (so geht es: \"13.06.2026 14:05\" oder "
                               "\"2026-06-13 14:05:30\").")
                    .arg(text);
    return parsed;
}

} // namespace

std::optional<LogOptions> parseLogOptions(const QStringList& arguments, QString& error)
{
    LogOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // --json needs no value. The other flags match only with a following argument, so one at
        // the end falls through to the unknown-or-missing message.
        if (a == QLatin1String("--json")) {
            options.json = true;
        } else if (a == QLatin1String("--class") && hasValue) {
            // The ++i consumes the value before it is checked, so the error quotes arguments[i],
            // which is the bad value and not the flag.
            const auto n = positive(arguments[++i]);
            if (!n || *n > 15) {
                error = QStringLiteral("Die Klasse \"%1\" gibt es nicht (1 bis 15).").arg(arguments[i]);
                return std::nullopt;
            }
            options.filter.classNumber = *n;
        } else if (a == QLatin1String("--race") && hasValue) {
            const auto n = positive(arguments[++i]);
            if (!n) {
                error = QStringLiteral("Die Wettfahrt \"%1\" gibt es nicht.").arg(arguments[i]);
                return std::nullopt;
            }
            options.filter.race = *n;
        } else if (a == QLatin1String("--sail") && hasValue) {
            // The sail number is taken as given, without any check.
            options.filter.sailNumber = arguments[++i];
        } else if (a == QLatin1String("--since") && hasValue) {
            const auto t = time(arguments[++i], error);
            if (!t)
                return std::nullopt;
            options.filter.since = *t;
        } else {
            error = QStringLiteral("Unbekannte Angabe oder fehlender Wert: %1").arg(a);
            return std::nullopt;
        }
    }
    return options;
}

std::optional<UndoOptions> parseUndoOptions(const QStringList& arguments, QString& error)
{
    UndoOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--steps") && i + 1 < arguments.size()) {
            const auto n = positive(arguments[++i]);
            if (!n) {
                error = QStringLiteral("--steps braucht eine Zahl ab 1, nicht \"%1\".").arg(arguments[i]);
                return std::nullopt;
            }
            options.steps = *n;
        } else {
            error = QStringLiteral("Unbekannte Angabe oder fehlender Wert: %1").arg(arguments[i]);
            return std::nullopt;
        }
    }
    return options;
}

std::optional<RestoreOptions> parseRestoreOptions(const QStringList& arguments, QString& error)
{
    RestoreOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--to") && i + 1 < arguments.size()) {
            const auto t = time(arguments[++i], error);
            if (!t)
                return std::nullopt;
            options.time = *t;
        } else {
            error = QStringLiteral("Unbekannte Angabe oder fehlender Wert: %1").arg(arguments[i]);
            return std::nullopt;
        }
    }
    // A default-constructed QDateTime is invalid, so a call without --to is refused here.
    if (!options.time.isValid()) {
        error = QStringLiteral("Bitte geben Sie mit --to an, welcher Stand wiederhergestellt werden soll.");
        return std::nullopt;
    }
    return options;
}

void writeLog(store::DataModule& dm, const LogOptions& options, QTextStream& out)
{
    const auto entries = store::changeLog(dm.journal(), options.filter);
    if (options.json)
        out << QString::fromUtf8(store::changelog::json(entries));
    else
        out << store::changelog::text(entries);
}

bool undoSteps(store::DataModule& dm, platform::Prompter& prompter, const UndoOptions& options, QTextStream& out)
{
    store::History history(dm);
    const auto ask = [&prompter](const QString& question) {
        return prompter.ask(platform::MessageKind::Confirmation, question, platform::Buttons::YesNo) ==
               platform::Answer::Yes;
    };
    for (int step = 0; step < options.steps; ++step) {
        const auto outcome = history.undo(ask);
        // The message is printed before done is checked, so the reason for stopping also reaches
        // the output.
        out << QString(outcome.message).replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
        if (!outcome.done)
            return false;
    }
    return true;
}

bool restoreTo(store::DataModule& dm, const RestoreOptions& options, QTextStream& out)
{
    // Unlike undo, restore is given no confirmation callback; its outcome alone decides the
    // result.
    const auto outcome = store::History(dm).restore(options.time);
    out << QString(outcome.message).replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
    return outcome.done;
}

} // namespace cli
