/*
 * Keeps a group's record of published class results in a JSON file and compares publications.
 * snapshot turns a scored ClassRun into a Publication: its counted races and, per entry, the
 * boat's cell for each of those races. The caller gives the publication a version and a time, adds
 * it to a PublicationRecord, and write stores the whole record under a "publications" array; read
 * restores it. latest and previous search from the end, so the order of add decides which
 * publication is newest. changesBetween and changeLines turn two publications into German change
 * lines per boat.
 */
#include "output/Publications.h"

#include "platform/TextFile.h"
#include "scoring/RunJson.h"
#include "scoring/core/RaceScoring.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <map>

namespace output {

namespace {

// The trimmed race-points text; when the race has a code, the code and a blank come first, giving
// "<code> <points>".
QString pointsCell(const scoring::RaceResult& r)
{
    QString text = QString::fromStdString(scoring::racePointsText(r)).trimmed();
    if (r.code != scoring::Code::None)
        text = QString::fromLatin1(scoring::codeText(r.code).data()) + QLatin1Char(' ') + text;
    return text;
}

// Gives one decimal with a German comma, for example 10.0 becomes "10,0" and 7.46 becomes "7,5".
QString totalText(double total)
{
    return QString::number(total, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The state is stored as the words "final" or "provisional", independent of the German display
// text. The time is stored in ISO format so that fromJson can parse it back.
QJsonObject toJson(const Publication& p)
{
    QJsonArray races;
    for (const int r : p.races)
        races.append(r);
    QJsonArray boats;
    for (const PublishedBoat& b : p.boats)
        boats.append(QJsonObject{
            {QStringLiteral("key"), b.key},
            {QStringLiteral("sailNumber"), b.sailNumber},
            {QStringLiteral("name"), b.name},
            {QStringLiteral("rank"), b.rank},
            {QStringLiteral("total"), b.total},
            {QStringLiteral("races"), QJsonArray::fromStringList(b.races)},
        });
    return QJsonObject{
        {QStringLiteral("class"), p.classNumber},
        {QStringLiteral("version"), p.version},
        {QStringLiteral("state"),
         p.state == PublicationState::Final ? QStringLiteral("final") : QStringLiteral("provisional")},
        {QStringLiteral("time"), p.time.toString(Qt::ISODate)},
        {QStringLiteral("races"), races},
        {QStringLiteral("boats"), boats},
    };
}

// An entry is rejected when its class or version is below 1 (a missing key reads as 0), its time
// does not parse, or its state is neither word. Race and boat fields are not checked, so missing
// values become 0, 0.0 or empty.
std::optional<Publication> fromJson(const QJsonObject& o)
{
    Publication p;
    p.classNumber = o.value(QStringLiteral("class")).toInt();
    p.version = o.value(QStringLiteral("version")).toInt();
    const QString state = o.value(QStringLiteral("state")).toString();
    p.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
    if (p.classNumber < 1 || p.version < 1 || !p.time.isValid() ||
        (state != QLatin1String("final") && state != QLatin1String("provisional")))
        return std::nullopt;
    p.state = state == QLatin1String("final") ? PublicationState::Final : PublicationState::Provisional;
    for (const QJsonValue r : o.value(QStringLiteral("races")).toArray())
        p.races << r.toInt();
    for (const QJsonValue v : o.value(QStringLiteral("boats")).toArray()) {
        const QJsonObject b = v.toObject();
        PublishedBoat boat;
        boat.key = b.value(QStringLiteral("key")).toString();
        boat.sailNumber = b.value(QStringLiteral("sailNumber")).toString();
        boat.name = b.value(QStringLiteral("name")).toString();
        boat.rank = b.value(QStringLiteral("rank")).toInt();
        boat.total = b.value(QStringLiteral("total")).toDouble();
        for (const QJsonValue r : b.value(QStringLiteral("races")).toArray())
            boat.races << r.toString();
        p.boats.push_back(std::move(boat));
    }
    return p;
}

} // namespace

QString stateText(PublicationState state, bool english)
{
    if (english)
        return state == PublicationState::Final ? QStringLiteral("final") : QStringLiteral("provisional");
    return state == PublicationState::Final ? QStringLiteral("endgültig") : QStringLiteral("vorläufig");
}

// Matching is case-insensitive after trimming. The spellings "vorlaeufig" and "endgueltig" accept
// input typed without umlauts.
std::optional<PublicationState> stateOfText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("vorläufig") || t == QLatin1String("vorlaeufig") || t == QLatin1String("provisional"))
        return PublicationState::Provisional;
    if (t == QStringLiteral("endgültig") || t == QLatin1String("endgueltig") || t == QLatin1String("final"))
        return PublicationState::Final;
    return std::nullopt;
}

// A missing file is not an error: an empty record is returned and error is left untouched. A file
// that cannot be opened, is not valid JSON, lacks a "publications" array, or holds any invalid
// entry gives nullopt with error set.
std::optional<PublicationRecord> PublicationRecord::read(const QString& path, QString& error)
{
    PublicationRecord record;
    if (!QFileInfo::exists(path))
        return record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Die Datei der Veröffentlichungen  \"%1\"  kann nicht gelesen werden.").arg(path);
        return std::nullopt;
    }
    QJsonParseError parse;
    // On a parse error the document is null and its object is empty, so `list` is undefined; the
    // single check below covers both cases.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    const QJsonValue list = document.object().value(QStringLiteral("publications"));
    if (parse.error != QJsonParseError::NoError || !list.isArray()) {
        error = QStringLiteral("Die Datei der Veröffentlichungen  \"%1\"  ist beschädigt und wurde nicht "
                               "verändert.\rBitte stellen Sie sie aus einer Sicherung wieder her oder benennen Sie "
                               "sie um; es beginnt dann eine neue Zählung der Versionen.")
                    .arg(path);
        return std::nullopt;
    }
    // One unreadable entry rejects the whole file instead of returning the entries read so far.
    for (const QJsonValue v : list.toArray()) {
        auto publication = fromJson(v.toObject());
        if (!publication) {
            error = QStringLiteral("Die Datei der Veröffentlichungen  \"%1\"  enthält einen unlesbaren Eintrag und "
                                   "wurde nicht verändert.")
                        .arg(path);
            return std::nullopt;
        }
        record.m_publications.push_back(std::move(*publication));
    }
    return record;
}

