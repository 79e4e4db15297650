/*
 * Drives the undo and redo commands and the change-log window over the data module's journal.
 * Every command that changes tables first calls begin(), which needs an open journal and a passing
 * before hook. It then runs a store::History operation and ends in finish(), which reports the
 * outcome, calls the after hook on success and rebuilds the list. refresh() reloads the filtered
 * entries, keeps the selection on the same action id and emits changed; show, the filter setters
 * and setReason all end in it. Exports go through a save dialog and an OutputWriter that must
 * grant the write first.
 */
#include "ChangeLogPresenter.h"

#include "platform/FileDialogs.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/History.h"
#include "store/OutputWriter.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;

ChangeLogPresenter::ChangeLogPresenter(store::DataModule& dm, platform::Prompter& prompter,
                                       platform::FileDialogs& dialogs)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
{
    // The journal's stored-action callback becomes the actionStored signal, so listeners can ask
    // canUndo, canRedo and the captions again.
    m_dm.journal().setActionStored([this] { emit actionStored(); });
}

bool ChangeLogPresenter::canUndo() const
{
    // A closed journal answers false without building a History; otherwise a History is built for
    // this single query.
    return m_dm.journal().isOpen() && store::History(m_dm).nextUndo().has_value();
}

bool ChangeLogPresenter::canRedo() const
{
    return m_dm.journal().isOpen() && store::History(m_dm).nextRedo().has_value();
}

QString ChangeLogPresenter::undoCaption() const
{
    const auto next = m_dm.journal().isOpen() ? store::History(m_dm).nextUndo() : std::nullopt;
    return next ? QStringLiteral("Rückgängig: %1").arg(next->title) : QString();
}

QString ChangeLogPresenter::redoCaption() const
{
    const auto next = m_dm.journal().isOpen() ? store::History(m_dm).nextRedo() : std::nullopt;
    return next ? QStringLiteral("Wiederholen: %1").arg(next->title) : QString();
}

bool ChangeLogPresenter::begin()
{
    if (!m_dm.journal().isOpen())
        return false;
    // With no before hook the command may go ahead; a before hook that returns false stops it
    // before History is touched.
    return !m_before || m_before();
}

void ChangeLogPresenter::finish(const QString& message, bool done, bool scoringNeeded)
{
    // A failure is always shown as a warning. A success is shown only when the outcome names
    // classes to score, and otherwise stays silent.
    if (!done)
        m_prompter.warning(message);
    else if (scoringNeeded)
        m_prompter.information(message);
    // The after hook runs only on success, but refresh runs in every case, so the list shows the
    // journal as it now stands.
    if (done && m_after)
        m_after();
    refresh();
}

namespace {

// Turns the prompter into History's yes/no question. No is the default button, so only an explicit
// Yes lets History go on.
store::History::Ask askWith(platform::Prompter& prompter)
{
    return [&prompter](const QString& question) {
        return prompter.askWithDefault(MessageKind::Warning, question, Buttons::YesNo, Answer::No) == Answer::Yes;
    };
}

} // namespace

void ChangeLogPresenter::undo()
{
    if (!begin())
        return;
    const auto outcome = store::History(m_dm).undo(askWith(m_prompter));
    finish(outcome.message, outcome.done, !outcome.classesToScore.empty());
}

void ChangeLogPresenter::redo()
{
    if (!begin())
        return;
    const auto outcome = store::History(m_dm).redo(askWith(m_prompter));
    finish(outcome.message, outcome.done, !outcome.classesToScore.empty());
}

void ChangeLogPresenter::show()
{
    m_visible = true;
    refresh();
}

void ChangeLogPresenter::hide()
{
    m_visible = false;
    emit changed();
}

void ChangeLogPresenter::refresh()
{
    // Keeps the id of the selected action before the list is rebuilt; a selection of -1 or out of
    // range gives 0.
    const long long chosen =
        m_selected >= 0 && m_selected < static_cast<int>(m_entries.size()) ? m_entries[m_selected].action.id : 0;
    // With the journal closed, the list becomes empty.
    m_entries =
        m_dm.journal().isOpen() ? store::changeLog(m_dm.journal(), m_filter) : std::vector<store::ChangeLogEntry>();
    m_selected = -1;
    // The selection follows the action's id rather than its index: index 2 holding id 57 becomes
    // index 0 if 57 now comes first. If the filter now hides id 57, nothing is selected.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].action.id == chosen)
            m_selected = static_cast<int>(i);
    emit changed();
}

