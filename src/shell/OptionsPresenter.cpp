/*
 * Edits a working copy of the open regatta's options together with club data, the yardstick flag,
 * the current factor and the HTML font sizes, taken from the regatta's header row and the main
 * settings. show() fills the copy and keeps a snapshot in m_original and m_originalFactor. The
 * setters hold each value in its allowed range and keep dependent flags consistent. ok() writes
 * the header, then the settings, then calls the Effects hooks and takes a new snapshot. cancel()
 * goes back to that snapshot and rereads the settings-backed values.
 */
#include "OptionsPresenter.h"

#include "PathText.h"
#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/FileDialogs.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <algorithm>

namespace shell {

namespace {

const QString kLogoMissing = QStringLiteral("Die Grafik für das Logo oben links\r%1\rwurde nicht gefunden!");
const QString kBannerMissing = QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r%1\rwurde nicht gefunden!");
// Appended to both missing-graphic messages; "\r" breaks the lines in the shown text.
const QString kChooseHint = QStringLiteral("\rBitte wählen Sie unter \"Optionen > Listendruck\" eine Grafikdatei.");

bool fileExists(const QString& path)
{
    // Checking for an empty path first gives false without asking QFileInfo, and isFile() is false
    // for a folder.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The name of a graphic without its extension (the last four characters).
QString baseName(const QString& fileName)
{
    // "Logo.bmp" gives "Logo". The max with 0 turns a name shorter than four characters, such as
    // "ab", into an empty string rather than a negative length.
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

} // namespace

OptionsPresenter::OptionsPresenter(store::DataModule& dm, MainSettings& settings, platform::Prompter& prompter,
                                   platform::FileDialogs& dialogs, platform::ErrorReport& report)
    : m_dm(dm)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_report(report)
{}

OptionsPresenter::Page OptionsPresenter::show(std::optional<Page> page)
{
    // The copy comes from the header row each time, so edits left over from an earlier showing
    // never carry over.
    m_options = RegattaOptions::fromHeader(m_dm.Regatta());
    if (m_options.language.isEmpty())
        m_options.language = QStringLiteral("Deutsch");
    // The snapshot is taken after the language default is filled in, so cancel() keeps "Deutsch"
    // in place of an empty language.
    m_original = m_options;
    m_club = m_settings.club();
    m_alwaysYardstick = m_settings.alwaysYardstick();
    m_currentFactor = m_settings.currentFactor();
    // An empty setting is shown as "1,00", while a field left blank later becomes "0,75" in
    // currentFactorLeft().
    if (m_currentFactor.isEmpty())
        m_currentFactor = QStringLiteral("1,00");
    m_originalFactor = m_currentFactor;
    m_fontSizes = m_settings.fontSizes();
    m_graphicsFolder = m_settings.graphicsFolder();
    m_previewFailed = false;

    const GraphicNames names = GraphicNames::parse(m_options.graphicNames);
    m_logoFile = names.logo.isEmpty() ? QString() : names.logo + QStringLiteral(".bmp");
    const QString banner = m_settings.bannerFile();
    // The settings keep the banner's full path, while the header keeps only its base name. The
    // stored folder is used only when both name the same file. For example,
    // "D:\Bilder\Sponsor.bmp" against "Sponsor" gives the file "Sponsor.bmp" in "D:\Bilder\". Any
    // other case puts the banner in the graphics folder.
    if (!names.banner.isEmpty() && baseName(pathtext::fileNameOf(banner)) == names.banner) {
        m_bannerFile = pathtext::fileNameOf(banner);
        m_bannerFolder = pathtext::folderOf(banner);
    } else {
        m_bannerFile = names.banner.isEmpty() ? QString() : names.banner + QStringLiteral(".bmp");
        m_bannerFolder = m_graphicsFolder;
    }

    // A missing file is reported only while its option is switched on; the dialog still opens.
    if (m_options.logo && !fileExists(logoPath()))
        m_prompter.information(kLogoMissing.arg(logoPath()) + kChooseHint);
    if (m_options.banner && !fileExists(pathtext::join(m_bannerFolder, m_bannerFile)))
        m_prompter.information(kBannerMissing.arg(pathtext::join(m_bannerFolder, m_bannerFile)) + kChooseHint);

    // A given page also becomes the remembered page, so the next show() without an argument
    // returns it.
    if (page)
        m_lastPage = *page;
    return m_lastPage;
}

int OptionsPresenter::fontSize(int line) const
{
    // An out-of-range line reads as size 1. digitValue() turns a character such as '3' into 3.
    if (line < 0 || line >= m_fontSizes.size())
        return 1;
    return m_fontSizes[line].digitValue();
}

bool OptionsPresenter::enabled(Control control) const
{
    switch (control) {
    case Control::EntryCard:
    case Control::SailingInstructions:
        return m_options.checkIn;
    // The yacht name and the hull number each stay enabled only while the other is off, so the
    // user can turn on at most one of them.
    case Control::YachtName:
        return !m_options.hullNumber;
    case Control::YachtNameOnLists:
        return m_options.yachtName;
    case Control::HullNumber:
        return !m_options.yachtName;
    case Control::HullNumberOnLists:
        return m_options.hullNumber;
    case Control::Margins:
        return m_options.widerMargins;
    case Control::Logo:
        return m_options.logo;
    case Control::Banner:
        return m_options.banner;
    case Control::HtmlLines:
        return m_options.extendedHtmlHeader;
    }
    // Reached only for a value outside the listed enumerators.
    return true;
}

QString OptionsPresenter::logoPath() const
{
    // With no logo file the path is the folder itself, which fileExists() rejects.
    if (m_logoFile.isEmpty())
        return m_graphicsFolder;
    return pathtext::join(m_graphicsFolder, m_logoFile);
}

bool OptionsPresenter::logoPreviewVisible() const
{
    return m_options.logo && !m_previewFailed && !m_logoFile.isEmpty() && fileExists(logoPath());
}

QSize OptionsPresenter::previewSize() const
{
    // Shape 2 gives a wide box and shape 3 a tall one. Any other value, including 1, gives a
    // square.
    switch (m_options.logoShape) {
    case 2:
        return {90, 55};
    case 3:
        return {74, 90};
    default:
        return {74, 74};
    }
}

void OptionsPresenter::logoLoadFailed()
{
    m_previewFailed = true;
    m_prompter.error(QStringLiteral("Beim Laden der Grafik \"%1\"\rist ein Fehler aufgetreten!").arg(logoPath()));
}

void OptionsPresenter::setSecondaryScorings(int count)
{
    // For example, 7 becomes 5 and -1 becomes 0.
    m_options.secondaryScorings = std::clamp(count, 0, 5);
}

void OptionsPresenter::setYachtName(bool on)
{
    m_options.yachtName = on;
    // Turning the base option off also clears its "on lists" flag, so that flag is never left set
    // without the base option.
    if (!on)
        m_options.yachtNameOnLists = false;
}

void OptionsPresenter::setYachtNameOnLists(bool on)
{
    m_options.yachtNameOnLists = on && m_options.yachtName;
}

void OptionsPresenter::setHullNumber(bool on)
{
    m_options.hullNumber = on;
    if (!on)
        m_options.hullNumberOnLists = false;
}

void OptionsPresenter::setHullNumberOnLists(bool on)
{
    m_options.hullNumberOnLists = on && m_options.hullNumber;
}

void OptionsPresenter::setWind(int unit)
{
    if (unit >= 1 && unit <= 3)
        m_options.wind = unit;
}

void OptionsPresenter::setCourse(int unit)
{
    if (unit >= 1 && unit <= 2)
        m_options.course = unit;
}

void OptionsPresenter::currentFactorLeft()
{
    // A field holding only spaces also counts as blank.
    if (m_currentFactor.trimmed().isEmpty())
        m_currentFactor = QStringLiteral("0,75");
}

void OptionsPresenter::setNameLayout(int layout)
{
    if (layout >= 1 && layout <= 3)
        m_options.nameLayout = layout;
}

void OptionsPresenter::setTopMargin(double mm)
{
    m_options.topMargin = std::clamp(mm, 0.0, 60.0);
}

void OptionsPresenter::setBottomMargin(double mm)
{
    m_options.bottomMargin = std::clamp(mm, 0.0, 60.0);
}

void OptionsPresenter::setLogoShape(int shape)
{
    if (shape >= 1 && shape <= 3)
        m_options.logoShape = shape;
}

void OptionsPresenter::setHtmlLine(int line, bool on)
{
    if (line >= 0 && line < RegattaOptions::kHtmlLines)
        m_options.htmlLines[static_cast<size_t>(line)] = on;
}

void OptionsPresenter::setFontSize(int line, int size)
{
    if (line < 0 || line >= 9 || size < 1 || size > 4)
        return;
    // Size 3 is stored as the character '3'. Only sizes 1 to 4 get this far, so every stored
    // character is a single digit.
    m_fontSizes[line] = QChar(QLatin1Char('0').unicode() + size);
}

std::optional<QString> OptionsPresenter::checkGraphic(const QString& path, const QString& missingText,
                                                      const QString& tooLongText)
{
    // Both refusals return nullopt after telling the user, so the caller leaves the options and
    // the file fields unchanged.
    if (!fileExists(path)) {
        m_prompter.information(missingText.arg(path));
        return std::nullopt;
    }
    const QString name = QFileInfo(path).fileName();
    // The limit of 18 counts the whole file name, extension included.
    if (name.size() > kMaxGraphicName) {
        m_prompter.error(tooLongText.arg(name));
        return std::nullopt;
    }
    return name;
}

void OptionsPresenter::chooseLogo()
{
    // This matches enabled(Control::Logo): with the option off, the button does nothing.
    if (!m_options.logo)
        return;
    m_report.guard(platform::errorstep::kChooseLogo, [&] {
        const auto chosen =
            m_dialogs.openFile({QStringLiteral("Öffnen Logo-Grafik"), QStringLiteral("Logo oben links (*.bmp)|*.bmp"),
                                m_graphicsFolder, m_logoFile});
        if (!chosen || chosen->isEmpty())
            return;
        const auto name = checkGraphic(
            *chosen, kLogoMissing,
            QStringLiteral("Der Dateiname der Logo-Datei \"%1\" ist zu lang!\rMaximal sind 18 Zeichen erlaubt."));
        if (!name)
            return;
        // The names are parsed and formatted again so the banner part of graphicNames is kept
        // while only the logo part changes.
        GraphicNames names = GraphicNames::parse(m_options.graphicNames);
        names.logo = baseName(*name);
        m_options.graphicNames = names.format();
        m_logoFile = *name;
        // The graphics folder follows the chosen file, with its separator added by asFolder().
        // Both logoPath() and the next dialog use it.
        m_graphicsFolder = pathtext::asFolder(QFileInfo(*chosen).absolutePath());
        // A new file gets a fresh attempt at showing its preview after an earlier failure.
        m_previewFailed = false;
    });
}

void OptionsPresenter::chooseBanner()
{
    if (!m_options.banner)
        return;
    m_report.guard(platform::errorstep::kChooseBanner, [&] {
        const auto chosen = m_dialogs.openFile({QStringLiteral("Öffnen Werbebanner"),
                                                QStringLiteral("Werbebanner für Fußzeile (*.bmp)|*.bmp"),
                                                m_bannerFolder, m_bannerFile});
        if (!chosen || chosen->isEmpty())
            return;
        const auto name = checkGraphic(
            *chosen, kBannerMissing,
            QStringLiteral("Der Dateiname der Werbegrafik \"%1\" ist zu lang!\rMaximal sind 18 Zeichen erlaubt."));
        if (!name)
            return;
        GraphicNames names = GraphicNames::parse(m_options.graphicNames);
        names.banner = baseName(*name);
        m_options.graphicNames = names.format();
        m_bannerFile = *name;
        // The banner has its own folder, so the logo and the banner can sit in different folders.
        m_bannerFolder = pathtext::asFolder(QFileInfo(*chosen).absolutePath());
    });
}

bool OptionsPresenter::ok()
{
    // This runs first so a blank factor field is stored as "0,75", not as an empty text.
    currentFactorLeft();
    store::View& header = m_dm.Regatta();
    if (header.isActive()) {
        try {
            // A row already in edit mode is written as it is. Otherwise an empty header gets a new
            // row and a filled one is edited.
            if (!header.isEditing()) {
                if (header.isEmpty())
                    header.insert();
                else
                    header.edit();
            }
            m_options.toHeader(header);
            // The mark is set before post(). If post() fails or throws, ok() returns before the
            // settings are touched.
            m_dm.marks().headerPosted = true;
            // When post() fails or a StoreError is caught, nothing is written to the settings, no
            // hook is called and the snapshot stays as it was.
            if (!header.post())
                return false;
        } catch (const store::StoreError& e) {
            m_prompter.error(QStringLiteral("Die Optionen konnten nicht gespeichert werden:\r%1").arg(e.message()));
            return false;
        }
    }
    // Font sizes edited while the extended header is off are not stored.
    if (m_options.extendedHtmlHeader)
        m_settings.setFontSizes(m_fontSizes);

    m_settings.setClub(m_club);
    m_settings.setAlwaysYardstick(m_alwaysYardstick);
    m_settings.setRegattaDefaults(m_options);
    m_settings.setCurrentFactor(m_currentFactor);
    // Without a chosen file, the stored graphics folder or banner path is left as it was.
    if (!m_logoFile.isEmpty())
        m_settings.setGraphicsFolder(m_graphicsFolder);
    if (!m_bannerFile.isEmpty())
        m_settings.setBannerFile(pathtext::join(m_bannerFolder, m_bannerFile));
    // A failed save is reported, but ok() still returns true, because the header has already been
    // stored.
    if (!m_settings.save())
        m_prompter.error(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\r%1\rBitte prüfen Sie, "
                                        "ob der Ordner für Ini-Dateien beschreibbar ist.")
                             .arg(m_settings.path()));

    // Each hook is optional and is called only when it has been set.
    if (m_effects.scoringGridCleared)
        m_effects.scoringGridCleared();
    if (m_effects.relayout)
        m_effects.relayout();
    // The new snapshot makes a later cancel() go back to the state just stored.
    m_original = m_options;
    m_originalFactor = m_currentFactor;
    return true;
}

void OptionsPresenter::cancel()
{
    // The club, the yardstick flag and the font sizes are read again from the settings, which ok()
    // may have updated in the meantime.
    m_options = m_original;
    m_club = m_settings.club();
    m_alwaysYardstick = m_settings.alwaysYardstick();
    m_currentFactor = m_originalFactor;
    m_fontSizes = m_settings.fontSizes();
}

} // namespace shell
