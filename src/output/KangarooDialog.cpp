/*
 * Drives the kangaroo start dialog: open finds the kangaroo class and restores the kept settings,
 * the edit and spin handlers store the duration and race, and the exit handler checks the duration
 * text. BtnStartClick builds the sheet and its display lines inside the error guard, and output
 * sends that sheet to the preview or the printer only while it is printable. Each change to an
 * input clears the computed list, so only a list built from the values shown can go out; changed()
 * tells the window to refresh.
 */
#include "output/KangarooDialog.h"

#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"

namespace output {

namespace {

// The field's text without the blanks of its edit mask.
QString digitsOf(const QString& text)
{
    // Underscores become spaces so that trimmed drops mask blanks at the ends only, e.g. "_1:30"
    // gives "1:30"; a blank inside stays.
    QString t = text;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t.trimmed();
}

} // namespace

KangarooDialog::KangarooDialog(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                               KangarooOutput& output, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_report(report)
    , m_output(output)
{}

bool KangarooDialog::open(const KangarooSettings& kept)
{
    m_class = 0;
    m_className.clear();
    clearList();
    const auto n = kangarooClass(m_dm);
    if (!n) {
        m_prompter.warning(noKangarooClassMessage());
        return false;
    }
    m_class = *n;
    m_className = m_dm.classSettings()[*n].name;
    m_duration = kept.duration;
    m_durationChanged = false;
    m_race = std::clamp(kept.race, 1, 15);
    // The kept flag counts only if the stored text still parses to a positive number of seconds.
    m_durationValid = kept.durationValid == 1 && scoring::kangarooDuration(m_duration.toStdString()).value_or(0) > 0;
    m_copies = 1;
    emit changed();
    return true;
}

KangarooSettings KangarooDialog::close()
{
    clearList();
    return {m_duration, m_race, m_durationValid ? 1 : 0};
}

void KangarooDialog::clearList()
{
    m_lines.clear();
    m_sheet = {};
    m_printable = false;
    m_zeroBoatNote = false;
}

void KangarooDialog::EdUWfDauerChange(const QString& text)
{
    if (text == m_duration)
        return;
    m_duration = text;
    m_durationChanged = true;
    // Only a list computed from the values shown can be printed.
    clearList();
    emit changed();
}

void KangarooDialog::SpinUWfNrChange(int race)
{
    race = std::clamp(race, 1, 15);
    if (race == m_race)
        return;
    m_race = race;
    clearList();
    emit changed();
}

void KangarooDialog::EdUWfDauerExit()
{
    if (!m_durationChanged)
        return;
    m_durationChanged = false;
    clearList();
    const QString text = digitsOf(m_duration);
    const bool empty = text.isEmpty() || text == QLatin1String(":");
    if (empty || text == QLatin1String("00:00")) {
        // Nothing to start from, without a message.
        m_duration.clear();
        m_durationValid = false;
    } else if (text.size() == 5 && text.at(3) >= QLatin1Char('6') && text.at(3) <= QLatin1Char('9')) {
        m_prompter.error(QStringLiteral("Ungültige Eingabe!\rDer Minutenwert darf 59 nicht übersteigen!"));
        m_duration.clear();
        m_durationValid = false;
        emit focusDuration();
    } else if (!scoring::kangarooDuration(text.toStdString())) {
        // A duration with a digit missing would be read as another one.
        m_prompter.error(QStringLiteral("Ungültige Eingabe!\rBitte geben Sie die geplante Dauer der Wettfahrt "
                                        "vollständig mit Stunden und Minuten ein (hh:mm)."));
        m_durationValid = false;
        emit focusDuration();
    } else {
        m_duration = text;
        m_durationValid = true;
    }
    emit changed();
}

void KangarooDialog::BtnStartClick()
{
    clearList();
    // The duration is parsed again here, so a class of 0 or an unaccepted duration leaves the list
    // empty and output disabled.
    const int seconds = scoring::kangarooDuration(digitsOf(m_duration).toStdString()).value_or(0);
    if (m_class == 0 || !m_durationValid || seconds <= 0) {
        emit changed();
        return;
    }
    m_report.guard(platform::errorstep::kMakeKangarooList,
                   [&] { m_sheet = kangarooSheet(m_dm, m_class, m_race, digitsOf(m_duration), seconds); });
    m_lines = kangarooLines(m_sheet.list);
    m_printable = m_sheet.list.printable();
    // The note shows only when at least one line exists and no boat was rejected.
    m_zeroBoatNote = m_sheet.list.rejected.empty() && !m_sheet.list.lines.empty();
    emit changed();
    if (const QString problems = kangarooProblems(m_sheet.list); !problems.isEmpty())
        m_prompter.warning(problems);
    else if (m_sheet.list.lines.empty())
        m_prompter.warning(
            QStringLiteral("Für die Känguruh-Klasse %1 - %2 ist kein Boot gemeldet.").arg(m_class).arg(m_className));
}

void KangarooDialog::output(bool print)
{
    // Output needs a printable list from a Start made after the last input change.
    if (!m_printable)
        return;
    m_report.guard(platform::errorstep::kOutputKangarooList, [&] {
        if (print)
            m_output.print(m_sheet, m_copies);
        else
            m_output.preview(m_sheet);
    });
    // The copy count falls back to 1 after every preview or print.
    m_copies = 1;
    emit changed();
}

} // namespace output
