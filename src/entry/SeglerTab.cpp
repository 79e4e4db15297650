/*
 * Drives the Segler tab: the class choice, the entry panel addressed by control names, and the
 * grid's modes, marks and sort order. Typed text is held in the session (typed and pending) until
 * the control is left. The tab then checks it and writes it to the Segler view, or to the Crew
 * view for crew controls. Storing an entry posts it inside one transaction over Segler, Ergeb and
 * Crew. A class must be chosen (chosenClass >= 0) before an entry can be created. Changes reach
 * the window through signals.
 */
#include "SeglerTab.h"

#include "ClassCodes.h"
#include "ClassPickList.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/rules/ValueChecks.h"

#include <utility>

namespace entry {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;
using store::View;

namespace {

// Removes only the space character; tabs and other whitespace stay.
QString withoutBlanks(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t;
}

} // namespace

// m_s is declared before the parts that take it, so it exists when they are built. The look-ups
// get callbacks to store the entry and to open it for editing. The bulk part gets callbacks that
// bracket its long runs.
SeglerTab::SeglerTab(store::DataModule& dm, platform::Prompter& prompter, EntryRules& rules, LookupDialogs* dialogs)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_rules(rules)
    , m_checks(dm, prompter, rules)
    , m_lookups(
          dm, prompter, dialogs, [this] { return storeEntry(); },
          [this](const EntryControl& c) { return ensureEditing(c); })
    , m_modes(dm, m_s)
    , m_bulk(dm, rules, m_s,
             {this, [this] { emit longRunStarted(); },
              [this] {
                  emit actionsChanged();
                  emit panelChanged();
                  emit longRunFinished();
              }})
    , m_sorting(dm, m_s)
{
    // The rules call back into this tab as their editor. The destructor clears it so the rules
    // keep no pointer to a destroyed tab.
    m_rules.setEditor(this);
    connect(&m_dm.Segler(), &View::changed, this, &SeglerTab::panelChanged);
}

SeglerTab::~SeglerTab()
{
    m_rules.setEditor(nullptr);
}

bool SeglerTab::countryCodes() const
{
    // Decides whether focus for a new entry goes to the country field first.
    return m_dm.Regatta().isActive() && m_dm.Regatta().boolean(QStringLiteral("Land"));
}

// ---- tab life cycle -------------------------------------------------------------------------

bool SeglerTab::leave()
{
    View& s = m_dm.Segler();
    if (!s.isActive())
        return true;
    // A refused store keeps the user on this tab with the focus on the sail number.
    if (s.isEditing() && !storeEntry()) {
        focusSailNumber();
        return false;
    }
    // The other tabs read the entry counts of the classes.
    m_dm.recountEntries();
    return true;
}

void SeglerTab::enter()
{
    relayout();
}

void SeglerTab::groupOpened()
{
    entriesClosed();
    relayout();
}

void SeglerTab::groupClosed()
{
    entriesClosed();
}

void SeglerTab::entriesClosed()
{
    // -1 means no class chosen; 0 stands for all classes.
    m_s.chosenClass = -1;
    m_classText.clear();
    m_nameDisplay.clear();
    m_s.classChosenEnabled = false;
    m_s.typed.clear();
    m_s.pending.clear();
    m_s.marked.clear();
    m_s.bulk.clear();
    emit classChanged();
    emit panelChanged();
    emit actionsChanged();
}

// ---- class choice ---------------------------------------------------------------------------

void SeglerTab::Ed2KlNrChange(const QString& text)
{
    m_classText = text;
    m_nameDisplay.clear();
    m_s.classChosenEnabled = false;
    emit classChanged();
}

// Normalises the input by removing blanks, upper-casing and keeping three characters, so " 1 2"
// becomes "12". A pending entry is stored first, and a refused store leaves the class unchanged.
// Empty input keeps the current class and only clears the name shown.
bool SeglerTab::Ed2KlNrExit(const QString& input)
{
    View& s = m_dm.Segler();
    if (s.isActive() && s.isEditing() && !storeEntry())
        return false;
    const QString t = withoutBlanks(input).toUpper().left(3);
    store::ClassSettings& settings = m_dm.classSettings();
    // Returns false so every refusal below can end with return fail(...).
    const auto fail = [this](const QString& message) {
        m_prompter.error(message);
        m_classText.clear();
        m_nameDisplay.clear();
        m_s.classChosenEnabled = false;
        emit classChanged();
        emit focusRequested(QStringLiteral("Ed2KlNr"));
        return false;
    };
    if (t.isEmpty()) {
        m_nameDisplay.clear();
        emit classChanged();
        return true;
    }
    int number = 0;
    if (t == QStringLiteral("A")) {
        m_s.chosenClass = 0;
        m_classText = QStringLiteral("  A");
        m_nameDisplay = QStringLiteral("    >>>  Alle Klassen  <<<");
    } else {
        // Text that parses to no number becomes 0 and is refused, like 0 or negatives.
        number = store::parseClassNumber(t).value_or(0);
        if (number < 1)
            return fail(QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 "
                                       "bis 15 oder \"A\" für Alle Klassen."));
        if (!settings.isDefined(number))
            return fail(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(number));
        m_s.chosenClass = number;
        // Right-aligned to width 3 (7 becomes "  7"), matching "  A".
        m_classText = QStringLiteral("%1").arg(number, 3);
        m_nameDisplay = settings[number].name + QStringLiteral("  (") + settings[number].kind + QLatin1Char(')');
    }
    // For "A" the number stays 0 and is passed as such.
    if (s.isActive())
        m_dm.filterEntriesByClass(s, number);
    // Captures the view's index name after filtering, into sortIndex.
    m_s.sortIndex = s.indexName();
    m_s.classChosenEnabled = true;
    // A new class drops earlier marks and bulk values, which belong to rows of the old filter.
    m_s.marked.clear();
    m_s.bulk.clear();
    relayout();
    // A class of kind 'S' is forced into search mode. Otherwise the session's previous mode is
    // restored, and an empty grid falls back to single selection.
    if (number >= 1 && settings[number].kind == QLatin1Char('S')) {
        setMode(GridMode::Search);
        m_prompter.information(
            QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine sekundäre Wertungsklasse! \rDiese Daten werden hier "
                           "nur angezeigt und sollten nicht geändert werden!\rBitte wählen Sie die entsprechende "
                           "primäre Klasse um Seglerdaten einzugeben bzw. zu ändern.")
                .arg(number));
    } else {
        setMode(m_s.mode);
        followEmptyGrid();
    }
    m_rules.renumber(0);
    emit classChanged();
    emit panelChanged();
    return true;
}

