/*
 * Moves the regatta options between the struct and two stores: the default sections Daten, Drucken
 * and HTML of the main settings file, and the header row of the regatta. Reading from either store
 * bounds each numeric option, so out-of-range input yields valid codes. The settings file and the
 * header name the same option differently. The nine HTML lines share the table kHtmlFields, which
 * maps each header field to its settings key in dialog order. toHeader first writes the defaults
 * through defaultsToHeader and then adds the header-only options.
 */
#include "RegattaOptions.h"

#include "IniFile.h"
#include "store/View.h"

#include <algorithm>

namespace shell {

namespace {

const QString kData = QStringLiteral("Daten");
const QString kPrint = QStringLiteral("Drucken");
const QString kHtml = QStringLiteral("HTML");

// Header field and settings key of each extended HTML header line.
struct HtmlField {
    const char* field;
    const char* key;
};
// Indexed by RegattaOptions::HtmlLine, so the entry order must match the enum; more entries than
// kHtmlLines fail to compile.
constexpr HtmlField kHtmlFields[RegattaOptions::kHtmlLines] = {
    {"HTM_Club", "VeranstClub"}, {"HTM_Veranst", "VeranstName"}, {"HTM_ErgKl", "WertKlasse"},
    {"ResB1", "VeranstDatum"},   {"HTM_PktSyst", "PktSyst"},     {"HTM_WertArt", "WertArt"},
    {"HTM_WFLTR", "WFLtr"},      {"HTM_Jury", "Jury"},           {"ResB2", "Revier"},
};

// The field and key names passed here are plain ASCII, so Latin-1 decoding leaves them unchanged.
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// Out-of-range values are replaced by the fallback, not clamped: course 5 with range 1 to 2 gives
// 1, where clamping would give 2.
int inRange(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// These header codes are held as text, as defaultsToHeader writes them through QString::number.
// Text that is not a number fails toInt and yields the fallback. " 4 " for Wind trims to 4, lies
// outside 1 to 3 and also yields 3.
int codeOf(const store::View& header, const char* field, int low, int high, int fallback)
{
    bool ok = false;
    const int value = header.text(latin(field)).trimmed().toInt(&ok);
    return ok ? inRange(value, low, high, fallback) : fallback;
}

} // namespace

// For example, ",Logo.png;Band.png" gives logo "Logo.png" and banner "Band.png". Without a
// semicolon the whole rest becomes the logo and the banner stays empty. Only one leading comma is
// removed, and the split happens at the first semicolon.
GraphicNames GraphicNames::parse(const QString& text)
{
    GraphicNames names;
    QString rest = text;
    if (rest.startsWith(QLatin1Char(',')))
        rest.remove(0, 1);
    const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        names.logo = rest;
    } else {
        names.logo = rest.left(semicolon);
        names.banner = rest.mid(semicolon + 1);
    }
    return names;
}

RegattaOptions RegattaOptions::fromSettings(const IniFile& ini)
{
    RegattaOptions o;
    o.countryCode = ini.boolean(kData, QStringLiteral("Land"));
    o.yachtName = ini.boolean(kData, QStringLiteral("YachtName"));
    o.yachtNameOnLists = ini.boolean(kData, QStringLiteral("NurYachtNameAufListe"));
    o.longBirthDate = ini.boolean(kData, QStringLiteral("Geburtsdatum"));
    o.yardstickCorrection = ini.boolean(kData, QStringLiteral("IndivYstKorrektur"));
    o.suppressDsv = ini.boolean(kData, QStringLiteral("KeineDSVNr"));
    o.checkIn = ini.boolean(kData, QStringLiteral("CheckIn"));
    o.entryCard = ini.boolean(kData, QStringLiteral("MeldeKarte"));
    o.sailingInstructions = ini.boolean(kData, QStringLiteral("SegelAnweisung"));
    o.referee = ini.boolean(kData, QStringLiteral("Schiedsrichter"));
    // Each fallback equals the struct default: secondaryScorings 0, wind 3, course 1.
    o.secondaryScorings = inRange(ini.integer(kData, QStringLiteral("SekWert"), 0), 0, 5, 0);
    o.wind = inRange(ini.integer(kData, QStringLiteral("Wind"), 3), 1, 3, 3);
    o.course = inRange(ini.integer(kData, QStringLiteral("Bahn"), 1), 1, 2, 1);
    o.widerMargins = ini.boolean(kPrint, QStringLiteral("ListenRänder"));
    // Unlike the integer codes, the margins are clamped: 75 mm becomes 60, and a negative value
    // becomes 0.
    o.topMargin = std::clamp(ini.real(kPrint, QStringLiteral("Rand_Oben"), 0), 0.0, 60.0);
    o.bottomMargin = std::clamp(ini.real(kPrint, QStringLiteral("Rand_Unten"), 0), 0.0, 60.0);
    o.logo = ini.boolean(kPrint, QStringLiteral("Logo"));
    o.logoShape = inRange(ini.integer(kPrint, QStringLiteral("LogoForm"), 1), 1, 3, 1);
    o.banner = ini.boolean(kPrint, QStringLiteral("Footer"));
    o.nameLayout = inRange(ini.integer(kPrint, QStringLiteral("NamensStruktur"), 1), 1, 3, 1);
    o.crewSideBySide = ini.boolean(kPrint, QStringLiteral("NamenInReihe"));
    o.extendedHtmlHeader = ini.boolean(kHtml, QStringLiteral("Erweit_Kopf"));
    // Each HTML line reads its settings key from kHtmlFields; the header field name is not used
    // here.
    for (int i = 0; i < kHtmlLines; ++i)
        o.htmlLines[static_cast<size_t>(i)] = ini.boolean(kHtml, latin(kHtmlFields[i].key));
    return o;
}

void RegattaOptions::toSettings(IniFile& ini) const
{
    ini.setBoolean(kData, QStringLiteral("Land"), countryCode);
    ini.setBoolean(kData, QStringLiteral("YachtName"), yachtName);
    ini.setBoolean(kData, QStringLiteral("NurYachtNameAufListe"), yachtNameOnLists);
    ini.setBoolean(kData, QStringLiteral("Geburtsdatum"), longBirthDate);
    ini.setBoolean(kData, QStringLiteral("IndivYstKorrektur"), yardstickCorrection);
    ini.setBoolean(kData, QStringLiteral("KeineDSVNr"), suppressDsv);
    ini.setBoolean(kData, QStringLiteral("CheckIn"), checkIn);
    ini.setBoolean(kData, QStringLiteral("MeldeKarte"), entryCard);
    ini.setBoolean(kData, QStringLiteral("SegelAnweisung"), sailingInstructions);
    ini.setBoolean(kData, QStringLiteral("Schiedsrichter"), referee);
    ini.setInteger(kData, QStringLiteral("SekWert"), secondaryScorings);
    ini.setInteger(kData, QStringLiteral("Wind"), wind);
    ini.setInteger(kData, QStringLiteral("Bahn"), course);
    ini.setBoolean(kPrint, QStringLiteral("ListenRänder"), widerMargins);
    ini.setReal(kPrint, QStringLiteral("Rand_Oben"), topMargin);
    ini.setReal(kPrint, QStringLiteral("Rand_Unten"), bottomMargin);
    ini.setBoolean(kPrint, QStringLiteral("Logo"), logo);
    ini.setInteger(kPrint, QStringLiteral("LogoForm"), logoShape);
    ini.setBoolean(kPrint, QStringLiteral("Footer"), banner);
    ini.setInteger(kPrint, QStringLiteral("NamensStruktur"), nameLayout);
    ini.setBoolean(kPrint, QStringLiteral("NamenInReihe"), crewSideBySide);
    ini.setBoolean(kHtml, QStringLiteral("Erweit_Kopf"), extendedHtmlHeader);
    for (int i = 0; i < kHtmlLines; ++i)
        ini.setBoolean(kHtml, latin(kHtmlFields[i].key), htmlLines[static_cast<size_t>(i)]);
}

RegattaOptions RegattaOptions::fromHeader(const store::View& header)
{
    RegattaOptions o;
    // An inactive header, or one with neither a current row nor a row being edited, gives the
    // struct defaults, including false for hullNumber and empty language and graphicNames.
    if (!header.isActive() || (!header.hasCurrent() && !header.isEditing()))
        return o;
    auto flag = [&](const char* field) { return header.boolean(latin(field)); };
    o.countryCode = flag("Land");
    o.yachtName = flag("YachtNa_SNr");
    o.yachtNameOnLists = flag("YNameListe");
    o.longBirthDate = flag("JGLang");
    o.yardstickCorrection = flag("IndYstK");
    o.suppressDsv = flag("DSV");
    o.checkIn = flag("CheckIn");
    o.entryCard = flag("MeldeKarte");
    o.sailingInstructions = flag("SegelAnw");
    o.referee = flag("Schiedsrichter");
    // KombiWert is read as an integer and clamped, so 8 gives 5, while the text codes below fall
    // back to their defaults when out of range.
    o.secondaryScorings = std::clamp(header.integer(QStringLiteral("KombiWert")), 0, 5);
    o.wind = codeOf(header, "Wind", 1, 3, 3);
    o.course = codeOf(header, "Bahn", 1, 2, 1);
    o.nameLayout = codeOf(header, "NamenStrukt", 1, 3, 1);
    o.crewSideBySide = flag("NamenNeben");
    o.widerMargins = flag("MarginsErweit");
    o.topMargin = std::clamp(header.real(QStringLiteral("TopMargin")), 0.0, 60.0);
    o.bottomMargin = std::clamp(header.real(QStringLiteral("BottomMargin")), 0.0, 60.0);
    o.logo = flag("Grafik");
    o.logoShape = codeOf(header, "GrafikForm", 1, 3, 1);
    o.banner = flag("ResB");
    o.extendedHtmlHeader = flag("HTM_KopfErweit");
    for (int i = 0; i < kHtmlLines; ++i)
        o.htmlLines[static_cast<size_t>(i)] = flag(kHtmlFields[i].field);
    // ResB5, ResB6, Sprache and GrafikName have no settings defaults; only this reader and
    // toHeader touch them.
    o.hullNumber = flag("ResB5");
    o.hullNumberOnLists = flag("ResB6");
    o.language = header.text(QStringLiteral("Sprache"));
    o.graphicNames = header.text(QStringLiteral("GrafikName"));
    return o;
}

void RegattaOptions::defaultsToHeader(store::View& header) const
{
    // Wind, Bahn, NamenStrukt and GrafikForm are written as text, matching how codeOf reads them
    // back; the other options go in as bool, int or double variants.
    auto set = [&](const char* field, const QVariant& value) { header.setValue(latin(field), value); };
    set("Land", countryCode);
    set("YachtNa_SNr", yachtName);
    set("YNameListe", yachtNameOnLists);
    set("JGLang", longBirthDate);
    set("IndYstK", yardstickCorrection);
    set("DSV", suppressDsv);
    set("CheckIn", checkIn);
    set("MeldeKarte", entryCard);
    set("SegelAnw", sailingInstructions);
    set("Schiedsrichter", referee);
    set("KombiWert", secondaryScorings);
    set("Wind", QString::number(wind));
    set("Bahn", QString::number(course));
    set("NamenStrukt", QString::number(nameLayout));
    set("NamenNeben", crewSideBySide);
    set("MarginsErweit", widerMargins);
    set("TopMargin", topMargin);
    set("BottomMargin", bottomMargin);
    set("Grafik", logo);
    set("GrafikForm", QString::number(logoShape));
    set("ResB", banner);
    set("HTM_KopfErweit", extendedHtmlHeader);
    for (int i = 0; i < kHtmlLines; ++i)
        set(kHtmlFields[i].field, htmlLines[static_cast<size_t>(i)]);
}

void RegattaOptions::toHeader(store::View& header) const
{
    // Defaults first, then the four header-only fields, so every field that fromHeader reads is
    // written.
    defaultsToHeader(header);
    header.setValue(QStringLiteral("ResB5"), hullNumber);
    header.setValue(QStringLiteral("ResB6"), hullNumberOnLists);
    header.setValue(QStringLiteral("Sprache"), language);
    header.setValue(QStringLiteral("GrafikName"), graphicNames);
}

} // namespace shell
