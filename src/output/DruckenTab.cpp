/*
 * Holds the state behind the lists tab and validates its input. A group and a list in it set the
 * list type, which decides which options are visible. The class field, a number or M, marks the
 * chosen classes through the chosenForPrinting flags of the shared ClassSettings and loads that
 * class's stored print options into m_request. Some options are written back to the KlassDr view
 * for every chosen class. runReport hands a ReportJob to m_reports for preview or print.
 * writeFiles makes a text or HTML file per class through m_producer. The changed, focusClassNumber
 * and focusRace signals tell the view to refresh or move focus.
 */
#include "output/DruckenTab.h"

#include "output/TeamList.h"
#include "platform/FileDialogs.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace output {

namespace {

using namespace listtype;

// The team result list goes by this local name in the checks below.
constexpr int kTeamList = kTeamResults;

// Class and race numbers are typed with or without blanks between the digits.
constexpr store::ClassNumberRules kTyped{.blanks = store::ClassNumberRules::Blanks::Removed};

// Gives the explanatory text for a list type and an empty string for types without one.
QString descriptionOf(int type)
{
    switch (type) {
    case 11:
        return QStringLiteral("Check-Liste für das Meldebüro: alle Segler der gewählten Klassen gemischt, "
                              "mit Leerzeilen für Nachmeldungen.");
    case kEntryList:
        return QStringLiteral("Melde-Liste je Klasse mit Steuerleuten, Mannschaft und Clubs, wahlweise mit "
                              "Segelclub-Namen, Bootstyp und Klassen-Zuordnung, Yardstick-Korrekturen oder "
                              "ORC-Faktoren.");
    case 13:
        return QStringLiteral("Liste der Club-Namen aller Segler.");
    case 14:
        return QStringLiteral("Meldegeld-Abrechnung aller Segler.");
    case kCertificates:
        return QStringLiteral("Die Daten für den Urkundendruck werden als Text-Datei mit Tabulatoren als "
                              "Feldtrenner geschrieben. Diese Liste kann nicht gedruckt werden.");
    case 21:
        return QStringLiteral("Check-Liste für den Start, A4 hoch, ein bis drei Spalten.");
    case 22:
        return QStringLiteral("Liste für den Zieleinlauf mit der eingestellten Anzahl Zeilen.");
    case 23:
        return QStringLiteral("Bahnmarken-Kontrolle mit Segel-Nrn.: A4 hoch, einzeilig, Arial 11 Punkt, ein bis "
                              "drei Spalten nach Anzahl der Segler, nur Primär-Klassen, mehrere Klassen gemischt "
                              "auf einem Blatt.");
    case 24:
        return QStringLiteral("Bahnmarken-Kontrolle ohne Segel-Nrn.: A4 hoch, einzeilig, Arial 11 Punkt, ein bis "
                              "drei Spalten nach Anzahl der Segler, nur Primär-Klassen, mehrere Klassen gemischt "
                              "auf einem Blatt.");
    case 25:
        return QStringLiteral("Zieleinlauf-Liste einer Wettfahrt.");
    case 26:
        return QStringLiteral("Liste Boote Check-Out / Check-In.");
    case kSingleRace:
        return QStringLiteral("Ergebnis einer einzelnen Wettfahrt, nach den Punkten dieser Wettfahrt geordnet.");
    case kThreeRaces:
        return QStringLiteral("Ergebnisliste bis 3 Wettfahrten, einzeilig, Steuermann und Vorschoter "
                              "nebeneinander.");
    case kFourRaces:
        return QStringLiteral("Ergebnisliste bis 4 Wettfahrten, mehrzeilig, Rang und Punkte je Wettfahrt.");
    case kFourRacesYardstick:
        return QStringLiteral("Ergebnisliste bis 4 Wettfahrten, mehrzeilig, mit gesegelten und berechneten "
                              "Zeiten (Yardstick, ORC).");
    case kTeamList:
        return QStringLiteral("Ergebnisliste der Teamwertung, 1 bis 8 Teams.");
    case kSixRaces:
        return QStringLiteral("Ergebnisliste bis 6 Wettfahrten, mehrzeilig, Punkte je Wettfahrt.");
    case kFifteenRaces:
        return QStringLiteral("Ergebnisliste bis 15 Wettfahrten, mehrzeilig, Punkte je Wettfahrt.");
    case kPrizeGiving:
        return QStringLiteral("Ergebnisliste für die Siegerehrung: Gesamtrang und Punkte, alle Boote, das erste "
                              "Drittel oder die ersten Boote.");
    case kPress:
        return QStringLiteral("Ergebnisliste für die Presse: A4 hoch, Arial 9 Punkt, nur Gesamtrang und Punkte, "
                              "voller Club-Name und wahlweise Wohnort des Steuermannes; Club-Name nur, wenn "
                              "Club-Abkürzung und DSV-Nr. eingegeben sind.");
    default:
        return {};
    }
}

} // namespace

