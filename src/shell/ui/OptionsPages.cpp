/*
 * Builds the four pages of the options dialog as widget trees and stores a pointer to each control
 * the dialog uses in an OptionsWidgets struct. Three local helpers make named checkboxes,
 * single-choice radio groups and length-limited line edits. Each builder returns a page with no
 * parent, so ownership passes to whatever the page is added to, while its controls are children of
 * the page. Radio buttons get explicit ids, which the dialog uses to map buttons to option values.
 */
#include "OptionsPages.h"

#include "workspace/ui/FormLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace shell::ui {

namespace {

// The caption is read as UTF-8 and the object name as Latin-1. The box is parented but not placed
// in a layout, so the caller adds it where it belongs.
QCheckBox* check(const char* name, const char* caption, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Creates one radio button per (id, caption) pair inside box, stacks them in a new vertical layout
// set on box, and registers each one in a QButtonGroup under its id. idToggled and button(id)
// therefore work with these ids, not with positions. The group is exclusive by default, so at most
// one button is checked, and none is until the dialog loads a value. The group is a child of box
// and is deleted with it. If out is given, the buttons are also appended there for callers that
// enable them one by one.
QButtonGroup* radios(QGroupBox* box, std::initializer_list<std::pair<int, const char*>> buttons,
                     QList<QRadioButton*>* out = nullptr)
{
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (const auto& [id, caption] : buttons) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), box);
        group->addButton(button, id);
        layout->addWidget(button);
        if (out)
            out->append(button);
    }
    return group;
}

// The edit has no parent until a layout places it. maxLength caps both typed and set text; for
// example, the club abbreviation is cut at 10 characters.
QLineEdit* field(const char* name, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// Six line edits sit in a form layout inside one group box. Each row's label is made the edit's
// buddy, so the & mnemonic in the caption moves focus to the edit.
QWidget* buildClubPage(OptionsWidgets& w)
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral(" Veranstaltender Club "), page);
    workspace::ui::setHint(group,
                           QStringLiteral("Die Daten des Veranstalters werden auf den Ergebnislisten gedruckt."));
    auto* form = new QFormLayout(group);
    w.clubAbbreviation = field("EdClubAbk", 10);
    w.clubName = field("EdClubName", 60);
    w.clubStreet = field("EdClubStrasse", 60);
    w.clubTown = field("EdClubOrt", 60);
    w.clubPhone = field("EdClubTel", 40);
    w.clubArea = field("EdClubRevier", 60);
    // Lists the rows in display order and only pairs captions with edits that are already stored
    // in w.
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"&Club-Abkürzung:", w.clubAbbreviation},
        {"Club-&Name:", w.clubName},
        {"&Strasse:", w.clubStreet},
        {"PLZ - &Ort:", w.clubTown},
        {"&Telefon:", w.clubPhone},
        {"&Revier:", w.clubArea},
    };
    for (const auto& [caption, edit] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), group);
        label->setBuddy(edit);
        form->addRow(label, edit);
    }
    // The abbreviation field is held to 120 pixels, while the other rows take the form's full
    // width.
    w.clubAbbreviation->setMaximumWidth(120);
    outer->addWidget(group);
    outer->addStretch();
    return page;
}