QStringList ChangeLogPresenter::row(int index) const
{
    // An index outside the list gives an empty row rather than failing.
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return {};
    return store::changelog::columns(m_entries[static_cast<size_t>(index)]);
}

QStringList ChangeLogPresenter::classChoices() const
{
    // The first choice stands for no class filter. The classes follow as "number name", in the
    // order klassen.order gives for an empty index name.
    QStringList choices{QStringLiteral("Alle Klassen")};
    const store::Table& klassen = m_dm.table(store::TableId::Klassen);
    if (!klassen.isOpen())
        return choices;
    const int nr = klassen.def().fieldIndex(QStringLiteral("KlNr"));
    const int name = klassen.def().fieldIndex(QStringLiteral("KlName"));
    for (const store::RowId id : klassen.order(QString()))
        choices << QStringLiteral("%1 %2").arg(klassen.value(id, nr).toInt()).arg(klassen.value(id, name).toString());
    return choices;
}

void ChangeLogPresenter::setClassFilter(int classNumber)
{
    m_filter.classNumber = classNumber;
    refresh();
}

void ChangeLogPresenter::setRaceFilter(int race)
{
    m_filter.race = race;
    refresh();
}

void ChangeLogPresenter::setSailFilter(const QString& sailNumber)
{
    m_filter.sailNumber = sailNumber.trimmed();
    refresh();
}

bool ChangeLogPresenter::setSinceFilter(const QString& text)
{
    // Blank text clears the time filter by setting an invalid QDateTime, and always succeeds.
    if (text.trimmed().isEmpty()) {
        m_filter.since = QDateTime();
        refresh();
        return true;
    }
    const auto time = store::changelog::parseTime(text);
    // A time that cannot be read leaves the previous filter and the list unchanged, and returns
    // false.
    if (!time) {
        m_prompter.warning(QStringLiteral("Die Zeit \"%1\" ist unverständlich.\rBitte geben Sie sie so ein: "
                                          "\"13.06.2026 14:05\" oder nur \"14:05\" für heute.")
                               .arg(text));
        return false;
    }
    m_filter.since = *time;
    refresh();
    return true;
}

void ChangeLogPresenter::select(int index)
{
    // Any index outside the list clears the selection to -1.
    m_selected = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
    emit changed();
}

void ChangeLogPresenter::setReason(const QString& reason)
{
    // Without a selection nothing is stored. Otherwise the reason goes under the action's id, the
    // group is marked modified and the list is rebuilt to show the new reason.
    if (m_selected < 0)
        return;
    m_dm.journal().setReason(m_entries[static_cast<size_t>(m_selected)].action.id, reason.trimmed());
    m_dm.markModified();
    refresh();
}

void ChangeLogPresenter::setNextReason(const QString& reason)
{
    // The reason is only held as pending in the journal, so no refresh is needed here.
    m_dm.journal().setPendingReason(reason.trimmed());
}

void ChangeLogPresenter::undoSelected()
{
    // The selection is checked before begin(), so the before hook never runs when nothing is
    // chosen.
    if (m_selected < 0) {
        m_prompter.information(QStringLiteral("Bitte wählen Sie zuerst eine Aktion in der Liste."));
        return;
    }
    if (!begin())
        return;
    const auto outcome =
        store::History(m_dm).undoAction(m_entries[static_cast<size_t>(m_selected)].action.id, askWith(m_prompter));
    finish(outcome.message, outcome.done, !outcome.classesToScore.empty());
}

