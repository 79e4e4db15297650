/*
 * Hooks the result rules into the event lists of the Seg, SegZE, SegDr and Ergeb views, and
 * carries a stored entry's result into its Ergeb row. beforeEdit keeps the rank the edit began
 * with, beforePost lets the checker refuse the store, and afterPost calls the checker's
 * resultStored for Seg posts. When setMark has marked the posting view, afterPost stages the row
 * with stagedOf and writes it with updateErgeb. writeFields and eraseResult change the Segler
 * table directly, bypassing these handlers' checks.
 */
#include "ResultRules.h"

#include "platform/Prompter.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"

namespace entry {

using store::RowId;
using store::View;

namespace {

bool isEmptyTime(const QString& text)
{
    return scoring::isEmptyTimeText(text.toStdString());
}

} // namespace

ResultRules::ResultRules(store::DataModule& dm, platform::Prompter& prompter, ResultSession& session)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_session(session)
{
    install();
}

// Clearing the shared cell turns every handler the views still hold into a no-op.
ResultRules::~ResultRules()
{
    *m_alive = nullptr;
}

void ResultRules::install()
{
    // Each handler captures its own copy of this shared pointer, so the cell lives as long as the
    // views keep the handlers.
    m_alive = std::make_shared<ResultRules*>(this);
    // Each handler reaches the rules through the shared pointer, which is cleared when they go.
    const auto guarded = [alive = m_alive](auto f) {
        return [alive, f](View& v) {
            if (ResultRules* self = *alive)
                f(*self, v);
        };
    };
    const auto guardedCheck = [alive = m_alive](auto f) {
        return [alive, f](View& v) {
            ResultRules* self = *alive;
            // Once the rules are gone the check passes, so the view's store is not blocked.
            return !self || f(*self, v);
        };
    };
    auto& seg = m_dm.Seg().events();
    seg.beforeEdit.push_back(guardedCheck([](ResultRules& r, View& v) {
        r.m_oldRank = v.text(QStringLiteral("GesegRg")).trimmed();
        return true;
    }));
    // Without a checker every post is allowed.
    seg.beforePost.push_back(
        guardedCheck([](ResultRules& r, View& v) { return !r.m_checker || r.m_checker->checkResult(v); }));
    seg.afterPost.push_back(guarded([](ResultRules& r, View& v) { r.afterPost(v, Mark::Seg); }));
    seg.afterCancel.push_back(guarded([](ResultRules& r, View&) {
        if (r.m_checker)
            r.m_checker->resultCancelled();
    }));
    seg.afterScroll.push_back(guarded([](ResultRules& r, View& v) {
        // The scroll callback runs only once the result grid is loaded and while the view's
        // controls are enabled.
        if (r.m_dm.marks().resultGridLoaded && !v.controlsDisabled() && r.m_onScroll)
            r.m_onScroll();
    }));
    const auto closed = guarded([](ResultRules& r, View&) {
        if (r.m_onClosed)
            r.m_onClosed();
    });
    seg.afterClose.push_back(closed);
    m_dm.Ergeb().events().afterClose.push_back(closed);
    // Posts of SegZE and SegDr do not reach the checker; they only hand their row over to Ergeb.
    m_dm.SegZE().events().afterPost.push_back(guarded([](ResultRules& r, View& v) { r.afterPost(v, Mark::SegZE); }));
    m_dm.SegDr().events().afterPost.push_back(guarded([](ResultRules& r, View& v) { r.afterPost(v, Mark::SegDr); }));
}

ResultRules::Staged ResultRules::stagedOf(const View& v, bool handStart) const
{
    Staged s;
    s.key = v.text(QStringLiteral("SSNr"));
    s.race = m_session.race;
    s.rank = v.text(QStringLiteral("GesegRg"));
    s.finish = v.text(QStringLiteral("GestopZt"));
    s.sailed = v.text(QStringLiteral("GesegZt"));
    s.points = v.text(QStringLiteral("WiedGutPk"));
    s.code = v.text(QStringLiteral("DNF"));
    s.zfp = v.integer(QStringLiteral("ReserveS"));
    const int pkl = v.text(QStringLiteral("PKl")).toInt();
    const bool known = m_dm.classSettings().isDefined(pkl);
    // afterPost passes handStart for SegZE and SegDr, so there the start is taken for any class;
    // from Seg only for an individual-start class, otherwise ZielZeit ends up cleared.
    if (handStart || (known && m_dm.classSettings()[pkl].resultType == QLatin1Char('S')))
        s.start = v.text(QStringLiteral("StartZt"));
    if (known && m_dm.classSettings()[pkl].groupScoring)
        s.groupClass = v.text(QStringLiteral("PKl"));
    return s;
}

void ResultRules::afterPost(View& v, Mark mark)
{
    // A reference into m_marks, so clearing it resets the mark that setMark set.
    bool& pending = m_marks[static_cast<int>(mark)];
    const bool bulk = m_dm.marks().bulkRun;
    // resultStored runs on each Seg post outside bulk runs, whether or not the view is marked.
    if (mark == Mark::Seg && m_checker && !bulk)
        m_checker->resultStored();
    if (!pending)
        return;
    // The mark is cleared before the session and bulk tests, so a post during a bulk run or before
    // the session is ready uses up the mark without writing Ergeb.
    pending = false;
    if (!m_session.ready || bulk)
        return;
    m_staged = stagedOf(v, mark != Mark::Seg);
    updateErgeb(v.text(QStringLiteral("SSNr")), m_session.race);
}

bool ResultRules::updateErgeb(const QString& key, int race)
{
    // Key and race must match the staged values; on a mismatch the staged values are dropped and
    // nothing is written.
    if (key != m_staged.key || race != m_staged.race) {
        m_prompter.error(
            QStringLiteral("Fehler bei UpdateErgeb!\rSSNr oder EWfNr stimmen mit Er-Record nicht überein."));
        m_staged = {};
        return false;
    }
    store::Table& ergeb = m_dm.table(store::TableId::Ergeb);
    const store::TableDef& d = ergeb.def();
    const std::optional<RowId> found = ergeb.findKey({key, race});
    const Staged& s = m_staged;
    // Only rank, code, points and the three times decide emptiness; zfp and groupClass are not
    // looked at.
    const bool empty = s.rank.trimmed().isEmpty() && isEmptyTime(s.start) && isEmptyTime(s.finish) &&
                       isEmptyTime(s.sailed) && s.code.trimmed().isEmpty() && s.points.trimmed().isEmpty();
    if (empty) {
        if (found)
            ergeb.remove(*found);
    } else {
        // An existing row is copied so that fields not set below keep their values; a new row
        // starts with fieldCount default values.
        store::Row row = found ? *ergeb.row(*found) : store::Row(static_cast<size_t>(d.fieldCount()));
        const auto set = [&](const char* field, const QVariant& value) {
            const int f = d.fieldIndex(QString::fromLatin1(field));
            // Each value is normalised against its field definition before it goes into the row.
            row[f] = store::normalizeValue(d.fields[f], value);
        };
        set("SSNr", key);
        set("Wf", race);
        set("Wfx", race);
        set("GesegRang", s.rank);
        set("GestopZeit", isEmptyTime(s.finish) ? QString() : s.finish);
        set("GesegZeit", isEmptyTime(s.sailed) ? QString() : s.sailed);
        set("ZielZeit", isEmptyTime(s.start) ? QString() : s.start);
        set("WiedgutPkt", s.points);
        set("DNF", s.code);
        set("ReserveS", s.zfp);
        set("PKlGr", s.groupClass);
        if (found)
            ergeb.update(*found, row);
        else
            ergeb.insert(row);
    }
    // A race opened in an earlier split is scored there again when result entry is left.
    if (m_session.groupMode)
        m_session.groupResultsChanged = true;
    // The rule of the results table: a stored change marks the group modified.
    if (!m_dm.marks().bulkRun)
        m_dm.markModified();
    // Staged values are used by one write only.
    m_staged = {};
    return true;
}

void ResultRules::writeFields(RowId entry, const std::vector<std::pair<int, QVariant>>& fields)
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::Row* current = segler.row(entry);
    if (!current)
        return;
    store::Row row = *current;
    bool changed = false;
    for (const auto& [f, value] : fields) {
        const QVariant v = store::normalizeValue(segler.def().fields[f], value);
        // Validity is compared as well, so turning a value into an invalid QVariant counts as a
        // change even where the values compare equal.
        if (row[f] != v || row[f].isValid() != v.isValid()) {
            row[f] = v;
            changed = true;
        }
    }
    // The table is updated only when at least one field differs; a missing row returns at the
    // start without effect.
    if (changed)
        segler.update(entry, row);
}

void ResultRules::eraseResult(RowId entry, bool withStart)
{
    store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::TableDef& d = segler.def();
    const store::Row* row = segler.row(entry);
    if (!row)
        return;
    // The key is read before the fields are cleared; the Ergeb row of that key in the session's
    // race is removed afterwards, and only its removal marks the data modified outside bulk runs.
    const QString key = row->at(d.fieldIndex(QStringLiteral("SSNr"))).toString();
    std::vector<std::pair<int, QVariant>> fields;
    for (const char* f : {"GesegRg", "GestopZt", "GesegZt", "DNF", "WiedGutPk"})
        fields.emplace_back(d.fieldIndex(QString::fromLatin1(f)), QVariant());
    if (withStart)
        fields.emplace_back(d.fieldIndex(QStringLiteral("StartZt")), QVariant());
    writeFields(entry, fields);
    store::Table& ergeb = m_dm.table(store::TableId::Ergeb);
    if (const auto found = ergeb.findKey({key, m_session.race})) {
        ergeb.remove(*found);
        if (!m_dm.marks().bulkRun)
            m_dm.markModified();
    }
}

} // namespace entry