// The left group holds the entry checkboxes and the secondary-scoring count. The right group holds
// the wind and course unit choices and the current factor. Both groups get stretch 1, so they
// share the width equally.
QWidget* buildDataPage(OptionsWidgets& w)
{
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);

    auto* entry = new QGroupBox(QStringLiteral(" Segler-Eingabe "), page);
    auto* grid = new QVBoxLayout(entry);
    w.CBLand = check("CBLand", "Landes-Kennzeichen gewünscht?", entry);
    w.CBCheckIn = check("CBCheckIn", "Check-In-Kennzeichen verwenden?", entry);
    w.CBMeldeKarte = check("CBMeldeKarte", "Meldekarte registrieren?", entry);
    w.CBSegelAnweisung = check("CBSegelAnweisung", "Ausgabe der Segelanweisung registrieren", entry);
    w.SpinSekWert = new QSpinBox(entry);
    w.SpinSekWert->setObjectName(QStringLiteral("SpinSekWert"));
    // Allows 0 to 5; values outside this range are clamped by the spin box.
    w.SpinSekWert->setRange(0, 5);
    w.CBYachtName = check("CBYachtName", "Yacht-Name zusätzlich zur Segel-Nr.?", entry);
    w.CBYachtNameDr = check("CBYachtNameDr", "Auf Listen nur Yacht-Name (keine S-Nr)?", entry);
    w.CBRumpfNr = check("CBRumpfNr", "Rumpf-Nr. zusätzlich zur Segel-Nr.?", entry);
    w.CBRumpfNrDr = check("CBRumpfNrDr", "Auf Listen nur Rumpf-Nr. (keine S-Nr.)?", entry);
    w.CBSchiedsrichter = check("CBSchiedsrichter", "Obmann des Schiedsgerichts eingeben?", entry);
    w.CBYstKorr = check("CBYstKorr", "Individuelle Yardstick-Korrektur ?", entry);
    w.CBJGLang = check("CBJGLang", "Langes Geburtsdatum (TTMMJJ) ?", entry);
    w.CBDSV = check("CBDSV", "DSV-Nummer unterdrücken ?", entry);
    w.CBImmerYst = check("CBImmerYst", "Yardstick immer einsteuern ?", entry);
    grid->addWidget(w.CBLand);
    grid->addWidget(w.CBCheckIn);
    // The two marks that depend on check-in sit indented below it.
    for (QCheckBox* dependent : {w.CBMeldeKarte, w.CBSegelAnweisung}) {
        auto* row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(dependent);
        grid->addLayout(row);
    }
    // The spin box comes before its label in the row, and the label takes the remaining width.
    auto* secondary = new QHBoxLayout;
    auto* secondaryLabel = new QLabel(QStringLiteral("Anzahl Sekundär-Wertungen?"), entry);
    secondaryLabel->setBuddy(w.SpinSekWert);
    secondary->addWidget(w.SpinSekWert);
    secondary->addWidget(secondaryLabel, 1);
    grid->addLayout(secondary);
    for (QCheckBox* box : {w.CBYachtName, w.CBYachtNameDr, w.CBRumpfNr, w.CBRumpfNrDr, w.CBSchiedsrichter, w.CBYstKorr,
                           w.CBJGLang, w.CBDSV, w.CBImmerYst})
        grid->addWidget(box);
    grid->addStretch();
    outer->addWidget(entry, 1);

    auto* units = new QGroupBox(QStringLiteral(" Windstärke / Bahnlänge "), page);
    auto* unitLayout = new QVBoxLayout(units);
    auto* windBox = new QGroupBox(QStringLiteral(" Windstärke in ... "), units);
    // Ids start at 1 and are the values that load() passes to button().
    w.wind = radios(windBox, {{1, "Windstärke in Meter/Sekunde (m/s)"},
                              {2, "Windstärke in Beaufort (Bft)"},
                              {3, "Windstärke in Knoten (Kn)"}});
    auto* courseBox = new QGroupBox(QStringLiteral(" Bahnlänge in ... "), units);
    w.course = radios(courseBox, {{1, "Bahnlänge in Kilometer (km)"}, {2, "Bahnlänge in Seemeilen (sm)"}});
    unitLayout->addWidget(windBox);
    unitLayout->addWidget(courseBox);
    auto* factorRow = new QHBoxLayout;
    w.SpinStromFaktor = new QDoubleSpinBox(units);
    w.SpinStromFaktor->setObjectName(QStringLiteral("SpinStromFaktor"));
    // The German locale makes the spin show and accept a comma as the decimal separator. With two
    // decimals, a range of 0.75 to 1.00 and a step of 0.05, one step down from the initial 1.00
    // gives 0.95. Values outside the range are clamped to the nearer bound.
    w.SpinStromFaktor->setLocale(QLocale(QLocale::German, QLocale::Germany));
    w.SpinStromFaktor->setDecimals(2);
    w.SpinStromFaktor->setRange(0.75, 1.00);
    w.SpinStromFaktor->setSingleStep(0.05);
    w.SpinStromFaktor->setValue(1.00);
    workspace::ui::setHint(
        w.SpinStromFaktor,
        QStringLiteral("Strom-Faktor|Sinnvolle Werte für den Strom-Faktor liegen zwischen 0,75 und 1,00."));
    auto* factorLabel = new QLabel(QStringLiteral("Strom-Faktor für Stromwertung"), units);
    factorLabel->setBuddy(w.SpinStromFaktor);
    factorRow->addWidget(w.SpinStromFaktor);
    factorRow->addWidget(factorLabel, 1);
    unitLayout->addLayout(factorRow);
    unitLayout->addStretch();
    outer->addWidget(units, 1);
    return page;
}

