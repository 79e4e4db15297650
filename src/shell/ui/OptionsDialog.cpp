/*
 * Builds the options dialog from the four page builders, then keeps its controls and an
 * OptionsPresenter in step in both directions. load() asks the presenter which page to show and
 * copies its options and club data into the controls. Each control's change signal then calls the
 * matching presenter setter, and most of these handlers follow it with refresh(), which reads
 * enabled states and dependent checks back from the presenter. m_loading is set while the dialog
 * writes controls itself, so those programmatic changes are not sent back. The club fields reach
 * the presenter only in accept(), just before the presenter's ok() decides whether the dialog
 * closes.
 */
#include "OptionsDialog.h"

#include "platform/Numbers.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace shell::ui {

using Control = OptionsPresenter::Control;

OptionsDialog::OptionsDialog(OptionsPresenter& presenter, QWidget* parent)
    : QDialog(parent)
    , m_p(presenter)
    , m_pages(new QTabWidget(this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Abbrechen"), this))
{
    setObjectName(QStringLiteral("TOption"));
    setWindowTitle(QStringLiteral("Optionen..."));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    // The tabs are added in a fixed order, so a tab index equals the OptionsPresenter::Page value.
    // load() passes a Page to setCurrentIndex, and the currentChanged handler casts the index back
    // to a Page. Reordering these calls would open, and report, the wrong page.
    m_pages->addTab(buildClubPage(m_w), QStringLiteral("Veranstaltender Club"));
    m_pages->addTab(buildDataPage(m_w), QStringLiteral("Daten-Konfiguration"));
    m_pages->addTab(buildPrintPage(m_w), QStringLiteral("Listen-Druck/Text-Datei"));
    m_pages->addTab(buildHtmlPage(m_w), QStringLiteral("HTML-Datei"));
    layout->addWidget(m_pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    workspace::ui::setHint(m_ok, QStringLiteral("Die gewählten Optionen werden übernommen."));
    workspace::ui::setHint(m_cancel, QStringLiteral("Die geänderten Optionen werden  n i c h t  übernommen."));
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // accept and reject are the overrides further down, so both buttons pass through the presenter
    // before the dialog closes.
    connect(m_ok, &QPushButton::clicked, this, &OptionsDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &OptionsDialog::reject);
    // Runs after all four pages are built, because it reads the widget pointers that the builders
    // stored in m_w.
    connectControls();
    workspace::ui::EnterMovesOn::install(this);
    resize(760, 560);
}

// Wires each control to one presenter call. Handlers for checkboxes, radio groups and the two
// browse buttons also call refresh(), because those options can enable, disable or clear other
// controls. The spin boxes, the factor and the language only forward their value.
void OptionsDialog::connectControls()
{
    // The setter travels as a std::function: a captured pointer to member trips the address
    // sanitizer of our compiler.
    auto onCheck = [this](QCheckBox* box, void (OptionsPresenter::*setter)(bool)) {
        std::function<void(bool)> set = std::bind_front(setter, &m_p);
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) {
            // Changes made by load() or refresh() writing the box are dropped here. Without this
            // check, restoring a value would call the setter again, and refresh() would re-enter
            // itself through its own setChecked calls.
            if (m_loading)
                return;
            set(on);
            refresh();
        });
    };
    onCheck(m_w.CBLand, &OptionsPresenter::setCountryCode);
    onCheck(m_w.CBCheckIn, &OptionsPresenter::setCheckIn);
    onCheck(m_w.CBMeldeKarte, &OptionsPresenter::setEntryCard);
    onCheck(m_w.CBSegelAnweisung, &OptionsPresenter::setSailingInstructions);
    onCheck(m_w.CBYachtName, &OptionsPresenter::setYachtName);
    onCheck(m_w.CBYachtNameDr, &OptionsPresenter::setYachtNameOnLists);
    onCheck(m_w.CBRumpfNr, &OptionsPresenter::setHullNumber);
    onCheck(m_w.CBRumpfNrDr, &OptionsPresenter::setHullNumberOnLists);
    onCheck(m_w.CBSchiedsrichter, &OptionsPresenter::setReferee);
    onCheck(m_w.CBYstKorr, &OptionsPresenter::setYardstickCorrection);
    onCheck(m_w.CBJGLang, &OptionsPresenter::setLongBirthDate);
    onCheck(m_w.CBDSV, &OptionsPresenter::setSuppressDsv);
    onCheck(m_w.CBImmerYst, &OptionsPresenter::setAlwaysYardstick);
    onCheck(m_w.CBTextDatei, &OptionsPresenter::setCrewSideBySide);
    onCheck(m_w.CBMargins, &OptionsPresenter::setWiderMargins);
    onCheck(m_w.CBGrafik, &OptionsPresenter::setLogo);
    onCheck(m_w.CBFooter, &OptionsPresenter::setBanner);

    auto onGroup = [this](QButtonGroup* group, void (OptionsPresenter::*setter)(int)) {
        std::function<void(int)> set = std::bind_front(setter, &m_p);
        // When the choice moves, idToggled fires for both buttons: once with on=false for the old
        // one and once with on=true for the new one. Only the second is forwarded, so the setter
        // sees the chosen id once. Example: switching wind from 1 to 3 emits (1,false) and
        // (3,true) and calls setWind(3).
        connect(group, &QButtonGroup::idToggled, this, [this, set](int id, bool on) {
            if (m_loading || !on)
                return;
            set(id);
            refresh();
        });
    };
    onGroup(m_w.wind, &OptionsPresenter::setWind);
    onGroup(m_w.course, &OptionsPresenter::setCourse);
    onGroup(m_w.nameLayout, &OptionsPresenter::setNameLayout);
    onGroup(m_w.logoShape, &OptionsPresenter::setLogoShape);
    // The header group has ids 0 and 1, so the presenter gets a bool in which id 1 means the
    // extended header.
    connect(m_w.htmlHeader, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!m_loading && on) {
            m_p.setExtendedHtmlHeader(id == 1);
            refresh();
        }
    });

    connect(m_w.SpinSekWert, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            m_p.setSecondaryScorings(v);
    });
    connect(m_w.SpinTopMargin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            m_p.setTopMargin(v);
    });
    connect(m_w.SpinBottomMargin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            m_p.setBottomMargin(v);
    });
    // The value is handed over as text fixed to two decimals, not as a double.
    connect(m_w.SpinStromFaktor, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_loading)
            m_p.setCurrentFactor(platform::numbers::formatFixed(v, 2));
    });
    // Fires when editing of the factor ends, after the setCurrentFactor calls that each value
    // change has already made.
    connect(m_w.SpinStromFaktor, &QDoubleSpinBox::editingFinished, this, [this] {
        if (!m_loading)
            m_p.currentFactorLeft();
    });
    connect(m_w.ComboSprache, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_loading)
            m_p.setLanguage(text);
    });
    // buildHtmlPage fills htmlLines and fontSizes in pairs, so index i addresses the same header
    // line in both lists and in setHtmlLine/setFontSize. i is captured by value for each
    // connection.
    for (int i = 0; i < m_w.htmlLines.size(); ++i) {
        connect(m_w.htmlLines[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!m_loading)
                m_p.setHtmlLine(i, on);
        });
        connect(m_w.fontSizes[i], &QSpinBox::valueChanged, this, [this, i](int v) {
            if (!m_loading)
                m_p.setFontSize(i, v);
        });
    }
    // These clicks are not filtered by m_loading, since load() and refresh() never press the
    // buttons. The refresh() that follows shows the newly chosen file name and preview.
    connect(m_w.BtnLogo, &QPushButton::clicked, this, [this] {
        m_p.chooseLogo();
        refresh();
    });
    connect(m_w.BtnFooter, &QPushButton::clicked, this, [this] {
        m_p.chooseBanner();
        refresh();
    });
    // This handler has no m_loading check, so the setCurrentIndex in load() also reports the page
    // to the presenter whenever it changes the tab.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        m_p.pageShown(static_cast<OptionsPresenter::Page>(index));
        refresh();
    });
}

