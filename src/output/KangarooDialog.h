#pragma once

#include "output/KangarooList.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform
namespace store {
class DataModule;
}

namespace output {

// Where the start list goes: the preview window and the printer. The printed lists fill it.
class KangarooOutput {
public:
    virtual ~KangarooOutput() = default;
    virtual void preview(const KangarooSheet& sheet) = 0;
    virtual void print(const KangarooSheet& sheet, int copies) = 0;
};

// What the dialog keeps in the settings file (section Kaenguruh): the duration text, the race and
// whether the duration was accepted.
struct KangarooSettings {
    QString duration;      // WfDauer
    int race = 1;          // WfNr
    int durationValid = 0; // TagWfDauer
};

// The dialog "Känguruh-Start" (`TKaenguruh`): the kangaroo class, the planned duration and the race,
// the computed start list, its preview and printing. The window shows what this exposes and
// forwards its events here.
class KangarooDialog : public QObject {
    Q_OBJECT
public:
    KangarooDialog(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                   KangarooOutput& output, QObject* parent = nullptr);

    // Opening: finds the kangaroo class and takes the kept settings. False, after the warning, when
    // the regatta has no kangaroo class: the dialog is not shown then.
    bool open(const KangarooSettings& kept);
    // Closing: what goes back into the settings file.
    KangarooSettings close();

    int classNumber() const { return m_class; }
    const QString& className() const { return m_className; }

    // "Geplante WF-Dauer" (`EdUWfDauer`), "hh:mm".
    const QString& duration() const { return m_duration; }
    void EdUWfDauerChange(const QString& text);
    void EdUWfDauerExit();
    // "Wf-Nr" (`SpinUWfNr`), 1 to 15.
    int race() const { return m_race; }
    void SpinUWfNrChange(int race);
    // "Anzahl Drucklisten" (`SpinUKopie`), 1 to 99.
    int copies() const { return m_copies; }
    void setCopies(int copies) { m_copies = std::clamp(copies, 1, 99); }

    // The list (`lbKaenguruh`) and the zero-boat note (`LaUNullboot`).
    const QStringList& lines() const { return m_lines; }
    bool zeroBoatNoteShown() const { return m_zeroBoatNote; }

    bool startEnabled() const { return m_durationValid; }
    bool outputEnabled() const { return m_printable; }
    void BtnStartClick();
    void BtnVorschauClick() { output(false); }
    void BtnDruckClick() { output(true); }

signals:
    void changed();
    void focusDuration();

private:
    void clearList();
    void output(bool print);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
    KangarooOutput& m_output;
    int m_class = 0;
    QString m_className;
    QString m_duration;
    bool m_durationChanged = false;
    bool m_durationValid = false;
    int m_race = 1;
    int m_copies = 1;
    KangarooSheet m_sheet;
    QStringList m_lines;
    bool m_printable = false;
    bool m_zeroBoatNote = false;
};

} // namespace output
