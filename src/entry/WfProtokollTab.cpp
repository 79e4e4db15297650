/*
 * Drives the race-protocol form over the Wf view, either for one class or, with "M", for several
 * chosen classes led by the first one chosen. A class has to be applied first: applyClass filters
 * the protocols, reloads the rules' keys, lays out the units and makes the form ready, and until
 * then every field is disabled. While the user types, the text is kept per field in m_typed;
 * fieldExit then writes it to the view, normalises and checks it, fills the derived unit fields
 * and, for several classes, copies it to their matching protocols. Navigation finishes pending
 * typing before it moves, posts or inserts; formChanged, layoutChanged and focusRequested tell the
 * form what to redraw or focus.
 */
#include "WfProtokollTab.h"

#include "ClassCodes.h"
#include "ClassPickList.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/Keys.h"
#include "store/rules/ValueChecks.h"
#include "workspace/MultiClassPresenter.h"

namespace entry {

using protocolunits::WindUnit;
using store::View;
using F = WfProtokollTab::Field;

// Status texts stored in WfArt; kAbandoned is the status that unlocks the two boat-count fields.
const QString WfProtokollTab::kValid = QStringLiteral("Gültige Wf");
const QString WfProtokollTab::kAbandoned = QStringLiteral("Abgebrochen");

namespace {

// The limit on the remark, in characters.
constexpr int kMemoLength = 250;

struct FieldSpec {
    const char* control;
    const char* column;
    const char* caption;
};

// In the order of WfProtokollTab::Field.
constexpr FieldSpec kFields[] = {
    {"EdWfNr", "WfNr", "Wf&Nr"},
    {"ComboWfArt", "WfArt", "Wf-Stat&us"},
    {"EdStartDatum", "StartDatum", "Wf-&Datum"},
    {"EdWfStart", "WfStart", "&Start"},
    {"EdWfZiel1", "ZielErster", " &Ziel 1."},
    {"EdWfEnde", "WfEnde", " &Ende"},
    {"EdWfWind", "WindStaerke", "&Wind (Bft)"},
    {"EdWfWnd", "WindSt", "&Wind (m/s)"},
    {"EdWfWindKn", "WindStKn", "&Wind (kn)"},
    {"EdWfWdRicht", "WindRichtung", "Wd.&Richt."},
    {"EdWfBahn", "BahnLaenge", "Ba&hn (sm)"},
    {"EdWfBhn", "BahnL", "Ba&hn (km)"},
    {"EdWfStrom", "StromG", "Str&om (km/h)"},
    {"EdWfGemeld", "SegGemeldet", "ge&meldet"},
    {"EdWfGestart", "SegGestartet", "&gestartet"},
    {"MemoWfBemerk", "WfBemerkung", "&Bemerkung zum Ablauf und Ergebnis der Wettfahrt ..."},
};
// Only the count is checked; the order still has to match the enum by hand.
static_assert(std::size(kFields) == WfProtokollTab::kFieldCount);

const FieldSpec& spec(F field)
{
    // The enum value is used directly as the array index.
    return kFields[static_cast<int>(field)];
}

int index(F field)
{
    return static_cast<int>(field);
}

F windField(WindUnit unit)
{
    // Any unit other than m/s or Beaufort maps to the knots field.
    switch (unit) {
    case WindUnit::MetresPerSecond:
        return F::EdWfWnd;
    case WindUnit::Beaufort:
        return F::EdWfWind;
    default:
        return F::EdWfWindKn;
    }
}

std::optional<WindUnit> windUnitOf(F field)
{
    // Has a value for the three wind fields only.
    switch (field) {
    case F::EdWfWind:
        return WindUnit::Beaufort;
    case F::EdWfWnd:
        return WindUnit::MetresPerSecond;
    case F::EdWfWindKn:
        return WindUnit::Knots;
    default:
        return std::nullopt;
    }
}

// The fields whose changes go to the protocols of the other chosen classes, with the values
// derived from them.
std::vector<F> copiedWith(F field)
{
    // Wind and course return their whole group, because exitWind and exitCourse rewrite all of its
    // fields. Race number, status, boat counts, current and remark return nothing and stay per
    // class.
    switch (field) {
    case F::EdStartDatum:
    case F::EdWfStart:
    case F::EdWfZiel1:
    case F::EdWfEnde:
    case F::EdWfWdRicht:
        return {field};
    case F::EdWfWind:
    case F::EdWfWnd:
    case F::EdWfWindKn:
        return {F::EdWfWind, F::EdWfWnd, F::EdWfWindKn};
    case F::EdWfBahn:
    case F::EdWfBhn:
        return {F::EdWfBahn, F::EdWfBhn};
    default:
        return {};
    }
}

// A masked field nobody typed into ("  :", "  /  /") is empty.
QString unmasked(const QString& text)
{
    // A single digit keeps the text exactly as typed; text without any digit becomes empty.
    for (const QChar c : text)
        if (c.isDigit())
            return text;
    return QString();
}

} // namespace

WfProtokollTab::WfProtokollTab(store::DataModule& dm, platform::Prompter& prompter, ProtocolRules& rules)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_rules(rules)
{
    // The rules get this tab as their editor here and lose it again in the destructor.
    m_rules.setEditor(this);
    connect(&m_dm.Wf(), &View::changed, this, [this] {
        // Typed text survives only while the view is editing; any other change of the view drops
        // it.
        if (!m_dm.Wf().isEditing())
            resetTyping();
        emit formChanged();
    });
}

WfProtokollTab::~WfProtokollTab()
{
    m_rules.setEditor(nullptr);
}

QString WfProtokollTab::controlName(Field field)
{
    return QString::fromLatin1(spec(field).control);
}

QString WfProtokollTab::fieldName(Field field)
{
    return QString::fromLatin1(spec(field).column);
}

QString WfProtokollTab::caption(Field field)
{
    return QString::fromUtf8(spec(field).caption);
}

// --- class choice -----------------------------------------------------------------------------

QStringList WfProtokollTab::classPickList() const
{
    return entry::classPickList(m_dm.classSettings(), PickListTab::WfProtokoll);
}

// Typing into the class field only records the text; it is applied when the field is left. Until
// then the form is not ready.
void WfProtokollTab::EdWfKlNrChange(const QString& text)
{
    m_klNrText = text;
    m_klNrChanged = true;
    setReady(false);
}

void WfProtokollTab::EdWfKlNrExit()
{
    if (!m_klNrChanged)
        return;
    m_klNrChanged = false;
    applyClass(m_klNrText, false);
}

// A pick is applied at once and clears the changed flag, so leaving the field afterwards does not
// apply it a second time.
void WfProtokollTab::pickClass(const QString& row)
{
    const PickListChoice choice = pickListChoice(row);
    m_klNrText = choice.number;
    m_klNrChanged = false;
    setReady(false);
    applyClass(choice.number, false);
}

bool WfProtokollTab::applyClass(const QString& typed, bool quiet)
{
    // Blanks are removed and the text is upper-cased, so " m " counts as "M". quiet suppresses
    // both the messages and the class-choice dialog.
    QString text = typed;
    text.remove(QLatin1Char(' '));
    text = text.toUpper();
    View& wf = m_dm.Wf();
    if (!wf.isActive())
        return false;
    // A pending protocol is posted first; if the post is refused, the current class stays.
    if (wf.isEditing() && !postProtocol())
        return false;
    store::ClassSettings& settings = m_dm.classSettings();
    if (text == QStringLiteral("M")) {
        m_klNrText = QStringLiteral("  M");
        m_klName = QStringLiteral(" >> Mehrere Klassen <<");
        int first = 0;
        // Quietly, the lowest defined class already chosen for the protocol becomes the leading
        // one.
        if (quiet) {
            for (int n = 1; n <= store::ClassSettings::kClasses && first == 0; ++n)
                if (settings.isDefined(n) && settings[n].chosenForProtocol)
                    first = n;
        } else {
            workspace::MultiClassPresenter dialog(settings);
            dialog.open(workspace::MultiClassPresenter::Purpose::Protocol);
            // Without a chooser, or when the chooser declines, first stays 0 and the class fails.
            if (m_chooseClasses && m_chooseClasses(dialog)) {
                dialog.accept();
                first = dialog.firstChosen();
            }
        }
        if (first == 0) {
            failClass();
            return false;
        }
        m_leading = first;
        m_mixed = true;
    } else {
        // Text that cannot be parsed counts as 0.
        const int number = store::parseClassNumber(text).value_or(0);
        if (number < 1) {
            if (!quiet)
                m_prompter.error(QStringLiteral("\"%1\"  ist keine gültige Klassen-Nr.! \rGültige Klassennummern sind "
                                                "1 bis 15 ")
                                     .arg(typed));
            failClass();
            return false;
        }
        // Right-aligned in three characters: 7 becomes "  7".
        m_klNrText = QStringLiteral("%1").arg(number, 3);
        if (!settings.isDefined(number)) {
            if (!quiet)
                m_prompter.error(QStringLiteral("Die Klassen-Nr. \"%1\"  existiert nicht!").arg(number));
            failClass();
            return false;
        }
        m_klName = settings[number].name;
        m_leading = number;
        m_mixed = false;
    }
    // Protocols are filtered to the leading class before the first one is selected and before the
    // rules reload their keys.
    m_dm.filterProtocolsByClass(m_leading);
    wf.first();
    m_rules.reloadKeys();
    layoutUnits();
    setReady(true);
    resetTyping();
    emit formChanged();
    emit focusRequested(QStringLiteral("EdWfNr"));
    return true;
}

void WfProtokollTab::rememberClass()
{
    // Only a ready tab remembers a class; otherwise the memory is cleared.
    m_remembered = m_ready ? Remembered{m_leading, m_mixed} : Remembered{};
}

void WfProtokollTab::restoreClass()
{
    // The memory is cleared before applying, so a failed apply leaves nothing behind to restore.
    const Remembered remembered = m_remembered;
    m_remembered = {};
    if (remembered.leading != 0)
        applyClass(remembered.mixed ? QStringLiteral("M") : QString::number(remembered.leading), true);
}

void WfProtokollTab::failClass()
{
    m_klNrText.clear();
    m_klName.clear();
    m_leading = 0;
    m_mixed = false;
    setReady(false);
    emit formChanged();
    emit focusRequested(QStringLiteral("EdWfKlNr"));
}

void WfProtokollTab::setReady(bool ready)
{
    // layoutChanged is emitted only on an actual change.
    if (m_ready == ready)
        return;
    m_ready = ready;
    emit layoutChanged();
}

void WfProtokollTab::layoutUnits()
{
    const View& header = m_dm.Regatta();
    const QString wind = header.isActive() ? header.text(QStringLiteral("Wind")).trimmed() : QString();
    // Regatta's Wind "1" means m/s and "2" means Beaufort; anything else, including an inactive
    // header, means knots. Bahn "1" means km, anything else sea miles.
    m_windUnit = wind == QStringLiteral("1")   ? WindUnit::MetresPerSecond
                 : wind == QStringLiteral("2") ? WindUnit::Beaufort
                                               : WindUnit::Knots;
    m_courseKm = header.isActive() && header.text(QStringLiteral("Bahn")).trimmed() == QStringLiteral("1");
    // The current field shows only when the leading class is defined and its scoring type is 'S'.
    m_currentShown =
        m_dm.classSettings().isDefined(m_leading) && m_dm.classSettings()[m_leading].scoringType == QLatin1Char('S');
    emit layoutChanged();
}

QString WfProtokollTab::windUnitCaption() const
{
    switch (m_windUnit) {
    case WindUnit::MetresPerSecond:
        return QStringLiteral("Windstärke in m/s");
    case WindUnit::Beaufort:
        return QStringLiteral("Windstärke in Bft");
    default:
        return QStringLiteral("Windstärke in Kn");
    }
}

QString WfProtokollTab::courseUnitCaption() const
{
    return m_courseKm ? QStringLiteral("Bahnlänge in km") : QStringLiteral("Bahnlänge in sm");
}

void WfProtokollTab::relayout()
{
    layoutUnits();
    emit formChanged();
}

// --- fields -----------------------------------------------------------------------------------

QString WfProtokollTab::storedText(Field field) const
{
    const View& wf = m_dm.Wf();
    // Outside editing, the view needs a current record before it gives any text.
    if (!wf.isActive() || (!wf.isEditing() && !wf.hasCurrent()))
        return {};
    return wf.text(fieldName(field));
}

QString WfProtokollTab::text(Field field) const
{
    const auto& typed = m_typed[static_cast<size_t>(index(field))];
    // Typed text shadows the stored text until fieldExit or resetTyping.
    return typed ? *typed : storedText(field);
}

bool WfProtokollTab::isVisible(Field field) const
{
    switch (field) {
    case F::EdWfWind:
    case F::EdWfWnd:
    case F::EdWfWindKn:
        // Exactly one of the three wind fields is visible, the one of the header's unit.
        return field == windField(m_windUnit);
    case F::EdWfBahn:
        return !m_courseKm;
    case F::EdWfBhn:
        return m_courseKm;
    case F::EdWfStrom:
        return m_currentShown;
    default:
        return true;
    }
}

bool WfProtokollTab::isEnabled(Field field) const
{
    if (!m_ready)
        return false;
    if (field == F::EdWfGemeld || field == F::EdWfGestart)
        return text(F::ComboWfArt) == kAbandoned;
    return true;
}

bool WfProtokollTab::isEditing() const
{
    return m_dm.Wf().isEditing();
}

bool WfProtokollTab::ensureEditing()
{
    View& wf = m_dm.Wf();
    if (!m_ready || !wf.isActive())
        return false;
    if (wf.isEditing())
        return true;
    // A class without protocols gets its first one from the first field typed into.
    return wf.hasCurrent() ? wf.edit() : wf.insert();
}

void WfProtokollTab::resetTyping()
{
    for (auto& typed : m_typed)
        typed.reset();
    // While a protocol is being edited, m_unitModified is kept, so a flag set by exitWind or
    // exitCourse lasts across field exits.
    if (!m_dm.Wf().isEditing())
        m_unitModified = false;
}

void WfProtokollTab::writeField(Field field, const QString& value)
{
    m_dm.Wf().setValue(fieldName(field), value);
}

void WfProtokollTab::fieldChange(Field field, const QString& value)
{
    // An unchanged value, or one that cannot start an edit, records nothing. A class without a
    // current protocol gets a new one inserted here.
    if (text(field) == value || !ensureEditing())
        return;
    auto& typed = m_typed[static_cast<size_t>(index(field))];
    // The text from before the first keystroke, so that fieldExit can tell whether the field
    // really changed.
    if (!typed)
        m_entered[static_cast<size_t>(index(field))] = text(field);
    switch (field) {
    case F::EdWfNr: {
        const QString race = value.trimmed();
        // The race number is checked on every change. An invalid number is emptied both in the
        // typed text and in the view, and the focus goes back to the field.
        if (!race.isEmpty() && store::parseRaceNumber(race).value_or(0) < 1) {
            m_prompter.error(QStringLiteral("\"%1\"  ist eine ungültige WettFahrt-Nummer!\rGültige Wettfahrt-Nummern "
                                            "sind  1  bis  15!")
                                 .arg(value));
            typed = QString();
            writeField(field, QString());
            emit formChanged();
            emit focusRequested(controlName(field));
            return;
        }
        typed = value;
        // The trimmed number goes to the view at once, while the text as typed stays shown.
        writeField(field, race);
        return;
    }
    case F::ComboWfArt:
        // The status is written at once, so that the enabling of the boat-count fields follows it.
        writeField(field, value);
        emit formChanged();
        return;
    case F::MemoWfBemerk: {
        QString memo = value;
        // The warning comes only when the remark reaches the limit from below, not on every
        // further change.
        if (memo.size() >= kMemoLength && text(field).size() < kMemoLength)
            m_prompter.warning(QStringLiteral("Sie haben für diese Bemerkung 250 Zeichen eingegeben.\rDies ist leider "
                                              "die maximal mögliche Anzahl!"));
        // Longer text, for instance a paste of 300 characters, is cut to 250, and the form is told
        // so that it shows the cut text.
        if (memo.size() > kMemoLength) {
            memo.truncate(kMemoLength);
            typed = memo;
            emit formChanged();
            return;
        }
        typed = memo;
        return;
    }
    default:
        typed = value;
        return;
    }
}

void WfProtokollTab::fieldExit(Field field)
{
    auto& typed = m_typed[static_cast<size_t>(index(field))];
    // Without typed text, or when the view left editing meanwhile, the pending text is simply
    // dropped.
    if (!typed || !m_dm.Wf().isEditing()) {
        typed.reset();
        return;
    }
    const QString value = *typed;
    // Cleared before writing, so that text() below reads the value now stored.
    typed.reset();
    switch (field) {
    case F::EdWfNr:
        // A non-empty race number also sets the record's KlNr to the leading class and its status
        // to kValid.
        if (!value.trimmed().isEmpty()) {
            m_dm.Wf().setValue(QStringLiteral("KlNr"), QString::number(m_leading));
            writeField(F::ComboWfArt, kValid);
        }
        break;
    case F::EdWfStart:
    case F::EdWfEnde:
        // The field rule of the view checks the time; a refused time is emptied.
        if (!m_dm.Wf().setValue(fieldName(field), unmasked(value)))
            emit focusRequested(controlName(field));
        break;
    case F::EdStartDatum:
    case F::EdWfZiel1:
        // Date and first finish only lose an untouched mask; nothing else is checked here.
        writeField(field, unmasked(value));
        break;
    case F::EdWfWind:
    case F::EdWfWnd:
    case F::EdWfWindKn:
        exitWind(field, value);
        break;
    case F::EdWfBahn:
    case F::EdWfBhn:
        exitCourse(field, value);
        break;
    case F::EdWfStrom: {
        const QString t = value.trimmed();
        if (t.isEmpty()) {
            writeField(field, QString());
            break;
        }
        const float current = store::valuechecks::decimalNumber(m_prompter, t, store::valuechecks::Tenths);
        // A negative result means decimalNumber refused the text; accepted values are stored with
        // one decimal.
        if (current < 0) {
            writeField(field, QString());
            emit focusRequested(controlName(field));
            break;
        }
        writeField(field, platform::numbers::formatFixed(current, 1));
        break;
    }
    case F::EdWfGemeld:
    case F::EdWfGestart:
        // Refused text empties the field and returns the focus to it.
        if (!store::valuechecks::digitsOnly(&m_prompter, value.trimmed(), true)) {
            writeField(field, QString());
            emit focusRequested(controlName(field));
            break;
        }
        writeField(field, value.trimmed());
        break;
    default:
        writeField(field, value);
        break;
    }
    // Copied only for several classes, only while editing a stored protocol (not inserting), and
    // only when the final text differs from the text before typing.
    if (m_mixed && m_dm.Wf().state() == View::State::Edit &&
        text(field) != m_entered[static_cast<size_t>(index(field))])
        copyToOtherClasses(field);
    emit formChanged();
}

void WfProtokollTab::exitWind(Field field, const QString& value)
{
    m_unitModified = true;
    // The field is always one of the three wind fields here, so windUnitOf has a value.
    const WindUnit from = *windUnitOf(field);
    const QString own = value.trimmed();
    writeField(field, own);
    for (const F other : {F::EdWfWind, F::EdWfWnd, F::EdWfWindKn}) {
        if (other == field)
            continue;
        // The typed value sets all three wind fields: its own as typed, the others converted.
        // Empty text clears all three.
        writeField(other, own.isEmpty() ? QString() : protocolunits::convertWind(own, from, *windUnitOf(other)));
    }
}

void WfProtokollTab::exitCourse(Field field, const QString& value)
{
    m_unitModified = true;
    const F other = field == F::EdWfBahn ? F::EdWfBhn : F::EdWfBahn;
    const QString t = value.trimmed();
    if (t.isEmpty()) {
        writeField(field, QString());
        writeField(other, QString());
        return;
    }
    // A negative result means the length was refused; both course fields are then emptied.
    const float length = store::valuechecks::decimalNumber(m_prompter, t, store::valuechecks::Speed);
    if (length < 0) {
        writeField(field, QString());
        writeField(other, QString());
        emit focusRequested(controlName(field));
        return;
    }
    // Two decimals for the typed unit and a converted value for the other, so the hidden unit
    // stays in step.
    writeField(field, platform::numbers::formatFixed(length, 2));
    writeField(other, field == F::EdWfBahn ? protocolunits::milesToKilometres(length)
                                           : protocolunits::kilometresToMiles(length));
}

void WfProtokollTab::copyToOtherClasses(Field field)
{
    const std::vector<F> fields = copiedWith(field);
    if (fields.empty())
        return;
    View& wf = m_dm.Wf();
    // The key is read from the stored record of the current protocol.
    const store::Row& stored = *wf.table().row(wf.currentId());
    const QString key = stored[wf.fieldIndex(QStringLiteral("KlWf"))].toString();
    // Abandoned starts belong to their own class only.
    if (key.size() != 6 || key.at(4) == QLatin1Char('A'))
        return;
    store::Table& table = m_dm.table(store::TableId::Wf);
    const store::ClassSettings& settings = m_dm.classSettings();
    bool changed = false;
    store::Transaction tx({&table});
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        if (n == m_leading || !settings.isDefined(n) || !settings[n].chosenForProtocol)
            continue;
        // The other class's key is its two-digit number followed by this key from the third
        // character on; for class 7 that is twoDigits(7) followed by key.mid(2).
        const auto id = table.findKey({store::keys::twoDigits(n) + key.mid(2)});
        if (!id)
            continue;
        store::Row row = *table.row(*id);
        for (const F f : fields) {
            const int column = wf.fieldIndex(fieldName(f));
            // Each copied column takes the Wf view's value for the current protocol.
            row[static_cast<size_t>(column)] = wf.value(column);
        }
        // Only rows that differ are updated, and the data is marked modified only if any row was.
        if (row != *table.row(*id)) {
            table.update(*id, row);
            changed = true;
        }
    }
    tx.commit();
    if (changed)
        m_dm.markModified();
}

