#pragma once

#include <QString>
#include <array>
#include <functional>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
class View;
} // namespace store

namespace entry {

// The dialog TDlgStartZt: per class, the start time (clock-time classes) or the time offset
// (stop-watch classes) of the race open on the result tab. OK writes the values into the class
// records and recomputes the sailed times of the entries the result tab shows.
class StartTimeDialog {
public:
    struct Row {
        int classNumber = 0;
        QString label; // number, two blanks, class name
        QString text;  // "hh:mm:ss"
        bool enabled = false;
    };

    // Stores one edited entry of the result view so that its race result follows (the result
    // tab's store). Returns false when a record rule refused it.
    using EntryStore = std::function<bool(store::View& seg)>;

    StartTimeDialog(store::DataModule& dm, platform::Prompter& prompter);

    // How the result tab stores an entry; without one the entry is posted as it is.
    void setEntryStore(EntryStore store) { m_entryStore = std::move(store); }

    static QString caption() { return QStringLiteral(" Startzeit"); }
    static QString hint();
    static QString okHint() { return QStringLiteral("Eingegebene Werte übernehmen."); }
    static QString cancelHint() { return QStringLiteral("Eingegebene Werte und Änderungen verwerfen."); }

    // Fills the rows from the class records for race 1..15.
    void open(int race);
    int race() const { return m_race; }
    QString title() const;
    const std::array<Row, 15>& rows() const { return m_rows; }
    void setText(int classNumber, const QString& text);

    // OK. Checks every enabled row first: a malformed time is told to the user and nothing is
    // stored (returns false, focusRow() names the row). Then the class records are written and,
    // when result entry is ready, the entries of the result view are recomputed.
    bool accept(bool resultEntryReady);
    int focusRow() const { return m_focusRow; }

    // The eight characters of a race in a class's StartZeit; "00:00:00" when the list is not full.
    static QString startValue(const QString& startZeit, int race);
    // StartZeit with one race set (a short list becomes fifteen "00:00:00" first).
    static QString withStartValue(const QString& startZeit, int race, const QString& value);

private:
    bool checkRow(const Row& row);
    void storeClasses();
    void recomputeEntries();

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    EntryStore m_entryStore;
    std::array<Row, 15> m_rows{};
    int m_race = 0;
    int m_focusRow = 0;
};

} // namespace entry