void SeglerTab::rememberClass()
{
    // Keeps nothing when no class is chosen, so restoreClass then only refreshes.
    m_rememberedClass = m_s.chosenClass >= 0 ? m_classText : QString();
}

void SeglerTab::restoreClass()
{
    // Taken and cleared at once, so a second restore does not choose the class again.
    const QString text = std::exchange(m_rememberedClass, QString());
    // Re-runs the whole class choice with the remembered text. If there is no text, no active
    // table or a refused choice, it just refreshes the signals below.
    if (!text.trimmed().isEmpty() && m_dm.Segler().isActive() && Ed2KlNrExit(text))
        return;
    // The class field wakes up with the reopened tables.
    emit classChanged();
    emit panelChanged();
}

void SeglerTab::relayout()
{
    m_s.layout = panelLayout(m_dm.Regatta(), m_dm.classSettings(), m_s.chosenClass);
    emit layoutChanged();
}

// ---- fields -----------------------------------------------------------------------------------

QString SeglerTab::fieldText(const EntryControl& c) const
{
    const View& v = viewFor(c);
    if (!v.isActive())
        return {};
    // The yacht-name control reads whichever field the current layout names.
    const QString field = c.name == QStringLiteral("EdYachtName") ? m_s.layout.yachtField : c.field;
    const QVariant value = v.value(field);
    if (!value.isValid())
        return {};
    switch (c.kind) {
    case ControlKind::Fee:
        return platform::numbers::formatFixed(value.toDouble(), 2);
    case ControlKind::Decimal:
        // A stored zero shows as an empty decimal field.
        if (value.toDouble() == 0.0)
            return {};
        // ILC shows 4 decimals, PLT 3 and every other decimal field 1.
        return platform::numbers::formatFixed(value.toDouble(), c.field == QStringLiteral("ILC")   ? 4
                                                                : c.field == QStringLiteral("PLT") ? 3
                                                                                                   : 1);
    case ControlKind::Quali:
        return value.toInt() == 0 ? QString() : QString::number(value.toInt());
    default:
        return value.toString();
    }
}

