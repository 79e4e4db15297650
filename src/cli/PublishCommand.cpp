/*
 * Turns the arguments of the explain, publish and changes commands into option structs and runs
 * each command on a ListProducer and a DataModule. The parsers walk the arguments once, consuming
 * the value after --class, --boat or --state, and return nullopt with a German error text at the
 * first wrong argument. The run functions take their class list from chosenClasses, which reports
 * each undefined class through the producer's prompter and clears the caller's ok flag. The
 * remaining classes then go to scoring::explainBoat or to a print Publisher.
 */
#include "PublishCommand.h"

#include "output/ListProducer.h"
#include "output/print/Publisher.h"
#include "platform/Prompter.h"
#include "scoring/BoatExplainer.h"
#include "scoring/RunJson.h"
#include "store/DataModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace cli {

namespace {

// Accepts only a whole number from 1 to kClasses, with blanks around it allowed: " 3 " gives 3,
// while "0" or "x" gives nullopt.
std::optional<int> classNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > store::ClassSettings::kClasses)
        return std::nullopt;
    return n;
}

// The chosen classes that are defined (each other one refused with its message), or every
// defined class.
QList<int> chosenClasses(store::DataModule& dm, platform::Prompter& prompter, const QList<int>& asked, bool& ok)
{
    const store::ClassSettings& classes = dm.classSettings();
    QList<int> chosen;
    // With no class asked for, the result is every defined class in number order, and ok is left
    // untouched.
    if (asked.isEmpty()) {
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (classes.isDefined(n))
                chosen << n;
        return chosen;
    }
    // Keeps the asked order. ok is only ever set to false here, so the caller must start it at
    // true.
    for (const int n : asked) {
        if (classes.isDefined(n)) {
            chosen << n;
        } else {
            prompter.error(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(n));
            ok = false;
        }
    }
    return chosen;
}

} // namespace

std::optional<ExplainOptions> parseExplainOptions(const QStringList& arguments, QString& error)
{
    ExplainOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // An option that needs a value but comes last falls through to the final branch and is
        // refused as incomplete.
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--class") && hasValue) {
            const auto n = classNumber(arguments[++i]);
            if (!n) {
                error = QStringLiteral("--class erwartet eine Klassen-Nr. von 1 bis %1.")
                            .arg(store::ClassSettings::kClasses);
                return std::nullopt;
            }
            // A repeated --class or --boat keeps the last value given.
            options.classNumber = *n;
        } else if (a == QLatin1String("--boat") && hasValue) {
            options.boat = arguments[++i].trimmed();
        } else if (a == QLatin1String("--json")) {
            options.json = true;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe: %1").arg(a);
            return std::nullopt;
        }
    }
    // Both a class and a boat are required. classNumber 0 cannot come out of classNumber(), so it
    // marks a missing --class.
    if (options.classNumber == 0 || options.boat.isEmpty()) {
        error = QStringLiteral("explain braucht die Klasse (--class N) und die Segel-Nr des Bootes (--boat SEGELNR).");
        return std::nullopt;
    }
    return options;
}

std::optional<PublishOptions> parsePublishOptions(const QStringList& arguments, QString& error, bool withFolder)
{
    PublishOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--class") && hasValue) {
            const auto n = classNumber(arguments[++i]);
            if (!n) {
                error = QStringLiteral("--class erwartet eine Klassen-Nr. von 1 bis %1.")
                            .arg(store::ClassSettings::kClasses);
                return std::nullopt;
            }
            // Each class is kept once, in the order it was first named: --class 3 --class 1
            // --class 3 gives 3, 1.
            if (!options.classes.contains(*n))
                options.classes << *n;
        } else if (withFolder && a == QLatin1String("--state") && hasValue) {
            const auto state = output::stateOfText(arguments[++i]);
            if (!state) {
                error = QStringLiteral("--state erwartet \"vorläufig\" oder \"endgültig\".");
                return std::nullopt;
            }
            options.state = *state;
        } else if (withFolder && !a.startsWith(QLatin1String("--")) && options.folder.isEmpty() &&
                   !a.trimmed().isEmpty()) {
            // The first argument that does not start with -- and is not blank becomes the folder.
            // A second such argument is refused by the last branch, as is a folder or --state when
            // withFolder is false.
            options.folder = a;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe: %1").arg(a);
            return std::nullopt;
        }
    }
    if (withFolder && options.folder.isEmpty()) {
        error = QStringLiteral("publish braucht den Ordner, in den die Ergebnisse geschrieben werden.");
        return std::nullopt;
    }
    return options;
}

bool explainBoat(output::ListProducer& producer, const ExplainOptions& options, QTextStream& out)
{
    QString error;
    const auto explained = scoring::explainBoat(producer.seriesRun(), options.classNumber, options.boat, error);
    if (!explained) {
        producer.prompter().error(error);
        return false;
    }
    // The JSON is scoring::explanationJson's object, with the class number and the rank after each
    // race added.
    if (options.json) {
        QJsonObject json = scoring::explanationJson(explained->boat, explained->system);
        json.insert(QStringLiteral("class"), options.classNumber);
        QJsonArray ranks;
        for (const int r : explained->history.ranks)
            ranks.append(r);
        json.insert(QStringLiteral("rankAfterRace"), ranks);
        out << QJsonDocument(json).toJson(QJsonDocument::Indented);
        return true;
    }
    for (const QString& line : explained->lines())
        out << line << '\n';
    return true;
}

bool publishResults(output::ListProducer& producer, store::DataModule& dm, const PublishOptions& options)
{
    bool ok = true;
    const QList<int> classes = chosenClasses(dm, producer.prompter(), options.classes, ok);
    // Nothing is published when no asked class is defined. Otherwise, refused classes still turn a
    // successful publish into false.
    if (classes.isEmpty())
        return false;
    output::print::Publisher publisher(producer, dm);
    return publisher.publish(classes, options.folder, options.state) && ok;
}

bool printChanges(output::ListProducer& producer, store::DataModule& dm, const PublishOptions& options,
                  QTextStream& out)
{
    bool ok = true;
    const QList<int> classes = chosenClasses(dm, producer.prompter(), options.classes, ok);
    output::print::Publisher publisher(producer, dm);
    // The changes are listed even for an empty class list. The result only tells whether every
    // asked class existed.
    for (const QString& line : output::print::changesText(publisher.changes(classes)))
        out << line << '\n';
    return ok;
}

} // namespace cli
