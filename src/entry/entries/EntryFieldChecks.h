#pragma once

#include <QString>
#include <QVariant>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

class EntryRules;
struct EntryControl;

// What the check of a left field decided.
struct FieldVerdict {
    enum class Outcome {
        Accept,  // the field stays as typed
        Store,   // the field gets value
        Refuse,  // message is shown, the field is emptied and takes the focus
        Refused, // the check has told the user itself; the field takes the focus
    };
    Outcome outcome = Outcome::Accept;
    QVariant value;
    QString message;

    bool ok() const { return outcome == Outcome::Accept || outcome == Outcome::Store; }
};

// The checks of the entry panel's fields that are run when a field is left: class numbers, team,
// yardstick correction, decimal values and fees, qualification points. They read the typed text
// and decide; the tab applies the verdict. A changed primary class is told to the entry rules.
class EntryFieldChecks {
public:
    EntryFieldChecks(store::DataModule& dm, platform::Prompter& prompter, EntryRules& rules)
        : m_dm(dm)
        , m_prompter(prompter)
        , m_rules(rules)
    {}

    // The check of a control of the current entry; Accept for controls without one.
    FieldVerdict check(const EntryControl& c, const QString& text);
    // The check of a value typed for all marked entries.
    FieldVerdict checkBulk(const EntryControl& c, const QString& text);

    FieldVerdict classField(const EntryControl& c, const QString& text);
    static FieldVerdict team(const QString& text);
    static FieldVerdict correction(const QString& text);
    FieldVerdict decimal(const EntryControl& c, const QString& text);
    FieldVerdict quali(const QString& text);

private:
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    EntryRules& m_rules;
};

} // namespace entry