void WfProtokollTab::finishTyping()
{
    // Runs fieldExit for every field with pending text, in enum order, so that derived and copied
    // values are stored before moving or posting.
    for (int i = 0; i < kFieldCount; ++i)
        if (m_typed[static_cast<size_t>(i)])
            fieldExit(static_cast<F>(i));
}

// --- units and grid ---------------------------------------------------------------------------

std::vector<ViewTableModel::Column> WfProtokollTab::gridColumns() const
{
    std::vector<ViewTableModel::Column> columns = {
        {QStringLiteral("WfNr"), QStringLiteral("Wf-Nr"), {}},
        {QStringLiteral("WfArt"), QStringLiteral("Wf-Status"), {}},
        {QStringLiteral("StartDatum"), QStringLiteral("Datum"), {}},
        {QStringLiteral("WfStart"), QStringLiteral("Start"), {}},
        {QStringLiteral("ZielErster"), QStringLiteral("Ziel 1."), {}},
        {QStringLiteral("WfEnde"), QStringLiteral("Ende"), {}},
    };
    const F wind = windField(m_windUnit);
    // The wind and course columns follow the chosen units, with the '&' mnemonic taken out of the
    // caption.
    columns.push_back({fieldName(wind), caption(wind).remove(QLatin1Char('&')), {}});
    columns.push_back({QStringLiteral("WindRichtung"), QStringLiteral("Wd.Richt."), {}});
    const F course = m_courseKm ? F::EdWfBhn : F::EdWfBahn;
    columns.push_back({fieldName(course), caption(course).remove(QLatin1Char('&')), {}});
    if (m_currentShown)
        columns.push_back({QStringLiteral("StromG"), QStringLiteral("Strom (km/h)"), {}});
    // These last columns appear in the grid only, not among the form's fields.
    columns.push_back({QStringLiteral("MGeschw"), QStringLiteral("Geschw. (kn)"), {}});
    columns.push_back({QStringLiteral("SegGemeldet"), QStringLiteral("gemeldet"), {}});
    columns.push_back({QStringLiteral("SegGestartet"), QStringLiteral("gestartet"), {}});
    columns.push_back({QStringLiteral("SegGezeitet"), QStringLiteral("gezeitet"), {}});
    return columns;
}