// Lets the presenter pick the page to show (it decides when none is given), then writes every
// control while m_loading is set. Radio groups are set through button(id), so each stored id must
// be one that the page builder assigned. refresh() runs last, after m_loading is cleared, to apply
// enabled states and the preview.
void OptionsDialog::load(std::optional<OptionsPresenter::Page> page)
{
    const OptionsPresenter::Page shown = m_p.show(page);
    m_loading = true;
    const RegattaOptions& o = m_p.options();
    const ClubData& club = m_p.club();
    m_w.clubAbbreviation->setText(club.abbreviation);
    m_w.clubName->setText(club.name);
    m_w.clubStreet->setText(club.street);
    m_w.clubTown->setText(club.town);
    m_w.clubPhone->setText(club.phone);
    m_w.clubArea->setText(club.area);
    m_w.CBLand->setChecked(o.countryCode);
    m_w.CBCheckIn->setChecked(o.checkIn);
    m_w.CBMeldeKarte->setChecked(o.entryCard);
    m_w.CBSegelAnweisung->setChecked(o.sailingInstructions);
    m_w.SpinSekWert->setValue(o.secondaryScorings);
    m_w.CBYachtName->setChecked(o.yachtName);
    m_w.CBYachtNameDr->setChecked(o.yachtNameOnLists);
    m_w.CBRumpfNr->setChecked(o.hullNumber);
    m_w.CBRumpfNrDr->setChecked(o.hullNumberOnLists);
    m_w.CBSchiedsrichter->setChecked(o.referee);
    m_w.CBYstKorr->setChecked(o.yardstickCorrection);
    m_w.CBJGLang->setChecked(o.longBirthDate);
    m_w.CBDSV->setChecked(o.suppressDsv);
    m_w.CBImmerYst->setChecked(m_p.alwaysYardstick());
    m_w.wind->button(o.wind)->setChecked(true);
    m_w.course->button(o.course)->setChecked(true);
    // If the stored factor text does not parse, the spin shows 1.0. Parsed values outside the
    // spin's 0.75 to 1.00 range are clamped by QDoubleSpinBox.
    m_w.SpinStromFaktor->setValue(platform::numbers::parseDecimal(m_p.currentFactor()).value_or(1.0));
    m_w.nameLayout->button(o.nameLayout)->setChecked(true);
    m_w.CBTextDatei->setChecked(o.crewSideBySide);
    m_w.CBMargins->setChecked(o.widerMargins);
    m_w.SpinTopMargin->setValue(static_cast<int>(o.topMargin));
    m_w.SpinBottomMargin->setValue(static_cast<int>(o.bottomMargin));
    m_w.CBGrafik->setChecked(o.logo);
    m_w.logoShape->button(o.logoShape)->setChecked(true);
    m_w.CBFooter->setChecked(o.banner);
    // An empty language shows as the first combo item instead of leaving the combo on whatever it
    // held before.
    m_w.ComboSprache->setCurrentText(o.language.isEmpty() ? QStringLiteral("Deutsch") : o.language);
    m_w.htmlHeader->button(o.extendedHtmlHeader ? 1 : 0)->setChecked(true);
    for (int i = 0; i < m_w.htmlLines.size(); ++i) {
        m_w.htmlLines[i]->setChecked(o.htmlLines[static_cast<size_t>(i)]);
        m_w.fontSizes[i]->setValue(m_p.fontSize(i));
    }
    m_pages->setCurrentIndex(shown);
    m_loading = false;
    refresh();
}

