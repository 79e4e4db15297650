/*
 * Gives each control one event-filter child that holds its exit, Enter and double-click callbacks.
 * Each onX call finds or creates that child through of() and replaces one callback. runExit and
 * runFocusedExit look the child up again to run an exit without any change of focus.
 */
#include "FieldEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace entry::ui {

FieldEvents* FieldEvents::of(QWidget* control)
{
    // Searching only direct children finds this control's own filter, so repeated registrations
    // reuse it and the control never gets a second filter.
    if (auto* existing = control->findChild<FieldEvents*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* events = new FieldEvents(control);
    control->installEventFilter(events);
    return events;
}

void FieldEvents::onExit(QWidget* control, std::function<void()> exit)
{
    of(control)->m_exit = std::move(exit);
}

void FieldEvents::onDoubleClick(QWidget* control, std::function<void()> doubleClick)
{
    of(control)->m_doubleClick = std::move(doubleClick);
}

void FieldEvents::onEnter(QWidget* control, std::function<void()> enter)
{
    // The window-wide rule that Enter moves on leaves this control alone.
    control->setProperty("luvoraKeepsEnter", true);
    of(control)->m_enter = std::move(enter);
}

void FieldEvents::runExit(QWidget* control)
{
    if (!control)
        return;
    if (auto* events = control->findChild<FieldEvents*>(QString(), Qt::FindDirectChildrenOnly);
        events && events->m_exit)
        events->m_exit();
}

void FieldEvents::runFocusedExit(QWidget* page)
{
    QWidget* focused = page->focusWidget();
    if (focused && page->isAncestorOf(focused))
        runExit(focused);
}

bool FieldEvents::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The exit runs for any focus loss except a switch of active window or a popup; the event
        // still reaches the control because false is returned.
        if (m_exit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_exit();
        return false;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Masking out the keypad modifier lets keypad Enter count as plain Enter, while
        // Shift+Enter and the like pass through to the control.
        if (!m_enter || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_enter();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (m_doubleClick) {
            m_doubleClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace entry::ui
