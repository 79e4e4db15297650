/*
 * Drives the results tab. The user picks a class, or several with "M", and a race. openRace asks
 * raceLock whether and how the race opens, the loader writes the entries' working fields, and
 * showGrid filters the Seg view to the listed rows in the chosen order. Panel edits go through
 * setField into an edit of the current Seg row, and postResult stores them and rebuilds the order.
 * In finishing order, boats are taken from a waiting list through FinishOrder. m_session carries
 * the shared state, and most handlers first post a pending edit and stop when that is refused.
 */
#include "ErgebnisseTab.h"

#include "ClassPickList.h"
#include "platform/ErrorSteps.h"
#include "platform/Prompter.h"
#include "results/RaceLock.h"
#include "scoring/core/TimeText.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"

#include <utility>

namespace entry {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;
using store::RowId;
using store::View;

namespace {

// Upper bound of the work marks listed in the grid; showNothing uses the range 1 to 1 instead.
constexpr int kListedEnd = 2000;

// Pads to three characters, so 7 becomes "  7" and 12 becomes " 12"; longer text is not cut.
QString rightAligned(const QString& text)
{
    return text.rightJustified(3, QLatin1Char(' '));
}

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

ErgebnisseTab::ErgebnisseTab(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_report(prompter)
    , m_rules(dm, prompter, m_session)
    , m_checks(dm, prompter, m_session, m_rules)
    , m_loader(dm, m_session, m_rules, m_checks)
    , m_finish(dm, prompter, m_session, m_rules, m_checks.moves())
    , m_bulk(dm, m_rules)
    , m_search(dm)
    , m_multi(dm.classSettings())
{
    // The checker is set after construction because m_checks is built with m_rules. The scroll and
    // close callbacks keep the panel and the session in step with the rules.
    m_rules.setChecker(&m_checks);
    m_rules.setOnScroll([this] {
        refreshPanel();
        emit changed();
    });
    m_rules.setOnClosed([this] { closeResultEntry(); });
    // Both models start with no columns; setUpColumns supplies them from the current settings.
    m_grid = std::make_unique<ViewTableModel>(dm.Seg(), std::vector<ViewTableModel::Column>{});
    m_waiting = std::make_unique<ViewTableModel>(dm.SegZE(), std::vector<ViewTableModel::Column>{});
    setUpColumns();
}

ErgebnisseTab::~ErgebnisseTab()
{
    // Unhooks the checks from the rules before the members are destroyed.
    m_rules.setChecker(nullptr);
}

// ---- tab switches ----

bool ErgebnisseTab::leave()
{
    View& seg = m_dm.Seg();
    // A pending edit has to be stored before leaving; a refused store keeps the tab open and
    // points to the failed control.
    if (seg.isActive() && !seg.postIfEditing()) {
        storeRefused();
        return false;
    }
    finishGroupMode();
    m_dm.marks().resultGridLoaded = false;
    emit changed();
    return true;
}

void ErgebnisseTab::enter()
{
    setUpColumns();
    // Coming back reopens the race that was shown, as a reopen, so a refusal keeps the race text
    // and no group message appears.
    if (m_session.race >= 1 && m_raceEnabled && m_dm.Seg().isActive())
        openRace(m_session.race, true);
    emit changed();
}

void ErgebnisseTab::groupOpened()
{
    closeResultEntry();
    setUpColumns();
}

void ErgebnisseTab::groupClosed()
{
    closeResultEntry();
}

void ErgebnisseTab::closeResultEntry()
{
    m_session = ResultSession{};
    m_keepRemembered = false;
    m_dm.marks().resultGridLoaded = false;
    m_classText.clear();
    m_className.clear();
    m_raceText.clear();
    m_raceEnabled = false;
    m_searchText.clear();
    m_matches.clear();
    m_panel = Panel{};
    emit changed();
}

void ErgebnisseTab::rememberRace()
{
    // A race closed by finishPendingWork() is remembered already.
    if (std::exchange(m_keepRemembered, false))
        return;
    m_remembered = {};
    // Only a loaded race is remembered; otherwise the record stays empty and restoreRace does
    // nothing.
    if (m_session.ready)
        m_remembered = {m_classText, m_className, m_session.mixed, m_session.finishOrder, m_session.race};
}

void ErgebnisseTab::finishGroupMode()
{
    if (!m_session.groupMode)
        return;
    // A rescore needs changed results in group mode, a registered rescore callback and an open
    // race, and it covers only the chosen classes with group scoring. The group classes are
    // restored in every case.
    const bool rescore = m_session.groupResultsChanged && m_groupRaceRescore && m_session.race >= 1;
    m_session.groupResultsChanged = false;
    if (rescore) {
        std::vector<int> classes;
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (m_loader.chosen(n) && m_dm.classSettings()[n].groupScoring)
                classes.push_back(n);
        m_groupRaceRescore(m_session.race, classes);
    }
    m_loader.restoreGroupClasses();
    if (rescore)
        m_prompter.information(QStringLiteral("Die Wettfahrt  %1  wurde in der ursprünglichen Gruppeneinteilung "
                                              "erneut gewertet!\rDanach wurde die aktuelle Gruppeneinteilung wieder "
                                              "hergestellt!")
                                   .arg(m_session.race));
}

void ErgebnisseTab::finishPendingWork()
{
    // Only a loaded race in group mode has pending work.
    if (!m_session.groupMode || !m_session.ready)
        return;
    View& seg = m_dm.Seg();
    if (seg.isActive())
        seg.postIfEditing();
    // The race is remembered before finishGroupMode, and m_keepRemembered protects the record from
    // the next rememberRace.
    m_remembered = {m_classText, m_className, m_session.mixed, m_session.finishOrder, m_session.race};
    m_keepRemembered = true;
    finishGroupMode();
    // The boats sail in their current classes again: the grid of the earlier split closes.
    m_session.groupMode = false;
    m_session.ready = false;
    m_dm.marks().resultGridLoaded = false;
    if (seg.isActive())
        showNothing();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::restoreRace()
{
    const Remembered r = m_remembered;
    m_remembered = {};
    // The record is cleared first, so it serves one restore only. With no race or an inactive Seg
    // view the tab stays closed.
    if (r.race < 1 || !m_dm.Seg().isActive())
        return;
    m_classText = r.classText;
    m_className = r.className;
    m_session.mixed = r.mixed;
    m_session.finishOrder = r.finishOrder;
    m_raceEnabled = true;
    m_raceText = rightAligned(QString::number(r.race));
    bool group = false;
    // The group choice is recomputed from the classes still marked for results.
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        group = group || (m_loader.chosen(n) && m_dm.classSettings()[n].groupScoring);
    m_session.groupChosen = group;
    setUpColumns();
    openRace(r.race, true);
}

// ---- class and race ----

void ErgebnisseTab::EdEKlNrChange(const QString& text)
{
    // The same text again changes nothing; a new text is only marked here, and EdEKlNrExit checks
    // it.
    if (text == m_classText)
        return;
    m_classText = text;
    m_classModified = true;
    // Changing the class closes the grid until a race is chosen again: the rows of the class
    // before go at once.
    const bool wasReady = m_session.ready;
    // A loaded race is stored and its group mode finished before the class changes; only then is
    // the grid emptied.
    if (wasReady) {
        m_dm.Seg().postIfEditing();
        finishGroupMode();
    }
    m_session.ready = false;
    m_dm.marks().resultGridLoaded = false;
    if (wasReady && m_dm.Seg().isActive())
        showNothing();
    m_raceEnabled = false;
    refreshPanel();
    emit changed();
}

QStringList ErgebnisseTab::classPickList() const
{
    return entry::classPickList(m_dm.classSettings(), PickListTab::Ergebnisse);
}

void ErgebnisseTab::pickClass(const QString& row)
{
    EdEKlNrChange(pickListChoice(row).number);
    EdEKlNrExit();
}

void ErgebnisseTab::EdEKlNrExit()
{
    if (!m_classModified)
        return;
    m_classModified = false;
    // Blanks and case are ignored, so " m" selects several classes; any other text has to parse as
    // a class number.
    const QString text = withoutBlanks(m_classText).toUpper();
    if (text == QStringLiteral("M")) {
        m_classText = QStringLiteral("  M");
        m_className = QStringLiteral(" >> Mehrere Klassen <<");
        m_session.mixed = true;
        m_multi.open(workspace::MultiClassPresenter::Purpose::Results);
        emit changed();
        emit multiClassRequested();
        return;
    }
    // Text that does not parse counts as 0 and is refused.
    const int n = store::parseClassNumber(text).value_or(0);
    if (n == 0) {
        m_prompter.error(QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 "
                                        "bis 15! "));
        m_classText.clear();
        m_className.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return;
    }
    chooseSingleClass(n);
}

bool ErgebnisseTab::chooseSingleClass(int n)
{
    store::ClassSettings& classes = m_dm.classSettings();
    // The text is normalised first, so "3" becomes "  3", and it is cleared again on refusal.
    m_classText = rightAligned(QString::number(n));
    if (!classes.isDefined(n)) {
        m_prompter.error(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(n));
        m_classText.clear();
        m_className.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return false;
    }
    // Classes of kind 'S' are refused, because results go only to primary classes.
    if (classes[n].kind == QLatin1Char('S')) {
        m_prompter.error(QStringLiteral("Die ausgewählte Klasse ist eine Sekundär-Klasse (S) !\rErgebnisse können "
                                        "aber nur für Primär-Klassen (P) eingegeben werden."));
        m_classText.clear();
        m_className.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return false;
    }
    m_className = classes[n].name;
    m_session.mixed = false;
    // Exactly one class is marked for results and every other class is unmarked.
    for (int k = 1; k <= store::ClassSettings::kClasses; ++k)
        classes[k].chosenForResults = k == n;
    m_session.groupChosen = classes[n].groupScoring;
    m_raceEnabled = true;
    setUpColumns();
    emit changed();
    emit focusRequested(QStringLiteral("EdEWfNr"));
    return true;
}

void ErgebnisseTab::multiClassAccepted()
{
    m_multi.accept();
    m_session.groupChosen = m_multi.groupScoredChosen();
    bool any = false;
    // The race field opens only when the dialog left at least one class chosen.
    for (int k = 1; k <= store::ClassSettings::kClasses; ++k)
        any = any || m_loader.chosen(k);
    m_raceEnabled = any;
    setUpColumns();
    emit changed();
    if (any)
        emit focusRequested(QStringLiteral("EdEWfNr"));
}

void ErgebnisseTab::EdEWfNrChange(const QString& text)
{
    if (text == m_raceText)
        return;
    m_raceText = text;
    m_raceModified = true;
}

void ErgebnisseTab::EdEWfNrExit()
{
    // Without new text, only a race not yet loaded is opened, so leaving the field unchanged keeps
    // a loaded race.
    if (!m_raceModified && m_session.ready)
        return;
    m_raceModified = false;
    const QString text = withoutBlanks(m_raceText);
    // An empty race field sends the user back to the class.
    if (text.isEmpty()) {
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return;
    }
    const int race = store::parseRaceNumber(text).value_or(0);
    if (race == 0) {
        m_prompter.error(QStringLiteral("Eine ungültige Wettfahrt-Nr. wurde eingegeben! \rGültige Wettfahrt-Nrn. "
                                        "sind 1 bis 15 !"));
        m_raceText.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEWfNr"));
        return;
    }
    // The race text is normalised, so "5" becomes "  5", before the race opens as a first open.
    m_raceText = rightAligned(QString::number(race));
    openRace(race, false);
}

bool ErgebnisseTab::openRace(int race, bool reopen)
{
    View& seg = m_dm.Seg();
    if (!seg.isActive())
        return false;
    // A refused store keeps the current race loaded.
    if (!seg.postIfEditing())
        return false;
    finishGroupMode();
    m_keepRemembered = false;
    m_session.ready = false;
    m_dm.marks().resultGridLoaded = false;
    // The lock decides: Refused stops here, and OpenInGroups switches to the group split the race
    // was sailed in.
    const RaceLock lock = raceLock(m_dm, m_prompter, race, m_session.groupChosen, reopen);
    m_session.groupMode = lock == RaceLock::OpenInGroups;
    // A refused first open clears the race text, while a reopen keeps it. In both cases the grid
    // shows nothing.
    const auto refuse = [&] {
        if (!reopen)
            m_raceText.clear();
        m_session.race = 0;
        m_session.loading = false;
        showNothing();
        refreshPanel();
        emit changed();
        return false;
    };
    if (lock == RaceLock::Refused)
        return refuse();
    m_session.race = race;
    // Loading writes every entry's working fields; a full disk refuses that with the error report
    // (the transaction is rolled back) instead of ending the program.
    if (!m_report.guard(platform::errorstep::kLoadRace, [this] { loadRace(); }))
        return refuse();
    // The group message comes only on a first open, not when the tab reopens the race.
    if (m_session.groupMode && !reopen)
        m_prompter.information(QStringLiteral("Die Gruppeneinteilung entspricht jetzt wieder der, in der die Wettfahrt "
                                              " %1  gesegelt wurde.\r\rSie können nun die Ergebnisse dieser Wettfahrt "
                                              "ändern!")
                                   .arg(race));
    return true;
}

void ErgebnisseTab::loadRace()
{
    // The order is built after loading, and ready is set only when both have run, so a failure
    // caught by the guard leaves the session not ready.
    m_loader.load();
    m_loader.buildOrder(m_order, m_session.finishOrder);
    m_session.ready = true;
    m_dm.marks().resultGridLoaded = true;
    showGrid();
}

void ErgebnisseTab::showGrid()
{
    View& seg = m_dm.Seg();
    // The filter runs with the view's controls disabled and re-enables them afterwards.
    seg.disableControls();
    m_dm.filterEntriesByWorkMark(1, kListedEnd);
    seg.enableControls();
    // Descending order applies only to the list; finishing order always runs forward.
    m_grid->setDescending(m_descending && !m_session.finishOrder);
    if (m_session.finishOrder) {
        // In finishing order the last row becomes current and the waiting list is shown.
        seg.last();
        m_finish.showWaiting();
    } else {
        seg.first();
    }
    setUpColumns();
    refreshPanel();
    emit changed();
    emit focusRequested(m_session.finishOrder ? QStringLiteral("EdESNr") : QStringLiteral("EdESNr"));
}

void ErgebnisseTab::showNothing()
{
    View& seg = m_dm.Seg();
    seg.disableControls();
    m_dm.filterEntriesByWorkMark(1, 1); // nothing listed
    seg.enableControls();
    seg.first();
}

void ErgebnisseTab::reorder()
{
    // In finishing order the grid keeps the order of the finish; sorted by sail number a result
    // moves nothing.
    if (!m_session.ready || m_session.finishOrder)
        return;
    View& seg = m_dm.Seg();
    // The current row is kept by id across the rebuilt order, and the first row is taken if it is
    // gone.
    const RowId current = seg.currentId();
    m_loader.buildOrder(m_order, false);
    seg.disableControls();
    m_dm.filterEntriesByWorkMark(1, kListedEnd);
    seg.enableControls();
    if (current < 0 || !seg.gotoRow(current))
        seg.first();
}

void ErgebnisseTab::startValuesChanged()
{
    // The dialog has stored the new start values and sailed times of the shown entries.
    View& seg = m_dm.Seg();
    if (!m_session.ready || !seg.isActive())
        return;
    // Moving to the same position re-reads the current row; a position below 0 becomes 0.
    seg.moveTo(std::max(0, seg.position()));
    refreshPanel();
    emit changed();
}

// ---- grid ----

void ErgebnisseTab::selectRow(int gridRow)
{
    const RowId id = m_grid->rowId(gridRow);
    // Grid rows without an entry, and the row already current, are ignored.
    if (id < 0)
        return;
    View& seg = m_dm.Seg();
    if (seg.currentId() == id)
        return;
    const bool pending = seg.isEditing();
    if (!seg.postIfEditing()) {
        storeRefused();
        emit changed();
        return;
    }
    // A stored edit may have moved its row, so the order is rebuilt before jumping.
    if (pending)
        reorder();
    // A row chosen by hand sends the focus after a store to the result controls, not to the
    // search.
    m_foundBySearch = false;
    seg.gotoRow(id);
}

void ErgebnisseTab::sortByColumn(const QString& field)
{
    if (!m_session.ready || m_session.finishOrder || !m_dm.Seg().postIfEditing())
        return;
    // The SNr column sorts by sail number and any other column by results. Clicking the current
    // order again flips the direction: SNr twice gives ascending, then descending, and a switch to
    // results starts ascending.
    const RaceLoader::Order wanted =
        field == QStringLiteral("SNr") ? RaceLoader::Order::SailNumber : RaceLoader::Order::Results;
    if (wanted == m_order)
        m_descending = !m_descending;
    else
        m_descending = false;
    m_order = wanted;
    m_loader.buildOrder(m_order, false);
    showGrid();
}

void ErgebnisseTab::setUpColumns()
{
    // Columns are replaced only when their count differs or some column's field or caption
    // differs.
    const auto follow = [](ViewTableModel& model, std::vector<ViewTableModel::Column> columns) {
        bool same = columns.size() == model.columns().size();
        for (size_t i = 0; i < columns.size() && same; ++i)
            same = columns[i].field == model.columns()[i].field && columns[i].caption == model.columns()[i].caption;
        if (!same)
            model.setColumns(std::move(columns));
    };
    follow(*m_grid, resultlayout::columns(m_dm, m_session.mixed));
    follow(*m_waiting, resultlayout::finishOrderColumns(m_dm));
}

// ---- panel ----

void ErgebnisseTab::refreshPanel()
{
    // The panel is derived anew from the data module and the checks on each call.
    m_panel = resultlayout::panel(m_dm, m_checks, m_session.ready);
}

void ErgebnisseTab::storeRefused()
{
    // A refusal may have dropped the edit: the panel shows the stored values again.
    refreshPanel();
    emit changed();
    // Focus goes to the control whose check failed.
    emit focusRequested(m_checks.failedControl());
}

void ErgebnisseTab::setField(const QString& field, const QVariant& value)
{
    View& seg = m_dm.Seg();
    if (!m_session.ready || !seg.isActive() || !seg.hasCurrent())
        return;
    // No edit is opened for an unchanged value, nor for an empty string typed into an empty field.
    if (seg.value(field) == value ||
        (seg.text(field).isEmpty() && value.toString().isEmpty() && value.typeId() == QMetaType::QString))
        return;
    // An edit is opened on the first change; when the edit is refused, the value is not set.
    if (!seg.isEditing() && !seg.edit())
        return;
    seg.setValue(field, value);
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::EdERangChange(const QString& text)
{
    setField(QStringLiteral("GesegRg"), text);
}

void ErgebnisseTab::EdEDNFChange(const QString& text)
{
    // Codes are stored in upper case, so "dnf" becomes "DNF".
    setField(QStringLiteral("DNF"), text.toUpper());
}

void ErgebnisseTab::EdEDNFExit()
{
    View& seg = m_dm.Seg();
    if (!seg.isActive() || !seg.hasCurrent())
        return;
    // Leaving the code field unchanged only moves focus. For a class of type 'S' it goes to the
    // start time when that is empty, else to the finish time; other types keep the focus.
    if (!seg.isEditing() || !seg.isModified(QStringLiteral("DNF"))) {
        // Unchanged: a boat that starts on its own goes on to its start time when it has none yet,
        // else to its finish time.
        const int cls = seg.text(QStringLiteral("PKl")).toInt();
        if (resultlayout::typeOf(m_dm.classSettings(), cls) == QLatin1Char('S'))
            emit focusRequested(scoring::isEmptyTimeText(seg.text(QStringLiteral("StartZt")).toStdString())
                                    ? QStringLiteral("EdEIndStartZt")
                                    : QStringLiteral("EdEGestZt"));
        return;
    }
    // A failed code check returns focus to the field, and the recorded moves are cleared either
    // way.
    if (!m_checks.checkCode(seg))
        emit focusRequested(QStringLiteral("EdEDNF"));
    m_checks.moves().clear();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::EdEWiedGutChange(const QString& text)
{
    setField(QStringLiteral("WiedGutPk"), text);
}

void ErgebnisseTab::SpinEdEAnzZFPChange(int count)
{
    // The count is clamped to 0..5, so 7 is stored as 5.
    setField(QStringLiteral("ReserveS"), std::clamp(count, 0, 5));
}

void ErgebnisseTab::EdEGestZtChange(const QString& text)
{
    setField(QStringLiteral("GestopZt"), text);
}

void ErgebnisseTab::EdEIndStartZtChange(const QString& text)
{
    setField(QStringLiteral("StartZt"), text);
}

bool ErgebnisseTab::postResult()
{
    View& seg = m_dm.Seg();
    // Nothing pending counts as stored.
    if (!seg.isActive() || !seg.isEditing())
        return true;
    bool stored = false;
    // The store runs inside the error report guard and one journal action; a caught failure leaves
    // stored false and takes the refusal path.
    m_report.guard(platform::errorstep::kStoreResult, [&] {
        const store::ActionScope action(&m_dm.journal(), QStringLiteral("Ergebnis gespeichert"));
        stored = seg.post();
        // A stored result (and the places it moved) takes its place in the order at once.
        if (stored)
            reorder();
    });
    refreshPanel();
    emit changed();
    if (!stored) {
        storeRefused();
        return false;
    }
    focusAfterStore();
    return true;
}

void ErgebnisseTab::focusAfterStore()
{
    // After a search, or in finishing order, focus returns to the search field for the next boat.
    if (m_foundBySearch || m_session.finishOrder) {
        m_foundBySearch = false;
        emit focusRequested(QStringLiteral("EdESNr"));
    } else if (m_panel.finishVisible) {
        emit focusRequested(QStringLiteral("EdEGestZt"));
    } else {
        emit focusRequested(QStringLiteral("EdERang"));
    }
}

void ErgebnisseTab::cancelResult()
{
    m_dm.Seg().cancel();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::chooseCode(int index)
{
    // index must lie in the code pick list, and the first three characters of the chosen row are
    // the code.
    if (index < 0 || index >= codePickList().size())
        return;
    setField(QStringLiteral("DNF"), codePickList().at(index).left(3));
    EdEDNFExit();
}

// ---- search ----

void ErgebnisseTab::EdESNrChange(const QString& text)
{
    m_searchText = text;
}

bool ErgebnisseTab::searchSailNumber()
{
    const QString wanted = m_searchText.trimmed();
    m_matches.clear();
    if (wanted.isEmpty() || !m_session.ready)
        return false;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        storeRefused();
        return false;
    }
    // A code left from an earlier pick list is dropped.
    m_pendingCode.clear();
    std::vector<RowId> ids;
    if (m_session.finishOrder) {
        // "4719 DNF": a boat that comes in with a code (a retirement reported at the line).
        if (const int blank = wanted.lastIndexOf(QLatin1Char(' ')); blank > 0) {
            const FinishOrder::Found whole = m_finish.find(wanted);
            if (whole.waiting.empty() && whole.finished.empty())
                return recordWithCode(wanted.left(blank).trimmed(), wanted.mid(blank + 1));
        }
        // In finishing order the sail number takes the boat from the waiting list.
        const FinishOrder::Search found = m_finish.recordSailNumber(wanted, ids);
        // A single match or none is settled here; several matches fall through to the pick list
        // below.
        if (found != FinishOrder::Search::Several) {
            const bool recorded = found == FinishOrder::Search::Recorded;
            if (!recorded)
                emit beep();
            m_searchText.clear();
            if (recorded) {
                seg.last();
                m_finish.showWaiting();
            }
            refreshPanel();
            emit changed();
            if (recorded)
                emit focusRequested(m_panel.finishVisible ? QStringLiteral("EdEGestZt") : QStringLiteral("EdESNr"));
            return recorded;
        }
    } else {
        // Outside finishing order, only the rows shown in the Seg view are searched.
        ids = m_search.find(seg.rowIds(), wanted);
        if (ids.empty()) {
            emit beep();
            m_prompter.error(QStringLiteral("Diese Segel-Nr. wurde in der ausgewählten Klasse  n i c h t  gefunden!"));
            m_searchText.clear();
            emit changed();
            return false;
        }
        if (ids.size() == 1) {
            m_searchText.clear();
            m_foundBySearch = true;
            seg.gotoRow(ids.front());
            refreshPanel();
            emit changed();
            return true;
        }
    }
    // Several matches fill the pick list, and the choice comes back through chooseSearchMatch.
    m_matches = m_search.describe(ids, m_session.mixed);
    emit searchPickListRequested();
    return true;
}

void ErgebnisseTab::EdESNrEnter()
{
    m_moveOnAfterChoice = false;
    if (!m_session.ready)
        return;
    if (m_searchText.trimmed().isEmpty()) {
        emit focusRequested(firstResultControl());
        return;
    }
    const bool found = searchSailNumber();
    // In finishing order the search has already set the focus; when a pick list is shown, the
    // focus move waits for the choice.
    if (!found || m_session.finishOrder)
        return;
    if (!m_matches.empty())
        m_moveOnAfterChoice = true;
    else
        emit focusRequested(firstResultControl());
}

QString ErgebnisseTab::firstResultControl() const
{
    if (m_panel.rankVisible)
        return QStringLiteral("EdERang");
    if (m_panel.finishVisible)
        return QStringLiteral("EdEGestZt");
    return QStringLiteral("EdEDNF");
}

bool ErgebnisseTab::recordWithCode(const QString& sailNumber, const QString& code)
{
    const FinishOrder::Found found = m_finish.find(sailNumber);
    // A boat still out is taken from the list; one that has finished gets the code in its result.
    const std::vector<RowId>& ids = found.waiting.empty() ? found.finished : found.waiting;
    m_searchText.clear();
    if (ids.empty()) {
        emit beep();
        m_finish.tellNotFound();
        emit changed();
        return false;
    }
    if (ids.size() == 1)
        return storeFinishCode(ids.front(), code);
    // The code waits in m_pendingCode until a match is chosen.
    m_pendingCode = code;
    m_matches = m_search.describe(ids, m_session.mixed);
    emit changed();
    emit searchPickListRequested();
    return true;
}

bool ErgebnisseTab::storeFinishCode(RowId entry, const QString& code)
{
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::Row* row = segler.row(entry);
    if (!row)
        return false;
    // A row whose Count is 3000 is treated as waiting and is recorded first.
    const bool waiting = row->at(segler.def().fieldIndex(QStringLiteral("Count"))).toInt() == 3000;
    if (waiting && !m_finish.record(entry, false))
        return false;
    // The code goes in as if typed into the panel: the same checks, the same store.
    View& seg = m_dm.Seg();
    // The code goes through the normal edit and post so the same checks apply; a failed post
    // cancels the edit.
    bool stored = seg.gotoRow(entry) && seg.edit();
    if (stored) {
        seg.setValue(QStringLiteral("DNF"), code.toUpper());
        stored = seg.post();
        if (!stored)
            seg.cancel();
    }
    // A boat recorded only for this code is taken off again when the store fails.
    if (!stored && waiting)
        m_finish.deleteLast();
    seg.last();
    m_finish.showWaiting();
    refreshPanel();
    emit changed();
    emit focusRequested(QStringLiteral("EdESNr"));
    return stored;
}

void ErgebnisseTab::chooseSearchMatch(int index)
{
    // The move-on flag is consumed even when the index is out of range.
    const bool moveOn = std::exchange(m_moveOnAfterChoice, false);
    if (index < 0 || index >= static_cast<int>(m_matches.size()))
        return;
    const RowId id = m_matches[static_cast<size_t>(index)].id;
    m_matches.clear();
    m_searchText.clear();
    View& seg = m_dm.Seg();
    // A pending code is stored for the chosen boat instead of recording its finish.
    if (m_session.finishOrder && !m_pendingCode.isEmpty()) {
        storeFinishCode(id, std::exchange(m_pendingCode, QString()));
        return;
    }
    if (m_session.finishOrder) {
        if (m_finish.record(id)) {
            seg.last();
            m_finish.showWaiting();
        }
    } else {
        m_foundBySearch = true;
        seg.gotoRow(id);
    }
    refreshPanel();
    emit changed();
    if (moveOn && !m_session.finishOrder)
        emit focusRequested(firstResultControl());
}

// ---- commands ----

const QStringList& ErgebnisseTab::commandNames()
{
    // Built once; runCommand acts on exactly these names.
    static const QStringList names = {QStringLiteral("ActErgListe"), QStringLiteral("ActErgZE"),
                                      QStringLiteral("ActErgLeDelete"), QStringLiteral("ActErgAllDelete"),
                                      QStringLiteral("ActErgZtVersatz")};
    return names;
}

bool ErgebnisseTab::commandEnabled(const QString& name) const
{
    // Rows count as shown only for a loaded race with a non-empty Seg view.
    const bool shown = m_session.ready && m_dm.Seg().isActive() && !m_dm.Seg().isEmpty();
    if (name == QStringLiteral("ActErgListe") || name == QStringLiteral("ActErgZE"))
        return m_dm.Seg().isActive();
    if (name == QStringLiteral("ActErgLeDelete"))
        return m_session.finishOrder && shown;
    if (name == QStringLiteral("ActErgAllDelete"))
        return shown;
    // Start-time offsets need a loaded race and a registered dialog callback.
    if (name == QStringLiteral("ActErgZtVersatz"))
        return m_session.ready && static_cast<bool>(m_startTimeDialog);
    return false;
}

void ErgebnisseTab::runCommand(const QString& name)
{
    // Commands are checked again here, so a stale menu entry does nothing.
    if (!commandEnabled(name))
        return;
    if (name == QStringLiteral("ActErgListe"))
        ActErgListeExecute();
    else if (name == QStringLiteral("ActErgZE"))
        ActErgZEExecute();
    else if (name == QStringLiteral("ActErgLeDelete"))
        ActErgLeDeleteExecute();
    else if (name == QStringLiteral("ActErgAllDelete"))
        ActErgAllDeleteExecute();
    else if (name == QStringLiteral("ActErgZtVersatz") && m_startTimeDialog) {
        // The dialog opens only after a pending edit is stored.
        if (m_dm.Seg().postIfEditing())
            m_startTimeDialog(m_session.race);
    }
}

void ErgebnisseTab::fillCode(const QString& code)
{
    if (!m_session.ready || m_session.finishOrder)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        storeRefused();
        return;
    }
    // The code is filled for every shown row; moveTo re-reads the current row, and the order is
    // then rebuilt.
    m_bulk.fillCode(seg.rowIds(), code);
    seg.moveTo(seg.position());
    reorder();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::ActErgAllDeleteExecute()
{
    if (!m_session.ready)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        storeRefused();
        return;
    }
    // The question defaults to No, so only an explicit Yes deletes.
    if (m_prompter.askWithDefault(MessageKind::Warning,
                                  QStringLiteral("Wollen Sie die Ergebnisse dieser Wettfahrt \rder hier angezeigten "
                                                 "Klasse(n) wirklich löschen?"),
                                  Buttons::YesNo, Answer::No) != Answer::Yes)
        return;
    m_bulk.deleteAll(seg.rowIds(), m_session.race);
    // In finishing order the order is rebuilt after deleting, before the grid is shown again.
    if (m_session.finishOrder)
        m_loader.buildOrder(m_order, true);
    showGrid();
}

void ErgebnisseTab::ActErgLeDeleteExecute()
{
    if (!m_session.ready || !m_session.finishOrder)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        storeRefused();
        return;
    }
    // Nothing changes when there was nothing to take back.
    if (!m_finish.deleteLast())
        return;
    seg.last();
    m_finish.showWaiting();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::ActErgZEExecute()
{
    if (m_session.finishOrder)
        return;
    if (m_dm.Seg().isActive() && !m_dm.Seg().postIfEditing()) {
        storeRefused();
        return;
    }
    // Switching to finishing order rebuilds only a loaded race; otherwise the mode waits for the
    // next openRace.
    m_session.finishOrder = true;
    if (m_session.ready) {
        m_loader.buildOrder(m_order, true);
        showGrid();
    }
    emit changed();
}

void ErgebnisseTab::ActErgListeExecute()
{
    if (!m_session.finishOrder)
        return;
    if (m_dm.Seg().isActive() && !m_dm.Seg().postIfEditing()) {
        storeRefused();
        return;
    }
    m_session.finishOrder = false;
    // Back in the list, the race is loaded again in full rather than just reordered.
    if (m_session.ready)
        loadRace();
    emit changed();
}

void ErgebnisseTab::finishOrderClick(int waitingRow)
{
    const RowId id = m_waiting->rowId(waitingRow);
    // Clicks on empty rows, or outside a loaded finishing order, are ignored.
    if (id < 0 || !m_session.finishOrder || !m_session.ready)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        storeRefused();
        return;
    }
    // When the boat cannot be recorded, the grid and panel stay as they were.
    if (!m_finish.record(id))
        return;
    seg.last();
    m_finish.showWaiting();
    refreshPanel();
    emit changed();
    emit focusRequested(m_panel.finishVisible ? QStringLiteral("EdEGestZt") : QStringLiteral("EdESNr"));
}

} // namespace entry