// Preview and print share this one message; writing text or HTML files goes through writeFiles and
// does not reach it.
QString UnavailableReports::message()
{
    return QStringLiteral("Vorschau und Drucken der Listen sind in dieser Version noch nicht verfügbar.\r"
                          "Bitte schreiben Sie die Liste als Text-Datei oder als HTML-Datei.");
}

// Until other reports are set, m_reports points at this object, so preview and print only show the
// message.
void UnavailableReports::preview(const ReportJob&)
{
    m_prompter.information(message());
}

void UnavailableReports::print(const ReportJob&)
{
    m_prompter.information(message());
}

QStringList DruckenTab::groupCaptions()
{
    return {QStringLiteral("Listen für Meldebüro ..."), QStringLiteral("Listen für Wettfahrt-Leitung ..."),
            QStringLiteral("Ergebnis-Listen, 1 bis 4 Wettfahrten ..."),
            QStringLiteral("Ergebnis-Listen, 1 bis 15 Wettfahrten ...")};
}

// One static table per group; each entry pairs a list type with its caption. Groups 3 and 4 both
// start with type 131.
const QList<DruckenTab::ListChoice>& DruckenTab::lists(int group)
{
    static const QList<ListChoice> groups[4] = {
        {{11, QStringLiteral("Check-Liste für Meldebüro ...")},
         {12, QStringLiteral("Melde-Liste ...")},
         {13, QStringLiteral("Club-Namen ...")},
         {14, QStringLiteral("Meldegeld-Abrechnung ...")},
         {15, QStringLiteral("Quittung für Segler...")},
         {248, QStringLiteral("Text-Datei für Urkundendruck...")}},
        {{21, QStringLiteral("Check-Liste für Start ...")},
         {22, QStringLiteral("Liste für Zieleinlauf ...")},
         {23, QStringLiteral("Bahnmarken-Kontrolle mit Segel-Nrn. ...")},
         {24, QStringLiteral("Bahnmarken-Kontrolle ohne Segel-Nrn. ...")},
         {25, QStringLiteral("Zieleinlauf-Liste")},
         {26, QStringLiteral("Boote Check-Out / Check-In ...")},
         {249, QStringLiteral("Ergebnisliste für Siegerehrung ...")},
         {250, QStringLiteral("Ergebnisliste für die Presse ...")}},
        {{131, QStringLiteral("Einzel-Wettfahrt-Ergebnis ...")},
         {233, QStringLiteral("3 WF, einzeilig, 2 Mann-Boote ...")},
         {235, QStringLiteral("4 WF, mehrzeilig, Rang + Punkte pro WF ...")},
         {238, QStringLiteral("4 WF, mehrzeilig, Yardstick, ORC ...")},
         {240, QStringLiteral("Teamwertung, 1 bis 8 Teams...")}},
        {{131, QStringLiteral("Einzel-Wettfahrt-Ergebnis ...")},
         {245, QStringLiteral("6 WF, mehrzeilig, Punkte pro WF ...")},
         {246, QStringLiteral("15 WF, mehrzeilig, Punkte pro WF ...")}},
    };
    // Out-of-range groups fall back to the nearest one: 0 gives group 1 and 7 gives group 4.
    return groups[std::clamp(group, 1, 4) - 1];
}

QString DruckenTab::receiptPointer()
{
    return QStringLiteral("Zum Drucken von Quittungen gehen Sie bitte in die Funktion  \"Segler\" !\r"
                          "Markieren Sie dort im Datengitter den Segler, für den eine Quittung gedruckt werden "
                          "soll.\rDen Druck starten Sie über Menü  \"Bearbeiten - Quittung\" .");
}

