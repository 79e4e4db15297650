#include "SeglerTab.h"

#include "AddressDialog.h"
#include "BoatSearch.h"
#include "ClassCodes.h"
#include "ClassPickList.h"
#include "ClubSearch.h"
#include "LookupDialogs.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/rules/ValueChecks.h"

#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <utility>

namespace entry {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;
using store::View;

GridModeProperties gridModeProperties(GridMode mode)
{
    switch (mode) {
    case GridMode::Search:
        return {false, false, true, true, true, false, false, true};
    case GridMode::Edit:
        return {true, true, false, true, false, false, true, true};
    case GridMode::SingleSelection:
        return {false, true, false, false, false, false, true, true};
    default:
        return {false, false, false, false, false, true, true, false};
    }
}

namespace {

const QStringList kBulkControls = {
    QStringLiteral("EdPKl"),         QStringLiteral("EdSK1"),         QStringLiteral("EdSK2"),
    QStringLiteral("EdSK3"),         QStringLiteral("EdSK4"),         QStringLiteral("EdSK5"),
    QStringLiteral("EdStGeld"),      QStringLiteral("ComboZA"),       QStringLiteral("CheckEditMelK"),
    QStringLiteral("CheckEditSAnw"), QStringLiteral("CheckEditChIn"), QStringLiteral("EdTeam")};

QString withoutBlanks(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t;
}

// Sort key of a birth value: the four-digit year (yy up to 30 is 20yy), with a full date followed by
// month and day; empty when there is no usable value.
QString birthKey(const QString& year, const QString& date, bool longDates)
{
    const auto fullYear = [](const QString& yy) {
        const int y = yy.toInt();
        return QString::number(y <= 30 ? 2000 + y : 1900 + y);
    };
    const auto twoDigits = [](const QString& t) { return t.size() == 2 && t[0].isDigit() && t[1].isDigit(); };
    if (longDates) {
        QString digits = date;
        digits.remove(QLatin1Char('/')).remove(QLatin1Char('.')).remove(QLatin1Char(' '));
        if (digits.size() != 6 || !store::valuechecks::digitsOnly(nullptr, digits, false))
            return {};
        return fullYear(digits.mid(4, 2)) + digits.mid(2, 2) + digits.left(2);
    }
    return twoDigits(year) ? fullYear(year) : QString();
}

} // namespace

// A run over many entries: one transaction for the entries, their results and crew rows; the
// grid and the panel are told once, at the end, instead of after every row, and the results of
// deleted entries and the running numbers are settled once as well. Left by an exception, the
// writes are rolled back.
class SeglerTab::BulkRun {
public:
    explicit BulkRun(SeglerTab& tab)
        : m_tab(tab)
    {
        std::vector<store::Table*> tables;
        for (store::TableId id : {store::TableId::Segler, store::TableId::Ergeb, store::TableId::Crew})
            tables.push_back(&tab.m_dm.table(id));
        m_tx.emplace(tables);
        emit m_tab.longRunStarted();
        m_blocker.emplace(&tab);
        m_tab.m_dm.Segler().disableControls();
        // The crew view need not follow every row the run passes.
        store::View& crew = m_tab.m_dm.Crew();
        m_crewLinked = crew.masterLinkActive();
        crew.setMasterLinkActive(false);
        m_tab.m_rules.beginBulkRun();
    }
    BulkRun(const BulkRun&) = delete;
    BulkRun& operator=(const BulkRun&) = delete;

    void finish()
    {
        m_tab.m_rules.endBulkRun();
        m_tx->commit();
    }

