#pragma once

#include <QString>
#include <array>

namespace store {
class ClassSettings;
}

namespace workspace {

// What the dialog TDlgMehrKl ("Auswahl von Klassen") decides: fifteen boxes, one per class number,
// with which the result, print and protocol tabs choose several classes at once. The window that
// shows it is workspace::ui::MultiClassWindow.
class MultiClassPresenter {
public:
    enum class Purpose { Results, Printing, Protocol };

    struct Box {
        QString caption;
        bool checked = false;
        bool enabled = false;
    };

    explicit MultiClassPresenter(store::ClassSettings& settings)
        : m_settings(settings)
    {}

    // Sets heading, hint and boxes for a purpose. For printing, some lists take primary classes only.
    void open(Purpose purpose, bool primaryOnly = false);

    Purpose purpose() const { return m_purpose; }
    QString heading() const;
    QString hint() const;
    static QString caption() { return QStringLiteral("Auswahl von Klassen"); }
    const std::array<Box, 15>& boxes() const { return m_boxes; }
    void setChecked(int classNumber, bool checked) { m_boxes.at(classNumber - 1).checked = checked; }

    // OK: the purpose's flags follow the boxes; returns the chosen numbers joined with ", ".
    QString accept();
    // Set by accept for results: a group-scored class is among the chosen ones.
    bool groupScoredChosen() const { return m_groupScoredChosen; }
    // The first chosen class (0 when none), the leading class of a protocol.
    int firstChosen() const { return m_firstChosen; }

private:
    store::ClassSettings& m_settings;
    Purpose m_purpose = Purpose::Results;
    std::array<Box, 15> m_boxes{};
    bool m_groupScoredChosen = false;
    int m_firstChosen = 0;
};

} // namespace workspace