// The multi-class presenter works on the same ClassSettings whose chosenForPrinting flags
// chosenClasses reads.
DruckenTab::DruckenTab(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                       platform::FileDialogs& dialogs, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_producer(dm, prompter, report)
    , m_unavailable(prompter)
    , m_reports(&m_unavailable)
    , m_multi(dm.classSettings())
{
    // Runs once so the list type, visibility and description are set before the view first reads
    // them.
    chooseList();
}

DruckenTab::~DruckenTab() = default;

// The group is clamped to 1 to 4 before use, as an index into m_listIndex and lists.
void DruckenTab::RBtnDrGruppeClick(int group)
{
    m_group = std::clamp(group, 1, 4);
    chooseList();
}

// Indexes outside the current group's list are ignored.
void DruckenTab::RBtnDrListeClick(int index)
{
    const auto& choices = lists(m_group);
    if (index < 0 || index >= choices.size())
        return;
    // Type 15 is not printed here: the user is told where receipts are made, and the entry list is
    // chosen in its place.
    if (choices[index].type == 15) {
        m_prompter.information(receiptPointer());
        index = 1; // "Melde-Liste ..."
    }
    // Each group keeps its own chosen index, so switching groups brings back the list last chosen
    // there.
    m_listIndex[static_cast<size_t>(m_group - 1)] = index;
    chooseList();
}

void DruckenTab::enter()
{
    chooseList();
}

void DruckenTab::reset()
{
    clearClass();
    m_raceText.clear();
    m_copies = 1;
    chooseList();
}

// Resets the list type to 0 first, so if the group's list is empty, choices[index] never runs and
// the type stays 0.
void DruckenTab::chooseList()
{
    m_listType = 0;
    // A class already typed is marked changed, so the next exit of the class field checks it again
    // against the new list type.
    if (!m_classText.trimmed().isEmpty())
        m_classTextChanged = true;
    const auto& choices = lists(m_group);
    // If the remembered index is beyond the list, the last entry is used.
    const int index = std::clamp(listIndex(m_group), 0, static_cast<int>(choices.size()) - 1);
    m_listType = choices[index].type;
    const int t = m_listType;

    // The single race and certificate types are tested before the catch-all range test below, so
    // they never fall into it.
    Visibility v;
    if (t >= 11 && t <= 26) {
        v.emptyLines = t == 11 || t == 21 || t == 23;
        v.checkIn = t == 11 || t == kEntryList;
        v.entryColumns = t == kEntryList;
        v.columns = t == 21 || t == 22 || t == 23 || t == 24;
        v.finishRows = t == 22 || t == 24;
        v.race = t == 25;
    } else if (t == kSingleRace) {
        v.race = true;
        v.endBlocks = true;
    } else if (t == kCertificates) {
        v.copies = false;
    } else if (t >= kThreeRaces) {
        v.boats = t == kPrizeGiving || t == kPress;
        v.withoutClubs = t == kPrizeGiving;
        v.homeTown = t == kPress;
        v.status = !v.boats;
        v.endBlocks = !v.boats;
        if (t == kTeamList) {
            v.windEnabled = false;
            v.timesEnabled = false;
            v.teamDiscards = true;
        }
    }
    m_visible = v;
    m_description = descriptionOf(t);
    // Without a list type no class may stay chosen, so the class and all chosenForPrinting flags
    // are cleared.
    if (m_listType == 0)
        clearClass();
    emit changed();
    if (m_listType != 0)
        emit focusClassNumber();
}

// List types that take only primary classes; chooseClass refuses secondary classes ('S') for them,
// and the multi-class dialog is opened with this flag.
bool DruckenTab::primaryOnly() const
{
    return m_listType == 11 || (m_listType >= 21 && m_listType <= 26);
}

// The classes to print are those defined with chosenForPrinting set, in class-number order;
// chooseClass, clearClass and the multi-class dialog set these flags.
QList<int> DruckenTab::chosenClasses() const
{
    QList<int> chosen;
    const store::ClassSettings& classes = m_dm.classSettings();
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (classes.isDefined(n) && classes[n].chosenForPrinting)
            chosen << n;
    return chosen;
}

// Only records the text; the class is checked when the field is left.
void DruckenTab::EdDrKlNrChange(const QString& text)
{
    m_classText = text;
    m_classTextChanged = true;
}

// Leaving the field checks the class only if it was typed since the last check, so tabbing through
// does not repeat error messages.
void DruckenTab::EdDrKlNrExit()
{
    if (!m_classTextChanged)
        return;
    m_classTextChanged = false;
    chooseClass(m_classText);
}

// Row 0 is always the several-classes entry; each later row is a two-wide class number, a tab and
// the name, such as " 7\tName".
QStringList DruckenTab::pickList() const
{
    QStringList rows{QStringLiteral(" M\t>> Mehrere Klassen <<")};
    const store::ClassSettings& classes = m_dm.classSettings();
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        if (!classes.isDefined(n))
            continue;
        // For types 11, 21, 22 and 25 secondary classes are left out of the list.
        if ((m_listType == 11 || m_listType == 21 || m_listType == 22 || m_listType == 25) &&
            classes[n].kind == QLatin1Char('S'))
            continue;
        rows << QStringLiteral("%1\t%2").arg(n, 2).arg(classes[n].name);
    }
    return rows;
}

