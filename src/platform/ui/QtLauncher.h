/*
 * Launcher that opens a file in the program the desktop assigns.
 */
#pragma once

#include "platform/Launcher.h"

namespace platform::ui {

class QtLauncher : public Launcher {
public:
    bool open(const QString& path) override;
};

} // namespace platform::ui
