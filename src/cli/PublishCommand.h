#pragma once

#include "output/Publications.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace output {
class ListProducer;
}
namespace store {
class DataModule;
}

namespace cli {

// `explain GROUP.R04 --class N --boat SAILNO [--json]`
struct ExplainOptions {
    int classNumber = 0;
    QString boat;
    bool json = false;
};
std::optional<ExplainOptions> parseExplainOptions(const QStringList& arguments, QString& error);

// `publish GROUP.R04 DIR [--class N]... [--state vorläufig|endgültig]` and
// `changes GROUP.R04 [--class N]...` (folder empty).
struct PublishOptions {
    QString folder;
    QList<int> classes; // empty: every class
    output::PublicationState state = output::PublicationState::Provisional;
};
std::optional<PublishOptions> parsePublishOptions(const QStringList& arguments, QString& error, bool withFolder);

// Explains the scoring of one boat as the Berechnung pane shows it: the lines, or the JSON.
bool explainBoat(output::ListProducer& producer, const ExplainOptions& options, QTextStream& out);
// Publishes the classes into the folder, as "Ergebnisse veröffentlichen..." does.
bool publishResults(output::ListProducer& producer, store::DataModule& dm, const PublishOptions& options);
// Prints the changes of the classes since their latest publication.
bool printChanges(output::ListProducer& producer, store::DataModule& dm, const PublishOptions& options,
                  QTextStream& out);

} // namespace cli