QString SeglerTab::text(const QString& control) const
{
    // Precedence: bulk value in multiple selection, then text still being typed, then the stored
    // field.
    if (m_s.mode == GridMode::MultiSelection && m_s.bulk.contains(control))
        return m_s.bulk.value(control);
    if (m_s.typed.contains(control))
        return m_s.typed.value(control);
    const EntryControl* c = findControl(control);
    return c ? fieldText(*c) : QString();
}

bool SeglerTab::crewEditable()
{
    View& crew = m_dm.Crew();
    if (!crew.isActive())
        return false;
    View& s = m_dm.Segler();
    // Crew rows hang on the entry's key: a new entry is stored first.
    if (s.state() == View::State::Insert && !storeEntry())
        return false;
    // With no current Segler row there is nothing for a crew row to belong to.
    if (!s.hasCurrent())
        return false;
    if (crew.isEditing())
        return true;
    // Edits the existing crew row or inserts one for this entry.
    if (crew.hasCurrent())
        return crew.edit();
    return crew.insert();
}

bool SeglerTab::ensureEditing(const EntryControl& c)
{
    if (c.crew)
        return crewEditable();
    View& s = m_dm.Segler();
    if (!s.isActive())
        return false;
    // Edits the current row, or inserts one when the view has none.
    if (s.isEditing())
        return true;
    if (s.hasCurrent())
        return s.edit();
    return s.insert();
}

void SeglerTab::writeField(const QString& control, const QVariant& value)
{
    const EntryControl* c = findControl(control);
    if (!c || !ensureEditing(*c))
        return;
    // Written to the same layout-dependent field that fieldText reads.
    const QString field = control == QStringLiteral("EdYachtName") ? m_s.layout.yachtField : c->field;
    viewFor(*c).setValue(field, value);
}

void SeglerTab::setText(const QString& control, const QString& input)
{
    const EntryControl* c = findControl(control);
    if (!c || c->kind == ControlKind::Yardstick)
        return;
    // A maxLength of 0 or less means no cut.
    QString text = input.left(c->maxLength > 0 ? c->maxLength : input.size());
    if (c->kind == ControlKind::Nat || c->kind == ControlKind::Dsv)
        text = text.toUpper();
    // In multiple selection nothing is written. Text is kept only for bulk-enabled controls, but
    // the control is still marked pending so exitField runs for it.
    if (m_s.mode == GridMode::MultiSelection) {
        if (bulkControlEnabled(control))
            m_s.typed.insert(control, text);
        // Refuses are handled per field in exitBulkField, which reads typed; a disabled control
        // leaves nothing there.
        m_s.pending.insert(control);
        return;
    }
    if (!ensureEditing(*c))
        return;
    m_s.typed.insert(control, text);
    m_s.pending.insert(control);
    // Marks the sail number as changed, so leaving it stores the entry (see checkControl).
    if (c->kind == ControlKind::Nat || c->kind == ControlKind::SailNumber)
        m_s.sailTouched = true;
    // Non-digit birth-year input is refused at once and the field is cleared.
    if (c->kind == ControlKind::BirthYear && !store::valuechecks::digitsOnly(nullptr, text, false)) {
        refuse(control, QStringLiteral("Bitte die letzten beiden Stellen des Geburtsjahrganges als Ziffern eingeben!"));
        return;
    }
    switch (c->kind) {
    case ControlKind::Decimal:
    case ControlKind::Fee:
    case ControlKind::Quali:
        // Only kept in typed; checkControl later writes the checked value through apply.
        break; // written when the field is left and the value was checked
    default:
        writeField(control, text);
    }
}

bool SeglerTab::checked(const QString& control) const
{
    // Bulk check boxes are kept as "1" or "0".
    if (m_s.mode == GridMode::MultiSelection && m_s.bulk.contains(control))
        return m_s.bulk.value(control) == QStringLiteral("1");
    const EntryControl* c = findControl(control);
    return c && m_dm.Segler().isActive() && m_dm.Segler().boolean(c->field);
}