    ~BulkRun()
    {
        m_tab.m_rules.endBulkRun(false);
        m_tx.reset();
        // Linked again, the crew view shows the crew row of the entry the run ended on.
        m_tab.m_dm.Crew().setMasterLinkActive(m_crewLinked);
        m_tab.m_dm.Segler().enableControls();
        m_blocker.reset();
        emit m_tab.actionsChanged();
        emit m_tab.panelChanged();
        emit m_tab.longRunFinished();
    }

private:
    SeglerTab& m_tab;
    std::optional<QSignalBlocker> m_blocker;
    std::optional<store::Transaction> m_tx;
    bool m_crewLinked = false;
};

SeglerTab::SeglerTab(store::DataModule& dm, platform::Prompter& prompter, EntryRules& rules, LookupDialogs* dialogs)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_rules(rules)
    , m_dialogs(dialogs)
{
    m_rules.setEditor(this);
    connect(&m_dm.Segler(), &View::changed, this, &SeglerTab::panelChanged);
}

SeglerTab::~SeglerTab()
{
    m_rules.setEditor(nullptr);
}

bool SeglerTab::countryCodes() const
{
    return m_dm.Regatta().isActive() && m_dm.Regatta().boolean(QStringLiteral("Land"));
}

bool SeglerTab::suppressDsv() const
{
    return m_dm.Regatta().isActive() && m_dm.Regatta().boolean(QStringLiteral("DSV"));
}

// ---- tab life cycle -------------------------------------------------------------------------

bool SeglerTab::leave()
{
    View& s = m_dm.Segler();
    if (!s.isActive())
        return true;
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
    m_chosenClass = -1;
    m_classText.clear();
    m_nameDisplay.clear();
    m_classChosenEnabled = false;
    m_typed.clear();
    m_pending.clear();
    m_marked.clear();
    m_bulk.clear();
    emit classChanged();
    emit panelChanged();
    emit actionsChanged();
}

// ---- class choice ---------------------------------------------------------------------------

void SeglerTab::Ed2KlNrChange(const QString& text)
{
    m_classText = text;
    m_nameDisplay.clear();
    m_classChosenEnabled = false;
    emit classChanged();
}

bool SeglerTab::Ed2KlNrExit(const QString& input)
{
    View& s = m_dm.Segler();
    if (s.isActive() && s.isEditing() && !storeEntry())
        return false;
    const QString t = withoutBlanks(input).toUpper().left(3);
    store::ClassSettings& settings = m_dm.classSettings();
    const auto fail = [this](const QString& message) {
        m_prompter.error(message);
        m_classText.clear();
        m_nameDisplay.clear();
        m_classChosenEnabled = false;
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
        m_chosenClass = 0;
        m_classText = QStringLiteral("  A");
        m_nameDisplay = QStringLiteral("    >>>  Alle Klassen  <<<");
    } else {
        number = store::parseClassNumber(t).value_or(0);
        if (number < 1)
            return fail(QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 "
                                       "bis 15 oder \"A\" für Alle Klassen."));
        if (!settings.isDefined(number))
            return fail(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(number));
        m_chosenClass = number;
        m_classText = QStringLiteral("%1").arg(number, 3);
        m_nameDisplay = settings[number].name + QStringLiteral("  (") + settings[number].kind + QLatin1Char(')');
    }
    if (s.isActive())
        m_dm.filterEntriesByClass(s, number);
    m_sortIndex = s.indexName();
    m_classChosenEnabled = true;
    m_marked.clear();
    m_bulk.clear();
    relayout();
    if (number >= 1 && settings[number].kind == QLatin1Char('S')) {
        setMode(GridMode::Search);
        m_prompter.information(
            QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine sekundäre Wertungsklasse! \rDiese Daten werden hier "
                           "nur angezeigt und sollten nicht geändert werden!\rBitte wählen Sie die entsprechende "
                           "primäre Klasse um Seglerdaten einzugeben bzw. zu ändern.")
                .arg(number));
    } else {
        setMode(m_mode);
        followEmptyGrid();
    }
    m_rules.renumber(0);
    emit classChanged();
    emit panelChanged();
    return true;
}

void SeglerTab::rememberClass()
{
    m_rememberedClass = m_chosenClass >= 0 ? m_classText : QString();
}

void SeglerTab::restoreClass()
{
    const QString text = std::exchange(m_rememberedClass, QString());
    if (!text.trimmed().isEmpty() && m_dm.Segler().isActive() && Ed2KlNrExit(text))
        return;
    // The class field wakes up with the reopened tables.
    emit classChanged();
    emit panelChanged();
}

bool SeglerTab::panelEnabled() const
{
    if (!m_classChosenEnabled)
        return false;
    const GridModeProperties p = gridModeProperties(m_mode);
    if (m_mode == GridMode::MultiSelection)
        return !m_marked.isEmpty();
    return p.panelEnabled;
}

void SeglerTab::relayout()
{
    m_layout = panelLayout(m_dm.Regatta(), m_dm.classSettings(), m_chosenClass);
    emit layoutChanged();
}

// ---- fields -----------------------------------------------------------------------------------

View& SeglerTab::viewFor(const EntryControl& c) const
{
    return c.crew ? m_dm.Crew() : m_dm.Segler();
}

