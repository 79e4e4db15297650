#pragma once

#include "MainSettings.h"
#include "RegattaOptions.h"

#include <QSize>
#include <QString>
#include <functional>

namespace store {
class DataModule;
}
namespace platform {
class Prompter;
class FileDialogs;
class ErrorReport;
} // namespace platform

namespace shell {

// `TOption`: the options of the open regatta (kept in its header row), the organising club and
// "Yardstick immer einsteuern" (kept in the settings file). "OK" stores the header, keeps every
// choice as the default for new regattas and tells the tabs; "Abbrechen" leaves the regatta as it
// was when the dialog opened.
class OptionsPresenter {
public:
    enum Page { PageClub, PageData, PagePrint, PageHtml };
    // Controls whose enabled state follows other controls.
    enum class Control {
        EntryCard,
        SailingInstructions,
        YachtName,
        YachtNameOnLists,
        HullNumber,
        HullNumberOnLists,
        Margins,
        Logo,
        Banner,
        HtmlLines,
    };
    static constexpr int kMaxGraphicName = 18;

    // What "OK" tells the rest of the program once the options are stored. The dialog is modal:
    // nothing behind it can show a choice before "OK", and "Abbrechen" leaves everything as it was.
    // Each tab reads the options it shows from the header and the settings (the country code and
    // the yacht name of the entry panel, the referee field, the units of the race protocol, ...).
    struct Effects {
        std::function<void()> relayout;           // every tab lays out again what it shows of the options
        std::function<void()> scoringGridCleared; // the Wertung tab's result grid
    };

    OptionsPresenter(store::DataModule& dm, MainSettings& settings, platform::Prompter& prompter,
                     platform::FileDialogs& dialogs, platform::ErrorReport& report);

    Effects& effects() { return m_effects; }

    // Loads the dialog from the header and the settings and shows the messages for missing graphic
    // files. Returns the page to show: the given one, or the page shown last.
    Page show(std::optional<Page> page = std::nullopt);
    void pageShown(Page page) { m_lastPage = page; }

    const RegattaOptions& options() const { return m_options; }
    const ClubData& club() const { return m_club; }
    bool alwaysYardstick() const { return m_alwaysYardstick; }
    const QString& currentFactor() const { return m_currentFactor; }
    const QString& fontSizes() const { return m_fontSizes; }
    int fontSize(int line) const; // line 0 to 8
    QString logoFileName() const { return m_logoFile; }
    QString bannerFileName() const { return m_bannerFile; }
    bool enabled(Control control) const;

    // The logo preview: shown while the logo is on and its file exists.
    QString logoPath() const;
    bool logoPreviewVisible() const;
    QSize previewSize() const;
    // The view could not load the logo file.
    void logoLoadFailed();

    void setClub(const ClubData& club) { m_club = club; }
    void setCountryCode(bool on) { m_options.countryCode = on; }
    void setCheckIn(bool on) { m_options.checkIn = on; }
    void setEntryCard(bool on) { m_options.entryCard = on; }
    void setSailingInstructions(bool on) { m_options.sailingInstructions = on; }
    void setSecondaryScorings(int count);
    void setYachtName(bool on);
    void setYachtNameOnLists(bool on);
    void setReferee(bool on) { m_options.referee = on; }
    void setYardstickCorrection(bool on) { m_options.yardstickCorrection = on; }
    void setLongBirthDate(bool on) { m_options.longBirthDate = on; }
    void setSuppressDsv(bool on) { m_options.suppressDsv = on; }
    void setAlwaysYardstick(bool on) { m_alwaysYardstick = on; }
    void setHullNumber(bool on);
    void setHullNumberOnLists(bool on);
    void setWind(int unit);
    void setCourse(int unit);
    void setCurrentFactor(const QString& text) { m_currentFactor = text; }
    // Leaving the current-factor field: a blank field means 0,75.
    void currentFactorLeft();
    void setNameLayout(int layout);
    void setCrewSideBySide(bool on) { m_options.crewSideBySide = on; }
    void setWiderMargins(bool on) { m_options.widerMargins = on; }
    void setTopMargin(double mm);
    void setBottomMargin(double mm);
    void setLogo(bool on) { m_options.logo = on; }
    void setLogoShape(int shape);
    void setBanner(bool on) { m_options.banner = on; }
    void setLanguage(const QString& language) { m_options.language = language; }
    void setExtendedHtmlHeader(bool on) { m_options.extendedHtmlHeader = on; }
    void setHtmlLine(int line, bool on);
    void setFontSize(int line, int size);

    // "Durchsuchen..." beside the logo and the banner fields.
    void chooseLogo();
    void chooseBanner();

    // "OK": false when the header could not be stored (the dialog stays open then).
    bool ok();
    // "Abbrechen".
    void cancel();

private:
    // The name of a chosen graphic file, or nullopt when it was refused (the user has been told).
    std::optional<QString> checkGraphic(const QString& path, const QString& missingText, const QString& tooLongText);

    store::DataModule& m_dm;
    MainSettings& m_settings;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    platform::ErrorReport& m_report;
    Effects m_effects;

    RegattaOptions m_options;
    RegattaOptions m_original;
    ClubData m_club;
    bool m_alwaysYardstick = false;
    QString m_currentFactor;
    QString m_originalFactor;
    QString m_fontSizes = MainSettings::kDefaultFontSizes;
    QString m_logoFile;
    QString m_bannerFile;
    QString m_graphicsFolder;
    QString m_bannerFolder;
    bool m_previewFailed = false;
    Page m_lastPage = PageClub;
};

} // namespace shell