// The whole record is rewritten each time. QSaveFile writes into a temporary file and replaces the
// target only on commit, so a failed open, a short write or a failed commit leaves the previous
// file in place.
bool PublicationRecord::write(const QString& path, QString& error) const
{
    QJsonArray list;
    for (const Publication& p : m_publications)
        list.append(toJson(p));
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("publications"), list}}).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Die Datei der Veröffentlichungen  \"%1\"  konnte nicht geschrieben werden (%2).")
                    .arg(path, file.errorString());
        return false;
    }
    return true;
}

// Publications are appended oldest first, so the first match from the back is the newest. The
// pointer refers into the vector and can be invalidated by a later add.
const Publication* PublicationRecord::latest(int classNumber) const
{
    for (auto it = m_publications.rbegin(); it != m_publications.rend(); ++it)
        if (it->classNumber == classNumber)
            return &*it;
    return nullptr;
}

// Skips the first match from the back, which is the latest publication, and returns the second
// match. A class published only once gives nullptr.
const Publication* PublicationRecord::previous(int classNumber) const
{
    bool seenLatest = false;
    for (auto it = m_publications.rbegin(); it != m_publications.rend(); ++it) {
        if (it->classNumber != classNumber)
            continue;
        if (seenLatest)
            return &*it;
        seenLatest = true;
    }
    return nullptr;
}

// Versions are counted per class: the first publication is 1, and each later one is the latest
// version plus 1. For example, a class whose latest version is 2 gets 3.
int PublicationRecord::nextVersion(int classNumber) const
{
    const Publication* last = latest(classNumber);
    return last != nullptr ? last->version + 1 : 1;
}