// The part before the tab goes to chooseClass, which removes blanks; row 0 gives " M" and becomes
// "M", row " 7\t..." becomes "7".
void DruckenTab::lbxDrKlNrClick(int row)
{
    const QStringList rows = pickList();
    if (row < 0 || row >= rows.size())
        return;
    m_classTextChanged = false;
    chooseClass(rows[row].section(QLatin1Char('\t'), 0, 0));
}

// Also clears the chosenForPrinting flag of every class, so chosenClasses becomes empty and
// preview and file output are disabled.
void DruckenTab::clearClass()
{
    m_classText.clear();
    m_className.clear();
    m_currentClass = 0;
    m_several = false;
    m_classTextChanged = false;
    m_remark.clear();
    m_remarkChanged = false;
    store::ClassSettings& classes = m_dm.classSettings();
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        classes[n].chosenForPrinting = false;
}

// Blanks are removed first, so " 1 2" is read as 12; "m" and "M" both choose several classes.
void DruckenTab::chooseClass(const QString& typed)
{
    QString text = typed;
    text.remove(QLatin1Char(' '));
    if (text.isEmpty())
        text = QStringLiteral(" ");
    if (text.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) {
        m_classText = QStringLiteral("  M");
        // The team list needs a single class number, so M is refused and the class text emptied.
        if (m_listType == kTeamList) {
            m_prompter.error(QStringLiteral("Zum Druck der Ergebnisliste für \"Teamwertung\" geben Sie bitte die "
                                            "Klassennummer ein!\r\"M\" für \"Mehrere Klassen ist hier nicht "
                                            "zulässig!."));
            m_classText.clear();
            emit changed();
            emit focusClassNumber();
            return;
        }
        m_className = QStringLiteral(" >> Mehrere Klassen <<");
        m_several = true;
        m_currentClass = 0;
        m_visible.remark = false;
        // The multi-class dialog sets the chosenForPrinting flags itself; multiClassAccepted
        // finishes the choice when it is confirmed.
        m_multi.open(workspace::MultiClassPresenter::Purpose::Printing, primaryOnly());
        emit changed();
        emit multiClassRequested();
        return;
    }
    // Refused in this order: no valid number, a class not defined, or a secondary class for a
    // primary-only list. Any of these shows its message and clears the class.
    const auto number = store::parseClassNumber(text, kTyped);
    const store::ClassSettings& classes = m_dm.classSettings();
    QString error;
    if (!number)
        error = QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15! ");
    else if (!classes.isDefined(*number))
        error = QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(*number);
    else if (primaryOnly() && classes[*number].kind == QLatin1Char('S'))
        error = QStringLiteral("Die Klassen-Nr. %1 gehört zu einer Sekundär-Klasse!\r"
                               "Für den gewählten Listentyp sind nur Primär-Klassen zulässig.")
                    .arg(*number);
    if (!error.isEmpty()) {
        m_prompter.error(error);
        clearClass();
        emit changed();
        emit focusClassNumber();
        return;
    }
    const int n = *number;
    // For the team list the class must also be marked for team scoring.
    if (m_listType == kTeamList && !classes[n].teamScoring) {
        m_prompter.error(QStringLiteral("Diese Klasse ist nicht als \"Teamwertung\" gekennzeichnet!\r"
                                        "Bitte setzen Sie dieses Kennzeichen in der Funktion \"Klassen\"."));
        clearClass();
        emit changed();
        emit focusClassNumber();
        return;
    }
    // The number is shown right-aligned in three places, such as "  7".
    m_classText = QStringLiteral("%1").arg(n, 3);
    // Types 13 and 14 show "Alle Klassen" instead of the class name.
    m_className = m_listType == 13 || m_listType == 14 ? QStringLiteral("Alle Klassen") : classes[n].name;
    m_several = false;
    m_currentClass = n;
    loadClassSettings(n);
    // The remark field is shown only for the single race list and the types from kThreeRaces to
    // 246, and is then loaded from the class's stored KlHinweis.
    m_visible.remark = m_listType == kSingleRace || (m_listType >= kThreeRaces && m_listType <= 246);
    m_remark = m_visible.remark ? classText(n, "KlHinweis") : QString();
    m_remarkChanged = false;
    store::ClassSettings& all = m_dm.classSettings();
    // Exactly the chosen class is flagged for printing; any earlier multi-class choice is dropped.
    for (int c = 1; c <= store::ClassSettings::kClasses; ++c)
        all[c].chosenForPrinting = c == n;
    // Secondary classes get 0 rows, which runReport refuses for types 22 and 24; others get their
    // entry count, kept between 0 and 500.
    m_finishRows = std::clamp(classes[n].kind == QLatin1Char('S') ? 0 : classes[n].entryCount, 0, 500);

    // The entry-list choices that need the class.
    const char kind = classes[n].scoringType.isNull() ? 'K' : classes[n].scoringType.toLatin1();
    // The header comes from the first Regatta row; a closed or empty table gives an empty record.
    const Record header = [this] {
        const store::Table& t = m_dm.table(store::TableId::Regatta);
        return t.isOpen() && !t.rows().empty() ? Record{&t.def(), t.rows().begin()->second} : Record{};
    }();
    // A missing scoring type counts as 'K'. The yardstick reason needs the IndYstK flag and is
    // refused for 'I', and for 'K' without kangaroo.
    m_visible.reasonEnabled = header.flag("IndYstK") && !(kind == 'K' && !classes[n].kangaroo) && kind != 'I';
    // A stored column choice the class cannot show falls back to boat and classes, so the request
    // never asks for a disabled option.
    if (!m_visible.reasonEnabled && m_request.entryColumns == EntryColumns::YardstickReason)
        m_request.entryColumns = EntryColumns::BoatAndClasses;
    m_visible.orcChoice = kind == 'G';
    if (!m_visible.orcChoice && m_request.entryColumns == EntryColumns::OrcFactors)
        m_request.entryColumns = EntryColumns::BoatAndClasses;
    emit changed();
    if (m_listType == 25 || m_listType == kSingleRace)
        emit focusRace();
}

