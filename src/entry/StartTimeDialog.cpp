/*
 * Edits, for one race, the start value of every class, stored as the eight-character slot of that
 * race inside the class record's StartZeit text, which holds fifteen slots back to back. open
 * fills the rows from the Klass view and setText takes the user's edits. accept checks each
 * enabled row, writes changed lists back and, when asked, rewrites StartZt and GesegZt of the Seg
 * entries inside one transaction. Only classes that are defined, of kind 'P' and of result type
 * 'Z' or 'U' get an enabled row. The race set by open is the one storeClasses writes, so open must
 * come before accept.
 */
#include "StartTimeDialog.h"

#include "platform/Prompter.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"

namespace entry {

using store::View;

namespace {

// Fifteen serves both as the class count and as the race count of a StartZeit list; row n − 1
// belongs to class n.
constexpr int kRaces = 15;
// The value of a race without a start; it also pads lists that are too short.
const QString kUnset = QStringLiteral("00:00:00");

// A list with every race unset: 15 × 8 = 120 characters.
QString fullList()
{
    return kUnset.repeated(kRaces);
}

// The same test picks the rows that open enables and the Seg entries that recomputeEntries
// rewrites.
bool timesClass(QChar resultType)
{
    return resultType == QLatin1Char('Z') || resultType == QLatin1Char('U');
}

// The scoring functions take std::string; characters outside Latin-1 are not kept as typed.
std::string latin(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

StartTimeDialog::StartTimeDialog(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
{}

QString StartTimeDialog::hint()
{
    return QStringLiteral("Startuhrzeit oder bei Stoppuhr den Zeitversatz eingeben. Zeitversatz ist die Differenz in "
                          "Minuten zwischen dem Start der Stoppuhr und dem Startschuss der Klasse.");
}

QString StartTimeDialog::title() const
{
    return QStringLiteral("Startzeit oder Zeitversatz pro Klasse eingeben für Wettfahrt %1").arg(m_race);
}

// Race r occupies characters (r − 1) × 8 up to (r − 1) × 8 + 7, so race 3 is mid(16, 8). A list
// shorter than 120 characters, or a race outside 1..15, yields "00:00:00" rather than a partial
// slice.
QString StartTimeDialog::startValue(const QString& startZeit, int race)
{
    if (startZeit.size() < kRaces * 8 || race < 1 || race > kRaces)
        return kUnset;
    return startZeit.mid((race - 1) * 8, 8);
}

// A list shorter than 120 characters is replaced as a whole by fifteen unset slots. The value is
// padded with blanks or cut to exactly eight characters, so the list stays 120 long. The race
// number is not range-checked here.
QString StartTimeDialog::withStartValue(const QString& startZeit, int race, const QString& value)
{
    QString list = startZeit.size() < kRaces * 8 ? fullList() : startZeit;
    list.replace((race - 1) * 8, 8, value.leftJustified(8, QLatin1Char(' '), true));
    return list;
}

void StartTimeDialog::open(int race)
{
    m_race = race;
    m_focusRow = 0;
    const store::ClassSettings& settings = m_dm.classSettings();
    View& klass = m_dm.Klass();
    View::Keeper keep(klass);
    for (int n = 1; n <= kRaces; ++n) {
        // The settings are indexed by class number 1..15, not from zero.
        const store::ClassSetting& c = settings[n];
        Row& row = m_rows[n - 1];
        row.classNumber = n;
        row.label = QStringLiteral("%1  %2").arg(n).arg(c.defined ? c.name : QString());
        // Disabled rows still carry a label and "00:00:00", so every class appears in the dialog.
        row.enabled = c.defined && c.kind == QLatin1Char('P') && timesClass(c.resultType);
        row.text = kUnset;
        // An enabled class without a record in Klass keeps "00:00:00".
        if (row.enabled && klass.isActive() && klass.locate(QStringLiteral("KlNr"), n))
            row.text = startValue(klass.text(QStringLiteral("StartZeit")), race);
    }
}

void StartTimeDialog::setText(int classNumber, const QString& text)
{
    if (classNumber >= 1 && classNumber <= kRaces)
        m_rows[classNumber - 1].text = text;
}

// Empty text passes and is turned into "00:00:00" by accept. Result type 'U' is checked against
// the clock hour limit, any other against the stop-watch limit.
bool StartTimeDialog::checkRow(const Row& row)
{
    if (scoring::isEmptyTimeText(latin(row.text)))
        return true;
    const bool clock = m_dm.classSettings()[row.classNumber].resultType == QLatin1Char('U');
    const int maxHours = clock ? scoring::kClockMaxHours : scoring::kStopWatchMaxHours;
    switch (scoring::checkTimeText(latin(row.text), maxHours)) {
    case scoring::TimeTextCheck::Valid:
        return true;
    case scoring::TimeTextCheck::Malformed:
        m_prompter.warning(QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rStunden, "
                                          "Minuten und Sekunden müssen zweistellig eingegeben werden.")
                               .arg(row.text));
        return false;
    case scoring::TimeTextCheck::HoursTooLarge:
        m_prompter.warning(QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Uhrzeit dar!\rFür die "
                                          "Startzeit darf die Stundenzahl max. 23 sein.")
                               .arg(row.text));
        return false;
    case scoring::TimeTextCheck::MinutesOrSecondsTooLarge:
        m_prompter.warning(QStringLiteral("Der eingegebene Wert \"%1\" stellt keine gültige Zeit dar!\rMinuten bzw. "
                                          "Sekunden dürfen den Wert 59 nicht überschreiten.")
                               .arg(row.text));
        return false;
    }
    // Reached only for a check result that none of the cases above handles.
    return false;
}

bool StartTimeDialog::accept(bool resultEntryReady)
{
    // The action scope covers everything this call stores, under the given journal label.
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Startzeiten gespeichert"));
    // A start value that cannot be a time would give wrong sailed times to every boat of the
    // class, so the dialog checks what the result entry checks for a single time.
    for (Row& row : m_rows) {
        if (!row.enabled)
            continue;
        // The first invalid row stops the loop before anything is written to the records. Rows
        // checked before it may already have had their empty text replaced in m_rows.
        if (!checkRow(row)) {
            // A class number 1..15; open resets it to 0.
            m_focusRow = row.classNumber;
            return false;
        }
        if (scoring::isEmptyTimeText(latin(row.text)))
            row.text = kUnset;
    }
    // The data is marked modified even when no list ends up different.
    m_dm.markModified();
    storeClasses();
    if (resultEntryReady)
        recomputeEntries();
    return true;
}

void StartTimeDialog::storeClasses()
{
    View& klass = m_dm.Klass();
    if (!klass.isActive())
        return;
    View::Keeper keep(klass);
    for (const Row& row : m_rows) {
        // Only eight-character texts are written; a text of any other length leaves that class's
        // list as it was.
        if (!row.enabled || row.text.size() != 8)
            continue;
        if (!klass.locate(QStringLiteral("KlNr"), row.classNumber))
            continue; // a class that is gone is skipped
        const QString list = withStartValue(klass.text(QStringLiteral("StartZeit")), m_race, row.text);
        // An unchanged list needs no edit or post.
        if (list == klass.text(QStringLiteral("StartZeit")))
            continue;
        if (!klass.edit())
            continue;
        klass.setValue(QStringLiteral("StartZeit"), list);
        // A refused post is cancelled, so the view is not left editing when the next class is
        // located.
        if (!klass.post())
            klass.cancel();
    }
}

void StartTimeDialog::recomputeEntries()
{
    View& seg = m_dm.Seg();
    // A pending edit of Seg has to post first; if it is refused, no entry is recomputed.
    if (!seg.isActive() || !seg.postIfEditing())
        return;
    const store::ClassSettings& settings = m_dm.classSettings();
    View::Keeper keep(seg);
    // The controls stay disabled for the whole loop. The local Enable object turns them back on in
    // its destructor, also when an exception leaves the function.
    seg.disableControls();
    struct Enable {
        View& v;
        ~Enable() { v.enableControls(); }
    } enable{seg};
    // Segler is always part of the transaction, Ergeb only while it is open.
    std::vector<store::Table*> tables{&m_dm.table(store::TableId::Segler)};
    if (m_dm.table(store::TableId::Ergeb).isOpen())
        tables.push_back(&m_dm.table(store::TableId::Ergeb));
    store::Transaction tx(tables);
    bool negativeTold = false;
    // The ids are taken once, and each one is reached again through gotoRow; an id that can no
    // longer be reached is skipped.
    const std::vector<store::RowId> ids = seg.rowIds();
    for (const store::RowId id : ids) {
        if (!seg.gotoRow(id))
            continue;
        // PKl holds the entry's class. Entries outside 1..15, or of classes without a start value,
        // are left untouched.
        const int n = seg.text(QStringLiteral("PKl")).trimmed().toInt();
        if (n < 1 || n > kRaces || !timesClass(settings[n].resultType))
            continue;
        const QString start = m_rows[n - 1].text;
        const QString finish = seg.text(QStringLiteral("GestopZt"));
        const bool finished = !scoring::isEmptyTimeText(latin(finish));
        // An unfinished entry that already has the current start is left alone. A finished entry
        // is always rewritten, so that its sailed time follows the start.
        if (seg.text(QStringLiteral("StartZt")) == start && !finished)
            continue;
        if (!seg.edit())
            continue;
        seg.setValue(QStringLiteral("StartZt"), start);
        if (finished) {
            const scoring::TimeDifference sailed = scoring::timeDifference(latin(start), latin(finish));
            // Only the first negative sailed time of this call is reported. Every finished entry,
            // negative or not, still gets the text that timeDifference returned.
            if (sailed.negative && !negativeTold) {
                negativeTold = true;
                m_prompter.error(QStringLiteral(
                    "Die errechnete gesegelte Zeit hat einen negativen Wert!\rDie gesegelte Zeit wurde deshalb auf "
                    "00:00:00 gesetzt!\r\rBitte überprüfen Sie die eingegebene Zielzeit des Seglers und\rdie "
                    "Startzeit bzw. den Zeitversatz für diese Klasse und Wettfahrt."));
            }
            seg.setValue(QStringLiteral("GesegZt"), QString::fromStdString(sailed.text));
        }
        // Finished entries go through the result tab's store when one is set, so that their race
        // result follows; all others are posted as they are.
        const bool stored = finished && m_entryStore ? m_entryStore(seg) : seg.post();
        if (!stored)
            seg.cancel();
    }
    // One commit covers all the entries updated in the loop.
    tx.commit();
}

} // namespace entry