QString SeglerTab::fieldText(const EntryControl& c) const
{
    const View& v = viewFor(c);
    if (!v.isActive())
        return {};
    const QString field = c.name == QStringLiteral("EdYachtName") ? m_layout.yachtField : c.field;
    const QVariant value = v.value(field);
    if (!value.isValid())
        return {};
    switch (c.kind) {
    case ControlKind::Fee:
        return platform::numbers::formatFixed(value.toDouble(), 2);
    case ControlKind::Decimal:
        if (value.toDouble() == 0.0)
            return {};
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
    if (m_mode == GridMode::MultiSelection && m_bulk.contains(control))
        return m_bulk.value(control);
    if (m_typed.contains(control))
        return m_typed.value(control);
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
    if (!s.hasCurrent())
        return false;
    if (crew.isEditing())
        return true;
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
    const QString field = control == QStringLiteral("EdYachtName") ? m_layout.yachtField : c->field;
    viewFor(*c).setValue(field, value);
}

void SeglerTab::setText(const QString& control, const QString& input)
{
    const EntryControl* c = findControl(control);
    if (!c || c->kind == ControlKind::Yardstick)
        return;
    QString text = input.left(c->maxLength > 0 ? c->maxLength : input.size());
    if (c->kind == ControlKind::Nat || c->kind == ControlKind::Dsv)
        text = text.toUpper();
    if (m_mode == GridMode::MultiSelection) {
        if (bulkControlEnabled(control))
            m_typed.insert(control, text);
        m_pending.insert(control);
        return;
    }
    if (!ensureEditing(*c))
        return;
    m_typed.insert(control, text);
    m_pending.insert(control);
    if (c->kind == ControlKind::Nat || c->kind == ControlKind::SailNumber)
        m_sailTouched = true;
    if (c->kind == ControlKind::BirthYear && !store::valuechecks::digitsOnly(nullptr, text, false)) {
        refuse(control, QStringLiteral("Bitte die letzten beiden Stellen des Geburtsjahrganges als Ziffern eingeben!"));
        return;
    }
    switch (c->kind) {
    case ControlKind::Decimal:
    case ControlKind::Fee:
    case ControlKind::Quali:
        break; // written when the field is left and the value was checked
    default:
        writeField(control, text);
    }
}

bool SeglerTab::checked(const QString& control) const
{
    if (m_mode == GridMode::MultiSelection && m_bulk.contains(control))
        return m_bulk.value(control) == QStringLiteral("1");
    const EntryControl* c = findControl(control);
    return c && m_dm.Segler().isActive() && m_dm.Segler().boolean(c->field);
}

void SeglerTab::setChecked(const QString& control, bool on)
{
    if (m_mode == GridMode::MultiSelection) {
        if (bulkControlEnabled(control))
            m_bulk.insert(control, on ? QStringLiteral("1") : QStringLiteral("0"));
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
    if (c && m_mode != GridMode::MultiSelection && viewFor(*c).isEditing())
        viewFor(*c).setValue(c->field, QVariant());
    emit focusRequested(control);
    emit panelChanged();
}

bool SeglerTab::exitField(const QString& control)
{
    if (!m_pending.contains(control))
        return true;
    const EntryControl* c = findControl(control);
    if (!c)
        return true;
    if (m_mode == GridMode::MultiSelection) {
        const QString text = m_typed.value(control);
        settle(control);
        if (!bulkControlEnabled(control))
            return true;
        bool ok = true;
        if (c->kind == ControlKind::PrimaryClass || c->kind == ControlKind::SecondaryClass)
            ok = checkClassField(*c, text);
        else if (c->kind == ControlKind::Team)
            ok = text.isEmpty() || (text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9'));
        else if (c->kind == ControlKind::Fee)
            ok = text.trimmed().isEmpty() || store::valuechecks::decimalNumber(m_prompter, text, 5) >= 0;
        if (!ok && c->kind == ControlKind::Team)
            m_prompter.error(QStringLiteral("Zur Kennzeichnung der Teams geben Sie bitte die Ziffern 1 bis 9 ein!"));
        // A refused value records nothing: the cleared field must not empty that field of every marked entry.
        if (ok)
            m_bulk.insert(control, text);
        else
            emit focusRequested(control);
        emit panelChanged();
        return ok;
    }
    const bool ok = checkControl(*c, true);
    emit panelChanged();
    return ok;
}

bool SeglerTab::checkClassField(const EntryControl& c, const QString& input)
{
    const QString text = withoutBlanks(input);
    const bool primary = c.kind == ControlKind::PrimaryClass;
    if (text.isEmpty()) {
        if (primary && !m_rules.snapshot().primaryClass.trimmed().isEmpty())
            m_rules.setClassChanged(true);
        return true;
    }
    const int number = store::parseClassNumber(text).value_or(0);
    const store::ClassSettings& settings = m_dm.classSettings();
    QString message;
    if (number < 1)
        message = primary ? QStringLiteral("Eine ungültige Klassen-Nr wurde eingegeben! \rGültige Klassennummern sind "
                                           "1 bis 15.\rEine Leereingabe wird auch akzeptiert und bedeutet,\rdass keine "
                                           "Zuordnung des Seglers zu einer Klasse besteht.")
                          : QStringLiteral("Eine ungültige Klassen-Nr wurde eingegeben! \rGültige Klassennummern sind "
                                           "1 bis 15.\rEine Leereingabe wird auch akzeptiert und bedeutet,\rdass keine "
                                           "Zuordnung des Seglers zu einer Klasse besteht.");
    else if (!settings.isDefined(number))
        message = QStringLiteral("Klassen-Nr %1 existiert nicht!\r\rWenn diese Klasse benötigt wird, muss sie mit\rder "
                                 "Funktion \"Klassen\" vorher definiert werden.")
                      .arg(text);
    else if (primary && settings[number].kind == QLatin1Char('S'))
        message = QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine sekundäre Wertungsklasse! \rBitte geben Sie "
                                 "hier die Klassen-Nr einer primären Wertungsklasse ein.")
                      .arg(text);
    else if (!primary && settings[number].kind != QLatin1Char('S'))
        message = QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine primäre Wertungsklasse! \rBitte geben Sie "
                                 "hier die Klassen-Nr einer sekundären Wertungsklasse ein.")
                      .arg(text);
    if (!message.isEmpty()) {
        refuse(c.name, message);
        return false;
    }
    if (primary && QString::number(number) != m_rules.snapshot().primaryClass.trimmed())
        m_rules.setClassChanged(true);
    return true;
}

bool SeglerTab::checkBirthDate(const EntryControl& c)
{
    const QString date = m_typed.value(c.name, fieldText(c));
    const bool complete = date.size() == 8 && date[6].isDigit() && date[7].isDigit();
    View& v = viewFor(c);
    const QString yearField = c.field.left(c.field.size() - 1); // "StmJGL" -> "StmJG"
    if (v.isEditing())
        v.setValue(yearField, complete ? date.right(2) : QString());
    if (c.crew && v.isEditing())
        v.post();
    return true;
}

bool SeglerTab::checkCorrection(const EntryControl& c)
{
    const QString text = withoutBlanks(m_typed.value(c.name, fieldText(c)));
    const auto digit19 = [](QChar ch) { return ch >= QLatin1Char('1') && ch <= QLatin1Char('9'); };
    QString stored;
    if (text.isEmpty())
        stored.clear();
    else if (text.size() == 1 && digit19(text[0]))
        stored = QLatin1Char('+') + text;
    else if (text.size() == 2 && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) && digit19(text[1]))
        stored = text;
    else {
        refuse(c.name, QStringLiteral("Als Yardstick-Korrektur bitte Werte zwischen  +1 bis +9  oder  -1 bis -9  "
                                      "eingeben!"));
        return false;
    }
    writeField(c.name, stored);
    return true;
}