// load() has to run before exec() so the controls hold the presenter's state when the modal loop
// starts. The result is exec()'s QDialog result code.
int OptionsDialog::run(std::optional<OptionsPresenter::Page> page)
{
    load(page);
    return exec();
}

// Reads the presenter back after a change. The two list-only checks are rewritten, and each
// dependent control is enabled according to OptionsPresenter::enabled. m_loading guards the
// setChecked calls so they do not loop back through the checkbox handlers.
void OptionsDialog::refresh()
{
    m_loading = true;
    const RegattaOptions& o = m_p.options();
    // Rules that clear a dependent option show it here.
    m_w.CBYachtNameDr->setChecked(o.yachtNameOnLists);
    m_w.CBRumpfNrDr->setChecked(o.hullNumberOnLists);
    m_w.CBMeldeKarte->setEnabled(m_p.enabled(Control::EntryCard));
    m_w.CBSegelAnweisung->setEnabled(m_p.enabled(Control::SailingInstructions));
    m_w.CBYachtName->setEnabled(m_p.enabled(Control::YachtName));
    m_w.CBYachtNameDr->setEnabled(m_p.enabled(Control::YachtNameOnLists));
    m_w.CBRumpfNr->setEnabled(m_p.enabled(Control::HullNumber));
    m_w.CBRumpfNrDr->setEnabled(m_p.enabled(Control::HullNumberOnLists));
    // Both margin spins follow the single Margins control state.
    m_w.SpinTopMargin->setEnabled(m_p.enabled(Control::Margins));
    m_w.SpinBottomMargin->setEnabled(m_p.enabled(Control::Margins));
    const bool logo = m_p.enabled(Control::Logo);
    m_w.EdLogoDatei->setEnabled(logo);
    m_w.BtnLogo->setEnabled(logo);
    for (QRadioButton* b : m_w.logoShapeButtons)
        b->setEnabled(logo);
    // The file names are written on every refresh, because chooseLogo() and chooseBanner() can
    // change them.
    m_w.EdLogoDatei->setText(m_p.logoFileName());
    const bool banner = m_p.enabled(Control::Banner);
    m_w.EdFooterDatei->setEnabled(banner);
    m_w.BtnFooter->setEnabled(banner);
    m_w.EdFooterDatei->setText(m_p.bannerFileName());
    const bool html = m_p.enabled(Control::HtmlLines);
    for (int i = 0; i < m_w.htmlLines.size(); ++i) {
        m_w.htmlLines[i]->setEnabled(html);
        m_w.fontSizes[i]->setEnabled(html);
    }
    m_loading = false;
    refreshPreview();
}

