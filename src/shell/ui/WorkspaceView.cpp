/*
 * The main tab widget, with one tab for each TabId, kept in step with a Workspace. Each tab holds
 * a slot widget with its own layout and a placeholder page that setPage replaces; the Klassen slot
 * also holds the remark panel. A clicked tab asks the workspace to switch, and the workspace's
 * signals then set the tab widget to its current tab. m_showing marks those changes made by code,
 * so they are not taken for clicks.
 */
#include "WorkspaceView.h"

#include "RemarkPanel.h"
#include "shell/Workspace.h"
#include "workspace/ui/EnterMovesOn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell::ui {

WorkspaceView::WorkspaceView(Workspace& workspace, RemarkPresenter& remark, QWidget* parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_tabs(new QTabWidget(this))
    , m_remark(new RemarkPanel(remark))
{
    setObjectName(QStringLiteral("TFormA"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs->setObjectName(QStringLiteral("PageControl"));
    m_tabs->setDocumentMode(false);
    layout->addWidget(m_tabs);
    // A tab's index is later read back as a TabId, so adding the tabs in kAllTabs order must give
    // each tab the index tabIndex(id).
    for (const TabId id : kAllTabs) {
        auto* slot = new QWidget;
        slot->setObjectName(tabObjectName(id));
        auto* slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(4, 4, 4, 4);
        auto* empty = new QWidget;
        empty->setObjectName(tabObjectName(id) + QStringLiteral("Page"));
        slotLayout->addWidget(empty, 1);
        m_slots[tabIndex(id)] = slot;
        m_layouts[tabIndex(id)] = slotLayout;
        m_pages[tabIndex(id)] = empty;
        m_tabs->addTab(slot, tabCaption(id));
        // setTabVisible hides a tab without removing it, so every tab keeps its index.
        m_tabs->setTabVisible(tabIndex(id), workspace.isVisible(id));
    }
    // The remark panel is created without a parent and gets one here, below the Klassen page.
    m_layouts[tabIndex(TabId::Klassen)]->addWidget(m_remark);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when no tab is left to show.
        if (!m_showing && index >= 0)
            requestTab(static_cast<TabId>(index));
    });
    connect(&workspace, &Workspace::currentChanged, this, &WorkspaceView::showCurrent);
    connect(&workspace, &Workspace::switchRefused, this, &WorkspaceView::showCurrent);
    connect(&workspace, &Workspace::visibilityChanged, this, &WorkspaceView::showVisibility);
    workspace::ui::EnterMovesOn::install(this);
    showCurrent();
}

void WorkspaceView::setPage(TabId id, QWidget* page)
{
    QWidget*& current = m_pages[tabIndex(id)];
    delete m_layouts[tabIndex(id)]->replaceWidget(current, page); // the layout item is ours to delete
    // The old page is deleted only after it has left the layout; any pointer to it obtained from
    // page() is then dangling.
    delete current;
    current = page;
    // The stretch lets the page fill the slot, leaving the remark panel its own height.
    m_layouts[tabIndex(id)]->setStretchFactor(page, 1);
}

void WorkspaceView::refreshRemark()
{
    m_remark->refresh();
}

void WorkspaceView::requestTab(TabId id)
{
    // Typing is handed over before the switch, so the checks of the field being left still run on
    // the tab it belongs to.
    handOverTyping();
    m_workspace.switchTo(id);
    // A refused switch leaves the tab that stays current on show.
    showCurrent();
}

void WorkspaceView::handOverTyping()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    // A grid cell's editor closes when it is left: the focus goes back to its grid.
    QPointer<QWidget> back = focused;
    // For an editor inside a grid, the nearest item view up the parent chain takes the focus back
    // instead.
    for (QWidget* w = focused->parentWidget(); w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            back = view;
            break;
        }
    // Clearing the focus runs the focus-out handling; the QPointer notices when this deletes the
    // target, and the focus is given back only when nothing else has taken it.
    focused->clearFocus();
    if (back && back->isVisible() && back->isEnabled() && !QApplication::focusWidget())
        back->setFocus(Qt::OtherFocusReason);
}

void WorkspaceView::showCurrent()
{
    m_showing = true;
    m_tabs->setCurrentIndex(tabIndex(m_workspace.current()));
    m_showing = false;
}

void WorkspaceView::showVisibility(TabId id, bool visible)
{
    m_showing = true;
    m_tabs->setTabVisible(tabIndex(id), visible);
    // Hiding the current tab lets QTabWidget pick another one, so the workspace's current tab is
    // set again.
    m_tabs->setCurrentIndex(tabIndex(m_workspace.current()));
    m_showing = false;
}

} // namespace shell::ui
