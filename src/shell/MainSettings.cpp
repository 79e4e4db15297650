/*
 * Gives typed access to the program's settings file, kept in one in-memory IniFile under sections
 * for windows, folders, data, printing, HTML, club and two more. load() replaces the whole
 * in-memory copy from the storage and save() writes it back to the same path; setters change only
 * the memory copy until then. Some readers trim texts or bring numbers outside their range back to
 * a default. Apart from the font sizes, the setters write their value unchecked.
 */
#include "MainSettings.h"

#include "SettingsStorage.h"

namespace shell {

namespace {

const QString kWindows = QStringLiteral("Fenster");
const QString kFolders = QStringLiteral("Verzeichnis");
const QString kData = QStringLiteral("Daten");
const QString kPrint = QStringLiteral("Drucken");
const QString kHtml = QStringLiteral("HTML");
const QString kClub = QStringLiteral("Club");
const QString kKangaroo = QStringLiteral("Kaenguruh");
const QString kFinal = QStringLiteral("MO-Finale");

} // namespace

const QStringList MainSettings::kWindowKeys = {
    QStringLiteral("FormA"),        QStringLiteral("SeglerWahlZE"), QStringLiteral("DlgMehrKl"),
    QStringLiteral("DialogClub"),   QStringLiteral("DlgClSuche"),   QStringLiteral("DialogBoot"),
    QStringLiteral("DlgBoSuche"),   QStringLiteral("DialogStmAdr"), QStringLiteral("DlgStaCol"),
    QStringLiteral("DlgStaSeCol"),  QStringLiteral("DlgGrup"),      QStringLiteral("DlgStartZt"),
    QStringLiteral("Option"),       QStringLiteral("MeldeImp"),     QStringLiteral("Kaenguruh"),
    QStringLiteral("MeldeImpProt"), QStringLiteral("Vorschau"),
};

const QStringList MainSettings::kFolderKeys = {
    QStringLiteral("DatenLesen"),     QStringLiteral("DatenSpeichern"), QStringLiteral("TextDatei"),
    QStringLiteral("HtmlDatei"),      QStringLiteral("CSVImportDatei"), QStringLiteral("CSVExportDatei"),
    QStringLiteral("PdfDatei"),       QStringLiteral("MeldeCSVDatei"),  QStringLiteral("StammLesen"),
    QStringLiteral("StammSpeichern"), QStringLiteral("StammLoeschen"),  QStringLiteral("StammExport"),
    QStringLiteral("BackupInput"),    QStringLiteral("BackupOutput"),   QStringLiteral("ClubLesen"),
    QStringLiteral("BootLesen"),
};

// Nine ones: one size digit per header line, each at the standard size 1.
const QString MainSettings::kDefaultFontSizes = QStringLiteral("111111111");

MainSettings::MainSettings(SettingsStorage& storage, QString path)
    : m_storage(storage)
    , m_path(std::move(path))
{}

void MainSettings::load()
{
    // The new IniFile replaces the old one entirely, so changes not yet saved are lost.
    m_ini = IniFile::load(m_storage, m_path);
}

bool MainSettings::save() const
{
    return m_ini.save(m_storage, m_path);
}

WindowPlacement MainSettings::window(const QString& key) const
{
    return WindowPlacement::parse(m_ini.text(kWindows, key));
}

void MainSettings::setWindow(const QString& key, const WindowPlacement& placement)
{
    m_ini.setText(kWindows, key, placement.format());
}

QString MainSettings::folder(const QString& key) const
{
    // Surrounding spaces are trimmed on reading only; setFolder stores the text as given.
    return m_ini.text(kFolders, key).trimmed();
}

void MainSettings::setFolder(const QString& key, const QString& value)
{
    m_ini.setText(kFolders, key, value);
}

QString MainSettings::currentFactor() const
{
    // The factor stays text, trimmed; a missing key gives an empty string.
    return m_ini.text(kData, QStringLiteral("StromFaktor")).trimmed();
}

void MainSettings::setCurrentFactor(const QString& text)
{
    m_ini.setText(kData, QStringLiteral("StromFaktor"), text);
}

bool MainSettings::alwaysYardstick() const
{
    return m_ini.boolean(kData, QStringLiteral("ImmerYstick"));
}

void MainSettings::setAlwaysYardstick(bool on)
{
    m_ini.setBoolean(kData, QStringLiteral("ImmerYstick"), on);
}

QString MainSettings::graphicsFolder() const
{
    return m_ini.text(kPrint, QStringLiteral("GrafikDir")).trimmed();
}

void MainSettings::setGraphicsFolder(const QString& folder)
{
    m_ini.setText(kPrint, QStringLiteral("GrafikDir"), folder);
}

QString MainSettings::bannerFile() const
{
    return m_ini.text(kPrint, QStringLiteral("FooterGrafik")).trimmed();
}

void MainSettings::setBannerFile(const QString& path)
{
    m_ini.setText(kPrint, QStringLiteral("FooterGrafik"), path);
}

int MainSettings::prizeGivingScope() const
{
    const int scope = m_ini.integer(kPrint, QStringLiteral("Siegerehrung"), 1);
    // Scopes 1 to 3 are accepted; a missing key, 0 or 4 gives 1.
    return scope >= 1 && scope <= 3 ? scope : 1;
}

int MainSettings::previewZoom() const
{
    const int zoom = m_ini.integer(kPrint, QStringLiteral("VorschauZoom"), 100);
    // Zoom is limited to 25 to 400 percent on reading, so 500 or a missing key gives 100.
    // setPreviewZoom does not check, so an out-of-range value is stored but read back as 100.
    return zoom >= 25 && zoom <= 400 ? zoom : 100;
}

void MainSettings::setPreviewZoom(int percent)
{
    m_ini.setInteger(kPrint, QStringLiteral("VorschauZoom"), percent);
}

void MainSettings::setPrizeGivingScope(int scope)
{
    m_ini.setInteger(kPrint, QStringLiteral("Siegerehrung"), scope);
}

int MainSettings::teamDiscards() const
{
    // -1 when the key is missing, with no range check.
    return m_ini.integer(kPrint, QStringLiteral("TeamStreicher"), -1);
}

void MainSettings::setTeamDiscards(int discards)
{
    m_ini.setInteger(kPrint, QStringLiteral("TeamStreicher"), discards);
}

// Fewer than nine characters after trimming give the default, more are cut to nine, and each
// character outside 1 to 4 becomes 1. For example " 12x45678910 " trims to eleven characters, is
// cut to "12x456789" and becomes "121411111".
QString MainSettings::normalizedFontSizes(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 9)
        return kDefaultFontSizes;
    QString out = trimmed.left(9);
    // Each line has a size of 1 to 4; anything else is the standard size.
    for (QChar& c : out)
        if (c < QLatin1Char('1') || c > QLatin1Char('4'))
            c = QLatin1Char('1');
    return out;
}

