#pragma once

#include "output/DruckenTab.h"
#include "output/ListProducer.h"
#include "output/Publications.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace store {
class DataModule;
}

namespace output::print {

// The changes of one class since its latest publication, against its results now.
struct ClassChanges {
    int classNumber = 0;
    QString name;
    std::optional<Publication> last; // none when the class was never published
    Publication now;
    std::vector<BoatChange> changes;
};

// Publishing results: each chosen class re-scored, recorded in the group's publication record
// with its next version, its state and the time, and written into a folder that can go to a web
// server as it is: index.html, per class a page with charts, its printed list as PDF and its
// changes page, and the results as JSON (the batch tool's `score --json`).
class Publisher : public PublishPort {
public:
    Publisher(ListProducer& producer, store::DataModule& dm);

    // "Ergebnisse veröffentlichen..." of the Drucken tab: asks for the state.
    bool publishInto(const QList<int>& classes, const QString& folder) override
    {
        return publish(classes, folder, std::nullopt);
    }

    // The changes of each class (a class that cannot be scored is left out).
    std::vector<ClassChanges> changes(const QList<int>& classes);

    // Publishes the classes into folder. Without a state it asks for one, after showing the
    // changes; a class published as final before whose results have changed is published as final
    // again only after its own question. False when nothing was published (the user was told why).
    bool publish(const QList<int>& classes, const QString& folder, std::optional<PublicationState> state);

    // The file names in the folder.
    static QString classPage(int classNumber);
    static QString classPdf(int classNumber);
    static QString changesPage(int classNumber);
    static QString indexPage() { return QStringLiteral("index.html"); }
    static QString jsonFile() { return QStringLiteral("ergebnisse.json"); }

private:
    ListProducer& m_producer;
    store::DataModule& m_dm;
};

// The German text of the changes of several classes, as shown before publishing and by the batch
// tool's `changes`.
QStringList changesText(const std::vector<ClassChanges>& changes);

} // namespace output::print