void ChangeLogPresenter::restoreSelected()
{
    if (m_selected < 0) {
        m_prompter.information(QStringLiteral("Bitte wählen Sie zuerst die Aktion, deren Stand wiederhergestellt "
                                              "werden soll."));
        return;
    }
    // The restore is keyed on the chosen action's time, not on its id.
    const QDateTime time = m_entries[static_cast<size_t>(m_selected)].action.time;
    const QString question =
        QStringLiteral("Den Stand vom %1 wiederherstellen?\r\rAlle späteren Änderungen werden zurückgenommen; "
                       "das lässt sich mit \"Rückgängig\" wieder aufheben.")
            .arg(store::History::timeText(time));
    // The confirmation is asked before begin(), so answering No never runs the before hook.
    if (m_prompter.askWithDefault(MessageKind::Confirmation, question, Buttons::YesNo, Answer::No) != Answer::Yes)
        return;
    if (!begin())
        return;
    const auto outcome = store::History(m_dm).restore(time);
    finish(outcome.message, outcome.done, !outcome.classesToScore.empty());
}

void ChangeLogPresenter::exportText()
{
    const auto chosen = m_dialogs.saveFile({QStringLiteral("Änderungsprotokoll als Text speichern..."),
                                            QStringLiteral("Textdatei (*.txt)|*.txt"), m_exportFolder,
                                            QStringLiteral("Änderungsprotokoll.txt")});
    // A cancelled dialog or an empty file name ends the export silently.
    if (!chosen || chosen->isEmpty())
        return;
    store::OutputWriter writer(m_prompter);
    if (writer.mayWrite(*chosen) != store::OutputWriter::Permission::Granted)
        return;
    // The folder is remembered only after the write was granted, and it becomes the start folder
    // of the next save dialog.
    m_exportFolder = QFileInfo(*chosen).absolutePath();
    writer.write(*chosen, store::changelog::text(m_entries).toUtf8(),
                 QStringLiteral("Das Änderungsprotokoll konnte nicht gespeichert werden."));
}

void ChangeLogPresenter::exportPdf()
{
    // Without a maker set through setPdfMaker, the export is refused with a warning before any
    // dialog opens.
    if (!m_pdf) {
        m_prompter.warning(QStringLiteral("Das Änderungsprotokoll kann hier nicht als PDF gespeichert werden."));
        return;
    }
    const auto chosen = m_dialogs.saveFile({QStringLiteral("Änderungsprotokoll als PDF speichern..."),
                                            QStringLiteral("PDF-Datei (*.pdf)|*.pdf"), m_exportFolder,
                                            QStringLiteral("Änderungsprotokoll.pdf")});
    if (!chosen || chosen->isEmpty())
        return;
    store::OutputWriter writer(m_prompter);
    if (writer.mayWrite(*chosen) != store::OutputWriter::Permission::Granted)
        return;
    m_exportFolder = QFileInfo(*chosen).absolutePath();
    writer.write(*chosen, m_pdf(m_entries, regattaName(), filterText()),
                 QStringLiteral("Das Änderungsprotokoll konnte nicht gespeichert werden."));
}

QString ChangeLogPresenter::filterText() const
{
    QStringList filters;
    // A class or race of 0, an empty sail number and an invalid time each add nothing. For
    // example, class 3 and race 2 give "Aktionen: Klasse 3, Wf 2; neueste zuerst".
    if (m_filter.classNumber)
        filters << QStringLiteral("Klasse %1").arg(m_filter.classNumber);
    if (m_filter.race)
        filters << QStringLiteral("Wf %1").arg(m_filter.race);
    if (!m_filter.sailNumber.isEmpty())
        filters << QStringLiteral("Segel-Nr. %1").arg(m_filter.sailNumber);
    if (m_filter.since.isValid())
        filters << QStringLiteral("ab %1").arg(store::History::timeText(m_filter.since));
    return filters.isEmpty() ? QStringLiteral("Alle Aktionen, neueste zuerst")
                             : QStringLiteral("Aktionen: %1; neueste zuerst").arg(filters.join(QStringLiteral(", ")));
}

QString ChangeLogPresenter::regattaName() const
{
    const store::Table& header = m_dm.table(store::TableId::Regatta);
    // No open Regatta table, or no row in it, gives an empty name; otherwise RegName is taken from
    // the first row in the table's order.
    if (!header.isOpen() || header.rowCount() == 0)
        return {};
    return header.value(header.order(QString()).front(), header.def().fieldIndex(QStringLiteral("RegName"))).toString();
}

} // namespace shell