// If the dialog left no class flagged, the class is cleared so the form shows nothing chosen.
void DruckenTab::multiClassAccepted()
{
    m_multi.accept();
    if (chosenClasses().isEmpty())
        clearClass();
    emit changed();
}

void DruckenTab::EdDrWfNrChange(const QString& text)
{
    m_raceText = text;
    m_raceTextChanged = true;
}

// As with the class, the race is checked only once after each edit.
void DruckenTab::EdDrWfNrExit()
{
    if (!m_raceTextChanged)
        return;
    m_raceTextChanged = false;
    QString text = m_raceText;
    text.remove(QLatin1Char(' '));
    // An emptied race field is simply cleared, with no error.
    if (text.isEmpty()) {
        m_raceText.clear();
        emit changed();
        return;
    }
    const auto race = store::parseRaceNumber(text, kTyped);
    if (!race) {
        m_prompter.error(QStringLiteral("Eine ungültige Wettfahrt-Nr. wurde eingegeben! \r"
                                        "Gültige Wettfahrt-Nrn. sind 1 bis 15 !"));
        m_raceText.clear();
        emit changed();
        emit focusRace();
        return;
    }
    if (m_listType == kSingleRace) {
        for (const int n : chosenClasses()) {
            // Gewert_Wf is padded with '0' to 15 places, so races past the stored text count as
            // not scored. Race 7 with "11" finds '0' and warns.
            const QString statuses = classText(n, "Gewert_Wf").leftJustified(15, QLatin1Char('0'));
            if (statuses.at(*race - 1) == QLatin1Char('0')) {
                m_prompter.warning(QStringLiteral("WARNUNG !\rDie Wettfahrt %1 wurde in der Funktion \"Wertung\" "
                                                  "nicht gewertet.\rDie Wettfahrt, die für diese Ergebnisliste "
                                                  "ausgewählt wird, muß auch in der Funktion \"Wertung\" markiert "
                                                  "sein.")
                                       .arg(*race));
                m_raceText.clear();
                emit changed();
                emit focusRace();
                return;
            }
        }
    }
    // The stored race text is the plain number, so " 0 7" typed becomes "7".
    m_raceText = QString::number(*race);
    emit changed();
}

