#pragma once

#include "store/ChangeLog.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {
class Prompter;
class FileDialogs;
} // namespace platform

namespace store {
class DataModule;
}

namespace shell {

// "Bearbeiten - Rückgängig / Wiederholen" and the "Änderungsprotokoll" window: the journal's
// actions newest first, filtered by class, race, boat and time, with a reason for each; undo of a
// chosen action, "Stand vom ... wiederherstellen", and the export as text or PDF.
class ChangeLogPresenter : public QObject {
    Q_OBJECT
public:
    ChangeLogPresenter(store::DataModule& dm, platform::Prompter& prompter, platform::FileDialogs& dialogs);

    // Called before the tables change (pending edits are finished) and after they did (the tabs show
    // the tables anew); both optional.
    void setHooks(std::function<bool()> before, std::function<void()> after)
    {
        m_before = std::move(before);
        m_after = std::move(after);
    }

    // The menu commands; each is one new action of the journal.
    bool canUndo() const;
    bool canRedo() const;
    // "Rückgängig: Ergebnis gespeichert" for the tool tip; empty when there is nothing.
    QString undoCaption() const;
    QString redoCaption() const;
    void undo();
    void redo();

    // The window.
    void show();
    void hide();
    bool isVisible() const { return m_visible; }
    void refresh();
    const std::vector<store::ChangeLogEntry>& entries() const { return m_entries; }
    QStringList row(int index) const;
    static QStringList columnTitles() { return store::changelog::columnTitles(); }

    // Filters: a class (0 all), a race (0 all), a sail number, a time from which on ("13.06.2026
    // 14:00"; empty: all). A time that is none says so and keeps the filter as it was.
    QStringList classChoices() const; // "Alle Klassen", "1 Opti", ...
    void setClassFilter(int classNumber);
    void setRaceFilter(int race);
    void setSailFilter(const QString& sailNumber);
    bool setSinceFilter(const QString& text);
    const store::ChangeLogFilter& filter() const { return m_filter; }

    void select(int index);
    int selected() const { return m_selected; }
    // The reason of the chosen action, added afterwards.
    void setReason(const QString& reason);
    // The reason of the next action, typed before it.
    void setNextReason(const QString& reason);

    // Takes back the chosen action (asks first when its rows changed since).
    void undoSelected();
    // Brings the regatta back to the state right after the chosen action, as one new action.
    void restoreSelected();

    void exportText();
    void exportPdf();
    // Lays out the entries as a printed list and gives the PDF (from the window program's printing).
    using PdfMaker = std::function<QByteArray(const std::vector<store::ChangeLogEntry>& entries, const QString& regatta,
                                              const QString& filterText)>;
    void setPdfMaker(PdfMaker maker) { m_pdf = std::move(maker); }
    // "Aktionen: Klasse 3, ab 13.06.2026 14:00:00; neueste zuerst"
    QString filterText() const;
    QString regattaName() const;

signals:
    // The list or the selection changed.
    void changed();
    // An action was stored: what undo and redo would do may have changed.
    void actionStored();

private:
    bool begin();
    void finish(const QString& message, bool done, bool scoringNeeded);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    std::function<bool()> m_before;
    std::function<void()> m_after;
    store::ChangeLogFilter m_filter;
    std::vector<store::ChangeLogEntry> m_entries;
    int m_selected = -1;
    bool m_visible = false;
    QString m_exportFolder;
    PdfMaker m_pdf;
};

} // namespace shell
