/*
 * Makes Enter move on, or press a button, inside one widget tree. install puts the filter on the
 * whole application and makes it a child of root. eventFilter then takes each plain Return or
 * Enter press at the focused widget inside root: it leaves the press to widgets that keep Enter,
 * clicks a focused push or tool button, or sends a Tab press instead.
 */
#include "EnterMovesOn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace workspace::ui {

EnterMovesOn::EnterMovesOn(QWidget* root)
    : QObject(root)
    , m_root(root)
{}

EnterMovesOn* EnterMovesOn::install(QWidget* root)
{
    auto* filter = new EnterMovesOn(root);
    qApp->installEventFilter(filter);
    return filter;
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_root)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only the keypad flag may come with the key, so Enter on the number pad counts while
    // Shift+Enter passes through.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key press the focus widget ignores is delivered again to its parents, and the application
    // filter sees each delivery; handling only the focus widget's copy makes one press act once.
    if (!widget || widget != QApplication::focusWidget() || !m_root->isAncestorOf(widget))
        return false;
    for (QWidget* w = widget; w && w != m_root; w = w->parentWidget()) {
        if (w->property("luvoraKeepsEnter").toBool() || qobject_cast<QAbstractItemView*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return false;
    }
    // A focused push button is pressed, wherever it sits (outside a dialog it would ignore Enter);
    // check boxes and radio buttons move on like fields instead of accepting their dialog.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) {
        static_cast<QAbstractButton*>(widget)->click();
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible())
        return false;
    // The widget handles this like a typed Tab, so the focus moves along the tab order; returning
    // true swallows the Enter.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(widget, &tab);
    return true;
}

} // namespace workspace::ui