// Reads a text field of a class's Klassen record; a closed table or missing class gives an empty
// string.
QString DruckenTab::classText(int classNumber, const char* field) const
{
    const store::Table& t = m_dm.table(store::TableId::Klassen);
    if (!t.isOpen())
        return {};
    const auto id = t.findKey({classNumber});
    return id ? Record{&t.def(), *t.row(*id)}.text(field) : QString();
}

// m_loading stays raised while stored options are loaded, so the change handlers below do not
// write them back to the classes.
void DruckenTab::loadClassSettings(int classNumber)
{
    m_loading = true;
    loadClassPrintSettings(m_dm, classNumber, m_request);
    m_loading = false;
}

// Writes one field into each given class's KlassDr record. Classes not found, or not editable, are
// skipped.
void DruckenTab::storeClassField(const char* field, const QVariant& value, const QList<int>& classes)
{
    store::View& view = m_dm.KlassDr();
    if (!view.isActive())
        return;
    try {
        store::View::Keeper keep(view);
        for (const int n : classes) {
            if (!view.locate(QStringLiteral("KlNr"), n) || !view.edit())
                continue;
            view.setValue(QString::fromLatin1(field), value);
            // The data is marked modified only when the post succeeds; a failed post is cancelled
            // so the view does not stay in edit mode.
            if (view.post())
                m_dm.markModified();
            else
                view.cancel();
        }
    } catch (const store::StoreError&) {
        // A store error cancels the pending edit and leaves the remaining classes unwritten.
        view.cancel();
    }
}

void DruckenTab::ComboDrErgebnisChange(int index)
{
    m_request.status = storedResultStatus(index);
    // The status is kept in the request at once but stored for the chosen classes only for a user
    // change, not while loading.
    if (!m_loading)
        storeClassField("Erg_Status", static_cast<int>(m_request.status), chosenClasses());
    emit changed();
}

void DruckenTab::ChBDrEndeClick(EndBlock block, bool on)
{
    if (m_loading)
        return;
    // Sets or clears only this block's bit, so other end blocks keep their state.
    m_request.endBlocks = on ? (m_request.endBlocks | block) : (m_request.endBlocks & ~block);
    storeClassField("DrProtokoll", m_request.endBlocks, chosenClasses());
    emit changed();
}

// The choice is kept between 0 and 2; any choice but 0 is reset to 0 with a warning when the first
// Regatta row does not carry the CheckIn flag.
void DruckenTab::ComboDrCheckInChange(int index)
{
    m_checkIn = std::clamp(index, 0, 2);
    const store::Table& t = m_dm.table(store::TableId::Regatta);
    const bool checkIn = t.isOpen() && !t.rows().empty() && Record{&t.def(), t.rows().begin()->second}.flag("CheckIn");
    if (m_checkIn != 0 && !checkIn) {
        m_prompter.warning(QStringLiteral("Diese Auswahl von \"Segler drucken\" ist nur wirksam,\r"
                                          "wenn unter Optionen das \"CheckIn-Kennzeichen\" aktiviert wird!"));
        m_checkIn = 0;
    }
    emit changed();
}

// A column choice the current class cannot show is replaced by boat and classes, the same rule
// chooseClass applies.
void DruckenTab::setEntryColumns(EntryColumns choice)
{
    if ((choice == EntryColumns::YardstickReason && !m_visible.reasonEnabled) ||
        (choice == EntryColumns::OrcFactors && !m_visible.orcChoice))
        choice = EntryColumns::BoatAndClasses;
    m_request.entryColumns = choice;
    emit changed();
}

