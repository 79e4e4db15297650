/*
 * Drives the Wertung tab, where a class number is typed or picked from a list and the class is
 * loaded through a SeriesRun. The race and fixed boxes are then filled from the class's stored
 * statuses, and a start click scores the class with the statuses rebuilt from those boxes and
 * shows the result grid. m_loaded is the state every handler checks: box clicks, detail changes
 * and the grid do nothing until chooseClass has loaded a class. Each handler ends by emitting
 * changed(). The helpers below read and write single fields of the Klassen and Regatta tables.
 */
#include "scoring/WertungTab.h"

#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"

namespace scoring {

namespace {

// Looks the class up by its key in Klassen; null when no class has that number.
const store::Row* classRow(store::DataModule& dm, int number)
{
    const store::Table& klassen = dm.table(store::TableId::Klassen);
    const auto id = klassen.findKey({number});
    return id ? klassen.row(*id) : nullptr;
}

// An empty QVariant when the class does not exist, else the named field of its row.
QVariant classField(store::DataModule& dm, int number, const char* field)
{
    const store::Row* row = classRow(dm, number);
    if (!row)
        return {};
    const int i = dm.table(store::TableId::Klassen).def().fieldIndex(QString::fromLatin1(field));
    return (*row)[static_cast<size_t>(i)];
}

// Reads from the first row of the Regatta header; empty when the table is not open or has no rows.
QVariant headerField(store::DataModule& dm, const char* field)
{
    const store::Table& header = dm.table(store::TableId::Regatta);
    if (!header.isOpen() || header.rows().empty())
        return {};
    return header.rows().begin()->second[static_cast<size_t>(header.def().fieldIndex(QString::fromLatin1(field)))];
}

// With a null key the table's first row is written, which is how the single header row is
// addressed.
void storeField(store::DataModule& dm, store::TableId table, const store::Row* key, const char* field,
                const QVariant& value)
{
    store::Table& t = dm.table(table);
    const auto id = key ? t.findKey(*key) : (t.rows().empty() ? std::nullopt : std::optional(t.rows().begin()->first));
    if (!id)
        return;
    store::Row row = *t.row(*id);
    const auto i = static_cast<size_t>(t.def().fieldIndex(QString::fromLatin1(field)));
    const QVariant normalized = store::normalizeValue(t.def().fields[i], value);
    // The value is compared after normalizing to the field's definition, so a write that changes
    // nothing neither updates the row nor marks the data module modified.
    if (row[i] == normalized)
        return;
    row[i] = normalized;
    t.update(*id, row);
    dm.markModified();
}

} // namespace

WertungTab::WertungTab(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                       QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_run(dm, prompter, report)
{
    m_grid.clear();
}

// Only a real change of the text drops the loaded class; the same text again keeps it.
void WertungTab::EdWeKlNrChange(const QString& text)
{
    if (text == m_numberText)
        return;
    m_numberText = text;
    m_name.clear();
    clearClass();
    emit changed();
}

// Clears everything derived from the loaded class but keeps the number text and the name; callers
// clear those themselves where needed.
void WertungTab::clearClass()
{
    m_hint.clear();
    m_loaded.reset();
    m_lastRun.reset();
    m_grid.clear();
    m_race.fill(false);
    m_raceEnabled.fill(false);
    m_fixed.fill(false);
    m_highestRace = 0;
}

void WertungTab::resetTab()
{
    m_numberText.clear();
    m_name.clear();
    clearClass();
    emit changed();
    emit focusClassNumber();
}

// Does nothing when the field is empty or a class is already loaded, so leaving the field again
// does not reload the class and reset the boxes.
void WertungTab::EdWeKlNrExit()
{
    if (m_numberText.trimmed().isEmpty() || m_loaded)
        return;
    const auto number = store::parseClassNumber(m_numberText, {.blanks = store::ClassNumberRules::Blanks::Removed});
    if (!number) {
        m_prompter.error(m_numberText + QStringLiteral("  ist keine gültige Klassen-Nr.! ") + QLatin1Char('\r') +
                         QStringLiteral("Gültige Klassennummern sind 1 bis 15 "));
        resetTab();
        return;
    }
    chooseClass(*number);
}

void WertungTab::chooseClass(int number)
{
    // The number is right-aligned to width 3, so 7 becomes "  7".
    m_numberText = QStringLiteral("%1").arg(number, 3);
    if (!classRow(m_dm, number)) {
        m_prompter.error(QStringLiteral("Die Klassen-Nr. %1  existiert nicht!").arg(number));
        resetTab();
        return;
    }
    clearClass();
    m_hint = classField(m_dm, number, "KlHinweis").toString();
    // A failed load resets the tab with no message of its own here.
    m_loaded = m_run.load(number);
    if (!m_loaded) {
        resetTab();
        return;
    }
    m_name = classField(m_dm, number, "KlName").toString();
    m_details = classField(m_dm, number, "WeDetails").toInt();
    // Stored discards are held to 0 ... 6, so a stored 9 becomes 6.
    m_discards = std::clamp(classField(m_dm, number, "Anz_Strei").toInt(), 0, 6);
    // Takeover is switched on at every choice of a class; it only takes effect when
    // takeoverChoiceVisible().
    m_takeover = true;
    m_highestRace = m_loaded->highestResultRace;
    // A highest result race of 0 means no results were entered yet.
    if (m_highestRace == 0) {
        m_prompter.warning(
            QStringLiteral("Für die Klassen-Nr. %1  wurden bisher keine Ergebnisse eingegeben!").arg(number));
        resetTab();
        return;
    }
    const store::FinalSeriesSettings fs = m_run.finalSeries();
    // For a role 4 class whose fleet final was not held, boxes are enabled up to the final race.
    // For example, results up to race 5 and final race 7 enable boxes 1 to 7.
    if (finalRole() == 4 && fs.fleetFinalNotHeld)
        m_highestRace = std::max(m_highestRace, fs.finalRace);
    prepareBoxes();
    emit changed();
}

// Each box comes from its status character. A box is enabled up to the highest race and checked
// when enabled and its status is not '0'. It is fixed only for '2' or '5'. With statuses starting
// "203" and highest race 3, race 1 is checked and fixed, race 2 is unchecked, and race 3 is
// checked but not fixed.
void WertungTab::prepareBoxes()
{
    const QString& statuses = m_loaded->statuses;
    for (int r = 1; r <= kRaces; ++r) {
        const auto i = index(r);
        const QChar s = statuses.at(r - 1);
        m_raceEnabled[i] = r <= m_highestRace;
        m_race[i] = m_raceEnabled[i] && s != QLatin1Char('0');
        m_fixed[i] = m_race[i] && (s == QLatin1Char('2') || s == QLatin1Char('5'));
    }
}

// Each line is "nn  name" with the number right-aligned to width 2; lbxWeKlNrClick reads the line
// back by these positions.
void WertungTab::EdWeKlNrDblClick()
{
    m_pickList.clear();
    const store::ClassSettings& classes = m_dm.classSettings();
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (classes.isDefined(n))
            m_pickList << QStringLiteral("%1  %2").arg(n, 2).arg(classes[n].name);
    m_pickListVisible = true;
    emit changed();
}

void WertungTab::lbxWeKlNrClick(int row)
{
    if (row < 0 || row >= m_pickList.size())
        return;
    const QString line = m_pickList.at(row);
    m_pickListVisible = false;
    // The number comes from the first two characters and the name from position 4 on, so " 3
    // Laser" gives "3" and "Laser".
    m_numberText = line.left(2).trimmed();
    m_name = line.mid(4);
    clearClass();
    chooseClass(m_numberText.toInt());
}

int WertungTab::finalRole() const
{
    const store::ClassSettings& classes = m_dm.classSettings();
    const int n = classNumber();
    // The final role counts only for a class marked as championship final; otherwise it is 0.
    return classes.isDefined(n) && classes[n].championshipFinal ? classes[n].finalRole : 0;
}

bool WertungTab::isGroupClass() const
{
    const int n = classNumber();
    return m_dm.classSettings().isDefined(n) && m_dm.classSettings()[n].groupScoring;
}

bool WertungTab::fixedBoxesVisible() const
{
    const int role = finalRole();
    return m_loaded && (isGroupClass() || (role >= 3 && role <= 5));
}

bool WertungTab::takeoverChoiceVisible() const
{
    const int n = classNumber();
    return m_loaded && m_dm.classSettings().isDefined(n) && m_dm.classSettings()[n].kind == QLatin1Char('S') &&
           m_loaded->samePrimaryClass > 0;
}

QString WertungTab::statuses() const
{
    // Rebuilt from the boxes at every call, using the final race of the stored final-series
    // settings.
    return statusesOfBoxes(m_race, m_fixed, finalRole(), m_run.finalSeries().finalRace);
}

// Stores the new final race into the packed ResA20 header field, and only when it differs from the
// stored one.
void WertungTab::setFinalRace(int race)
{
    store::FinalSeriesSettings fs = m_run.finalSeries();
    if (fs.finalRace == race)
        return;
    fs.finalRace = race;
    storeField(m_dm, store::TableId::Regatta, nullptr, "ResA20", fs.pack());
}

bool WertungTab::confirmUnfix(int race)
{
    const bool overall = m_dm.classSettings()[classNumber()].kind == QLatin1Char('S');
    const QString text =
        overall ? QStringLiteral("Vorsicht! Die Ergebnisse der Wettfahrt %1 wurden im Rahmen der Gruppen-Wertung "
                                 "fixiert!\rEine Änderung der Wertung dieser Wettfahrt führt zu falschen Ergebnissen "
                                 "im\rEndergebnis der Gruppen-Wertung.\r\rSoll die Wettfahrt trotzdem aus der Wertung "
                                 "genommen werden?")
                      .arg(race)
                : QStringLiteral("Vorsicht! Die Ergebnisse der Wettfahrt %1 wurden im Rahmen der Gruppen-Wertung "
                                 "fixiert,\rda diese Wettfahrt in einer anderen Gruppen-Aufteilung gesegelt wurde.\r"
                                 "Eine Änderung der Wertung dieser Wettfahrt führt zu falschen Ergebnissen!\r\r"
                                 "Soll die Wettfahrt trotzdem aus der Wertung genommen werden?")
                      .arg(race);
    // True only when the user answers Ok.
    return m_prompter.ask(platform::MessageKind::Warning, text, platform::Buttons::OkCancel) == platform::Answer::Ok;
}

// In a group class, checking a race of a kind 'S' class also fixes it. Unchecking a fixed race
// asks first; on cancel the race stays checked and fixed. In a championship final class, checking
// a race names it the final race, and only role 5 fixes it. In every other case, unchecking clears
// the fixed flag, so a fixed race is always a checked one.
void WertungTab::ChBWeWfClick(int race, bool checked)
{
    if (!m_loaded || race < 1 || race > kRaces)
        return;
    const auto i = index(race);
    const bool wasFixed = m_race[i] && m_fixed[i];
    m_race[i] = checked;
    if (isGroupClass()) {
        const bool overall = m_dm.classSettings()[classNumber()].kind == QLatin1Char('S');
        if (checked && overall) {
            m_fixed[i] = true;
        } else if (!checked && wasFixed) {
            if (!confirmUnfix(race))
                m_race[i] = true;
            else
                m_fixed[i] = false;
        }
    } else if (m_dm.classSettings()[classNumber()].championshipFinal) {
        const int role = finalRole();
        // Only a box being checked names the final race: unchecking an earlier race must not
        // move the final away from the race it is.
        if (checked)
            setFinalRace(race);
        if (role >= 3 && role <= 5) {
            if (checked)
                m_fixed[i] = role == 5;
            else
                m_fixed[i] = false;
        } else if (!checked) {
            m_fixed[i] = false;
        }
    } else if (!checked) {
        m_fixed[i] = false;
    }
    emit changed();
}

void WertungTab::ChBWeWfFClick(int race, bool checked)
{
    if (!m_loaded || race < 1 || race > kRaces || !fixedBoxesVisible())
        return;
    const auto i = index(race);
    // Disabled boxes keep their state; changed() lets the view redraw the box as it was.
    if (!m_raceEnabled[i]) {
        emit changed();
        return;
    }
    const bool wasFixed = m_race[i] && m_fixed[i];
    m_fixed[i] = checked;
    // Fixing a race in a kind 'S' group class also checks it. Unfixing asks first and keeps the
    // race fixed on cancel. On Ok, a kind 'S' class also drops the race, while other group classes
    // keep it checked.
    if (isGroupClass()) {
        const bool overall = m_dm.classSettings()[classNumber()].kind == QLatin1Char('S');
        if (checked && overall) {
            m_race[i] = true;
        } else if (!checked && wasFixed) {
            if (!confirmUnfix(race))
                m_fixed[i] = true;
            else if (overall)
                m_race[i] = false;
        }
    } else {
        // Outside group classes the fixed boxes are visible only for roles 3 to 5. Checking a
        // fixed box names the final race and checks it, then roles 3 and 4 clear the fixed flag
        // again. Unchecking drops the race.
        const int role = finalRole();
        if (checked) {
            setFinalRace(race);
            if (role >= 3 && role <= 5)
                m_race[i] = true;
            if (role == 3 || role == 4)
                m_fixed[i] = false;
        } else {
            m_race[i] = false;
        }
    }
    emit changed();
}

bool WertungTab::detailEnabled(Detail detail) const
{
    if (!m_loaded)
        return false;
    const store::ClassSetting& c = m_dm.classSettings()[classNumber()];
    switch (detail) {
    case DetailSailedTime:
        // Sailed time is offered only when the result type is not 'R', and corrected time only for
        // a handicap scoring type.
        return c.resultType != QLatin1Char('R');
    case DetailCorrectedTime:
        return isHandicapScoring(c.scoringType.toLatin1());
    default:
        return true;
    }
}

void WertungTab::setDetail(Detail detail, bool on)
{
    if (!m_loaded)
        return;
    m_details = on ? (m_details | detail) : (m_details & ~detail);
    // Details not enabled for this class are cleared before the value is stored into the class's
    // WeDetails.
    for (const Detail d : {DetailClub, DetailBoat, DetailSailedTime, DetailCorrectedTime})
        if (!detailEnabled(d))
            m_details &= ~d;
    const store::Row key{classNumber()};
    storeField(m_dm, store::TableId::Klassen, &key, "WeDetails", m_details);
    showGrid();
    emit changed();
}

void WertungTab::showGrid()
{
    // The grid is shown only from a run that was scored; its country, yacht-name and correction
    // columns follow the header flags.
    if (!m_lastRun || !m_lastRun->scored()) {
        m_grid.clear();
        return;
    }
    GridOptions options;
    options.countryCodes = headerField(m_dm, "Land").toBool();
    options.yachtNames = headerField(m_dm, "YachtNa_SNr").toBool();
    options.individualCorrection = headerField(m_dm, "IndYstK").toBool();
    options.details = m_details;
    m_grid.show(*m_lastRun, options);
}

void WertungTab::WeStartClick()
{
    // A start without a loaded class first tries the typed number, as leaving the field would.
    if (!m_loaded) {
        EdWeKlNrExit();
        if (!m_loaded)
            return;
    }
    ClassRun result = m_run.start(*m_loaded, statuses(), m_discards, takeoverChoiceVisible() && m_takeover);
    // A scored run is kept for the grid. NoRaces keeps the class loaded and only clears the grid.
    // Any other outcome resets the whole tab.
    switch (result.outcome) {
    case ClassRun::Outcome::Scored:
        m_lastRun = std::move(result);
        showGrid();
        emit changed();
        break;
    case ClassRun::Outcome::NoRaces:
        m_lastRun.reset();
        m_grid.clear();
        emit changed();
        break;
    default:
        resetTab();
        break;
    }
}

void WertungTab::WeAbbrechenClick()
{
    resetTab();
}

void WertungTab::WeHilfeClick()
{
    m_prompter.information(QStringLiteral("Diese Hilfe-Funktion ist noch nicht realisiert."));
}

} // namespace scoring