// Sets the label to the presenter's preview size before checking visibility. It hides the label
// when the presenter wants no preview. If the file at logoPath does not load, it hides the label
// and tells the presenter through logoLoadFailed().
void OptionsDialog::refreshPreview()
{
    m_w.ImageLogo->setFixedSize(m_p.previewSize());
    if (!m_p.logoPreviewVisible()) {
        m_w.ImageLogo->hide();
        return;
    }
    QPixmap picture;
    if (!picture.load(m_p.logoPath())) {
        m_w.ImageLogo->hide();
        m_p.logoLoadFailed();
        return;
    }
    m_w.ImageLogo->setPixmap(picture);
    m_w.ImageLogo->show();
}

// The preview is drawn again on every show, after the base class has handled the event.
void OptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refreshPreview();
}

// The club fields have no change handlers, so they reach the presenter only here. The dialog
// closes only when ok() returns true; otherwise it stays open, with the club data already handed
// over.
void OptionsDialog::accept()
{
    m_p.setClub({m_w.clubAbbreviation->text(), m_w.clubName->text(), m_w.clubStreet->text(), m_w.clubTown->text(),
                 m_w.clubPhone->text(), m_w.clubArea->text()});
    if (m_p.ok())
        QDialog::accept();
}

// Every setter call has already reached the presenter, so cancel() is its only notice that the
// dialog closed without OK. It is called before the dialog closes.
void OptionsDialog::reject()
{
    m_p.cancel();
    QDialog::reject();
}

} // namespace shell::ui
