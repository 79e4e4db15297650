#pragma once

#include "SettingsLocator.h"

#include <QString>

namespace platform {
class Prompter;
class FileDialogs;
} // namespace platform

namespace shell {

class SettingsStorage;

// `TUserPath`: moves the settings files to a folder the user chooses.
class UserPathPresenter {
public:
    static const QString kTitle; // "Ordner für Ini-Dateien wählen..."

    UserPathPresenter(SettingsStorage& storage, platform::Prompter& prompter, platform::FileDialogs& dialogs,
                      SettingsLocation& location);

    // Fills the field with the current settings folder; "Übernehmen" is disabled until it changes.
    void show();
    const QString& field() const { return m_field; }
    void setField(const QString& text);
    bool applyEnabled() const { return m_applyEnabled; }
    void browse();
    // "Übernehmen": true when the dialog closes (the settings folder has changed).
    bool apply();

private:
    void resetField();
    void copyInto(const QString& oldFolder, const QString& oldMainFile);

    SettingsStorage& m_storage;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    SettingsLocation& m_location;
    QString m_field;
    bool m_applyEnabled = false;
};

} // namespace shell
