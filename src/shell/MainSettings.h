#pragma once

#include "IniFile.h"
#include "RegattaOptions.h"
#include "WindowPlacement.h"

#include <QString>
#include <QStringList>

namespace shell {

class SettingsStorage;

// The organising club (section Club).
struct ClubData {
    QString abbreviation; // Abkuerzung
    QString name;         // Name
    QString street;       // Strasse
    QString town;         // Ort
    QString phone;        // Tel
    QString area;         // Revier
    bool operator==(const ClubData&) const = default;
};

// The main settings file: every key with its default. Values live in memory from load() on and are
// written by save(); a missing file or key reads as its default.
class MainSettings {
public:
    // The windows whose placement the file keeps, by key of section Fenster.
    static const QStringList kWindowKeys;
    // The keys of section Verzeichnis (ClubLesen and BootLesen hold full file paths).
    static const QStringList kFolderKeys;
    static const QString kDefaultFontSizes; // "111111111"

    MainSettings(SettingsStorage& storage, QString path);

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    void load();
    // False when the file could not be written.
    bool save() const;
    IniFile& ini() { return m_ini; }
    const IniFile& ini() const { return m_ini; }

    WindowPlacement window(const QString& key) const;
    void setWindow(const QString& key, const WindowPlacement& placement);

    QString folder(const QString& key) const;
    void setFolder(const QString& key, const QString& value);

    // Defaults for a new regatta (sections Daten, Drucken, HTML).
    RegattaOptions regattaDefaults() const { return RegattaOptions::fromSettings(m_ini); }
    void setRegattaDefaults(const RegattaOptions& options) { options.toSettings(m_ini); }
    QString currentFactor() const; // Daten/StromFaktor
    void setCurrentFactor(const QString& text);
    bool alwaysYardstick() const; // Daten/ImmerYstick
    void setAlwaysYardstick(bool on);
    QString graphicsFolder() const; // Drucken/GrafikDir
    void setGraphicsFolder(const QString& folder);
    QString bannerFile() const; // Drucken/FooterGrafik
    void setBannerFile(const QString& path);
    int prizeGivingScope() const; // Drucken/Siegerehrung, 1 to 3
    void setPrizeGivingScope(int scope);
    int teamDiscards() const; // Drucken/TeamStreicher, -1 when unset
    void setTeamDiscards(int discards);
    int previewZoom() const; // Drucken/VorschauZoom: percent, 100 when unset or out of range
    void setPreviewZoom(int percent);
    // HTML/FontGroesse: nine digits 1 to 4, one per line of the extended HTML header.
    QString fontSizes() const;
    void setFontSizes(const QString& digits);
    static QString normalizedFontSizes(const QString& text);

    ClubData club() const;
    void setClub(const ClubData& club);

    QString kangarooDuration() const; // Kaenguruh/WfDauer
    int kangarooRace() const;         // Kaenguruh/WfNr
    int kangarooDurationUnit() const; // Kaenguruh/TagWfDauer
    void setKangaroo(const QString& duration, int race, int unit);
    int qualificationClass() const; // MO-Finale/QualiPKl
    void setQualificationClass(int classNumber);

private:
    SettingsStorage& m_storage;
    QString m_path;
    IniFile m_ini;
};

} // namespace shell
