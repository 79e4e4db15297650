#pragma once

#include <QString>

namespace shell {

class SettingsStorage;

// The column layouts of the grids in "GridView.ini" of the settings folder: one section per
// layout name, its line under the key "Spalten".
class GridViewFile {
public:
    // The line stored under the name; empty when the file, the section or the key is missing.
    static QString read(SettingsStorage& storage, const QString& settingsFolder, const QString& name);
    // Stores the line under the name, keeping the other layouts of the file.
    static bool write(SettingsStorage& storage, const QString& settingsFolder, const QString& name,
                      const QString& line);
};

} // namespace shell