void SeglerTab::settle(const QString& control)
{
    m_pending.remove(control);
    m_typed.remove(control);
}

bool SeglerTab::checkDecimal(const EntryControl& c, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        writeField(c.name, QVariant());
        return true;
    }
    struct Limit {
        const char* field;
        int kind;
        double max;
    };
    static const Limit limits[] = {
        {"ILC", 1, 2.0}, {"PLT", 1, 2.0}, {"GPH", 3, 999.9}, {"PLD", 3, 999.9}, {"StGeld", 5, 999.99}};
    int kind = 3;
    double max = 999.9;
    for (const Limit& l : limits)
        if (c.field == QLatin1String(l.field)) {
            kind = l.kind;
            max = l.max;
        }
    const float value = store::valuechecks::decimalNumber(m_prompter, text, kind);
    if (value < 0) {
        settle(c.name);
        emit focusRequested(c.name);
        return false;
    }
    if (value > max) {
        refuse(c.name, QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rBitte nur Werte bis max.  %2  "
                                      "eingeben! ")
                           .arg(text, platform::numbers::formatShortest(max)));
        return false;
    }
    writeField(c.name, static_cast<double>(value));
    return true;
}

bool SeglerTab::checkControl(const EntryControl& c, bool store)
{
    const QString text = m_typed.value(c.name, fieldText(c));
    bool ok = true;
    switch (c.kind) {
    case ControlKind::SailNumber:
        settle(c.name);
        settle(QStringLiteral("EdNat"));
        if (store && m_sailTouched && !text.trimmed().isEmpty()) {
            m_sailTouched = false;
            return storeEntry();
        }
        return true;
    case ControlKind::Nat:
        settle(c.name);
        return true;
    case ControlKind::BirthDate:
        ok = checkBirthDate(c);
        break;
    case ControlKind::PrimaryClass:
    case ControlKind::SecondaryClass:
        ok = checkClassField(c, text);
        break;
    case ControlKind::Team:
        if (!text.isEmpty() && !(text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9'))) {
            refuse(c.name, QStringLiteral("Zur Kennzeichnung der Teams geben Sie bitte die Ziffern 1 bis 9 ein!"));
            return false;
        }
        break;
    case ControlKind::Correction:
        ok = checkCorrection(c);
        break;
    case ControlKind::Decimal:
    case ControlKind::Fee:
        ok = checkDecimal(c, text);
        break;
    case ControlKind::Quali:
        if (!store::valuechecks::digitsOnly(&m_prompter, text.trimmed(), true) || text.trimmed().toInt() > 999) {
            if (text.trimmed().toInt() > 999)
                m_prompter.error(QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rBitte nur Werte bis "
                                                "max.  999  eingeben! ")
                                     .arg(text));
            settle(c.name);
            emit focusRequested(c.name);
            return false;
        }
        writeField(c.name, text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed().toInt()));
        break;
    case ControlKind::Club:
        settle(c.name);
        clubLookup(c.person, store);
        return true;
    case ControlKind::Dsv:
        settle(c.name);
        if (!suppressDsv())
            dsvLookup(c.person);
        return true;
    case ControlKind::Boat:
        settle(c.name);
        boatLookup(store);
        return true;
    default:
        break;
    }
    if (ok) {
        settle(c.name);
        if (c.crew && m_dm.Crew().isEditing())
            m_dm.Crew().post();
    }
    return ok;
}