void SeglerTab::setChecked(const QString& control, bool on)
{
    if (m_s.mode == GridMode::MultiSelection) {
        if (bulkControlEnabled(control))
            m_s.bulk.insert(control, on ? QStringLiteral("1") : QStringLiteral("0"));
        emit panelChanged();
        return;
    }
    writeField(control, on);
    emit panelChanged();
}

void SeglerTab::refuse(const QString& control, const QString& message)
{
    m_prompter.error(message);
    settle(control);
    const EntryControl* c = findControl(control);
    // Clears the stored field so the refused value does not stay in the entry. In multiple
    // selection there is no entry to clear.
    if (c && m_s.mode != GridMode::MultiSelection && viewFor(*c).isEditing())
        viewFor(*c).setValue(c->field, QVariant());
    emit focusRequested(control);
    emit panelChanged();
}

bool SeglerTab::exitField(const QString& control)
{
    // A control the user did not change has nothing to check.
    if (!m_s.pending.contains(control))
        return true;
    const EntryControl* c = findControl(control);
    if (!c)
        return true;
    if (m_s.multiSelection())
        return exitBulkField(*c);
    const bool ok = checkControl(*c, true);
    emit panelChanged();
    return ok;
}

bool SeglerTab::exitBulkField(const EntryControl& c)
{
    const QString text = m_s.typed.value(c.name);
    settle(c.name);
    // Controls that bulk editing does not cover are accepted without checks.
    if (!m_bulk.controlEnabled(c.name))
        return true;
    const FieldVerdict verdict = m_checks.checkBulk(c, text);
    if (verdict.outcome == FieldVerdict::Outcome::Refuse)
        m_prompter.error(verdict.message);
    // A refused value records nothing: the cleared field must not empty that field of every marked entry.
    if (verdict.ok())
        m_s.bulk.insert(c.name, text);
    else
        emit focusRequested(c.name);
    emit panelChanged();
    return verdict.ok();
}

// Derives the two-digit year field from the date. Only an 8-character date ending in two digits
// counts, so "12.03.85" writes "85" and anything shorter writes an empty year. Always returns
// true.
bool SeglerTab::checkBirthDate(const EntryControl& c)
{
    const QString date = m_s.typed.value(c.name, fieldText(c));
    const bool complete = date.size() == 8 && date[6].isDigit() && date[7].isDigit();
    View& v = viewFor(c);
    const QString yearField = c.field.left(c.field.size() - 1); // "StmJGL" -> "StmJG"
    if (v.isEditing())
        v.setValue(yearField, complete ? date.right(2) : QString());
    // Crew rows are posted at once, since they are not part of the entry's store.
    if (c.crew && v.isEditing())
        v.post();
    return true;
}

bool SeglerTab::apply(const EntryControl& c, const FieldVerdict& verdict)
{
    switch (verdict.outcome) {
    // Accept writes nothing here.
    case FieldVerdict::Outcome::Accept:
        return true;
    case FieldVerdict::Outcome::Store:
        writeField(c.name, verdict.value);
        return true;
    case FieldVerdict::Outcome::Refuse:
        refuse(c.name, verdict.message);
        return false;
    // The check already reported this; only the field is settled and focused again.
    case FieldVerdict::Outcome::Refused:
        settle(c.name);
        emit focusRequested(c.name);
        return false;
    }
    return false;
}

