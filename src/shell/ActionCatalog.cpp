/*
 * Holds the fixed table of the main window's actions as ActionSpec records and answers lookups on
 * it. build lists every action in menu order, using make for the common fields and the wrappers
 * sep, toolbarOnly and section to switch on the rarer ones. actions builds the table once and
 * keeps it for the program's life, so find can return pointers into it. menuTitle and
 * menuObjectName map each Menu value to its caption and object name. toolbar lists the toolbar's
 * entries by name, and shortHint and longHint split a hint at its first bar.
 */
#include "ActionCatalog.h"

#include <QStringList>

namespace shell {

namespace {

// Captions and hints contain umlauts and ß, so these literals are read as UTF-8.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Fills an ActionSpec in field order: name, menu, caption, shortcut keys, hint, enable rule and
// editTab, then no section title, no separator, and shown in the menu. editTab defaults to 0; the
// catalog passes 1, 2 or 3 only with Tab rules.
ActionSpec make(const char* name, Menu menu, const char* caption, QStringList keys, const char* hint, EnableRule rule,
                int editTab = 0)
{
    // keys is taken by value and moved into the spec, so each list built at the call site ends up
    // there without another copy.
    return {s(name), menu, s(caption), std::move(keys), s(hint), rule, editTab, QString(), false, true};
}

// The wrappers take the spec by value, change one field and return it, so they nest around make,
// as in sep(make(...)).
ActionSpec sep(ActionSpec spec)
{
    spec.separator = true;
    return spec;
}

// Keeps an action out of the menu; the catalog uses this only for ToolOptions, which the toolbar
// list names.
ActionSpec toolbarOnly(ActionSpec spec)
{
    spec.inMenu = false;
    return spec;
}

// Gives the action a section title such as Stammdaten-Pflege; the catalog sets one on the first
// action of each group in the Stammdaten menu.
ActionSpec section(const char* title, ActionSpec spec)
{
    spec.section = s(title);
    return spec;
}

// Each hint has the form short|long and is split later by shortHint and longHint. The order of the
// entries is the order kept in the vector.
std::vector<ActionSpec> build()
{
    using M = Menu;
    using R = EnableRule;
    // Shared empty list for every action without a shortcut.
    const QStringList none;
    // Wraps one key string in a list. ActFileOpen and HelpContents pass their lists directly,
    // ActFileOpen with two keys.
    auto key = [](const char* k) { return QStringList{QString::fromLatin1(k)}; };
    // In the Bearbeiten entries the Tab rule carries a tab number in editTab: 1 for the regatta
    // remark, 2 for the Segler entries and 3 for the Ergebnis entries. The Stammdaten, Clubs and
    // Boote entries leave it at 0.
    std::vector<ActionSpec> a = {
        make("ActFileNew", M::Datei, "&Neu", key("Ctrl+N"), "Neu|Eine neue Regatta-Dateigruppe anlegen.", R::Always),
        // The menu has always shown Ctrl+F for Open; both keys open.
        make("ActFileOpen", M::Datei, "Oe&ffnen...", {QStringLiteral("Ctrl+F"), QStringLiteral("Ctrl+O")},
             "Öffnen|Eine vorhandene Regatta-Dateigruppe öffnen.", R::Always),
        make("ActFileClose", M::Datei, "S&chließen", none, "Schließen|Die geöffnete Regatta-Dateigruppe schließen.",
             R::Group),
        make("ActFileSave", M::Datei, "&Speichern", key("Ctrl+S"),
             "Speichern|Die Änderungen der geöffneten Regatta-Dateigruppe sichern.", R::Modified),
        make("ActFileSaveAs", M::Datei, "Speichern &Unter...", none,
             "Speichern unter|Die geöffnete Regatta-Dateigruppe unter einem neuen Namen sichern.", R::Group),
        sep(make("DateiBackup", M::Datei, "Daten kopieren/sichern...", none,
                 "Daten kopieren/sichern|Eine geschlossene Regatta-Dateigruppe kopieren oder sichern.", R::Always)),
        make("DateiDelete", M::Datei, "&Löschen Datei...", none,
             "Löschen|Eine geschlossene Regatta-Dateigruppe löschen.", R::Always),
        sep(make("ActImportCSVFile", M::Datei, "Dateigruppe von CSV-Datei importieren...", none,
                 "CSV-Import|Die Daten einer Regatta aus einer CSV-Datei in die geöffnete Dateigruppe übernehmen.",
                 R::Group)),
        make("ActExportCSVFile", M::Datei, "Dateigruppe als CSV-Datei exportieren...", none,
             "CSV-Export|Die geöffnete Dateigruppe als CSV-Datei schreiben.", R::Group),
        sep(make("MnUserPath", M::Datei, "Ordner für Ini-Dateien wählen...", none,
                 "Ordner für Ini-Dateien|Den Ordner wählen, in dem Luvora seine Einstellungen speichert.", R::Always)),
        sep(make("ActMeldeImport", M::Datei, "&Meldedaten importieren...", key("Ctrl+M"),
                 "Meldedaten importieren|Meldungen aus einer CSV-Datei übernehmen.", R::Group)),
        make("MeldeDatenIniDatei", M::Datei, "Meldedaten &Ini-Datei...", key("Ctrl+I"),
             "Meldedaten Ini-Datei|Die Zuordnung der Felder für den Meldedaten-Import bearbeiten.", R::Always),
        make("ActNennwerkImport", M::Datei, "Nennwerk-Meldedaten-Import...", key("Ctrl+R"),
             "Nennwerk-Import|Meldungen aus dem Export von Nennwerk übernehmen.", R::Group),
        // Not Ctrl+U nor Ctrl+K: text fields take those for deleting to the start or the end of the
        // line, and the key would empty the field instead of opening the window.
        sep(make("KaenguruhStart", M::Datei, "Känguruh-Startliste erstellen...", key("Ctrl+Shift+K"),
                 "Känguruh-Start|Die Startliste für einen Känguruh-Start erstellen.", R::Group)),
        sep(make("DateiSetPrinter", M::Datei, "Drucker&einrichtung...", none,
                 "Druckereinrichtung|Drucker und Papier einstellen.", R::Always)),
        make("ActFilePrint", M::Datei, "&Drucken", key("Ctrl+P"), "Drucken|Listen drucken oder als Datei ausgeben.",
             R::Group),
        sep(make("AnwendungBeenden", M::Datei, "&Beenden", none, "Beenden|Luvora beenden.", R::Always)),

        make("ActEditUndo", M::Bearbeiten, "&Rückgängig", key("Ctrl+Z"),
             "Rückgängig|Die letzte Aktion rückgängig machen (auch nach dem Speichern und einem Neustart).", R::Undo),
        make("ActEditRedo", M::Bearbeiten, "&Wiederholen", key("Ctrl+Y"),
             "Wiederholen|Die zuletzt rückgängig gemachte Aktion wiederholen.", R::Redo),
        make("ActChangeLog", M::Bearbeiten, "Änderungs&protokoll...", none,
             "Änderungsprotokoll|Alle gespeicherten Änderungen der Regatta mit Zeit, Arbeitsplatz und Grund; "
             "einzelne Aktionen rückgängig machen oder einen früheren Stand wiederherstellen.",
             R::Group),
        sep(make("ActKlBemerk", M::Bearbeiten, "Regatta-&Bemerkung...", none,
                 "Regatta-Bemerkung|Eine Bemerkung über den Verlauf der Regatta eingeben.", R::Tab, 1)),
        make("ActSegSearch", M::Bearbeiten, "S&uchen im Datengitter", none,
             "Suchen im Datengitter|Suchbegriff in die Spalte eingeben, in der gesucht werden soll.", R::Tab, 2),
        make("ActSegEdit", M::Bearbeiten, "E&ditieren im Datengitter", none,
             "Editieren im Datengitter|Seglerdaten können im Datengitter geändert werden.", R::Tab, 2),
        make("ActSegSingleSel", M::Bearbeiten, "Segler &Einzel-Auswahl", none,
             "Segler Einzel-Auswahl|Der ausgewählte Segler kann in den unteren Feldern bearbeitet werde.", R::Tab, 2),
        make("ActSegMultiSel", M::Bearbeiten, "Segler &Multi-Auswahl", none,
             "Segler Multi-Auswahl|Mit Mausklick und Shift- oder Strg-Taste können mehrere Segler markiert werden, "
             "z. B. zum gleichzeitigen Löschen der Segler.",
             R::Tab, 2),
        make("ActErgListe", M::Bearbeiten, "Ergebnisse nach &Seglerliste", none,
             "Ergebnisse nach Seglerliste|Ergebnisse in der Reihenfolge der Seglerliste eingeben.", R::Tab, 3),
        make("ActErgZE", M::Bearbeiten, "Ergebnisse nach &Zieleinlauf", none,
             "Ergebniseingabe nach Zieleinlauf|Segler ohne Ergebnis erscheinen im Zieleinlauf-Fenster. Durch Klick "
             "auf einen Segler erfolgt eine automatische Rangzuordnung.",
             R::Tab, 3),
        sep(make("ActMultSegDelete", M::Bearbeiten, "Markierte Segler &Löschen", none,
                 "Markierte Segler löschen|Die markierten Segler werden gelöscht.", R::Tab, 2)),
        make("ActAllSegDelete", M::Bearbeiten, "Alle &Segler löschen", none,
             "Alle Segler löschen|Alle Segler der selektierten Klasse(n) werden gelöscht.", R::Tab, 2),
        sep(make("ActErgLeDelete", M::Bearbeiten, "&Letztes Ergebnis löschen", none,
                 "Letztes Ergebnis löschen|Das letzte eingegebene Ergebnis wird gelöscht, z.B. um es zu korrigieren.  "
                 "Nur bei Ergebniseingabe nach Zieleinlauf aktiv.",
                 R::Tab, 3)),
        make("ActErgAllDelete", M::Bearbeiten, "&Alle Ergebnisse löschen", none,
             "Alle Ergebnisse löschen|Alle Ergebnisse der gewählten Klassen und Wettfahrt werden gelöscht.", R::Tab, 3),
        make("ActErgZtVersatz", M::Bearbeiten, "S&tartzeit / Zeitversatz eingeben", none,
             "Startzeit / Zeitversatz|Aufruf des Dialogs zur Eingabe von Startzeit bzw. Zeitversatz der gewählten "
             "Klasse(n) und Wettfahrt.",
             R::Tab, 3),
        sep(make("ActSegQuittung", M::Bearbeiten, "&Quittung drucken", none,
                 "Quittung drucken|Quittungen für die ausgewählten Segler drucken.", R::Tab, 2)),

        section("Stammdatei-Verwaltung", make("ActStaNew", M::Stammdaten, "Neue Stammdatei", none,
                                              "Neue Stammdatei|Eine neue Segler-Stammdatei anlegen.", R::Tab)),
        make("ActStaOpen", M::Stammdaten, "Oeffnen...", none, "Öffnen|Eine Segler-Stammdatei öffnen.", R::Tab),
        make("ActStaSaveAs", M::Stammdaten, "Speichern unter...", none,
             "Speichern unter|Die Segler-Stammdatei unter einem anderen Namen speichern.", R::Tab),
        make("ActStaDateiDelete", M::Stammdaten, "Stammdatei löschen...", none,
             "Stammdatei löschen|Eine Segler-Stammdatei löschen.", R::Tab),
        section("Stammdaten-Pflege", make("ActStaEdit", M::Stammdaten, "Stammdaten editieren", none,
                                          "Stammdaten editieren|Die Stammdaten im Datengitter ändern.", R::Tab)),
        make("ActStaMultiSelect", M::Stammdaten, "Suchen und Multi-Auswahl", none,
             "Suchen und Multi-Auswahl|Suchen und mehrere Segler markieren.", R::Tab),
        make("ActMultStDelete", M::Stammdaten, "Markierte Segler löschen", none,
             "Markierte Segler löschen|Die markierten Segler der Stammdatei löschen.", R::Tab),
        make("ActStaExport", M::Stammdaten, "Stammdaten exportieren", none,
             "Stammdaten exportieren|Das Stammdaten-Gitter als Datei ausgeben.", R::Tab),
        section("Stammdaten-Gitter", make("ActStaAddCol", M::Stammdaten, "Spaltenanzeige ändern", none,
                                          "Spaltenanzeige ändern|Die Spalten des Stammdaten-Gitters wählen.", R::Tab)),
        make("ActStaColSave", M::Stammdaten, "Als Standard speichern", none,
             "Als Standard speichern|Die Spalten des Stammdaten-Gitters als Standard speichern.", R::Tab),
        make("ActStaColRestore", M::Stammdaten, "Standard wiederherstellen", none,
             "Standard wiederherstellen|Die Standard-Spalten des Stammdaten-Gitters wiederherstellen.", R::Tab),
        section("Seglerdaten-Gitter",
                make("ActStaSeAddCol", M::Stammdaten, "Spaltenanzeige ändern", none,
                     "Spaltenanzeige ändern|Die Spalten des Seglerdaten-Gitters wählen.", R::Tab)),
        make("ActStaSeColSave", M::Stammdaten, "Als Standard speichern", none,
             "Als Standard speichern|Die Spalten des Seglerdaten-Gitters als Standard speichern.", R::Tab),
        make("ActStaSeColRestore", M::Stammdaten, "Standard wiederherstellen", none,
             "Standard wiederherstellen|Die Standard-Spalten des Seglerdaten-Gitters wiederherstellen.", R::Tab),
        sep(make("ActSeToStamm", M::Stammdaten, "Seglerdatei nach SeglerStamm", none,
                 "Seglerdatei nach SeglerStamm|Die markierten Segler in die Stammdatei übernehmen.", R::Tab)),
        make("ActStammToSe", M::Stammdaten, "Seglerstamm nach Seglerdatei", none,
             "Seglerstamm nach Seglerdatei|Die markierten Stammdaten in die Regatta übernehmen.", R::Tab),

        make("ActClNew", M::Clubs, "Neue Clubsdatei erzeugen und speichern unter...", none,
             "Neue Clubsdatei|Eine neue Clubsdatei anlegen.", R::Tab),
        make("ActClOpen", M::Clubs, "Clubsdatei öffnen...", none, "Clubsdatei öffnen|Eine Clubsdatei öffnen.", R::Tab),
        make("ActClSaveAs", M::Clubs, "Clubsdatei speichern unter...", none,
             "Clubsdatei speichern unter|Die Clubsdatei unter einem anderen Namen speichern.", R::Tab),
        make("ActClExport", M::Clubs, "Clubs nach Excel exportieren", none,
             "Clubs exportieren|Die Clubs als Excel-Datei ausgeben.", R::Tab),
        sep(make("ActClEdit", M::Clubs, "Editieren und Einzei-Auswahl", none,
                 "Editieren|Die Clubs im Datengitter ändern.", R::Tab)),
        make("ActClMultiSelect", M::Clubs, "Suchen und Multi-Auswahl", none,
             "Suchen und Multi-Auswahl|Suchen und mehrere Clubs markieren.", R::Tab),
        make("ActClMultDelete", M::Clubs, "Markierte Clubs löschen", none,
             "Markierte Clubs löschen|Die markierten Clubs löschen.", R::Tab),
        sep(make("ActClHilfe", M::Clubs, "Hilfe", none, "Hilfe|Hilfe zu den Clubs.", R::Tab)),

        make("ActBoNew", M::Boote, "Neue Bootedatei erzeugen und speichern unter...", none,
             "Neue Bootedatei|Eine neue Bootedatei anlegen.", R::Tab),
        make("ActBoOpen", M::Boote, "Bootedatei öffnen...", none, "Bootedatei öffnen|Eine Bootedatei öffnen.", R::Tab),
        make("ActBoSaveAs", M::Boote, "Bootedatei speichern unter...", none,
             "Bootedatei speichern unter|Die Bootedatei unter einem anderen Namen speichern.", R::Tab),
        sep(make("ActBoEdit", M::Boote, "Editieren und Einzel-Auswahl", none,
                 "Editieren|Die Bootstypen im Datengitter ändern.", R::Tab)),
        make("ActBoMultiSelect", M::Boote, "Suchen und Multi-Auswahl", none,
             "Suchen und Multi-Auswahl|Suchen und mehrere Bootstypen markieren.", R::Tab),
        make("ActBoMultDelete", M::Boote, "Markierte Boote löschen", none,
             "Markierte Boote löschen|Die markierten Bootstypen löschen.", R::Tab),
        sep(make("ActBoExport", M::Boote, "Boote nach Excel exportieren", none,
                 "Boote exportieren|Die Bootstypen als Excel-Datei ausgeben.", R::Tab)),
        sep(make("ActBoHilfe", M::Boote, "Hilfe", none, "Hilfe|Hilfe zu den Bootstypen.", R::Tab)),

        make("OptVeranstalter", M::Optionen, "&Veranstalter", none,
             "Veranstalter|Die Daten des veranstaltenden Clubs einstellen.", R::Group),
        make("OptDaten", M::Optionen, "&Daten", none, "Daten|Die Daten-Konfiguration der Regatta einstellen.",
             R::Group),
        make("OptListenDruck", M::Optionen, "&ListenDruck", none,
             "Listendruck|Den Druck der Listen und Text-Dateien einstellen.", R::Group),
        make("OptHtml", M::Optionen, "&HTML-Datei", none, "HTML-Datei|Den Kopf der HTML-Listen einstellen.", R::Group),

        make("HelpContents", M::Hilfe, "Luvora-&Hilfe", {QStringLiteral("F1")}, "Online-Hilfe|Online-Hilfe für Luvora.",
             R::Always),
        make("HelpAbout", M::Hilfe, "Inf&o...", none, "Info|Programm-Name und Version anzeigen.", R::Always),

        // Toolbar only.
        toolbarOnly(make("ToolOptions", M::Optionen, "Optionen", none,
                         "Optionen einstellen|Aufruf eines Dialog-Fensters zum Einstellen von Optionen.", R::Group)),
    };
    return a;
}

} // namespace

// A function-local static is built on the first call only, and C++ makes that first initialisation
// thread-safe. The vector is never changed afterwards, so references and pointers into it stay
// valid.
const std::vector<ActionSpec>& ActionCatalog::actions()
{
    static const std::vector<ActionSpec> all = build();
    return all;
}

// Linear search over the table. Returns the first spec whose name matches exactly, case included,
// or nullptr when none does.
const ActionSpec* ActionCatalog::find(const QString& name)
{
    for (const ActionSpec& spec : actions())
        if (spec.name == name)
            return &spec;
    return nullptr;
}

// The ampersand marks the Alt mnemonic letter, so Alt+D opens Datei and Alt+M opens Stammdaten;
// the Hilfe menu is shown as a question mark, with ? as its key.
QString ActionCatalog::menuTitle(Menu menu)
{
    switch (menu) {
    case Menu::Datei:
        return QStringLiteral("&Datei");
    case Menu::Bearbeiten:
        return QStringLiteral("&Bearbeiten");
    case Menu::Stammdaten:
        // Alt+S belongs to the buttons of the tabs ("&Start", "&Speichern").
        return QStringLiteral("Sta&mmdaten");
    case Menu::Clubs:
        return QStringLiteral("&Clubs");
    case Menu::Boote:
        return QStringLiteral("B&oote");
    case Menu::Optionen:
        return QStringLiteral("O&ptionen");
    case Menu::Hilfe:
        return QStringLiteral("&?");
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return QString();
}

// Object names stay fixed per menu, whatever the captions and their mnemonic letters are.
QString ActionCatalog::menuObjectName(Menu menu)
{
    switch (menu) {
    case Menu::Datei:
        return QStringLiteral("MenuDatei");
    case Menu::Bearbeiten:
        return QStringLiteral("MenuBearbeiten");
    case Menu::Stammdaten:
        return QStringLiteral("MenuStammdaten");
    case Menu::Clubs:
        return QStringLiteral("MenuClubs");
    case Menu::Boote:
        return QStringLiteral("MenuBoote");
    case Menu::Optionen:
        return QStringLiteral("MenuOptionen");
    case Menu::Hilfe:
        return QStringLiteral("MenuHilfe");
    }
    return QString();
}

// Toolbar entries by action name, in display order. Each name is in the table built above, so find
// resolves all eight.
const QStringList& ActionCatalog::toolbar()
{
    static const QStringList items = {QStringLiteral("ActFileNew"),  QStringLiteral("ActFileOpen"),
                                      QStringLiteral("ActFileSave"), QStringLiteral("ActFilePrint"),
                                      QStringLiteral("ActEditUndo"), QStringLiteral("ActEditRedo"),
                                      QStringLiteral("ToolOptions"), QStringLiteral("HelpContents")};
    return items;
}

// The text before the first bar: for Neu|Eine neue Regatta-Dateigruppe anlegen. this gives Neu. A
// hint without a bar comes back whole.
QString ActionCatalog::shortHint(const QString& hint)
{
    return hint.section(QLatin1Char('|'), 0, 0);
}

// The text after the first bar, with any later bars kept in it. Without a bar, indexOf returns -1
// and the whole hint is returned, just as shortHint does.
QString ActionCatalog::longHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

} // namespace shell