bool SeglerTab::runPendingFieldChecks()
{
    const QSet<QString> pending = m_pending;
    for (const QString& control : pending) {
        const EntryControl* c = findControl(control);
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
    const QSet<QString> pending = m_pending;
    for (const QString& control : pending) {
        const EntryControl* c = findControl(control);
        if (!c || c->crew)
            continue;
        if (c->kind == ControlKind::Club || c->kind == ControlKind::Boat || c->kind == ControlKind::Correction)
            checkControl(*c, false);
    }
}

void SeglerTab::entryStored(bool)
{
    m_typed.clear();
    m_pending.clear();
    m_sailTouched = false;
    emit panelChanged();
}

void SeglerTab::focusNewEntry()
{
    if (m_mode == GridMode::Edit)
        emit focusRequested(countryCodes() ? QStringLiteral("Land") : QStringLiteral("SNr"));
    else
        emit focusRequested(countryCodes() ? QStringLiteral("EdNat") : QStringLiteral("EdSNr"));
}

// ---- navigator --------------------------------------------------------------------------------

bool SeglerTab::newEntry()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || m_chosenClass < 0)
        return false;
    const bool ok = s.insert();
    if (ok && m_chosenClass >= 1)
        s.setValue(QStringLiteral("PKl"), QString::number(m_chosenClass));
    emit panelChanged();
    return ok;
}

bool SeglerTab::storeEntry()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || !s.isEditing() || m_storing)
        return true;
    m_storing = true;
    bool ok = false;
    try {
        // One transaction for the entry and everything its rules touch: one write to disk.
        std::vector<store::Table*> tables;
        for (store::TableId id : {store::TableId::Segler, store::TableId::Ergeb, store::TableId::Crew})
            tables.push_back(&m_dm.table(id));
        store::Transaction tx(tables);
        ok = s.post();
        tx.commit();
    } catch (...) {
        m_storing = false;
        throw;
    }
    m_storing = false;
    if (ok && m_dm.Crew().isEditing())
        m_dm.Crew().post();
    emit panelChanged();
    return ok;
}

void SeglerTab::cancelEntry()
{
    m_dm.Crew().cancel();
    m_dm.Segler().cancel();
    m_typed.clear();
    m_pending.clear();
    m_sailTouched = false;
    emit panelChanged();
}

bool SeglerTab::deleteEntry()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || (!s.hasCurrent() && s.state() != View::State::Insert))
        return false;
    // An entry not yet stored is simply dropped; a stored one goes only when the user says so.
    if (s.state() != View::State::Insert && m_prompter.confirm(deleteQuestion()) != Answer::Yes)
        return false;
    m_typed.clear();
    m_pending.clear();
    std::vector<store::Table*> tables;
    for (store::TableId id : {store::TableId::Segler, store::TableId::Ergeb, store::TableId::Crew})
        tables.push_back(&m_dm.table(id));
    store::Transaction tx(tables);
    const bool ok = s.remove();
    tx.commit();
    followEmptyGrid();
    emit panelChanged();
    return ok;
}

QString SeglerTab::deleteQuestion() const
{
    const View& s = m_dm.Segler();
    const store::Row& stored = *s.table().row(s.currentId());
    const auto field = [&](const char* name) {
        return stored[s.fieldIndex(QString::fromLatin1(name))].toString().trimmed();
    };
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
    if (m_descending)
        position = count - 1 - position;
    if (position < 0 || position >= count)
        return; // the row being inserted, shown below the stored ones
    const store::RowId id = s.rowIds()[static_cast<size_t>(position)];
    if (s.state() != View::State::Insert && s.currentId() == id)
        return;
    // Leaving the row being edited stores it; a refused store keeps it with the user's input.
    if (s.isEditing() && !storeEntry())
        return;
    s.gotoRow(id);
    emit panelChanged();
}

// ---- look-ups ---------------------------------------------------------------------------------

void SeglerTab::clubLookup(int person, bool storeAfter)
{
    const EntryControl* clubC = findControl(clubControl(person));
    const EntryControl* dsvC = findControl(dsvControl(person));
    View& v = viewFor(*clubC);
    if (!v.isActive() || !v.isEditing())
        return;
    const auto setDsv = [&](const QString& dsv) { v.setValue(dsvC->field, dsv.isEmpty() ? QVariant() : dsv); };
    const QString club = v.text(clubC->field).trimmed();
    if (suppressDsv() || club.isEmpty()) {
        setDsv(QString());
    } else if (m_dm.Cl().isActive()) {
        QStringList numbers;
        QStringList marked;
        {
            View& cl = m_dm.Cl();
            View::Keeper keep(cl);
            m_dm.filterClubs(club);
            const int dsvField = cl.fieldIndex(QStringLiteral("DSVNr"));
            const int remarkField = cl.fieldIndex(QStringLiteral("Bemerkung"));
            for (const store::RowId id : cl.rowIds()) {
                const store::Row& row = *cl.table().row(id);
                numbers << row[dsvField].toString();
                if (row[remarkField].toString().startsWith(QLatin1Char('#')))
                    marked << row[dsvField].toString();
            }
        }
        if (numbers.size() == 1) {
            setDsv(numbers.first());
        } else if (numbers.size() > 1 && marked.size() == 1) {
            setDsv(marked.first());
        } else {
            if (numbers.isEmpty())
                setDsv(QString());
            if (m_dialogs) {
                LookupTarget target;
                target.write = [&v, clubC, dsvC](const QString& name, const QString& number) {
                    if (!v.isEditing())
                        return;
                    v.setValue(clubC->field, name.isEmpty() ? QVariant() : name);
                    v.setValue(dsvC->field, number.isEmpty() ? QVariant() : number);
                };
                ClubSearch search(m_dm, m_prompter, target, club, suppressDsv());
                m_dialogs->showClubSearch(search);
            }
        }
    }
    if (storeAfter) {
        if (clubC->crew) {
            if (m_dm.Crew().isEditing())
                m_dm.Crew().post();
        } else {
            storeEntry();
        }
    }
    emit panelChanged();
}

