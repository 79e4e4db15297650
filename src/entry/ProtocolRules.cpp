/*
 * Enforces the content rules of the protocol view Wf by hooking handlers into the view's events
 * when it is constructed. Field changes check the start and end times. Before a post, the race
 * number and status are checked, the KlWf key is built and the mean speed is computed; after the
 * post, the protocol key list in the group marks is brought in step with the stored key.
 * beforePost only stages the new key in m_pendingKey and afterPost moves it into the list, so a
 * refused store leaves the list untouched.
 */
#include "ProtocolRules.h"

#include "ClassCodes.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/Keys.h"
#include "store/rules/ValueChecks.h"

namespace entry {

using store::View;

namespace {

// The Wf field holding the protocol key; reloadKeys reads it from stored rows and beforePost
// writes it.
const QString kKey = QStringLiteral("KlWf");

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Minutes since midnight of "hh:mm", e.g. "09:45" gives 9*60+45 = 585; a part that is not a number
// counts as 0.
int minutesOf(const QString& time)
{
    return time.mid(0, 2).trimmed().toInt() * 60 + time.mid(3, 2).trimmed().toInt();
}

} // namespace

ProtocolRules::ProtocolRules(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
{
    // The field indexes are looked up once, so timeFieldChanged compares plain ints on every
    // change.
    m_startField = dm.Wf().fieldIndex(QStringLiteral("WfStart"));
    m_endField = dm.Wf().fieldIndex(QStringLiteral("WfEnde"));
    // Each instance adds its own handlers to the Wf events, so the rules act as soon as the object
    // exists.
    install();
}

// Every character other than a digit is ignored, so "" and "  :  " both count as empty.
bool ProtocolRules::isEmptyTime(const QString& text)
{
    for (const QChar c : text)
        if (isDigit(c))
            return false;
    return true;
}

bool ProtocolRules::checkTime(platform::Prompter& prompter, const QString& text)
{
    if (isEmptyTime(text))
        return true;
    // The shape needs exactly five characters with digits at positions 0, 1, 3 and 4; "7:30" has
    // four characters and gets the first warning.
    const bool shaped =
        text.size() == 5 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[3]) && isDigit(text[4]);
    if (!shaped) {
        prompter.warning(QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rBitte Stunden und "
                                        "Minuten zweistellig eingegeben!")
                             .arg(text));
        return false;
    }
    // The range is checked only after the shape: "24:00" and "12:60" are refused, while "23:59"
    // passes.
    if (text.mid(0, 2).toInt() > 23 || text.mid(3, 2).toInt() > 59) {
        prompter.warning(QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rBitte Stunden 00 "
                                        "bis 23 und Minuten 00 bis 59 eingeben!")
                             .arg(text));
        return false;
    }
    return true;
}

void ProtocolRules::reloadKeys()
{
    // The list is cleared first, so a closed Wf table leaves it empty.
    QStringList& keys = m_dm.marks().protocolKeys;
    keys.clear();
    const store::Table& wf = m_dm.table(store::TableId::Wf);
    if (!wf.isOpen())
        return;
    const int key = wf.def().fieldIndex(kKey);
    // One key for each stored row.
    for (const auto& [id, row] : wf.rows())
        keys << row[key].toString();
}

void ProtocolRules::install()
{
    auto& events = m_dm.Wf().events();
    events.fieldChange.push_back([this](View& v, int field) { return timeFieldChanged(v, field); });
    events.beforePost.push_back([this](View& v) { return beforePost(v); });
    events.afterPost.push_back([this](View& v) { afterPost(v); });
    // Always returns true: the editor is told about the move but cannot stop it.
    events.beforeScroll.push_back([this](View&) {
        if (m_editor)
            m_editor->protocolScrolling();
        return true;
    });
    events.afterScroll.push_back([this](View&) {
        if (m_editor)
            m_editor->protocolScrolled();
    });
    events.afterClose.push_back([this](View&) {
        // Drops a key staged before the close, so that it cannot enter the list on a later post.
        m_pendingKey.clear();
        if (m_editor)
            m_editor->protocolsClosed();
    });
}

