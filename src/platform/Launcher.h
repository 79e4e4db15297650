#pragma once

#include <QString>

namespace platform {

// Opens a file with the program the system associates with it (the help file, a mapping file).
class Launcher {
public:
    virtual ~Launcher() = default;
    // False when the system could not start a program for the file.
    virtual bool open(const QString& path) = 0;
};

} // namespace platform