void WfProtokollTab::setCurrentFactor(const QString& text)
{
    // Empty text falls back to "0,75".
    m_currentFactor = text.trimmed().isEmpty() ? QStringLiteral("0,75") : text.trimmed();
    emit formChanged();
}

void WfProtokollTab::EdWfStromFaktorChange(const QString& text)
{
    const QString before = m_currentFactor;
    setCurrentFactor(text);
    // The factor is stored only when it really changed.
    if (m_currentFactor != before && m_storeFactor)
        m_storeFactor(m_currentFactor);
}

// --- navigator --------------------------------------------------------------------------------

bool WfProtokollTab::insertProtocol()
{
    View& wf = m_dm.Wf();
    if (!m_ready || !wf.isActive())
        return false;
    finishTyping();
    const bool ok = wf.insert();
    resetTyping();
    emit formChanged();
    if (ok)
        emit focusRequested(QStringLiteral("EdWfNr"));
    return ok;
}

bool WfProtokollTab::postProtocol()
{
    View& wf = m_dm.Wf();
    // Nothing to post counts as success; applyClass and leave rely on that.
    if (!wf.isActive() || !wf.isEditing())
        return true;
    finishTyping();
    const bool ok = wf.post();
    // After a refused post the typed texts stay, so the user's input is kept.
    if (ok) {
        resetTyping();
        m_unitModified = false;
    }
    emit formChanged();
    return ok;
}