bool ProtocolRules::timeFieldChanged(View& v, int field)
{
    // Only start and end are checked, and nothing during an import; returning false refuses the
    // change.
    if ((field != m_startField && field != m_endField) || m_dm.marks().importing)
        return true;
    const QString text = v.value(field).toString();
    if (text.isEmpty())
        return true;
    if (isEmptyTime(text)) {
        v.setValue(field, QVariant()); // an untouched mask is stored as empty
        return true;
    }
    if (checkTime(m_prompter, text))
        return true;
    // An invalid time is cleared as well as refused, after checkTime has warned.
    v.setValue(field, QVariant());
    return false;
}

// A key is six characters: the four-character race part, the status letter and a digit.
QString ProtocolRules::composeKey(View& v, int classNumber, const QString& race)
{
    // The list is what the rules keep; the table is asked too, so that rows written past the
    // rules (a reading of an exchange file into the open group) cannot be doubled either.
    const QStringList& list = m_dm.marks().protocolKeys;
    const store::Table& table = m_dm.table(store::TableId::Wf);
    struct Keys {
        const QStringList& list;
        const store::Table& table;
        bool contains(const QString& key) const { return list.contains(key) || table.findKey({key}).has_value(); }
    } keys{list, table};
    const QString& oldKey = m_dm.marks().oldProtocolKey;
    // beforePost has already refused an empty status, so at(0) has a character to read.
    const QChar status = v.text(QStringLiteral("WfArt")).trimmed().at(0).toUpper();
    const QString racePart = store::keys::buildKlWf(classNumber, race, QLatin1Char('G'), 1).left(4);
    const bool editing = v.state() == View::State::Edit;
    // A valid status allows only one of G1, V1 or K1 per race. A row being edited that already
    // holds one of them may switch, e.g. from racePart+"G1" to racePart+"V1", without a refusal.
    if (status == QLatin1Char('G') || status == QLatin1Char('V') || status == QLatin1Char('K')) {
        static const QString kValid[] = {QStringLiteral("G1"), QStringLiteral("V1"), QStringLiteral("K1")};
        bool ownValid = false;
        for (const QString& suffix : kValid)
            ownValid = ownValid || (editing && oldKey == racePart + suffix);
        if (!ownValid) {
            for (const QString& suffix : kValid) {
                if (keys.contains(racePart + suffix)) {
                    m_prompter.error(QStringLiteral("Für die Wettfahrt  %1  ist bereits ein Protokoll vorhanden!")
                                         .arg(race.trimmed()));
                    return {};
                }
            }
        }
        return racePart + status + QLatin1Char('1');
    }
    // An abandoned start keeps its number; a new one takes the smallest free digit.
    if (editing && oldKey.size() == 6 && oldKey.left(5) == racePart + QLatin1Char('A'))
        return oldKey;
    // If A1 and A2 are taken, the new key ends in A3; after nine keys the store is refused.
    for (int digit = 1; digit <= 9; ++digit) {
        const QString key = racePart + QLatin1Char('A') + QString::number(digit);
        if (!keys.contains(key))
            return key;
    }
    m_prompter.error(QStringLiteral("Für die Wettfahrt  %1  sind bereits neun Protokolle abgebrochener Starts "
                                    "vorhanden!\rEin weiteres Protokoll kann nicht gespeichert werden.")
                         .arg(race.trimmed()));
    return {};
}

bool ProtocolRules::computeMeanSpeed(View& v)
{
    const QString start = v.text(QStringLiteral("WfStart"));
    const QString firstFinish = v.text(QStringLiteral("ZielErster"));
    const QString length = v.text(QStringLiteral("BahnLaenge")).trimmed();
    const QString speedField = QStringLiteral("MGeschw");
    // With no digit at index 1 of a time, or with no course length, the speed is cleared and the
    // post still passes.
    if (start.size() < 2 || firstFinish.size() < 2 || !isDigit(start[1]) || !isDigit(firstFinish[1]) ||
        length.isEmpty()) {
        v.setValue(speedField, QVariant());
        return true;
    }
    const int minutes = minutesOf(firstFinish) - minutesOf(start);
    // A finish before or equal to the start, including one past midnight, refuses the post.
    if (minutes < 1) {
        m_prompter.error(
            QStringLiteral("Die eingegebene Zielzeit des ersten Seglers ist kleiner als die Startzeit der Wettfahrt!"));
        v.setValue(speedField, QVariant());
        return false;
    }
    const float miles = store::valuechecks::decimalNumber(m_prompter, length, store::valuechecks::Length);
    if (miles < 0) {
        v.setValue(speedField, QVariant()); // the check has told the user
        return true;
    }
    // Miles per hour, e.g. start "10:00", finish "11:30", length 9: 90 minutes, 9/90*60 = 6.0.
    v.setValue(speedField, store::valuechecks::numberToText(miles / minutes * 60.0, 5, 1));
    return true;
}

