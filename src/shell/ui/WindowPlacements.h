#pragma once

#include "shell/WindowPlacement.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

namespace shell {
class MainSettings;
}

namespace shell::ui {

// Window positions kept in section Fenster. A window takes its stored placement when it is first
// shown, found by its object name: "T" followed by the key ("TOption" for key "Option"), so that
// every dialog of the program is kept without registering it anywhere. At quit the placements of
// the windows that were shown are written back; the main window is kept under "FormA".
class WindowPlacements : public QObject {
    Q_OBJECT
public:
    WindowPlacements(MainSettings& settings, QWidget& mainWindow);

    static void apply(QWidget& window, const WindowPlacement& placement, bool sizeable);
    static WindowPlacement capture(const QWidget& window);

    void restoreMainWindow();
    // Writes the placements into the settings (which the caller saves).
    void captureAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString keyOf(const QObject& window);

    MainSettings& m_settings;
    QWidget& m_main;
    QList<QPointer<QWidget>> m_seen;
    QSet<QString> m_restored;
};

} // namespace shell::ui
