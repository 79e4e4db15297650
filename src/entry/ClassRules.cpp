/*
 * Enforces the rules of the class view Klassen through event hooks installed at construction.
 * Before insert and before edit, the hooks note the old class number and the class under edit in
 * the shared group marks and class settings. Before post, they check the number and name and copy
 * the row into the class settings. Before delete, they refuse a class that still has entries.
 * Errors go through the prompter, and the optional class editor is asked for its number field and
 * told where to put focus.
 */
#include "ClassRules.h"

#include "ClassCodes.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"

namespace entry {

using store::ClassSettings;
using store::View;

namespace {

// For example, repeated("0", 3) gives "000"; zero or a negative count gives an empty text.
QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

QString fieldText(const View& v)
{
    const QVariant value = v.value(QStringLiteral("KlNr"));
    // A null KlNr gives an empty text, which beforePost treats as a number that must be checked.
    return value.isValid() ? QString::number(value.toInt()) : QString();
}

} // namespace

ClassRules::ClassRules(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
{
    install();
}

bool ClassRules::checkClassNumber(const QString& text)
{
    ClassSettings& settings = m_dm.classSettings();
    // Text that does not parse becomes 0, so it fails the range test.
    const int number = store::parseClassNumber(text.trimmed()).value_or(0);
    if (number < 1 || number > ClassSettings::kClasses) {
        m_prompter.error(
            QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15"));
        return false;
    }
    const int old = settings.classUnderEdit;
    // A renumbering needs a free new number and an old class without entries. The definition then
    // moves: renumbering 3 to 5 marks 5 defined and 3 undefined, and 5 becomes the class under
    // edit.
    if (number != old) {
        if (settings.isDefined(number)) {
            m_prompter.error(QStringLiteral("Klassen-Nr %1 ist schon vorhanden!").arg(number));
            return false;
        }
        if (settings.isDefined(old) && m_dm.classHasEntries(old)) {
            m_prompter.error(QStringLiteral(
                "Der bisherigen Klassenummer sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen "
                "Klassen zu, oder löschen Sie die Segler!\rDanach können Sie die Nummer der leeren Klasse ändern!"));
            return false;
        }
        settings[number].defined = true;
        // An old number outside 1 to kClasses, as after the insert hook, clears no slot.
        if (old >= 1 && old <= ClassSettings::kClasses)
            settings[old].defined = false;
        settings.classUnderEdit = number;
    }
    View& k = m_dm.Klassen();
    if (k.isEditing()) {
        if (k.value(QStringLiteral("KlNr")).toInt() != number)
            k.setValue(QStringLiteral("KlNr"), number);
        // A row whose StartZeit is shorter than 15 times "00:00:00" (120 characters), or whose
        // Gewert_Wf is shorter than 15 characters, was never set up, so it gets the new-class
        // defaults.
        if (k.text(QStringLiteral("StartZeit")).size() < 120 || k.text(QStringLiteral("Gewert_Wf")).size() < 15)
            writeNewClassDefaults(k);
    }
    return true;
}

bool ClassRules::checkDeletable(int classNumber)
{
    if (!m_dm.classHasEntries(classNumber))
        return true;
    m_prompter.error(QStringLiteral(
        "Der zu löschenden Klasse sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen Klassen zu, "
        "oder löschen Sie die Segler!\rDanach können Sie die leere Klasse löschen!"));
    return false;
}

void ClassRules::writeNewClassDefaults(View& v)
{
    // Each code and text is written as a pair matching the same position in classcodes: "K" with
    // "Klassen-Wertung" and "R" with "Rangplatz".
    v.setValue(QStringLiteral("Wert_Art"), QStringLiteral("K"));
    v.setValue(QStringLiteral("W_Art"), QStringLiteral("Klassen-Wertung"));
    v.setValue(QStringLiteral("Erg_Art"), QStringLiteral("R"));
    v.setValue(QStringLiteral("E_Art"), QStringLiteral("Rangplatz"));
    v.setValue(QStringLiteral("Pkt_System"), QStringLiteral("LPS"));
    v.setValue(QStringLiteral("RL_Wert"), false);
    v.setValue(QStringLiteral("Msch_St"), QStringLiteral("2"));
    v.setValue(QStringLiteral("Jahrgang"), false);
    v.setValue(QStringLiteral("Kl_Art"), QStringLiteral("P"));
    v.setValue(QStringLiteral("GR_Wert"), false);
    v.setValue(QStringLiteral("ReserveB"), false);
    v.setValue(QStringLiteral("Anz_Segler"), 0);
    v.setValue(QStringLiteral("ZtVersatz"), repeated(QStringLiteral("0"), 30));
    v.setValue(QStringLiteral("Gewert_Wf"), repeated(QStringLiteral("0"), 15));
    v.setValue(QStringLiteral("StartZeit"), repeated(QStringLiteral("00:00:00"), 15));
    v.setValue(QStringLiteral("Anz_Strei"), 0);
    v.setValue(QStringLiteral("PrimWert"), true);
    v.setValue(QStringLiteral("Erg_Status"), 0);
    v.setValue(QStringLiteral("DrProtokoll"), 1);
    v.setValue(QStringLiteral("WeDetails"), 0);
}

bool ClassRules::beforePost(View& v)
{
    store::GroupMarks& marks = m_dm.marks();
    // Imports and scoring runs write whole rows that were checked when they were typed.
    if (marks.importing || marks.bulkRun)
        return true;
    // Without an editor the number comes from the row's KlNr and counts as unmodified. The check
    // then runs only when that number is empty.
    const QString text = m_editor ? m_editor->classNumberText() : fieldText(v);
    const bool modified = m_editor && m_editor->classNumberModified();
    // An empty number still goes through checkClassNumber, which refuses it as invalid.
    if (text.trimmed().isEmpty() || modified) {
        if (!checkClassNumber(text)) {
            if (m_editor)
                m_editor->focusClassNumber(true);
            return false;
        }
        if (m_editor)
            m_editor->clearClassNumberModified();
    }
    // Every list and pick list shows a class by its name.
    if (v.text(QStringLiteral("KlName")).trimmed().isEmpty()) {
        m_prompter.error(QStringLiteral("Bitte einen Klassen-Namen eingeben! Dies Feld darf nicht leer bleiben!"));
        if (m_editor)
            m_editor->focusClassName();
        return false;
    }
    ClassSettings& settings = m_dm.classSettings();
    const int number = v.integer(QStringLiteral("KlNr"));
    // An edit that changed the number fills the new slot and frees the old one. An edit that kept
    // its number leaves the class settings alone here.
    if (v.state() == View::State::Edit && number != marks.oldClassNumber) {
        settings.fill(number, v);
        if (marks.oldClassNumber >= 1 && marks.oldClassNumber <= ClassSettings::kClasses)
            settings[marks.oldClassNumber].defined = false;
        settings.updateSummaries();
    } else if (v.state() == View::State::Insert) {
        // A new row has its ZtVersatz and StartZeit rewritten before its settings are filled.
        v.setValue(QStringLiteral("ZtVersatz"), repeated(QStringLiteral("0"), 24));
        v.setValue(QStringLiteral("StartZeit"), repeated(QStringLiteral("00:00:00"), 15));
        settings.fill(number, v);
        settings.updateSummaries();
    }
    return true;
}

void ClassRules::install()
{
    store::GroupMarks& marks = m_dm.marks();
    auto& events = m_dm.Klassen().events();
    // A new row has no old number, so both marks are reset to kNone. Focus then goes to the number
    // field with its modified flag cleared.
    events.beforeInsert.push_back([this, &marks](View&) {
        marks.oldClassNumber = ClassSettings::kNone;
        m_dm.classSettings().classUnderEdit = ClassSettings::kNone;
        if (m_editor) {
            m_editor->focusClassNumber(true);
            m_editor->clearClassNumberModified();
        }
        return true;
    });
    // The number shown when editing starts becomes the old number, against which beforePost
    // detects a renumbering.
    events.beforeEdit.push_back([this, &marks](View& v) {
        const int shown = v.integer(QStringLiteral("KlNr"));
        marks.oldClassNumber = shown;
        m_dm.classSettings().classUnderEdit = shown;
        if (m_editor)
            m_editor->clearClassNumberModified();
        return true;
    });
    events.beforePost.push_back([this](View& v) { return beforePost(v); });
    // Runs after the rule that notes the class number of the row being deleted.
    events.beforeDelete.push_back([this, &marks](View& v) {
        // While the row is in edit, its KlNr may already hold a newly typed number, so the number
        // noted at the start of the edit is checked instead.
        const int number = v.state() == View::State::Edit ? marks.oldClassNumber : v.integer(QStringLiteral("KlNr"));
        if (!checkDeletable(number))
            return false;
        marks.oldClassNumber = number;
        return true;
    });
    // Closing the view is relayed as the classesClosed signal.
    events.afterClose.push_back([this](View&) { emit classesClosed(); });
}

} // namespace entry
