/*
 * Maps each tab id to its widget object name and caption through one table, and to its number in
 * the edit menu.
 */
#include "TabId.h"

namespace shell {

namespace {

struct TabText {
    const char* objectName;
    const char* caption;
};

// The table is indexed by tabIndex(), so its rows must stay in TabId's order. Captions are decoded
// as UTF-8 and object names as Latin-1.
constexpr TabText kTexts[kTabCount] = {
    {"TSheetKlassen", "Klassen"},
    {"TSheetSegler", "Segler"},
    {"TSheetGruppen", "Gruppen"},
    {"TSheetMO_F", "Finale"},
    {"TSheetErgebnisse", "Ergebnisse"},
    {"TSheetWertung", "Wertung"},
    {"TSheetWfProtokoll", "Wf-Protokoll"},
    {"TSheetDrucken", "Drucken"},
    {"TSheetStammdaten", "Stammdaten"},
    {"TSheetClubs", "Clubs"},
    {"TSheetBoote", "Boote"},
};

} // namespace

QString tabObjectName(TabId id)
{
    return QString::fromLatin1(kTexts[tabIndex(id)].objectName);
}

QString tabCaption(TabId id)
{
    return QString::fromUtf8(kTexts[tabIndex(id)].caption);
}

int editMenuNumber(TabId id)
{
    switch (id) {
    case TabId::Klassen:
        return 1;
    case TabId::Segler:
        return 2;
    case TabId::Ergebnisse:
        return 3;
    default:
        return 0;
    }
}

} // namespace shell
