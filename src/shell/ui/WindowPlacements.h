#pragma once

#include "shell/WindowPlacement.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace shell {
class MainSettings;
}

namespace shell::ui {

// Window positions kept in section Fenster. A window takes its stored placement whenever it is
// shown, found by its object name: "T" followed by the key ("TOption" for key "Option"), so that
// every dialog of the program is kept without registering it anywhere. A window's placement is
// taken back into the settings when it closes, and at quit for the windows still open; the main
// window is kept under "FormA".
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
    void keep(const QWidget& window);

    MainSettings& m_settings;
    QWidget& m_main;
    QList<QPointer<QWidget>> m_seen;
};

} // namespace shell::ui