void DruckenTab::MemoDrHinweisChange(const QString& text)
{
    // The warning comes only when the limit is first reached: going from 249 to 250 characters
    // warns, further typing at 250 does not, and text beyond 250 is cut off.
    const bool reached = text.size() >= 250 && m_remark.size() < 250;
    m_remark = text.left(250);
    m_remarkChanged = true;
    emit changed();
    if (reached)
        m_prompter.warning(QStringLiteral("Sie haben für diesen Hinweis 250 Zeichen eingegeben.\r"
                                          "Dies ist leider die maximal mögliche Anzahl!"));
}

// The remark is stored only for a single chosen class; with several classes or none it is just
// marked unchanged.
void DruckenTab::BtnDrUebernehmenClick()
{
    if (m_currentClass != 0)
        storeClassField("KlHinweis", m_remark, {m_currentClass});
    m_remarkChanged = false;
    emit changed();
}

// Drops the edited remark and shows the stored one again.
void DruckenTab::BtnDrAbbrechenClick()
{
    m_remark = m_currentClass != 0 ? classText(m_currentClass, "KlHinweis") : QString();
    m_remarkChanged = false;
    emit changed();
}

// Certificates have no printed form, so they never enable preview; every list also needs at least
// one chosen class.
bool DruckenTab::previewEnabled() const
{
    return m_listType != 0 && m_listType != kCertificates && !chosenClasses().isEmpty();
}

bool DruckenTab::textEnabled() const
{
    return hasTextForm(m_listType) && !chosenClasses().isEmpty();
}

bool DruckenTab::htmlEnabled() const
{
    return hasHtmlForm(m_listType) && !chosenClasses().isEmpty();
}

// Without a publisher the button does nothing. Without chosen classes every defined class is
// published.
void DruckenTab::BtnDrVeroeffentlichenClick()
{
    if (m_publisher == nullptr)
        return;
    QList<int> classes = chosenClasses();
    if (classes.isEmpty()) {
        for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
            if (m_dm.classSettings().isDefined(n))
                classes << n;
    }
    if (classes.isEmpty()) {
        m_prompter.error(QStringLiteral("Es gibt noch keine Klasse: es kann nichts veröffentlicht werden."));
        return;
    }
    const auto folder =
        m_dialogs.chooseFolder(QStringLiteral("Ergebnisse veröffentlichen: Ordner wählen..."), m_publishFolder);
    // A cancelled or empty folder choice stops here; a chosen folder is remembered as the start of
    // the next dialog.
    if (!folder || folder->isEmpty())
        return;
    m_publishFolder = *folder;
    m_publisher->publishInto(classes, *folder);
}

// Counts the last race scored '1' to '5' in Gewert_Wf. With "1105" and the three-race list, race 4
// is last, 4 exceeds 3, and the user must confirm.
bool DruckenTab::raceCountCheck(int classNumber)
{
    const int limit = m_listType == kThreeRaces                                       ? 3
                      : m_listType == kFourRaces || m_listType == kFourRacesYardstick ? 4
                      : m_listType == kSixRaces                                       ? 6
                                                                                      : 15;
    const QString statuses = classText(classNumber, "Gewert_Wf");
    int last = 0;
    for (int r = 1; r <= std::min<int>(15, static_cast<int>(statuses.size())); ++r)
        if (statuses.at(r - 1) >= QLatin1Char('1') && statuses.at(r - 1) <= QLatin1Char('5'))
            last = r;
    if (last <= limit)
        return true;
    return m_prompter.confirm(QStringLiteral("Der gewählte Listentyp ist für die Anzahl der gewerteten Wettfahrten "
                                             "zu klein!\rEinige Wettfahrtergebisse werden auf der Liste fehlen.\r\r"
                                             "Möchten Sie die Liste trotzdem drucken?")) == platform::Answer::Yes;
}

// Stops at the first class whose team count check fails and sends focus back to the class field.
bool DruckenTab::teamCheck()
{
    for (const int n : chosenClasses()) {
        if (!teamCountCheck(m_dm, n, m_teamDiscards, m_prompter)) {
            emit focusClassNumber();
            return false;
        }
    }
    return true;
}

