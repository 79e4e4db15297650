/*
 * Checks the text typed into an entry panel control and returns a FieldVerdict saying what to do
 * with it. An empty verdict lets the text through as typed, Store carries a converted value,
 * Refuse carries a message, and Refused has no message of its own because the value check was
 * handed the prompter. check dispatches on the control's kind for a single entry. checkBulk does
 * the same for values meant for all marked entries, covering fewer kinds. The class checks also
 * tell the rules when the primary class differs from the entry's snapshot.
 */
#include "EntryFieldChecks.h"

#include "entry/ClassCodes.h"
#include "entry/EntryPanel.h"
#include "entry/EntryRules.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/rules/ValueChecks.h"

namespace entry {

namespace {

using Outcome = FieldVerdict::Outcome;

QString withoutBlanks(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t;
}

FieldVerdict refuse(const QString& message)
{
    return {Outcome::Refuse, {}, message};
}

FieldVerdict store(const QVariant& value)
{
    return {Outcome::Store, value, {}};
}

const QString kTeamMessage = QStringLiteral("Zur Kennzeichnung der Teams geben Sie bitte die Ziffern 1 bis 9 ein!");

bool isTeamDigit(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

} // namespace

// Kinds without a case get a default-constructed verdict, so their text passes unchecked.
FieldVerdict EntryFieldChecks::check(const EntryControl& c, const QString& text)
{
    switch (c.kind) {
    case ControlKind::PrimaryClass:
    case ControlKind::SecondaryClass:
        return classField(c, text);
    case ControlKind::Team:
        return team(text);
    case ControlKind::Correction:
        return correction(text);
    case ControlKind::Decimal:
    case ControlKind::Fee:
        return decimal(c, text);
    case ControlKind::Quali:
        return quali(text);
    default:
        return {};
    }
}

// Correction, Decimal and Quali are not checked here, and a fee is only tested, not converted. An
// empty fee text passes, and any other must give a non-negative result from decimalNumber with
// kind 5.
FieldVerdict EntryFieldChecks::checkBulk(const EntryControl& c, const QString& text)
{
    switch (c.kind) {
    case ControlKind::PrimaryClass:
    case ControlKind::SecondaryClass:
        return classField(c, text);
    case ControlKind::Team:
        return team(text);
    case ControlKind::Fee:
        if (text.trimmed().isEmpty() || store::valuechecks::decimalNumber(m_prompter, text, 5) >= 0)
            return {};
        return {Outcome::Refused, {}, {}};
    default:
        return {};
    }
}

FieldVerdict EntryFieldChecks::classField(const EntryControl& c, const QString& input)
{
    const QString text = withoutBlanks(input);
    const bool primary = c.kind == ControlKind::PrimaryClass;
    // An empty class is accepted. For the primary class, clearing one that the snapshot held
    // counts as a class change.
    if (text.isEmpty()) {
        if (primary && !m_rules.snapshot().primaryClass.trimmed().isEmpty())
            m_rules.setClassChanged(true);
        return {};
    }
    // Text that does not parse becomes 0 and is refused by the test below.
    const int number = store::parseClassNumber(text).value_or(0);
    const store::ClassSettings& settings = m_dm.classSettings();
    if (number < 1)
        return refuse(QStringLiteral("Eine ungültige Klassen-Nr wurde eingegeben! \rGültige Klassennummern sind 1 bis "
                                     "15.\rEine Leereingabe wird auch akzeptiert und bedeutet,\rdass keine Zuordnung "
                                     "des Seglers zu einer Klasse besteht."));
    if (!settings.isDefined(number))
        return refuse(QStringLiteral("Klassen-Nr %1 existiert nicht!\r\rWenn diese Klasse benötigt wird, muss sie "
                                     "mit\rder Funktion \"Klassen\" vorher definiert werden.")
                          .arg(text));
    if (primary && settings[number].kind == QLatin1Char('S'))
        return refuse(QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine sekundäre Wertungsklasse! \rBitte geben "
                                     "Sie hier die Klassen-Nr einer primären Wertungsklasse ein.")
                          .arg(text));
    if (!primary && settings[number].kind != QLatin1Char('S'))
        return refuse(QStringLiteral("Die Klassen-Nr  %1  kennzeichnet eine primäre Wertungsklasse! \rBitte geben "
                                     "Sie hier die Klassen-Nr einer sekundären Wertungsklasse ein.")
                          .arg(text));
    // Compares the parsed number as decimal text with the trimmed stored class, so a typed "3"
    // against a stored "3 " is no change.
    if (primary && QString::number(number) != m_rules.snapshot().primaryClass.trimmed())
        m_rules.setClassChanged(true);
    return {};
}

FieldVerdict EntryFieldChecks::team(const QString& text)
{
    // Only the first character is tested: "2b" passes, "0" or "x1" is refused.
    if (!text.isEmpty() && !isTeamDigit(text[0]))
        return refuse(kTeamMessage);
    return {};
}

FieldVerdict EntryFieldChecks::correction(const QString& input)
{
    const QString text = withoutBlanks(input);
    if (text.isEmpty())
        return store(QString());
    // A lone digit gets a plus sign, e.g. "5" becomes "+5". Because blanks were removed, "- 3"
    // arrives here as "-3" and is stored as it is.
    if (text.size() == 1 && isTeamDigit(text[0]))
        return store(QString(QLatin1Char('+') + text));
    if (text.size() == 2 && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) && isTeamDigit(text[1]))
        return store(text);
    return refuse(QStringLiteral("Als Yardstick-Korrektur bitte Werte zwischen  +1 bis +9  oder  -1 bis -9  "
                                 "eingeben!"));
}

FieldVerdict EntryFieldChecks::decimal(const EntryControl& c, const QString& text)
{
    if (text.trimmed().isEmpty())
        return store(QVariant());
    struct Limit {
        const char* field;
        int kind;
        double max;
    };
    // A field not listed keeps kind 3 and a maximum of 999.9. The kind is passed to decimalNumber
    // as its third argument.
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
    // A negative result means decimalNumber rejected the text.
    if (value < 0)
        return {Outcome::Refused, {}, {}};
    if (value > max)
        return refuse(QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rBitte nur Werte bis max.  %2  "
                                     "eingeben! ")
                          .arg(text, platform::numbers::formatShortest(max)));
    // Stored as a double, e.g. "1.5" for ILC passes the 2.0 limit and is stored as 1.5.
    return store(static_cast<double>(value));
}

FieldVerdict EntryFieldChecks::quali(const QString& text)
{
    const QString t = text.trimmed();
    // "1000" passes digitsOnly, fails the limit, gets the too-large message and is Refused. Text
    // that digitsOnly rejects is Refused without that message.
    if (!store::valuechecks::digitsOnly(&m_prompter, t, true) || t.toInt() > 999) {
        if (t.toInt() > 999)
            m_prompter.error(QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rBitte nur Werte bis max.  "
                                            "999  eingeben! ")
                                 .arg(text));
        return {Outcome::Refused, {}, {}};
    }
    // An empty text stores a null value, so the field is cleared rather than set to 0.
    return store(t.isEmpty() ? QVariant() : QVariant(t.toInt()));
}

} // namespace entry