void SeglerTab::dsvLookup(int person)
{
    const EntryControl* clubC = findControl(clubControl(person));
    const EntryControl* dsvC = findControl(dsvControl(person));
    View& v = viewFor(*dsvC);
    if (!v.isEditing() || !m_dm.Cl().isActive())
        return;
    const QString number = v.text(dsvC->field).trimmed();
    if (number.isEmpty())
        return;
    View& cl = m_dm.Cl();
    QString club;
    bool found = false;
    {
        View::Keeper keep(cl);
        cl.setFiltered(false);
        const int dsvField = cl.fieldIndex(QStringLiteral("DSVNr"));
        const int clubField = cl.fieldIndex(QStringLiteral("Club"));
        for (const store::RowId id : cl.rowIds()) {
            const store::Row& row = *cl.table().row(id);
            if (row[dsvField].toString().compare(number, Qt::CaseInsensitive) == 0) {
                club = row[clubField].toString();
                found = true;
                break;
            }
        }
    }
    if (!found) {
        m_prompter.warning(
            QStringLiteral("Die DSV-Nr.  \"%1\"  wurde in der Clubs-Datei  n i c h t  gefunden!").arg(number));
        v.setValue(clubC->field, QVariant());
        v.setValue(dsvC->field, QVariant());
        emit focusRequested(dsvC->name);
        return;
    }
    v.setValue(clubC->field, club);
}

void SeglerTab::boatLookup(bool storeAfter)
{
    View& s = m_dm.Segler();
    if (!s.isEditing())
        return;
    const store::ClassSettings& settings = m_dm.classSettings();
    const int primary = store::parseClassNumber(s.text(QStringLiteral("PKl")).trimmed()).value_or(0);
    bool timed = false;
    bool orc = false;
    if (settings.isDefined(primary)) {
        const store::ClassSetting& c = settings[primary];
        timed = c.resultType == QLatin1Char('Z') || c.resultType == QLatin1Char('U') ||
                c.resultType == QLatin1Char('S') || c.kangaroo;
        orc = c.scoringType == QLatin1Char('I') || c.scoringType == QLatin1Char('G');
    }
    const QString boat = s.text(QStringLiteral("Boot")).trimmed();
    const QString ystField = QStringLiteral("Ystck");
    if (!(m_alwaysYardstick || timed) || orc || boat.isEmpty()) {
        s.setValue(ystField, QVariant());
    } else if (m_dm.Bo().isActive()) {
        View& bo = m_dm.Bo();
        std::vector<store::RowId> found;
        {
            View::Keeper keep(bo);
            m_dm.filterBoats(boat);
            found = bo.rowIds();
        }
        const auto openList = [&](bool showInactive) {
            if (!m_dialogs)
                return;
            LookupTarget target;
            target.write = [&s, &ystField](const QString& name, const QString& number) {
                if (!s.isEditing())
                    return;
                s.setValue(QStringLiteral("Boot"), name.isEmpty() ? QVariant() : name);
                s.setValue(ystField, number.isEmpty() ? QVariant() : number);
            };
            BoatSearch search(m_dm, m_prompter, target, boat, showInactive);
            search.setAutoActivate(m_autoActivateBoats);
            m_dialogs->showBoatSearch(search);
            m_autoActivateBoats = search.autoActivate();
        };
        if (found.empty()) {
            s.setValue(ystField, QVariant());
            openList(false);
        } else if (found.size() == 1) {
            const store::Row row = *bo.table().row(found.front());
            const int activeField = bo.fieldIndex(QStringLiteral("Aktiv"));
            if (row[activeField].toString().compare(QStringLiteral("x"), Qt::CaseInsensitive) != 0) {
                bool activate = m_autoActivateBoats;
                if (!activate)
                    activate = m_prompter.ask(MessageKind::Confirmation,
                                              QStringLiteral("Der Boots-Typ   \"%1\"  wurde in der Boote-Datei\rals  i "
                                                             "n a k t i v e r  Eintrag gefunden!\rSoll dieser Bootstyp "
                                                             "in den  a k t i v e n  Bestand übernommen werden ?")
                                                  .arg(boat),
                                              Buttons::YesNo) == Answer::Yes;
                if (activate) {
                    View::Keeper keep(bo);
                    bo.setFiltered(false);
                    if (bo.gotoRow(found.front()) && bo.edit()) {
                        bo.setValue(QStringLiteral("Aktiv"), QStringLiteral("x"));
                        bo.post();
                    }
                }
            }
            s.setValue(ystField, row[bo.fieldIndex(QStringLiteral("Ystick"))]);
        } else {
            openList(true);
        }
    }
    if (storeAfter)
        storeEntry();
    emit panelChanged();
}