// Two equal columns. The left holds the name layout, the crew option, the margin spins and the
// list language. The right holds the logo option with its file name, browse button, shape and
// preview, and then the banner file.
QWidget* buildPrintPage(OptionsWidgets& w)
{
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right, 1);

    auto* names = new QGroupBox(QStringLiteral(" Struktur der Segler-Name "), page);
    w.nameLayout = radios(names, {{1, "Hans Mustermann"}, {2, "Mustermann Hans"}, {3, "Mustermann, Hans"}});
    left->addWidget(names);
    w.CBTextDatei = check("CBTextDatei", "Mannschaft nebeneinander in einem Datensatz", page);
    left->addWidget(w.CBTextDatei);
    w.CBMargins = check("CBMargins", "Seiten-Ränder vergrössern  (oben und/oder unten)", page);
    left->addWidget(w.CBMargins);
    auto* margins = new QFormLayout;
    // The 20-pixel left margin indents the margin spins under CBMargins, in the same way the
    // dependent checks are indented on the data page.
    margins->setContentsMargins(20, 0, 0, 0);
    w.SpinTopMargin = new QSpinBox(page);
    w.SpinTopMargin->setObjectName(QStringLiteral("SpinTopMargin"));
    w.SpinBottomMargin = new QSpinBox(page);
    w.SpinBottomMargin->setObjectName(QStringLiteral("SpinBottomMargin"));
    for (QSpinBox* spin : {w.SpinTopMargin, w.SpinBottomMargin})
        spin->setRange(0, 60);
    // In each form row the spin box fills the label column and the text fills the field column, so
    // the number appears to the left of its caption.
    margins->addRow(w.SpinTopMargin, new QLabel(QStringLiteral("Oberer Rand um . . .  mm  vergrössern"), page));
    margins->addRow(w.SpinBottomMargin, new QLabel(QStringLiteral("Unterer Rand um . . .  mm  vergrössern"), page));
    left->addLayout(margins);
    auto* languageRow = new QHBoxLayout;
    w.ComboSprache = new QComboBox(page);
    w.ComboSprache->setObjectName(QStringLiteral("ComboSprache"));
    // load() matches these item texts with setCurrentText, and setLanguage receives the item text
    // itself.
    w.ComboSprache->addItems({QStringLiteral("Deutsch"), QStringLiteral("Englisch")});
    auto* languageLabel = new QLabel(QStringLiteral("Listenkopf in ..."), page);
    languageLabel->setBuddy(w.ComboSprache);
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(w.ComboSprache, 1);
    left->addLayout(languageRow);
    left->addStretch();

    w.CBGrafik = check("CBGrafik", "Grafik oben links auf Ergebnislisten?", page);
    right->addWidget(w.CBGrafik);
    auto* logoRow = new QHBoxLayout;
    w.EdLogoDatei = field("EdLogoDatei", 18);
    // The file name edits are read-only; their text comes only from the presenter through
    // refresh().
    w.EdLogoDatei->setReadOnly(true);
    w.BtnLogo = new QPushButton(QStringLiteral("Durchsuchen..."), page);
    w.BtnLogo->setObjectName(QStringLiteral("BtnLogo"));
    logoRow->addWidget(new QLabel(QStringLiteral("Grafik-Datei"), page));
    logoRow->addWidget(w.EdLogoDatei, 1);
    logoRow->addWidget(w.BtnLogo);
    right->addLayout(logoRow);
    auto* shapeRow = new QHBoxLayout;
    auto* shapes = new QGroupBox(QStringLiteral(" Darstellung der Grafik "), page);
    // The shape buttons are also collected in logoShapeButtons, so refresh() can enable and
    // disable them with the logo option.
    w.logoShape = radios(shapes, {{1, "Quadrat / Kreis"}, {2, "Rechteck horizontal"}, {3, "Rechteck vertikal"}},
                         &w.logoShapeButtons);
    shapeRow->addWidget(shapes, 1);
    w.ImageLogo = new QLabel(page);
    w.ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    w.ImageLogo->setFrameShape(QFrame::Box);
    // The label scales its pixmap to its own size. The 74 by 74 size is only the starting value,
    // since refreshPreview() resets it to the presenter's preview size. The fixed 96 by 96 holder
    // keeps the same space in the row while the label is resized or hidden.
    w.ImageLogo->setScaledContents(true);
    w.ImageLogo->setFixedSize(74, 74);
    auto* previewBox = new QVBoxLayout;
    previewBox->addWidget(w.ImageLogo, 0, Qt::AlignCenter);
    previewBox->addStretch();
    auto* previewHolder = new QWidget(page);
    previewHolder->setFixedSize(96, 96);
    previewHolder->setLayout(previewBox);
    shapeRow->addWidget(previewHolder);
    right->addLayout(shapeRow);
    w.CBFooter = check("CBFooter", "Werbegrafik am unteren Seitenrand ?", page);
    right->addWidget(w.CBFooter);
    auto* footerRow = new QHBoxLayout;
    w.EdFooterDatei = field("EdFooterDatei", 18);
    w.EdFooterDatei->setReadOnly(true);
    w.BtnFooter = new QPushButton(QStringLiteral("Durchsuchen..."), page);
    w.BtnFooter->setObjectName(QStringLiteral("BtnFooter"));
    footerRow->addWidget(new QLabel(QStringLiteral("Grafik-Datei"), page));
    footerRow->addWidget(w.EdFooterDatei, 1);
    footerRow->addWidget(w.BtnFooter);
    right->addLayout(footerRow);
    right->addStretch();
    return page;
}