void WfProtokollTab::cancelProtocol()
{
    m_dm.Wf().cancel();
    resetTyping();
    m_unitModified = false;
    emit formChanged();
}

bool WfProtokollTab::deleteProtocol()
{
    View& wf = m_dm.Wf();
    if (!m_ready || !wf.isActive())
        return false;
    // An insert that was never posted is just cancelled, without a question.
    if (wf.state() == View::State::Insert) {
        cancelProtocol();
        return true;
    }
    if (!wf.hasCurrent())
        return false;
    // The default answer is No; only Yes deletes.
    if (m_prompter.askWithDefault(platform::MessageKind::Confirmation, QStringLiteral("Datensatz löschen?"),
                                  platform::Buttons::YesNo, platform::Answer::No) != platform::Answer::Yes)
        return false;
    const bool ok = wf.remove();
    resetTyping();
    emit formChanged();
    return ok;
}

void WfProtokollTab::selectRow(int position)
{
    View& wf = m_dm.Wf();
    if (!m_ready || !wf.isActive())
        return;
    finishTyping();
    // Pending typing is written before the move, so it belongs to the protocol it was typed into.
    wf.moveTo(position);
}

// --- record events ----------------------------------------------------------------------------

void WfProtokollTab::protocolScrolling()
{
    emit focusRequested(QStringLiteral("EdStartDatum"));
}