void SeglerTab::openClubList(int person)
{
    const EntryControl* clubC = findControl(clubControl(person));
    if (!m_dialogs || !ensureEditing(*clubC))
        return;
    View& v = viewFor(*clubC);
    const EntryControl* dsvC = findControl(dsvControl(person));
    LookupTarget target;
    target.write = [&v, clubC, dsvC](const QString& name, const QString& number) {
        if (!v.isEditing())
            return;
        v.setValue(clubC->field, name.isEmpty() ? QVariant() : name);
        v.setValue(dsvC->field, number.isEmpty() ? QVariant() : number);
    };
    target.store = [this, clubC] {
        if (clubC->crew)
            m_dm.Crew().postIfEditing();
        else
            storeEntry();
    };
    ClubSearch search(m_dm, m_prompter, target, v.text(clubC->field), suppressDsv());
    m_dialogs->showClubSearch(search);
    emit panelChanged();
}

void SeglerTab::openBoatList()
{
    const EntryControl* boatC = findControl(QStringLiteral("EdBoot"));
    if (!m_dialogs || !ensureEditing(*boatC))
        return;
    View& s = m_dm.Segler();
    LookupTarget target;
    target.write = [&s](const QString& name, const QString& number) {
        if (!s.isEditing())
            return;
        s.setValue(QStringLiteral("Boot"), name.isEmpty() ? QVariant() : name);
        s.setValue(QStringLiteral("Ystck"), number.isEmpty() ? QVariant() : number);
    };
    target.store = [this] { storeEntry(); };
    BoatSearch search(m_dm, m_prompter, target, s.text(QStringLiteral("Boot")), false);
    search.setAutoActivate(m_autoActivateBoats);
    m_dialogs->showBoatSearch(search);
    m_autoActivateBoats = search.autoActivate();
    emit panelChanged();
}

void SeglerTab::openAddress()
{
    View& s = m_dm.Segler();
    if (!m_dialogs || !s.isActive() || (!s.hasCurrent() && !s.isEditing()))
        return;
    if (s.isEditing() && !storeEntry())
        return;
    AddressDialog dialog(s);
    m_dialogs->showAddress(dialog);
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
    const QStringList parts = row.split(QLatin1Char('\t'));
    setText(control, parts.value(1));
    exitField(control);
}

// ---- grid modes and bulk editing --------------------------------------------------------------

void SeglerTab::setMode(GridMode mode)
{
    View& s = m_dm.Segler();
    if (s.isActive() && s.isEditing() && !storeEntry())
        return;
    m_mode = mode;
    if (mode == GridMode::MultiSelection)
        clearBulk();
    emit modeChanged(mode);
    emit panelChanged();
    emit actionsChanged();
}

bool SeglerTab::commandEnabled(SegCommand command) const
{
    const View& s = m_dm.Segler();
    if (!s.isActive())
        return false;
    if (!m_classChosenEnabled || s.isEmpty())
        return command == SegCommand::SingleSelection;
    switch (command) {
    case SegCommand::Receipts:
    case SegCommand::DeleteMarked:
        // A new entry being typed is dropped with "Abbrechen", not deleted as the marked one.
        return m_mode == GridMode::MultiSelection ? !m_marked.isEmpty()
                                                  : s.hasCurrent() && s.state() != View::State::Insert;
    default:
        return true;
    }
}

void SeglerTab::followEmptyGrid()
{
    const View& s = m_dm.Segler();
    const bool secondary = m_chosenClass >= 1 && m_dm.classSettings()[m_chosenClass].kind == QLatin1Char('S');
    if (s.isActive() && m_classChosenEnabled && s.isEmpty() && m_mode != GridMode::SingleSelection && !secondary)
        setMode(GridMode::SingleSelection);
}

void SeglerTab::clearBulk()
{
    m_marked.clear();
    m_bulk.clear();
    m_typed.clear();
    m_pending.clear();
}

void SeglerTab::setMarked(const QList<int>& positions)
{
    if (m_mode != GridMode::MultiSelection)
        return;
    const std::vector<store::RowId>& ids = m_dm.Segler().rowIds();
    const int count = static_cast<int>(ids.size());
    m_marked.clear();
    for (int p : positions) {
        if (m_descending)
            p = count - 1 - p;
        if (p >= 0 && p < count)
            m_marked << ids[static_cast<size_t>(p)];
    }
    emit actionsChanged();
    emit panelChanged();
}

bool SeglerTab::bulkControlEnabled(const QString& control) const
{
    if (!bulkCommandsEnabled() || !kBulkControls.contains(control))
        return false;
    return control != QStringLiteral("EdPKl") || m_chosenClass == 0;
}

bool SeglerTab::bulkPending() const
{
    return !m_bulk.isEmpty();
}