// store is true when the user leaves the control and false when pending checks are run from the
// rules. Only then may a sail-number change store the whole entry, and only look-ups get it to
// decide on storing.
bool SeglerTab::checkControl(const EntryControl& c, bool store)
{
    const QString text = m_s.typed.value(c.name, fieldText(c));
    switch (c.kind) {
    case ControlKind::SailNumber:
        settle(c.name);
        settle(QStringLiteral("EdNat"));
        // Stores the entry only once per sail-number change, and never for a blank number.
        if (store && m_s.sailTouched && !text.trimmed().isEmpty()) {
            m_s.sailTouched = false;
            return storeEntry();
        }
        return true;
    case ControlKind::Nat:
        settle(c.name);
        return true;
    case ControlKind::BirthDate:
        checkBirthDate(c);
        break;
    case ControlKind::Club:
        settle(c.name);
        // Club, DSV and boat look-ups never refuse the control; their result only refreshes the
        // panel or moves the focus.
        if (m_lookups.club(c.person, store))
            emit panelChanged();
        return true;
    case ControlKind::Dsv:
        settle(c.name);
        if (!m_lookups.suppressDsv() && !m_lookups.dsv(c.person))
            emit focusRequested(findControl(dsvControl(c.person))->name);
        return true;
    case ControlKind::Boat:
        settle(c.name);
        if (m_lookups.boat(store))
            emit panelChanged();
        return true;
    default:
        // Every other kind goes through the field checks. A refusal stops before settling and
        // posting.
        if (!apply(c, m_checks.check(c, text)))
            return false;
        break;
    }
    settle(c.name);
    // Crew controls are posted one by one as they are left.
    if (c.crew && m_dm.Crew().isEditing())
        m_dm.Crew().post();
    return true;
}

