#pragma once

#include "ShellFixture.h"
#include "platform/Clock.h"
#include "shell/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <memory>

namespace shelltest {

// A started shell in its main window, shown at 1024 x 768.
class MainFormFixture : public ShellFixture {
protected:
    MainFormFixture()
    {
        form = std::make_unique<shell::ui::MainForm>(shell, clock);
        form->resize(1024, 768);
        form->show();
    }

    QAction* action(const char* name) { return form->findChild<QAction*>(QString::fromUtf8(name)); }

    // Saves a picture of a window (the main window unless given) when LUVORA_SCREENSHOTS names a
    // folder (to look at, not to compare).
    void screenshot(const char* name) { screenshot(*form, name); }
    static void screenshot(QWidget& widget, const char* name)
    {
        const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QApplication::processEvents();
        widget.grab().save(QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    }

    platform::SystemClock clock;
    std::unique_ptr<shell::ui::MainForm> form;
};

} // namespace shelltest
