/*
 * Describes every control of the entry panel once, in a table built on first use, and decides for
 * each regatta and chosen class which of them are shown. buildControls fills the table from fixed
 * boat fields, six person blocks generated from kPersons, and the class, fee and check fields.
 * entryControls and findControl hand out that one table, and the control-name helpers rebuild
 * names with the same prefixes. panelLayout reads the regatta's options and the class settings and
 * returns the visible control names together with how the yacht-name control is bound.
 */
#include "EntryPanel.h"

#include "store/ClassSettings.h"
#include "store/View.h"

#include <algorithm>

namespace entry {

namespace {

// One row per person: the control-name prefix, the field-name prefix and the caption of the
// person's name control. The row order is the person index 0..5 used by EntryControl::person and
// by personControl.
struct PersonNames {
    const char* prefix;
    const char* fieldPrefix;
    const char* caption;
};

const PersonNames kPersons[] = {
    {"EdStm", "Stm", "St´mann"},          {"EdVsch", "Vsch", "Vorschoter  ==>"}, {"EdVsch2", "Vsch2", "3. Crew  ==>"},
    {"EdCrew4", "Crew4", "4. Crew  ==>"}, {"EdCrew5", "Crew5", "5. Crew  ==>"},  {"EdCrew6", "Crew6", "6. Crew  ==>"},
};

// Builds the table in panel order: three boat fields, six controls per person, then boat type,
// yardstick and rating fields, classes, fee, payment and checks, 60 controls in all. Each entry's
// name is the control's objectName and its field is the stored column.
std::vector<EntryControl> buildControls()
{
    using K = ControlKind;
    std::vector<EntryControl> c;
    // Person and crew default to -1 and false, so boat-level controls need only five arguments.
    const auto add = [&c](const QString& name, const QString& field, K kind, int maxLength, const QString& caption,
                          int person = -1, bool crew = false) {
        c.push_back({name, field, kind, person, crew, maxLength, caption});
    };
    add(QStringLiteral("EdNat"), QStringLiteral("Nat"), K::Nat, 3, QStringLiteral("Land"));
    add(QStringLiteral("EdSNr"), QStringLiteral("SNr"), K::SailNumber, 10, QStringLiteral("Segel-Nr"));
    add(QStringLiteral("EdYachtName"), QStringLiteral("YachtName"), K::Text, 16, QStringLiteral("Name der Yacht"));
    for (int p = 0; p < 6; ++p) {
        const PersonNames& n = kPersons[p];
        const QString pre = QString::fromLatin1(n.prefix);
        const QString f = QString::fromLatin1(n.fieldPrefix);
        // Persons 3 to 5 (the 4th to 6th person) have their fields in the crew table, so their
        // crew flag is set.
        const bool crew = p >= 3;
        // Only the first person uses the long suffixes: person 0 gives "EdStmName" and
        // "EdStmVName", person 1 gives "EdVschN" and "EdVschVN". Both field names still end in
        // "Name" and "VName", as in "StmName" and "VschName".
        const QString nameSuffix = p == 0 ? QStringLiteral("Name") : QStringLiteral("N");
        const QString firstSuffix = p == 0 ? QStringLiteral("VName") : QStringLiteral("VN");
        add(pre + nameSuffix, f + QStringLiteral("Name"), K::Text, 20, QString::fromUtf8(n.caption), p, crew);
        add(pre + firstSuffix, f + QStringLiteral("VName"), K::Text, 15, QStringLiteral("Vorname"), p, crew);
        add(pre + QStringLiteral("JG"), f + QStringLiteral("JG"), K::BirthYear, 2, QStringLiteral("JG"), p, crew);
        add(pre + QStringLiteral("JGL"), f + QStringLiteral("JGL"), K::BirthDate, 8, QStringLiteral("Geb.-Dat"), p,
            crew);
        add(pre + QStringLiteral("Club"), f + QStringLiteral("Club"), K::Club, 8, QStringLiteral(" Club"), p, crew);
        add(pre + QStringLiteral("DSV"), f + QStringLiteral("DSV"), K::Dsv, 5, QStringLiteral(" DSV"), p, crew);
    }
    add(QStringLiteral("EdBoot"), QStringLiteral("Boot"), K::Boat, 30, QStringLiteral(" Boots-Typ"));
    add(QStringLiteral("EdYst"), QStringLiteral("Ystck"), K::Yardstick, 3, QStringLiteral("Yst"));
    add(QStringLiteral("EdYstK"), QStringLiteral("YstckK"), K::Correction, 2, QStringLiteral("YK"));
    add(QStringLiteral("EdYKGrund"), QStringLiteral("YKGrund"), K::Text, 16, QStringLiteral(" YK-Grund"));
    add(QStringLiteral("EdILC"), QStringLiteral("ILC"), K::Decimal, 6, QStringLiteral("TMF"));
    add(QStringLiteral("EdGPH"), QStringLiteral("GPH"), K::Decimal, 5, QStringLiteral("GPH"));
    add(QStringLiteral("EdPLT"), QStringLiteral("PLT"), K::Decimal, 5, QStringLiteral("PLT"));
    add(QStringLiteral("EdPLD"), QStringLiteral("PLD"), K::Decimal, 5, QStringLiteral("PLD"));
    add(QStringLiteral("EdQuali"), QStringLiteral("QualRg"), K::Quali, 3, QStringLiteral("Quali"));
    add(QStringLiteral("EdPKl"), QStringLiteral("PKl"), K::PrimaryClass, 2, QStringLiteral("P"));
    // Secondary classes become "EdSK1".."EdSK5" on fields SK1..SK5 with captions "S1".."S5".
    for (int i = 1; i <= 5; ++i)
        add(QStringLiteral("EdSK%1").arg(i), QStringLiteral("SK%1").arg(i), K::SecondaryClass, 2,
            QStringLiteral("S%1").arg(i));
    add(QStringLiteral("EdStGeld"), QStringLiteral("StGeld"), K::Fee, 6, QStringLiteral(" St-geld"));
    add(QStringLiteral("ComboZA"), QStringLiteral("ZArt"), K::PaymentWay, 1, QStringLiteral(" Z-Art"));
    add(QStringLiteral("CheckEditMelK"), QStringLiteral("MeldeKarte"), K::Check, 0, QStringLiteral("M-Kart"));
    add(QStringLiteral("CheckEditSAnw"), QStringLiteral("SegelAnw"), K::Check, 0, QStringLiteral("S-Anw"));
    add(QStringLiteral("CheckEditChIn"), QStringLiteral("CheckIn"), K::Check, 0, QStringLiteral("Ch-In"));
    add(QStringLiteral("EdTeam"), QStringLiteral("Tage"), K::Team, 1, QStringLiteral("Team"));
    return c;
}

// person must lie in 0..5 because it indexes kPersons unchecked; person 2 with "Club" gives
// "EdVsch2Club".
QString personControl(int person, const char* suffix)
{
    return QString::fromLatin1(kPersons[person].prefix) + QString::fromLatin1(suffix);
}

} // namespace

const std::vector<EntryControl>& entryControls()
{
    // Function-local static: built once on the first call and kept for the program's lifetime, so
    // the pointers returned by findControl stay valid.
    static const std::vector<EntryControl> controls = buildControls();
    return controls;
}

const EntryControl* findControl(const QString& name)
{
    // Linear scan over the table; names are compared exactly, case included, and null comes back
    // when no control matches.
    for (const EntryControl& c : entryControls())
        if (c.name == name)
            return &c;
    return nullptr;
}

// These four helpers share personControl's precondition that person lies in 0..5; panelLayout
// passes only indexes below crewRows, which is clamped to 6.
QString clubControl(int person)
{
    return personControl(person, "Club");
}
QString dsvControl(int person)
{
    return personControl(person, "DSV");
}
QString yearControl(int person)
{
    return personControl(person, "JG");
}
QString dateControl(int person)
{
    return personControl(person, "JGL");
}

PanelLayout panelLayout(const store::View& regatta, const store::ClassSettings& settings, int chosenClass)
{
    PanelLayout layout;
    // Every regatta option reads as false while the regatta view is not active.
    const auto option = [&regatta](const char* field) {
        return regatta.isActive() && regatta.boolean(QString::fromLatin1(field));
    };
    // Any class outside 1..kClasses, 0 included, means all classes.
    const bool all = chosenClass < 1 || chosenClass > store::ClassSettings::kClasses;
    // In all-classes mode a field is shown when any class needs it.
    const auto anyClass = [&](auto predicate) {
        // For one class the predicate counts only when that class is defined, so an undefined
        // chosen class hides every class-dependent control.
        if (!all)
            return settings.isDefined(chosenClass) && predicate(settings[chosenClass]);
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (settings[n].defined && predicate(settings[n]))
                return true;
        return false;
    };
    auto& v = layout.visible;
    if (option("Land"))
        v << QStringLiteral("EdNat");
    v << QStringLiteral("EdSNr");
    // With ResB5 the yacht-name control is always shown and edits the "Sonstiges" field under
    // another caption; otherwise it edits YachtName and appears only with YachtNa_SNr.
    if (option("ResB5")) {
        v << QStringLiteral("EdYachtName");
        layout.yachtField = QStringLiteral("Sonstiges");
        layout.yachtCaption = QStringLiteral("        Rumpf-Nr");
    } else {
        layout.yachtField = QStringLiteral("YachtName");
        layout.yachtCaption = QStringLiteral("Name der Yacht");
        if (option("YachtNa_SNr"))
            v << QStringLiteral("EdYachtName");
    }
    // All classes show rows for the largest crew, and a single class shows its own crew size, or
    // one row when it is undefined. The clamp keeps the count within kPersons: a crew size of 0
    // gives 1 row, and 8 gives 6.
    layout.crewRows =
        all ? settings.largestCrewSize() : (settings.isDefined(chosenClass) ? settings[chosenClass].crewSize : 1);
    layout.crewRows = std::clamp(layout.crewRows, 1, 6);
    const bool birth = anyClass([](const store::ClassSetting& c) { return c.birthYear; });
    // The DSV controls are shown when the regatta's DSV option is off.
    const bool dsv = !option("DSV");
    for (int p = 0; p < layout.crewRows; ++p) {
        const QString pre = QString::fromLatin1(kPersons[p].prefix);
        v << pre + (p == 0 ? QStringLiteral("Name") : QStringLiteral("N"))
          << pre + (p == 0 ? QStringLiteral("VName") : QStringLiteral("VN")) << clubControl(p);
        if (dsv)
            v << dsvControl(p);
        if (birth)
            v << (option("JGLang") ? dateControl(p) : yearControl(p));
    }
    if (anyClass([](const store::ClassSetting& c) { return c.groupScoring; }))
        v << QStringLiteral("EdQuali");
    if (anyClass([](const store::ClassSetting& c) { return c.teamScoring; }))
        v << QStringLiteral("EdTeam");
    // KombiWert gives the number of secondary-class controls, clamped to 0..5; an inactive regatta
    // shows none.
    const int secondary = regatta.isActive() ? std::clamp(regatta.integer(QStringLiteral("KombiWert")), 0, 5) : 0;
    for (int i = 1; i <= secondary; ++i)
        v << QStringLiteral("EdSK%1").arg(i);
    if (option("MeldeKarte"))
        v << QStringLiteral("CheckEditMelK");
    if (option("SegelAnw"))
        v << QStringLiteral("CheckEditSAnw");
    if (option("CheckIn"))
        v << QStringLiteral("CheckEditChIn");
    v << QStringLiteral("EdPKl") << QStringLiteral("EdStGeld") << QStringLiteral("ComboZA");
    // The primary class can be changed only in all-classes mode; with one class chosen it stays
    // fixed.
    layout.primaryClassEditable = all;

    // A single defined class with result type 'R' and no kangaroo flag enters ranks only, so the
    // boat type, yardstick and rating controls stay hidden.
    const bool rankOnly = !all && settings.isDefined(chosenClass) &&
                          settings[chosenClass].resultType == QLatin1Char('R') && !settings[chosenClass].kangaroo;
    if (!rankOnly) {
        v << QStringLiteral("EdBoot");
        const auto scoredBy = [&](char code) {
            return anyClass([code](const store::ClassSetting& c) { return c.scoringType == QLatin1Char(code); });
        };
        // All-classes mode always shows the yardstick; a single class needs scoring type K, Y or S
        // or the kangaroo flag.
        const bool yardstick = all || scoredBy('K') || scoredBy('Y') || scoredBy('S') ||
                               anyClass([](const store::ClassSetting& c) { return c.kangaroo; });
        if (yardstick) {
            v << QStringLiteral("EdYst");
            // The correction and its reason come only together with the yardstick and the IndYstK
            // option.
            if (option("IndYstK"))
                v << QStringLiteral("EdYstK") << QStringLiteral("EdYKGrund");
        }
        if (scoredBy('I'))
            v << QStringLiteral("EdILC");
        if (scoredBy('G'))
            v << QStringLiteral("EdGPH") << QStringLiteral("EdPLT") << QStringLiteral("EdPLD");
    }
    return layout;
}

} // namespace entry
