#pragma once

#include <QString>
#include <array>

namespace store {
class View;
}

namespace shell {

class IniFile;

// The options of a regatta that the header row carries and that the options dialog edits, with
// the defaults for a new regatta that the main settings file keeps for them.
struct RegattaOptions {
    // The nine lines of the extended HTML list header, in the order of the dialog.
    enum HtmlLine {
        HtmlClub,
        HtmlEvent,
        HtmlClass,
        HtmlDate,
        HtmlPoints,
        HtmlScoring,
        HtmlOfficer,
        HtmlJury,
        HtmlArea
    };
    static constexpr int kHtmlLines = 9;

    bool countryCode = false;                 // Land
    bool yachtName = false;                   // YachtNa_SNr
    bool yachtNameOnLists = false;            // YNameListe
    bool longBirthDate = false;               // JGLang
    bool yardstickCorrection = false;         // IndYstK
    bool suppressDsv = false;                 // DSV
    bool checkIn = false;                     // CheckIn
    bool entryCard = false;                   // MeldeKarte
    bool sailingInstructions = false;         // SegelAnw
    bool referee = false;                     // Schiedsrichter
    int secondaryScorings = 0;                // KombiWert, 0 to 5
    int wind = 3;                             // Wind: 1 m/s, 2 Beaufort, 3 knots
    int course = 1;                           // Bahn: 1 km, 2 sea miles
    int nameLayout = 1;                       // NamenStrukt 1 to 3
    bool crewSideBySide = false;              // NamenNeben
    bool widerMargins = false;                // MarginsErweit
    double topMargin = 0;                     // TopMargin, mm
    double bottomMargin = 0;                  // BottomMargin, mm
    bool logo = false;                        // Grafik
    int logoShape = 1;                        // GrafikForm 1 to 3
    bool banner = false;                      // ResB
    bool extendedHtmlHeader = false;          // HTM_KopfErweit
    std::array<bool, kHtmlLines> htmlLines{}; // HTM_Club ... ResB2
    // Header only (no defaults in the settings file):
    bool hullNumber = false;        // ResB5
    bool hullNumberOnLists = false; // ResB6
    QString language;               // Sprache
    QString graphicNames;           // GrafikName: "," logo ";" banner

    // The defaults of the sections Daten, Drucken and HTML (missing keys give the defaults above).
    static RegattaOptions fromSettings(const IniFile& ini);
    void toSettings(IniFile& ini) const;

    static RegattaOptions fromHeader(const store::View& header);
    // Writes every option into the header row, which must be in edit or insert state.
    void toHeader(store::View& header) const;
    // Writes only the options that have defaults (a new regatta, or the dialog's "Abbrechen").
    void defaultsToHeader(store::View& header) const;

    bool operator==(const RegattaOptions&) const = default;
};

// "GrafikName" holds the two page graphics: "," logo name ";" banner name.
struct GraphicNames {
    QString logo;
    QString banner;
    static GraphicNames parse(const QString& text);
    QString format() const { return QStringLiteral(",") + logo + QStringLiteral(";") + banner; }
};

} // namespace shell
