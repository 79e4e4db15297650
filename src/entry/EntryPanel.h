#pragma once

#include <QSet>
#include <QString>
#include <vector>

namespace store {
class ClassSettings;
class View;
} // namespace store

namespace entry {

// The controls of the entry panel and the fields they edit.
enum class ControlKind {
    Text,
    Nat,
    SailNumber,
    BirthYear,
    BirthDate,
    Club,
    Dsv,
    Boat,
    Yardstick,
    Correction,
    Decimal,
    Quali,
    PrimaryClass,
    SecondaryClass,
    Fee,
    PaymentWay,
    Check,
    Team
};

struct EntryControl {
    QString name;  // objectName of the control
    QString field; // field of Segler, or of Crew for crew members 4 to 6
    ControlKind kind = ControlKind::Text;
    int person = -1;   // 0 helmsman, 1..5 crew members 2..6; -1 for boat fields
    bool crew = false; // the field lies in Crew
    int maxLength = 0;
    QString caption;
};

const std::vector<EntryControl>& entryControls();
const EntryControl* findControl(const QString& name);

// The control names of one person's club, DSV, birth year and birth-date fields.
QString clubControl(int person);
QString dsvControl(int person);
QString yearControl(int person);
QString dateControl(int person);

// Which controls the panel and the grid show for the regatta's options and the chosen class
// (0 = all classes), and how the yacht-name field is bound.
struct PanelLayout {
    QSet<QString> visible;
    QString yachtField;   // "YachtName" or "Sonstiges"
    QString yachtCaption; // "Name der Yacht" or "        Rumpf-Nr"
    int crewRows = 1;     // persons shown, 1..6
    bool primaryClassEditable = true;
    bool isVisible(const QString& control) const { return visible.contains(control); }
};

PanelLayout panelLayout(const store::View& regatta, const store::ClassSettings& settings, int chosenClass);

} // namespace entry