bool SeglerTab::postBulk()
{
    // Values still being typed count as left.
    const QSet<QString> typing = m_pending;
    for (const QString& control : typing)
        if (!exitField(control))
            break;
    bool ok = true;
    if (!m_bulk.isEmpty()) {
        BulkRun run(*this);
        View& s = m_dm.Segler();
        const QList<store::RowId> marked = m_marked;
        for (const store::RowId id : marked) {
            if (!s.gotoRow(id) || !s.edit()) {
                ok = false;
                break;
            }
            for (auto it = m_bulk.cbegin(); it != m_bulk.cend(); ++it) {
                const EntryControl* c = findControl(it.key());
                QVariant value;
                switch (c->kind) {
                case ControlKind::Check:
                    value = it.value() == QStringLiteral("1");
                    break;
                case ControlKind::Fee: {
                    const auto number = platform::numbers::parseDecimal(it.value());
                    value = number ? QVariant(*number) : QVariant();
                    break;
                }
                default:
                    value = it.value().isEmpty() ? QVariant() : QVariant(it.value());
                }
                s.setValue(c->field, value);
                if (c->kind == ControlKind::PrimaryClass)
                    m_rules.setClassChanged(true);
            }
            if (!s.post()) {
                s.cancel();
                ok = false;
                break;
            }
        }
        // Rows stored before a refused one keep their new values.
        run.finish();
    }
    clearBulk();
    emit actionsChanged();
    emit panelChanged();
    return ok;
}

bool SeglerTab::deleteMarked()
{
    View& s = m_dm.Segler();
    if (!commandEnabled(SegCommand::DeleteMarked))
        return false;
    // Outside multiple selection the entry chosen in the grid is the marked one.
    const QList<store::RowId> marked =
        m_mode == GridMode::MultiSelection ? m_marked : QList<store::RowId>{s.currentId()};
    if (m_prompter.askWithDefault(MessageKind::Confirmation,
                                  QStringLiteral("Möchten Sie die markierten Datensätze löschen ?"), Buttons::YesNo,
                                  Answer::No) != Answer::Yes)
        return false;
    s.cancel();
    m_typed.clear();
    m_pending.clear();
    {
        BulkRun run(*this);
        for (const store::RowId id : marked)
            if (s.gotoRow(id))
                s.remove();
        clearBulk();
        m_rules.renumber(0);
        run.finish();
    }
    followEmptyGrid();
    return true;
}

bool SeglerTab::printReceipts()
{
    View& s = m_dm.Segler();
    if (!commandEnabled(SegCommand::Receipts) || !m_receiptPrinter)
        return false;
    const bool multi = m_mode == GridMode::MultiSelection;
    const QList<store::RowId> marked = multi ? m_marked : QList<store::RowId>{s.currentId()};
    // The keys are read through the table: the grid stays where it is.
    const store::Table& table = s.table();
    const int keyField = table.def().fieldIndex(QStringLiteral("SSNr"));
    QStringList keys;
    for (const store::RowId id : marked)
        if (const store::Row* row = table.row(id))
            keys << (*row)[static_cast<size_t>(keyField)].toString();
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
    {
        BulkRun run(*this);
        // From the last row up, so that renumbering after each delete has nothing to move.
        const std::vector<store::RowId> ids = s.rowIds();
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (s.gotoRow(*it))
                s.remove();
        run.finish();
    }
    m_typed.clear();
    m_pending.clear();
    setMode(GridMode::SingleSelection);
    return true;
}

void SeglerTab::sortBySailNumber()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || !s.postIfEditing())
        return;
    m_descending = s.indexName().isEmpty() && m_sortIndex.isEmpty() ? !m_descending : false;
    s.setIndexName(QString());
    m_sortIndex.clear();
    emit sortChanged();
    emit panelChanged();
}

void SeglerTab::sortByBirth()
{
    View& s = m_dm.Segler();
    if (!s.isActive() || !s.postIfEditing())
        return;
    // Writing the key of every entry is a walk through the whole table.
    emit longRunStarted();
    struct Finished {
        SeglerTab& tab;
        ~Finished() { emit tab.longRunFinished(); }
    } finished{*this};
    const bool longDates = m_dm.Regatta().isActive() && m_dm.Regatta().boolean(QStringLiteral("JGLang"));
    store::Table& table = s.table();
    const int sortField = table.def().fieldIndex(QStringLiteral("Sort"));
    const int yearField = table.def().fieldIndex(QStringLiteral("StmJG"));
    const int dateField = table.def().fieldIndex(QStringLiteral("StmJGL"));
    {
        store::Transaction tx({&table});
        std::vector<std::pair<store::RowId, store::Row>> changes;
        for (const auto& [id, row] : table.rows()) {
            const QString key = birthKey(row[yearField].toString(), row[dateField].toString(), longDates);
            if (row[sortField].toString() != key) {
                store::Row changed = row;
                changed[sortField] = key.isEmpty() ? QVariant() : QVariant(key);
                changes.emplace_back(id, std::move(changed));
            }
        }
        for (auto& [id, row] : changes)
            table.update(id, row);
        tx.commit();
    }
    const bool wasBirth = m_sortIndex == QStringLiteral("SORT");
    m_descending = wasBirth ? !m_descending : false;
    m_sortIndex = QStringLiteral("SORT");
    s.setIndexName(m_sortIndex);
    emit sortChanged();
    emit panelChanged();
}

} // namespace entry
