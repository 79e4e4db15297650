#pragma once

#include "shell/TabId.h"

#include <QWidget>
#include <array>

class QTabWidget;
class QVBoxLayout;

namespace shell {
class Workspace;
class RemarkPresenter;
} // namespace shell

namespace shell::ui {

class RemarkPanel;

// `TFormA`: the tabs of the workspace. Each tab is a slot that holds the page of its editor
// (an empty page until one is installed); the Klassen slot holds the remark panel below it.
class WorkspaceView : public QWidget {
    Q_OBJECT
public:
    WorkspaceView(Workspace& workspace, RemarkPresenter& remark, QWidget* parent = nullptr);

    // Puts a page into a tab slot (the slot takes it over; a previous page is deleted).
    void setPage(TabId id, QWidget* page);
    QWidget* page(TabId id) const { return m_pages[tabIndex(id)]; }
    QTabWidget* tabs() const { return m_tabs; }
    RemarkPanel* remarkPanel() const { return m_remark; }
    void refreshRemark();

    // The user clicked a tab.
    void requestTab(TabId id);

    // The field or grid cell being typed into is left and entered again, so that its checks run
    // and its input reaches the group before a tab is left or the group is written.
    static void handOverTyping();

private:
    void showCurrent();
    void showVisibility(TabId id, bool visible);

    Workspace& m_workspace;
    QTabWidget* m_tabs;
    RemarkPanel* m_remark;
    std::array<QWidget*, kTabCount> m_slots{};
    std::array<QVBoxLayout*, kTabCount> m_layouts{};
    std::array<QWidget*, kTabCount> m_pages{};
    bool m_showing = false;
};

} // namespace shell::ui
