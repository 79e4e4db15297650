/*
 * Fills fifteen boxes from class settings 1 to 15 for one purpose, then writes the ticks back into
 * that purpose's flag of each class. open must come first because it sets m_purpose and the boxes
 * that accept reads; setChecked changes the ticks in between. flagOf picks the flag by purpose, so
 * reading in open and writing in accept use the same field.
 */
#include "MultiClassPresenter.h"

#include "store/ClassSettings.h"

#include <QStringList>

namespace workspace {

namespace {

// Returns a reference so the same selection serves both reading and assignment. Protocol is
// reached through default.
bool& flagOf(store::ClassSetting& c, MultiClassPresenter::Purpose purpose)
{
    switch (purpose) {
    case MultiClassPresenter::Purpose::Results:
        return c.chosenForResults;
    case MultiClassPresenter::Purpose::Printing:
        return c.chosenForPrinting;
    default:
        return c.chosenForProtocol;
    }
}

} // namespace

void MultiClassPresenter::open(Purpose purpose, bool primaryOnly)
{
    m_purpose = purpose;
    for (int n = 1; n <= 15; ++n) {
        store::ClassSetting& c = m_settings[n];
        Box& box = m_boxes[n - 1];
        box.caption = QStringLiteral("%1  %2").arg(n).arg(c.name);
        box.checked = flagOf(c, purpose);
        const bool primary = c.kind == QLatin1Char('P');
        // The conditional binds looser than ||. For results, or printing with primaryOnly, only
        // defined classes of kind 'P' are enabled; otherwise any defined class is. Example:
        // protocol with a defined non-primary class gives enabled.
        box.enabled = c.defined &&
                      (purpose == Purpose::Results || (purpose == Purpose::Printing && primaryOnly) ? primary : true);
    }
}

QString MultiClassPresenter::heading() const
{
    switch (m_purpose) {
    case Purpose::Results:
        return QStringLiteral("Ergebnisse für Klassen . .");
    case Purpose::Printing:
        return QStringLiteral("Drucklisten / Dateiausgaben für Klassen . .");
    default:
        return QStringLiteral("Wf-Protokoll für Klassen . .");
    }
}

QString MultiClassPresenter::hint() const
{
    switch (m_purpose) {
    case Purpose::Results:
        return QStringLiteral("Klassen auswählen, für die in dieser Wettfahrt Ergebnisse eingegeben werden sollen.");
    case Purpose::Printing:
        return QStringLiteral("Klassen auswählen, die gedruckt oder die in Dateien gespeichert werden sollen.");
    default:
        return QStringLiteral("Klassen auswählen, für die ein Wf-Protokoll eingegeben werden sollen.");
    }
}

QString MultiClassPresenter::accept()
{
    QStringList chosen;
    // Reset on every accept so values from an earlier choice do not carry over.
    m_groupScoredChosen = false;
    m_firstChosen = 0;
    for (int n = 1; n <= 15; ++n) {
        store::ClassSetting& c = m_settings[n];
        // A disabled box cannot be ticked; its class stays out of the choice.
        const bool on = m_boxes[n - 1].checked && m_boxes[n - 1].enabled;
        flagOf(c, m_purpose) = on;
        if (!on)
            continue;
        chosen << QString::number(n);
        // The loop ascends, so this is the lowest chosen class number.
        if (m_firstChosen == 0)
            m_firstChosen = n;
        if (m_purpose == Purpose::Results && c.groupScoring)
            m_groupScoredChosen = true;
    }
    // Example: boxes 2 and 5 ticked gives "2, 5"; no ticks gives an empty text and firstChosen 0.
    return chosen.join(QStringLiteral(", "));
}

} // namespace workspace