bool SeglerTab::runPendingFieldChecks()
{
    // Iterates a copy because checkControl settles controls, changing the set during the loop.
    const QSet<QString> pending = m_s.pending;
    for (const QString& control : pending) {
        const EntryControl* c = findControl(control);
        // Crew controls are skipped; they are posted when left.
        if (!c || c->crew)
            continue;
        switch (c->kind) {
        case ControlKind::BirthDate:
        case ControlKind::PrimaryClass:
        case ControlKind::SecondaryClass:
        case ControlKind::Decimal:
        case ControlKind::Fee:
        case ControlKind::Quali:
        case ControlKind::Team:
            // Stops at the first refused control, leaving later ones pending.
            if (!checkControl(*c, false))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

void SeglerTab::runPendingLookups()
{
    const QSet<QString> pending = m_s.pending;
    for (const QString& control : pending) {
        const EntryControl* c = findControl(control);
        if (!c || c->crew)
            continue;
        // Results are ignored; the look-ups only fill in related fields.
        if (c->kind == ControlKind::Club || c->kind == ControlKind::Boat || c->kind == ControlKind::Correction)
            checkControl(*c, false);
    }
}

// Called by the rules after a store, whether or not the key changed.
void SeglerTab::entryStored(bool)
{
    m_s.typed.clear();
    m_s.pending.clear();
    m_s.sailTouched = false;
    emit panelChanged();
}

void SeglerTab::focusNewEntry()
{
    // In grid editing the focus goes to grid columns; otherwise it goes to panel controls.
    if (m_s.mode == GridMode::Edit)
        emit focusRequested(countryCodes() ? QStringLiteral("Land") : QStringLiteral("SNr"));
    else
        emit focusRequested(countryCodes() ? QStringLiteral("EdNat") : QStringLiteral("EdSNr"));
}

// ---- navigator --------------------------------------------------------------------------------

bool SeglerTab::newEntry()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || m_s.chosenClass < 0)
        return false;
    const bool ok = s.insert();
    // A new entry gets the chosen class as its primary class. With "all classes" (0) PKl is left
    // unset.
    if (ok && m_s.chosenClass >= 1)
        s.setValue(QStringLiteral("PKl"), QString::number(m_s.chosenClass));
    emit panelChanged();
    return ok;
}

bool SeglerTab::storeEntry()
{
    View& s = m_dm.Segler();
    // m_s.storing blocks re-entry: a store set off while post runs returns true at once instead of
    // posting again.
    if (!s.isActive() || !s.isEditing() || m_s.storing)
        return true;
    m_s.storing = true;
    bool ok = false;
    try {
        // One transaction for the entry and everything its rules touch: one write to disk.
        std::vector<store::Table*> tables;
        for (store::TableId id : {store::TableId::Segler, store::TableId::Ergeb, store::TableId::Crew})
            tables.push_back(&m_dm.table(id));
        store::Transaction tx(tables);
        ok = s.post();
        // commit runs whether post succeeded or not.
        tx.commit();
    } catch (...) {
        // The flag is reset before rethrowing so later stores are not blocked.
        m_s.storing = false;
        throw;
    }
    m_s.storing = false;
    // The crew row is posted only after the entry itself was stored.
    if (ok && m_dm.Crew().isEditing())
        m_dm.Crew().post();
    emit panelChanged();
    return ok;
}

void SeglerTab::cancelEntry()
{
    // Crew is cancelled first, then the entry it hangs on.
    m_dm.Crew().cancel();
    m_dm.Segler().cancel();
    m_s.typed.clear();
    m_s.pending.clear();
    m_s.sailTouched = false;
    emit panelChanged();
}

bool SeglerTab::deleteEntry()
{
    View& s = m_dm.Segler();
    // Needs a stored current row or a row being inserted.
    if (!s.isActive() || (!s.hasCurrent() && s.state() != View::State::Insert))
        return false;
    // An entry not yet stored is simply dropped; a stored one goes only when the user says so.
    if (s.state() != View::State::Insert && m_prompter.confirm(deleteQuestion()) != Answer::Yes)
        return false;
    m_s.typed.clear();
    m_s.pending.clear();
    std::vector<store::Table*> tables;
    for (store::TableId id : {store::TableId::Segler, store::TableId::Ergeb, store::TableId::Crew})
        tables.push_back(&m_dm.table(id));
    // The entry's rows in Ergeb and Crew are removed in the same transaction as the entry.
    store::Transaction tx(tables);
    const bool ok = s.remove();
    tx.commit();
    followEmptyGrid();
    emit panelChanged();
    return ok;
}

// Only called for a stored row, so currentId names an existing row. Reads the stored values, not
// typed ones.
QString SeglerTab::deleteQuestion() const
{
    const View& s = m_dm.Segler();
    const store::Row& stored = *s.table().row(s.currentId());
    const auto field = [&](const char* name) {
        return stored[s.fieldIndex(QString::fromLatin1(name))].toString().trimmed();
    };
    // Trimmed so a missing country leaves just the sail number.
    const QString sail = (field("Nat") + QLatin1Char(' ') + field("SNr")).trimmed();
    QString helmsman = field("StmName");
    if (!field("StmVName").isEmpty())
        helmsman += (helmsman.isEmpty() ? QString() : QStringLiteral(", ")) + field("StmVName");
    const QString who = helmsman.isEmpty() ? QString() : QStringLiteral("\"%1\"  ").arg(helmsman);
    return QStringLiteral("Soll der Segler  %1  %2wirklich gelöscht werden?\rSeine Ergebnisse und Crew-Daten werden "
                          "ebenfalls gelöscht.")
        .arg(sail, who);
}

void SeglerTab::selectRow(int position)
{
    View& s = m_dm.Segler();
    if (!s.isActive())
        return;
    const int count = s.recordCount();
    // Maps the grid position through the current sort order before range checks.
    position = m_sorting.rowIndex(position, count);
    if (position < 0 || position >= count)
        return; // the row being inserted, shown below the stored ones
    const store::RowId id = s.rowIds()[static_cast<size_t>(position)];
    // Choosing the row already current does nothing unless a new row is being inserted.
    if (s.state() != View::State::Insert && s.currentId() == id)
        return;
    // Leaving the row being edited stores it; a refused store keeps it with the user's input.
    if (s.isEditing() && !storeEntry())
        return;
    s.gotoRow(id);
    emit panelChanged();
}

// ---- look-ups ---------------------------------------------------------------------------------

void SeglerTab::openClubList(int person)
{
    if (m_lookups.openClubList(person))
        emit panelChanged();
}

void SeglerTab::openBoatList()
{
    if (m_lookups.openBoatList())
        emit panelChanged();
}

void SeglerTab::openAddress()
{
    if (m_lookups.openAddress())
        emit panelChanged();
}

QStringList SeglerTab::classFieldChoices(const QString& control) const
{
    const EntryControl* c = findControl(control);
    if (!c || (c->kind != ControlKind::PrimaryClass && c->kind != ControlKind::SecondaryClass))
        return {};
    return classFieldPickList(m_dm.classSettings(), c->kind == ControlKind::PrimaryClass);
}

void SeglerTab::chooseClassField(const QString& control, const QString& row)
{
    // Rows are tab-separated; the second column is written. A row without one writes empty text.
    const QStringList parts = row.split(QLatin1Char('\t'));
    setText(control, parts.value(1));
    exitField(control);
}

// ---- grid modes and bulk editing --------------------------------------------------------------

void SeglerTab::setMode(GridMode mode)
{
    View& s = m_dm.Segler();
    // A refused store keeps both the entry and the old mode.
    if (s.isActive() && s.isEditing() && !storeEntry())
        return;
    m_s.mode = mode;
    // Entering multiple selection starts with no marks or bulk values.
    if (mode == GridMode::MultiSelection)
        m_bulk.clear();
    emit modeChanged(mode);
    emit panelChanged();
    emit actionsChanged();
}

void SeglerTab::followEmptyGrid()
{
    if (m_modes.mustFollowEmptyGrid())
        setMode(GridMode::SingleSelection);
}

void SeglerTab::setMarked(const QList<int>& positions)
{
    // Marks only exist in multiple selection.
    if (!m_s.multiSelection())
        return;
    m_bulk.setMarked(positions);
    emit actionsChanged();
    emit panelChanged();
}

bool SeglerTab::postBulk()
{
    // Values still being typed count as left.
    const QSet<QString> typing = m_s.pending;
    // Ends at the first refused control, whose value is not recorded, and then posts what was
    // recorded.
    for (const QString& control : typing)
        if (!exitField(control))
            break;
    const bool ok = m_bulk.post();
    emit actionsChanged();
    emit panelChanged();
    return ok;
}

bool SeglerTab::deleteMarked()
{
    View& s = m_dm.Segler();
    // Enabling is decided by GridModes, which also covers the case with nothing marked.
    if (!commandEnabled(SegCommand::DeleteMarked))
        return false;
    // Outside multiple selection the entry chosen in the grid is the marked one.
    const QList<store::RowId> marked = m_s.multiSelection() ? m_s.marked : QList<store::RowId>{s.currentId()};
    if (m_prompter.askWithDefault(MessageKind::Confirmation,
                                  QStringLiteral("Möchten Sie die markierten Datensätze löschen ?"), Buttons::YesNo,
                                  Answer::No) != Answer::Yes)
        return false;
    // Any edit in progress is dropped, not stored, before the rows go.
    s.cancel();
    m_s.clearTyping();
    m_bulk.remove(marked);
    followEmptyGrid();
    return true;
}

bool SeglerTab::printReceipts()
{
    View& s = m_dm.Segler();
    if (!commandEnabled(SegCommand::Receipts) || !m_receiptPrinter)
        return false;
    const bool multi = m_s.multiSelection();
    // Keys are taken before posting, since posting clears the marks.
    const QStringList keys = m_bulk.keysOf(multi ? m_s.marked : QList<store::RowId>{s.currentId()});
    // What was typed for the entries is stored first, so the receipts show it (a fee and its way of
    // payment set for all marked entries at once); storing them also clears the marks.
    if (multi ? !postBulk() : !s.postIfEditing())
        return false;
    m_receiptPrinter(keys);
    emit actionsChanged();
    return true;
}

bool SeglerTab::deleteAll()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || s.isEmpty())
        return false;
    if (m_prompter.askWithDefault(
            MessageKind::Warning,
            QStringLiteral("Wollen Sie wirklich alle Segler der ausgewählten Klasse(n) löschen ? "), Buttons::YesNo,
            Answer::No) != Answer::Yes)
        return false;
    s.cancel();
    // Afterwards the grid has no rows, so it goes to single selection.
    m_bulk.removeAll();
    m_s.clearTyping();
    setMode(GridMode::SingleSelection);
    return true;
}

// ---- sorting ----------------------------------------------------------------------------------

void SeglerTab::sortBySailNumber()
{
    View& s = m_dm.Segler();
    // A refused store of the current entry cancels the sort.
    if (!s.isActive() || !s.postIfEditing())
        return;
    m_sorting.bySailNumber();
    emit sortChanged();
    emit panelChanged();
}

void SeglerTab::sortByBirth()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || !s.postIfEditing())
        return;
    // Writing the key of every entry is a walk through the whole table; the grid follows the new
    // order before the wait ends.
    emit longRunStarted();
    // The destructor emits longRunFinished even when byBirth throws, so the wait cursor always
    // ends.
    struct Finished {
        SeglerTab& tab;
        ~Finished() { emit tab.longRunFinished(); }
    } finished{*this};
    m_sorting.byBirth();
    emit sortChanged();
    emit panelChanged();
}

} // namespace entry
