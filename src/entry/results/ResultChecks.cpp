/*
 * Validates the fields edited in a result row of a view before it is stored, and carries out the
 * rank shifts those edits call for. checkResult resets its per-edit state, then checks the
 * modified fields in a fixed order: code and ZFP, points, rank, individual start (S classes only)
 * and finish. The first failure stops the run, records the control to return to in m_failedControl
 * and drops any planned rank moves. Planned moves are written only when resultStored is called
 * after the row is posted; in finish order this also lowers the class's finish counter after a
 * closed gap.
 */
#include "ResultChecks.h"

#include "platform/Prompter.h"
#include "scoring/core/ResultCode.h"
#include "scoring/core/TimeText.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/rules/ValueChecks.h"

#include <algorithm>

namespace entry {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;
using store::View;

namespace {

const QString kRank = QStringLiteral("GesegRg");
const QString kCode = QStringLiteral("DNF");
const QString kPoints = QStringLiteral("WiedGutPk");
const QString kZfp = QStringLiteral("ReserveS");
const QString kFinish = QStringLiteral("GestopZt");
const QString kSailed = QStringLiteral("GesegZt");
const QString kStart = QStringLiteral("StartZt");
// The start used when a class has no start time for the race; classStart pads a short start string
// with 15 of these.
const QString kNoStart = QStringLiteral("00:00:00");

bool isEmptyTime(const QString& text)
{
    return scoring::isEmptyTimeText(text.toStdString());
}

// Codes are compared trimmed and in upper case, so " dnf" and "DNF" match.
QString upperCode(const View& v)
{
    return v.text(kCode).trimmed().toUpper();
}

} // namespace

ResultChecks::ResultChecks(store::DataModule& dm, platform::Prompter& prompter, ResultSession& session,
                           ResultRules& rules)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_session(session)
    , m_rules(rules)
    , m_moves(dm, rules)
{}

// Each entry is the code, a tab and its description; the list is built once.
const QStringList& ResultChecks::codePickList()
{
    static const QStringList list = {
        QStringLiteral("DNC\tNicht gestartet, Boot war n i c h t im Startgebiet"),
        QStringLiteral("DNS\tNicht gestartet, Boot war im Startgebiet"),
        QStringLiteral("OCS\tFrühstarter nach Regel 29.1 oder 30.1"),
        QStringLiteral("ZFP\t20%-Strafe (Z-Flagge) nach Regel 30.2"),
        QStringLiteral("BFD\tDisqualifiziert (Schwarze Flagge) nach Regel 30.3"),
        QStringLiteral("SCP\tWertungsstrafe nach Regel 44.3"),
        QStringLiteral("DPL\tDiscretionary Penalty"),
        QStringLiteral("DNF\tAufgegeben,  n i c h t  durchs Ziel gegangen"),
        QStringLiteral("RAF\tAufgegeben,  n a c h  Zieldurchgang"),
        QStringLiteral("DSQ\tDisqualifiziert, Streicher möglich"),
        QStringLiteral("DNE\tDisqualifiziert, Streicher nicht möglich, Regel 89.3(b)"),
        QStringLiteral("DGM\tDisqualifiziert, Streicher nicht möglich, Regel 69.1(b)(2)"),
        QStringLiteral("SRS\tWertung aus der Serie genommen"),
        QStringLiteral("RDG\tWiedergutmachung gewährt"),
        QStringLiteral("DNA\tNicht angereist, bei längerer Wettfahrt-Serie"),
    };
    return list;
}

// DNF clears the finish except in S classes, where the finish is kept; the five other listed codes
// always clear it.
bool ResultChecks::clearsFinish(const QString& code, QChar resultType)
{
    static const QStringList always = {QStringLiteral("DNC"), QStringLiteral("DNS"), QStringLiteral("OCS"),
                                       QStringLiteral("BFD"), QStringLiteral("DNA")};
    if (always.contains(code))
        return true;
    return code == QStringLiteral("DNF") && resultType != QLatin1Char('S');
}

// Every code not listed keeps a rank, so DSQ, RAF or ZFP may go with a rank.
bool ResultChecks::rankAllowed(const QString& code)
{
    static const QStringList without = {QStringLiteral("DNF"), QStringLiteral("OCS"), QStringLiteral("BFD"),
                                        QStringLiteral("SRS"), QStringLiteral("DNS"), QStringLiteral("DNC"),
                                        QStringLiteral("DNA"), QStringLiteral("DGM")};
    return !without.contains(code);
}

// Only these three codes take points in WiedGutPk; checkCode clears points for any other code.
bool ResultChecks::isPointsCode(const QString& code)
{
    return code == QStringLiteral("RDG") || code == QStringLiteral("SCP") || code == QStringLiteral("DPL");
}

// 0 when PKl does not parse as a class number.
int ResultChecks::classOf(const View& v) const
{
    return store::parseClassNumber(v.text(QStringLiteral("PKl")), store::kStoredClassNumber).value_or(0);
}

// An undefined class, or a class without a result type, is treated as R.
QChar ResultChecks::resultTypeOf(int classNumber) const
{
    if (!m_dm.classSettings().isDefined(classNumber))
        return QLatin1Char('R');
    const QChar type = m_dm.classSettings()[classNumber].resultType;
    return type.isNull() ? QLatin1Char('R') : type;
}

// Clears the planned rank moves so nothing from a failed check is applied.
bool ResultChecks::fail(const QString& control)
{
    m_failedControl = control;
    m_moves.clear();
    return false;
}

// For checks that refuse the whole edit rather than reset fields: the view's cancelAfterRefusal
// runs before the failure is recorded.
bool ResultChecks::refuse(View& v, const QString& control)
{
    v.cancelAfterRefusal();
    return fail(control);
}

bool ResultChecks::checkResult(View& v)
{
    m_failedControl.clear();
    m_moves.clear();
    m_closeGapCounts = false;
    m_rankClearedByCode = false;
    // The code check goes first because it may clear the rank and set m_rankClearedByCode, which
    // checkRank reads so that the gap is not planned twice; the points and finish checks also read
    // the code it stores.
    if ((v.isModified(kCode) || v.isModified(kZfp)) && !checkCode(v))
        return false;
    if (v.isModified(kPoints) && !checkPoints(v))
        return false;
    if (v.isModified(kRank) && !checkRank(v))
        return false;
    if (v.isModified(kStart) && resultTypeOf(classOf(v)) == QLatin1Char('S') && !checkStartTime(v))
        return false;
    if (v.isModified(kFinish) && !checkFinishTime(v))
        return false;
    // Any changed result field sets the Seg mark once.
    for (const QString& field : {kRank, kCode, kPoints, kZfp, kFinish, kSailed, kStart})
        if (v.isModified(field)) {
            m_rules.setMark(ResultRules::Mark::Seg);
            break;
        }
    return true;
}

void ResultChecks::resultStored()
{
    m_moves.apply();
    // The counter drops only when a gap was closed in finish order, and never below 0: 5 becomes
    // 4, while 0 stays 0.
    if (m_closeGapCounts && m_session.finishOrder && m_dm.classSettings().isDefined(m_gapClass)) {
        int& counter = m_dm.classSettings()[m_gapClass].finishCounter;
        counter = std::max(0, counter - 1);
    }
    m_closeGapCounts = false;
}

bool ResultChecks::checkCode(View& v)
{
    const QString code = upperCode(v);
    const int cls = classOf(v);
    const QChar type = resultTypeOf(cls);
    // An empty code also clears the points, which only go with RDG, SCP or DPL.
    if (code.isEmpty()) {
        v.setValue(kCode, QString());
        if (!v.text(kPoints).isEmpty())
            v.setValue(kPoints, QString());
        return true;
    }
    const auto parsed = scoring::codeFromText(code.toStdString());
    // A code must be three letters that codeFromText accepts as something other than None;
    // otherwise code and points are cleared and the check fails on EdEDNF.
    if (code.size() != 3 || !parsed || *parsed == scoring::Code::None) {
        m_prompter.error(QStringLiteral("Der eingegebener Wert \"") + code +
                         QStringLiteral("\" ist ungültig! \r\rGültige Werte sind:\rBFD, DGM, DPL, DNA, DNC, DNE, DNF, "
                                        "DNS, DSQ, OCS, RAF, RDG, SCP, SRS, ZFP oder Leereingabe.\r\rMit Doppelklick "
                                        "auf das Feld \"DNF..\" erhalten Sie eine Auswahlliste."));
        v.setValue(kCode, QString());
        v.setValue(kPoints, QString());
        return fail(QStringLiteral("EdEDNF"));
    }
    v.setValue(kCode, code);
    // Points typed in the same edit are left to the points check, which refuses them.
    if (!isPointsCode(code) && !v.text(kPoints).isEmpty() && !v.isModified(kPoints))
        v.setValue(kPoints, QString());
    // ZFP needs a count of at least 1 in ReserveS; every other code resets it to 0.
    if (code == QStringLiteral("ZFP")) {
        if (v.integer(kZfp) < 1)
            v.setValue(kZfp, 1);
    } else if (v.integer(kZfp) != 0) {
        v.setValue(kZfp, 0);
    }
    // In non-S classes a clearing code removes finish, sailed time and rank, and plans closing the
    // old rank's gap without asking. In S classes it removes start and sailed time instead, and
    // the finish stays.
    if (clearsFinish(code, type)) {
        if (type != QLatin1Char('S')) {
            for (const QString& field : {kFinish, kSailed})
                if (!v.text(field).isEmpty())
                    v.setValue(field, QString());
            if (!v.text(kRank).trimmed().isEmpty())
                v.setValue(kRank, QString());
            m_rankClearedByCode = true;
            // oldRank is the rank before this edit, so a row that had no rank plans no moves.
            const int oldRank = m_rules.oldRank().toInt();
            if (oldRank > 0)
                planGapClose(v, cls, oldRank, false);
        } else {
            for (const QString& field : {kStart, kSailed})
                if (!v.text(field).isEmpty())
                    v.setValue(field, QString());
        }
    }
    return true;
}

bool ResultChecks::checkPoints(View& v)
{
    const QString text = v.text(kPoints).trimmed();
    if (!isPointsCode(upperCode(v))) {
        if (text.isEmpty())
            return true;
        m_prompter.error(QStringLiteral("Hier können nur Werte eingegeben werden, wenn das linke Nachbar-Feld\r        "
                                        "      \"RDG\" (Wiedergutmachung) oder\r              \"SCP\" "
                                        "(Wertungsstrafe) oder\r              \"DPL\" (Discretionary Penalty) "
                                        "enthält."));
        return fail(QStringLiteral("EdEWiedGut"));
    }
    if (text.isEmpty())
        return true;
    // A negative value from decimalNumber counts as refused; an accepted value is stored with one
    // decimal in a field five wide.
    const float value = store::valuechecks::decimalNumber(m_prompter, text, store::valuechecks::Tenths);
    if (value < 0)
        return fail(QStringLiteral("EdEWiedGut"));
    v.setValue(kPoints, store::valuechecks::numberToText(value, 5, 1));
    return true;
}

// ask is true when the rank was deleted by hand and false when a code removed it; m_gapClass
// remembers the class so resultStored can lower its finish counter.
void ResultChecks::planGapClose(View& v, int classNumber, int oldRank, bool ask)
{
    const QString key = v.text(QStringLiteral("SSNr"));
    for (const RankMoves::Holder& h : m_moves.holders(classNumber, key))
        if (h.rank == oldRank)
            return; // a dead heat: the place is still held
    if (ask &&
        m_prompter.ask(MessageKind::Warning,
                       QStringLiteral("Sie haben den Rang gelöscht!\rSoll die dadurch entstandene Lücke geschlossen "
                                      "werden? \r(Die höheren Ränge werden dann um jeweils einen Platz verkleinert)"),
                       Buttons::YesNo) != Answer::Yes)
        return;
    m_moves.planClose(classNumber, key, oldRank);
    m_closeGapCounts = true;
    m_gapClass = classNumber;
}

bool ResultChecks::checkRank(View& v)
{
    const QString text = v.text(kRank).trimmed();
    const int cls = classOf(v);
    if (text.isEmpty()) {
        const int oldRank = m_rules.oldRank().toInt();
        // A rank that the code check already removed has had its gap planned, so the question is
        // not asked again.
        if (oldRank > 0 && !m_rankClearedByCode)
            planGapClose(v, cls, oldRank, true);
        return true;
    }
    // digitsOnly gets no prompter here, so this check shows its own message.
    if (!store::valuechecks::digitsOnly(nullptr, text, false)) {
        m_prompter.error(QStringLiteral("\"") + text +
                         QStringLiteral("\"  ist kein gültiger Rang!\rBitte den gesegelten Rang in Ziffern eingeben!"));
        return refuse(v, QStringLiteral("EdERang"));
    }
    const QString code = upperCode(v);
    if (!code.isEmpty() && !rankAllowed(code)) {
        m_prompter.error(QStringLiteral("Für diese Wettfahrt wurde bereits  \"") + code +
                         QStringLiteral("\"  als Ergebnis eingegeben!\rEin Rang kann nicht eingegeben werden, da kein "
                                        "Zieldurchgang vorliegt!"));
        return refuse(v, QStringLiteral("EdERang"));
    }
    const int rank = text.toInt();
    // The rank is stored without leading zeros: "07" becomes "7".
    v.setValue(kRank, QString::number(rank));
    // A rank above the class's entry count from load needs a yes, with no as the default; a class
    // number outside 1 to 16 has count 0, so any rank asks.
    const int count = cls >= 1 && cls <= 16 ? m_session.entryCounts[cls] : 0;
    if (rank > count &&
        m_prompter.askWithDefault(MessageKind::Warning,
                                  QStringLiteral("Der eingegebene Rangplatz ist grösser als die Zahl der Segler in "
                                                 "dieser Klasse!\rMöchten Sie diesen Rang trotzdem eingeben?"),
                                  Buttons::YesNo, Answer::No) != Answer::Yes)
        return refuse(v, QStringLiteral("EdERang"));
    const QString key = v.text(QStringLiteral("SSNr"));
    const auto others = m_moves.holders(cls, key);
    // The entry's own rank is left out through its key, so typing the same rank again is no clash.
    const bool clash = std::any_of(others.begin(), others.end(), [rank](const auto& h) { return h.rank == rank; });
    if (!clash)
        return true;
    // On yes a clash is kept as a dead heat. Otherwise a second yes inserts the rank and shifts
    // the others, and a no refuses the edit.
    if (m_prompter.confirm(QStringLiteral("Der eingegebene Rangplatz existiert in dieser Klasse schon! \rSoll dies "
                                          "als Totes Rennen gewertet werden? ")) == Answer::Yes)
        return true;
    if (m_prompter.confirm(QStringLiteral("Der eingegebene Rangplatz existiert in dieser Klasse schon! \rSoll dieser "
                                          "Rangplatz eingefügt werden? \r(Die nachfolgenden Ränge werden dann um "
                                          "jeweils einen Platz erhöht)")) != Answer::Yes)
        return refuse(v, QStringLiteral("EdERang"));
    m_moves.planInsert(cls, key, rank, count);
    return true;
}

QString ResultChecks::classStart(int classNumber, bool store)
{
    store::Table& klassen = m_dm.table(store::TableId::Klassen);
    const auto id = klassen.findKey({classNumber});
    if (!id || m_session.race < 1)
        return kNoStart;
    const int field = klassen.def().fieldIndex(QStringLiteral("StartZeit"));
    QString starts = klassen.row(*id)->at(field).toString();
    // StartZeit holds one 8-character slot per race. When store is set, a string shorter than 15
    // slots is replaced in full by 15 no-start slots. Race 2 reads characters 8 to 15, and a
    // missing slot gives the no-start value.
    if (starts.size() < 120 && store) {
        starts = kNoStart.repeated(15);
        store::Row row = *klassen.row(*id);
        row[field] = starts;
        klassen.update(*id, row);
    }
    const QString start = starts.mid((m_session.race - 1) * 8, 8);
    return start.size() < 8 ? kNoStart : start;
}

QString ResultChecks::sailedTime(const QString& start, const QString& finish)
{
    if (isEmptyTime(start) || isEmptyTime(finish))
        return QString();
    const scoring::TimeDifference diff = scoring::timeDifference(start.toStdString(), finish.toStdString());
    // The negative-time message shows only while negativeTimeAllowed is set and then switches it
    // off; the text returned is whatever timeDifference gives.
    if (diff.negative && m_session.negativeTimeAllowed) {
        m_session.negativeTimeAllowed = false;
        m_prompter.error(QStringLiteral("Die errechnete gesegelte Zeit hat einen negativen Wert!\rDie gesegelte Zeit "
                                        "wurde deshalb auf 00:00:00 gesetzt!\r\rBitte überprüfen Sie die eingegebene "
                                        "Zielzeit des Seglers und\rdie Startzeit bzw. den Zeitversatz für diese Klasse "
                                        "und Wettfahrt."));
    }
    return QString::fromStdString(diff.text);
}

namespace {

// The format checks shared by the finish and the individual start time; the text of the hour
// message differs. Empty text when the time is valid.
bool timeFormatOk(platform::Prompter& prompter, const QString& text, int maxHours, const QString& hourMessage)
{
    // Each failed check shows a warning; only the hour message differs between callers, and a
    // result outside the listed cases also fails.
    switch (scoring::checkTimeText(text.toStdString(), maxHours)) {
    case scoring::TimeTextCheck::Valid:
        return true;
    case scoring::TimeTextCheck::Malformed:
        prompter.warning(QStringLiteral("Der eingegebene Wert \"") + text +
                         QStringLiteral("\" stellt keine gültige Zeit dar!\rStunden, Minuten und Sekunden müssen "
                                        "zweistellig eingegeben werden."));
        return false;
    case scoring::TimeTextCheck::HoursTooLarge:
        prompter.warning(QStringLiteral("Der eingegebene Wert \"") + text + hourMessage);
        return false;
    case scoring::TimeTextCheck::MinutesOrSecondsTooLarge:
        prompter.warning(QStringLiteral("Der eingegebene Wert \"") + text +
                         QStringLiteral("\" stellt keine gültige Zeit dar!\rMinuten bzw. Sekunden dürfen den Wert 59 "
                                        "nicht überschreiten."));
        return false;
    }
    return false;
}

// A time typed as digits alone ("113805") is stored with its separators.
QString timeOfDigits(View& v, const QString& field, bool minutesAndSeconds)
{
    const QString typed = v.text(field).trimmed();
    // minutesAndSeconds is passed on to timeTextOfDigits; the field is written only when the text
    // changes, and the view's text is returned.
    const QString text = QString::fromStdString(scoring::timeTextOfDigits(typed.toStdString(), minutesAndSeconds));
    if (text != typed)
        v.setValue(field, text);
    return v.text(field);
}

} // namespace

bool ResultChecks::checkFinishTime(View& v)
{
    // Finish times are not checked until the session is ready.
    if (!m_session.ready)
        return true;
    const int cls = classOf(v);
    const QChar type = resultTypeOf(cls);
    const QString text = timeOfDigits(v, kFinish, type == QLatin1Char('Z'));
    const auto clearTimes = [&v] {
        v.setValue(kFinish, QString());
        v.setValue(kSailed, QString());
    };
    if (isEmptyTime(text)) {
        if (!v.text(kFinish).isEmpty() || !v.text(kSailed).isEmpty())
            clearTimes();
        return true;
    }
    const QString code = upperCode(v);
    // A code that clears the finish turns a typed finish into an error; in S classes only the five
    // start codes do this, not DNF.
    if (!code.isEmpty() && clearsFinish(code, type)) {
        m_prompter.error(QStringLiteral("Für diese Wettfahrt wurde bereits  \"") + code +
                         QStringLiteral("\"  als Ergebnis eingegeben!\rEine Gestoppte Zeit kann nicht eingegeben "
                                        "werden, da kein Zieldurchgang vorliegt!"));
        clearTimes();
        return fail(QStringLiteral("EdEGestZt"));
    }
    // Clock types U and S allow hours up to kClockMaxHours, and the other types up to
    // kStopWatchMaxHours.
    const bool clock = type == QLatin1Char('U') || type == QLatin1Char('S');
    const QString hours =
        QStringLiteral("\" stellt keine gültige Uhrzeit dar!\rFür die Ergebnisart \"Uhrzeit/Funkuhr\" darf die "
                       "Stundenzahl max. 23 sein.\rFür mehrtägige Wettfahrten bitte eine Stoppuhr verwenden.\rDie "
                       "gestoppte Zeit kann bis zu 99 Stunden betragen.");
    if (!timeFormatOk(m_prompter, text, clock ? scoring::kClockMaxHours : scoring::kStopWatchMaxHours, hours)) {
        clearTimes();
        return fail(QStringLiteral("EdEGestZt"));
    }
    QString start;
    // Outside S classes the start always comes from the class and is written into the row; S
    // classes use the row's own start.
    if (type != QLatin1Char('S')) {
        start = classStart(cls, true);
        if (v.text(kStart) != start)
            v.setValue(kStart, start);
        // A U class without a start warns only once, until load re-arms clockStartWarning.
        if (type == QLatin1Char('U') && start == kNoStart && m_session.clockStartWarning) {
            m_session.clockStartWarning = false;
            m_prompter.warning(QStringLiteral("Für die Klasse %1 wurde als Ergebnisart \"Uhrzeit\" definiert!\rBitte "
                                              "geben Sie die Startzeit für diese Klasse und Wettfahrt ein.\r(Menü "
                                              "\"Bearbeiten / Startzeit eingeben\")")
                                   .arg(cls));
        }
    } else {
        start = v.text(kStart);
    }
    // Outside a load each finish entry re-arms the negative-time message; during a load it stays
    // at one showing.
    if (!m_session.loading)
        m_session.negativeTimeAllowed = true;
    v.setValue(kSailed, sailedTime(start, text));
    // In Z and U classes, an equal finish time of another numbered entry of the same class asks
    // once about a dead heat. A no refuses the edit, and later matches are not asked about.
    if (type == QLatin1Char('Z') || type == QLatin1Char('U')) {
        const store::Table& segler = m_dm.table(store::TableId::Segler);
        const store::TableDef& d = segler.def();
        const int pkl = d.fieldIndex(QStringLiteral("PKl"));
        const int finish = d.fieldIndex(kFinish);
        const int count = d.fieldIndex(QStringLiteral("Count"));
        const int key = d.fieldIndex(QStringLiteral("SSNr"));
        const QString own = v.text(QStringLiteral("SSNr"));
        for (const auto& [id, row] : segler.rows()) {
            if (row[pkl].toString().toInt() != cls || row[count].toInt() < 1 || row[finish].toString() != text ||
                row[key].toString() == own)
                continue;
            if (m_prompter.confirm(QStringLiteral("Die eingegebene Zeit existiert in dieser Klasse schon! \rSoll dies "
                                                  "als Totes Rennen gewertet werden? ")) != Answer::Yes)
                return refuse(v, QStringLiteral("EdEGestZt"));
            break;
        }
    }
    return true;
}

// Called only for S classes; the typed digits are read as hours, minutes and seconds rather than
// as minutes and seconds.
bool ResultChecks::checkStartTime(View& v)
{
    const QString text = timeOfDigits(v, kStart, false);
    const QString code = upperCode(v);
    const auto clearTimes = [&v] {
        v.setValue(kStart, QString());
        v.setValue(kSailed, QString());
    };
    static const QStringList notStarted = {QStringLiteral("OCS"), QStringLiteral("BFD"), QStringLiteral("DNS"),
                                           QStringLiteral("DNC"), QStringLiteral("DNA")};
    if (isEmptyTime(text)) {
        if (!v.text(kStart).isEmpty() || !v.text(kSailed).isEmpty())
            clearTimes();
        return true;
    }
    // Codes for a boat that did not start refuse a start time; DNF does not.
    if (notStarted.contains(code)) {
        m_prompter.error(QStringLiteral("Für diese Wettfahrt wurde bereits  \"") + code +
                         QStringLiteral("\"  als Ergebnis eingegeben!\rEine Startzeit kann nicht eingegeben werden, da "
                                        "dies Boot nicht gestartet ist!"));
        clearTimes();
        return fail(QStringLiteral("EdEIndStartZt"));
    }
    const QString hours =
        QStringLiteral("\" stellt keine gültige Uhrzeit dar!\rFür die Startzeit darf die Stundenzahl max. 23 sein.");
    if (!timeFormatOk(m_prompter, text, scoring::kClockMaxHours, hours)) {
        clearTimes();
        return fail(QStringLiteral("EdEIndStartZt"));
    }
    const QString finish = v.text(kFinish);
    if (!m_session.loading)
        m_session.negativeTimeAllowed = true;
    // The sailed time is worked out only when the row has a finish.
    v.setValue(kSailed, isEmptyTime(finish) ? QString() : sailedTime(text, finish));
    return true;
}

} // namespace entry
