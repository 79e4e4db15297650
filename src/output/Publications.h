#pragma once

#include "scoring/ClassRun.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace output {

enum class PublicationState { Provisional, Final };

// "vorläufig" / "endgültig" (English "provisional" / "final").
QString stateText(PublicationState state, bool english = false);
// The state of a text as the batch tool takes it: "vorläufig", "vorlaeufig", "provisional",
// "endgültig", "endgueltig", "final"; nullopt for anything else.
std::optional<PublicationState> stateOfText(const QString& text);

// One boat as a publication showed it.
struct PublishedBoat {
    QString key;
    QString sailNumber; // nationality and sail number
    QString name;
    int rank = 0;
    double total = 0.0;
    QStringList races; // the race points texts of the published races, "3,0", "(7,0)", "2,0w"
};

// One publication of one class.
struct Publication {
    int classNumber = 0;
    int version = 0;
    PublicationState state = PublicationState::Provisional;
    QDateTime time;
    QList<int> races; // the races the publication counted
    std::vector<PublishedBoat> boats;
};

// The publication record of a group: every publication of every class, oldest first. It is a
// file of its own beside the group's tables (see store::FileGroup::publicationFile).
class PublicationRecord {
public:
    // Reads the record; a missing file is an empty record. A file that cannot be read or is no
    // record gives nullopt and a German error text, and is left as it is.
    static std::optional<PublicationRecord> read(const QString& path, QString& error);
    // Writes the whole record; false with a German error text when it could not be stored.
    bool write(const QString& path, QString& error) const;

    const std::vector<Publication>& publications() const { return m_publications; }
    // The latest publication of a class, nullptr when it was never published.
    const Publication* latest(int classNumber) const;
    // The publication before the latest one, nullptr when there is none.
    const Publication* previous(int classNumber) const;
    int nextVersion(int classNumber) const;
    void add(Publication publication) { m_publications.push_back(std::move(publication)); }

private:
    std::vector<Publication> m_publications;
};

// The line every result list shows in its header or footer: "Veröffentlichung 2, vorläufig,
// 13.12.2026 14:05" or "nicht veröffentlicht" (English "Publication 2, provisional, ..." and
// "not published").
QString publicationLine(const Publication* latest, bool english);

// What a scored run would publish now, before a version and time are given to it.
Publication snapshot(const scoring::ClassRun& run);

// One boat whose results changed between two publications (or since the last one), each change
// as "WF 2: 3,0 → 5,0", "Gesamt: 10,0 → 12,0", "Rang: 2 → 3", or that is new or gone.
struct BoatChange {
    QString sailNumber;
    QString name;
    QStringList changes;
};
std::vector<BoatChange> changesBetween(const Publication& before, const Publication& after);

// "Keine Änderungen" or the changes, a line per boat: "GER 12  Name: WF 2: 3,0 → 5,0; Rang: 2 → 3".
QStringList changeLines(const std::vector<BoatChange>& changes);

} // namespace output
