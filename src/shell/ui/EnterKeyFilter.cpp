/*
 * Makes plain Enter act like Tab for the focused widget inside a root widget, using one filter
 * installed on the whole application. install creates the filter as a child of the root and
 * registers it with the application. For each key press, eventFilter first checks the key, then
 * the root and focus, then the keep-Enter cases, and only then sends a Tab press in its place.
 */
#include "EnterKeyFilter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace shell::ui {

EnterKeyFilter* EnterKeyFilter::install(QWidget* root)
{
    // Because the filter is the root's child, it is destroyed with the root, which also removes it
    // from the application's filters.
    auto* filter = new EnterKeyFilter(root);
    filter->m_root = root;
    qApp->installEventFilter(filter);
    return filter;
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter carries KeypadModifier, which is masked out. Any other modifier, as in
    // Shift+Enter, leaves the key untouched.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // An application filter sees the event at every receiver it is propagated to, so requiring the
    // focus widget handles only the first delivery.
    if (!widget || !m_root || !m_root->isAncestorOf(widget) || widget != QApplication::focusWidget())
        return false;
    // The walk stops at the root. Any ancestor that keeps Enter, such as an item view around an
    // inline editor, leaves the key alone.
    for (QWidget* w = widget; w && w != m_root; w = w->parentWidget()) {
        if (w->property("luvoraKeepsEnter").toBool() || qobject_cast<QAbstractItemView*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return false;
    }
    // Buttons keep Enter to press themselves, and an open combo popup keeps it to pick an entry.
    if (qobject_cast<QAbstractButton*>(widget))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible())
        return false;
    // What the Tab key would do.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Returning true swallows the original Enter, so the focused widget never receives it.
    QApplication::sendEvent(widget, &tab);
    return true;
}

} // namespace shell::ui
