#pragma once

#include <QString>
#include <array>

namespace shell {

// The tabs of the workspace, in their order.
enum class TabId {
    Klassen,
    Segler,
    Gruppen,
    Finale,
    Ergebnisse,
    Wertung,
    WfProtokoll,
    Drucken,
    Stammdaten,
    Clubs,
    Boote
};
constexpr int kTabCount = 11;

constexpr std::array<TabId, kTabCount> kAllTabs = {
    TabId::Klassen,     TabId::Segler,  TabId::Gruppen,    TabId::Finale, TabId::Ergebnisse, TabId::Wertung,
    TabId::WfProtokoll, TabId::Drucken, TabId::Stammdaten, TabId::Clubs,  TabId::Boote,
};

constexpr int tabIndex(TabId id)
{
    return static_cast<int>(id);
}

// "TSheetKlassen", ...
QString tabObjectName(TabId id);
// "Klassen", ...
QString tabCaption(TabId id);
// The number of the tab in the "Bearbeiten" menu: 1 Klassen, 2 Segler, 3 Ergebnisse, else 0.
int editMenuNumber(TabId id);

} // namespace shell