// The two-argument arg fills %3 with the state text and %4 with the time as "dd.MM.yyyy hh:mm".
QString publicationLine(const Publication* latest, bool english)
{
    if (latest == nullptr)
        return english ? QStringLiteral("not published") : QStringLiteral("nicht veröffentlicht");
    return QStringLiteral("%1 %2, %3, %4")
        .arg(english ? QStringLiteral("Publication") : QStringLiteral("Veröffentlichung"))
        .arg(latest->version)
        .arg(stateText(latest->state, english), latest->time.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

// The version stays 0 and the time invalid; the caller sets both. The races are the counted races
// in ascending order, and each boat's races list runs parallel to them. An empty nationality
// leaves just the sail number after trimming. The name is the helmsman, or the yacht name when no
// helmsman is given. Boats follow the order of run.entries.
Publication snapshot(const scoring::ClassRun& run)
{
    Publication p;
    p.classNumber = run.classNumber;
    for (int r = 1; r <= scoring::kRaces; ++r)
        if (scoring::isCountedStatus(run.settings.status(r)))
            p.races << r;
    for (const scoring::ScoringEntry& e : run.entries) {
        PublishedBoat b;
        b.key = QString::fromStdString(e.key);
        b.sailNumber = QString::fromStdString(e.nationality + " " + e.sailNumber).trimmed();
        b.name = QString::fromStdString(e.helmsman.empty() ? e.yachtName : e.helmsman);
        b.rank = e.seriesRank;
        b.total = scoring::hundredths(e.totalPoints);
        for (const int r : p.races)
            b.races << pointsCell(e.race(r));
        p.boats.push_back(std::move(b));
    }
    return p;
}

// Boats are matched by key; when `before` repeats a key, emplace keeps the first boat. Race cells
// are matched by race number, because the two publications may count different races. For example,
// if before counted races {1,2} and after counts {1,2,3}, race 3 has no index in before, so each
// matched boat reports "WF 3: – → <cell>". Changes are listed in the order of after's boats,
// followed by the boats that are gone.
std::vector<BoatChange> changesBetween(const Publication& before, const Publication& after)
{
    std::map<QString, const PublishedBoat*> old;
    for (const PublishedBoat& b : before.boats)
        old.emplace(b.key, &b);
    std::vector<BoatChange> out;
    for (const PublishedBoat& b : after.boats) {
        BoatChange change{b.sailNumber, b.name, {}};
        const auto found = old.find(b.key);
        if (found == old.end()) {
            change.changes << QStringLiteral("neu: Rang %1, %2 Punkte").arg(b.rank).arg(totalText(b.total));
            out.push_back(std::move(change));
            continue;
        }
        const PublishedBoat& o = *found->second;
        for (int i = 0; i < after.races.size(); ++i) {
            const int race = after.races[i];
            const int j = static_cast<int>(before.races.indexOf(race));
            const QString was = j >= 0 && j < o.races.size() ? o.races[j] : QStringLiteral("–");
            const QString now = i < b.races.size() ? b.races[i] : QStringLiteral("–");
            if (was != now)
                change.changes << QStringLiteral("WF %1: %2 → %3").arg(race).arg(was, now);
        }
        // The totals are compared after both pass through float and scoring::hundredths, not as
        // raw doubles.
        if (scoring::hundredths(static_cast<float>(o.total)) != scoring::hundredths(static_cast<float>(b.total)))
            change.changes << QStringLiteral("Gesamt: %1 → %2").arg(totalText(o.total), totalText(b.total));
        if (o.rank != b.rank)
            change.changes << QStringLiteral("Rang: %1 → %2").arg(o.rank).arg(b.rank);
        // Erasing the matched key leaves only the boats missing from `after` for the loop below.
        old.erase(found);
        if (!change.changes.isEmpty())
            out.push_back(std::move(change));
    }
    for (const PublishedBoat& b : before.boats)
        if (old.count(b.key) != 0)
            out.push_back(
                {b.sailNumber, b.name, {QStringLiteral("nicht mehr in der Wertung (war Rang %1)").arg(b.rank)}});
    return out;
}

// An empty change list still gives one line, "Keine Änderungen". Otherwise each boat gives one
// line: its sail number, two blanks, its name, a colon, and its changes joined by "; ".
QStringList changeLines(const std::vector<BoatChange>& changes)
{
    QStringList lines;
    if (changes.empty())
        return {QStringLiteral("Keine Änderungen")};
    for (const BoatChange& c : changes)
        lines << QStringLiteral("%1  %2: %3").arg(c.sailNumber, c.name, c.changes.join(QStringLiteral("; ")));
    return lines;
}

} // namespace output