QString MainSettings::fontSizes() const
{
    return normalizedFontSizes(m_ini.text(kHtml, QStringLiteral("FontGroesse")));
}

void MainSettings::setFontSizes(const QString& digits)
{
    // Normalising before writing means the file holds nine digits from 1 to 4 after any call.
    m_ini.setText(kHtml, QStringLiteral("FontGroesse"), normalizedFontSizes(digits));
}

ClubData MainSettings::club() const
{
    // Missing club keys read as empty texts, and nothing is trimmed here, unlike the folder
    // readers.
    ClubData c;
    c.abbreviation = m_ini.text(kClub, QStringLiteral("Abkuerzung"));
    c.name = m_ini.text(kClub, QStringLiteral("Name"));
    c.street = m_ini.text(kClub, QStringLiteral("Strasse"));
    c.town = m_ini.text(kClub, QStringLiteral("Ort"));
    c.phone = m_ini.text(kClub, QStringLiteral("Tel"));
    c.area = m_ini.text(kClub, QStringLiteral("Revier"));
    return c;
}

void MainSettings::setClub(const ClubData& club)
{
    m_ini.setText(kClub, QStringLiteral("Abkuerzung"), club.abbreviation);
    m_ini.setText(kClub, QStringLiteral("Name"), club.name);
    m_ini.setText(kClub, QStringLiteral("Strasse"), club.street);
    m_ini.setText(kClub, QStringLiteral("Ort"), club.town);
    m_ini.setText(kClub, QStringLiteral("Tel"), club.phone);
    m_ini.setText(kClub, QStringLiteral("Revier"), club.area);
}

QString MainSettings::kangarooDuration() const
{
    return m_ini.text(kKangaroo, QStringLiteral("WfDauer"));
}

int MainSettings::kangarooRace() const
{
    return m_ini.integer(kKangaroo, QStringLiteral("WfNr"), 0);
}

int MainSettings::kangarooDurationUnit() const
{
    return m_ini.integer(kKangaroo, QStringLiteral("TagWfDauer"), 0);
}

// The three values are written together; readers give an empty duration and 0 for missing numbers.
void MainSettings::setKangaroo(const QString& duration, int race, int unit)
{
    m_ini.setText(kKangaroo, QStringLiteral("WfDauer"), duration);
    m_ini.setInteger(kKangaroo, QStringLiteral("WfNr"), race);
    m_ini.setInteger(kKangaroo, QStringLiteral("TagWfDauer"), unit);
}

int MainSettings::qualificationClass() const
{
    // 0 when the key is missing; the list producer's scoring runs read it through
    // useProgramSettings.
    return m_ini.integer(kFinal, QStringLiteral("QualiPKl"), 0);
}

void MainSettings::setQualificationClass(int classNumber)
{
    m_ini.setInteger(kFinal, QStringLiteral("QualiPKl"), classNumber);
}

} // namespace shell