// Builds one header group with two choices, ids 0 and 1, followed by a grid of nine rows. Each row
// holds a checkbox, a label and a font-size spin.
QWidget* buildHtmlPage(OptionsWidgets& w)
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral(" HTML-Listenkopf "), page);
    auto* layout = new QVBoxLayout(group);
    w.htmlHeader = new QButtonGroup(group);
    auto* standard = new QRadioButton(QStringLiteral("Standard Kopf für HTML-Liste"), group);
    auto* extended = new QRadioButton(QStringLiteral("Erweiterter Kopf für HTML-Liste"), group);
    w.htmlHeader->addButton(standard, 0);
    w.htmlHeader->addButton(extended, 1);
    layout->addWidget(standard);
    layout->addWidget(extended);
    layout->addWidget(new QLabel(QStringLiteral(" Erweiterten Listenkopf konfigurieren "), group));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(20, 0, 0, 0);
    const char* captions[] = {
        "Name des veranstaltenden Clubs",
        "Name der Veranstaltung",
        "Name der Wertungsklasse",
        "Datum der Veranstaltung",
        "Punktsystem",
        "Art der Wertung",
        "Wettfahrtleiter",
        "Obmann des Schiedsgerichts",
        "Revier, auf dem die Regatta gesegelt wurde",
    };
    // The count of 9 matches the nine captions. Row i is appended to htmlLines and fontSizes in
    // the same order, which the dialog relies on when it indexes both lists with one i. Object
    // names and the tag property count from 1: row 0 becomes CBHtml1 and SpinFont1 with tag 1,
    // while the list index stays 0-based.
    for (int i = 0; i < 9; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(captions[i]), group);
        box->setObjectName(QStringLiteral("CBHtml%1").arg(i + 1));
        auto* size = new QSpinBox(group);
        size->setObjectName(QStringLiteral("SpinFont%1").arg(i + 1));
        // Font sizes are limited to 1 through 4.
        size->setRange(1, 4);
        size->setProperty("tag", i + 1);
        grid->addWidget(box, i, 0);
        grid->addWidget(new QLabel(QStringLiteral("Schriftgröße"), group), i, 1);
        grid->addWidget(size, i, 2);
        w.htmlLines.append(box);
        w.fontSizes.append(size);
    }
    // Only the checkbox column stretches, so the labels and spins stay packed at the right.
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    outer->addWidget(group);
    outer->addStretch();
    return page;
}

} // namespace shell::ui
