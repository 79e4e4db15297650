/*
 * Reads and writes one grid's column layout line in the settings folder's grid-view file, through
 * IniFile.
 */
#include "GridViewFile.h"

#include "IniFile.h"
#include "SettingsLocator.h"

namespace shell {

namespace {

const QString kKey = QStringLiteral("Spalten");

} // namespace

QString GridViewFile::read(SettingsStorage& storage, const QString& settingsFolder, const QString& name)
{
    // Without a settings folder, read gives an empty line and write gives false, without touching
    // storage.
    if (settingsFolder.isEmpty())
        return {};
    return IniFile::load(storage, settingsFolder + SettingsLocator::kGridViewFile).text(name, kKey);
}

bool GridViewFile::write(SettingsStorage& storage, const QString& settingsFolder, const QString& name,
                         const QString& line)
{
    if (settingsFolder.isEmpty())
        return false;
    const QString path = settingsFolder + SettingsLocator::kGridViewFile;
    // The whole file is loaded and saved back, so the other layouts stay as they were.
    IniFile file = IniFile::load(storage, path);
    file.setText(name, kKey, line);
    return file.save(storage, path);
}

} // namespace shell