void WfProtokollTab::protocolScrolled()
{
    resetTyping();
    emit formChanged();
}

void WfProtokollTab::protocolsClosed()
{
    m_klNrText.clear();
    m_klName.clear();
    m_leading = 0;
    m_mixed = false;
    resetTyping();
    setReady(false);
    emit formChanged();
}

// --- tab rules --------------------------------------------------------------------------------

bool WfProtokollTab::leave()
{
    // The tab cannot be left while its protocol cannot be posted.
    if (!postProtocol())
        return false;
    setReady(false);
    return true;
}

void WfProtokollTab::enter()
{
    // The class chosen before is taken up again; its protocols may have changed meanwhile.
    if (m_leading != 0 && !applyClass(m_mixed ? QStringLiteral("M") : QString::number(m_leading), true))
        return;
    if (m_leading == 0)
        emit focusRequested(QStringLiteral("EdWfKlNr"));
}

void WfProtokollTab::groupOpened()
{
    // A newly opened group starts without a class; its units and current factor come from the new
    // data.
    protocolsClosed();
    layoutUnits();
    if (m_factorSource)
        setCurrentFactor(m_factorSource());
}

void WfProtokollTab::optionsChanged()
{
    if (m_factorSource)
        setCurrentFactor(m_factorSource());
    // The options may change the units, so the layout and the form are rebuilt.
    relayout();
}

void WfProtokollTab::groupClosed()
{
    protocolsClosed();
}

} // namespace entry