bool ProtocolRules::beforePost(View& v)
{
    store::GroupMarks& marks = m_dm.marks();
    m_pendingKey.clear();
    // An import passes unchecked, and protocolRun lets exactly one post through before it is
    // cleared.
    if (marks.importing)
        return true;
    if (marks.protocolRun) {
        marks.protocolRun = false;
        return true;
    }
    // A leading class chosen on the tab overrides the row's KlNr.
    const int chosen = m_editor ? m_editor->leadingClass() : 0;
    if (chosen >= 1)
        v.setValue(QStringLiteral("KlNr"), QString::number(chosen));
    const int classNumber = v.text(QStringLiteral("KlNr")).trimmed().toInt();

    const QString race = v.text(QStringLiteral("WfNr")).trimmed();
    if (race.isEmpty()) {
        m_prompter.error(
            QStringLiteral("Es wurde keine Wettfahrtnummer eingegeben!\rDies Feld darf nicht leer bleiben!"));
        if (m_editor)
            m_editor->focusRaceNumber();
        return false;
    }
    // The key holds the race in two digits, so only a race the tab would take can be stored.
    if (store::parseRaceNumber(race).value_or(0) < 1) {
        m_prompter.error(QStringLiteral("\"%1\"  ist eine ungültige WettFahrt-Nummer!\rGültige Wettfahrt-Nummern sind  "
                                        "1  bis  15!")
                             .arg(race));
        if (m_editor)
            m_editor->focusRaceNumber();
        return false;
    }
    // Only the statuses of the pick list (and the older valid ones) make a key.
    const QString status = v.text(QStringLiteral("WfArt")).trimmed().toUpper();
    // Only the first letter of the status is checked.
    if (status.isEmpty() || !QStringLiteral("GVKA").contains(status.at(0))) {
        m_prompter.error(QStringLiteral("Der Wettfahrt-Status wurde nicht eingegeben!\rBitte \"Gültige Wf\" oder "
                                        "\"Abgebrochen\" eingeben, \rwenn die Wettfahrt abgebrochen wurde!"));
        if (m_editor)
            m_editor->focusRaceNumber();
        return false;
    }
    const QString key = composeKey(v, classNumber, race);
    if (key.isEmpty()) {
        if (m_editor)
            m_editor->focusRaceNumber();
        return false;
    }
    // This only moves the focus; the post goes on.
    if (m_editor && m_editor->unitFieldsModified())
        m_editor->focusRaceNumber();
    // The speed is checked before the key goes into the list, so that a refused store leaves
    // the list as it was.
    if (!computeMeanSpeed(v))
        return false;
    const bool inserting = v.state() == View::State::Insert;
    // The key is written only for a new row or when it changes. Turning an existing row into an
    // abandoned start also clears its result fields.
    if (inserting || key != marks.oldProtocolKey) {
        if (key.at(4) == QLatin1Char('A') && !inserting) {
            for (const char* field : {"SegGezeitet", "PkDnf", "PkDna"})
                v.setValue(QString::fromLatin1(field), QVariant());
        }
        v.setValue(kKey, key);
        m_pendingKey = key;
    }
    // Cleared on success, as on the early return.
    marks.protocolRun = false;
    return true;
}

void ProtocolRules::afterPost(View&)
{
    // Without a staged key, e.g. after an import or an unchanged key, the list stays as it is.
    if (m_pendingKey.isEmpty())
        return;
    store::GroupMarks& marks = m_dm.marks();
    // The row's old key is replaced by the new one without adding a duplicate, and the new key
    // becomes the old key for the row's next edit.
    if (!marks.oldProtocolKey.isEmpty())
        marks.protocolKeys.removeAll(marks.oldProtocolKey);
    if (!marks.protocolKeys.contains(m_pendingKey))
        marks.protocolKeys << m_pendingKey;
    marks.oldProtocolKey = m_pendingKey;
    m_pendingKey.clear();
}

} // namespace entry