void DruckenTab::runReport(bool print)
{
    // The finish and mark lists need a row count; a secondary class left it at 0.
    if ((m_listType == 22 || m_listType == 24) && m_finishRows == 0) {
        m_prompter.error(QStringLiteral("Bitte die max. Anzahl Boote für %1 eingegeben!")
                             .arg(m_listType == 22 ? QStringLiteral("den Zieleinlauf")
                                                   : QStringLiteral("die Bahnmarken-Kontrolle")));
        return;
    }
    if ((m_listType == 25 || m_listType == kSingleRace) && m_raceText.isEmpty()) {
        m_prompter.error(QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!"));
        emit focusRace();
        return;
    }
    if (m_listType == kTeamList && !teamCheck())
        return;
    // The first N boats of the prize-giving lists are at most the class's entries.
    if ((m_listType == kPrizeGiving || m_listType == kPress) && m_request.boats == BoatSelection::FirstN &&
        m_currentClass != 0) {
        const int entries = m_dm.classSettings()[m_currentClass].entryCount;
        if (entries > 0 && m_request.firstBoats > entries)
            m_request.firstBoats = entries;
    }
    // The job takes the class's stored options from m_request and adds the form's own values,
    // which are not stored per class.
    ReportJob job;
    job.request = m_request;
    job.request.listType = m_listType;
    job.request.race = m_raceText.toInt();
    job.request.teamDiscards = m_teamDiscards;
    job.request.checkIn = static_cast<CheckInFilter>(m_checkIn);
    job.request.pageColumns = m_columns;
    job.request.emptyLines = m_emptyLines;
    job.request.finishRows = m_finishRows;
    job.copies = m_copies;
    // For result lists, classes whose race count the user would not accept are left out of the
    // job; other lists take every chosen class.
    for (const int n : chosenClasses())
        if (!resultList() || raceCountCheck(n))
            job.classes << n;
    if (print)
        m_reports->print(job);
    else
        m_reports->preview(job);
    // The copy count goes back to 1 after every run, so a larger count never carries over to the
    // next list.
    m_copies = 1;
    emit changed();
    emit focusClassNumber();
}

void DruckenTab::writeFiles(FileKind kind)
{
    if (m_listType == kSingleRace && m_raceText.isEmpty()) {
        m_prompter.error(QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!"));
        emit focusRace();
        return;
    }
    if (m_listType == kTeamList && !teamCheck())
        return;
    const bool text = kind == FileKind::Text;
    // Text and HTML keep separate last folders; this reference updates the right one.
    QString& folder = text ? m_folders.text : m_folders.html;
    for (const int n : chosenClasses()) {
        ListRequest request = m_request;
        request.listType = m_listType;
        request.race = m_raceText.toInt();
        request.teamDiscards = m_teamDiscards;
        // For result lists each class's own stored options replace the shared ones, so each file
        // uses the settings of its class.
        if (resultList())
            loadClassPrintSettings(m_dm, n, request);
        const auto list = m_producer.produce(n, request, kind);
        // After produce, whatever first-boats value the request holds is kept in m_request for the
        // next run.
        if (request.boats == BoatSelection::FirstN)
            m_request.firstBoats = request.firstBoats;
        if (!list)
            continue;
        platform::FileDialogRequest dialog;
        dialog.title =
            text ? QStringLiteral("Text-Datei Speichern unter...") : QStringLiteral("HTML-Datei Speichern unter...");
        dialog.filter = text ? QStringLiteral("Text-Datei (*.txt)|*.txt") : QStringLiteral("HTML-Datei (*.htm)|*.htm");
        dialog.folder = folder;
        dialog.fileName = list->fileName;
        auto path = m_dialogs.saveFile(dialog);
        if (!path)
            continue;
        const QString extension = text ? QStringLiteral(".txt") : QStringLiteral(".htm");
        // A name typed without a suffix gets .txt or .htm; one with a suffix keeps it.
        if (QFileInfo(*path).suffix().isEmpty())
            *path += extension;
        // The next save dialog of this kind opens in the folder just used.
        folder = QFileInfo(*path).absolutePath();
        m_producer.writeFile(*path, list->bytes, kind);
    }
    m_copies = 1;
    emit changed();
    emit focusClassNumber();
}

} // namespace output
