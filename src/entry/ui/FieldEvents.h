#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace entry::ui {

// The events of a control that a page forwards to its presenter besides the control's own
// signals: leaving the control (the checks of a field run then) and a double click.
class FieldEvents : public QObject {
    Q_OBJECT
public:
    // Runs exit when the control loses the focus to another control of the program. Losing it to a
    // message box or a pick list does not count: the field is left only when the user moves on.
    static void onExit(QWidget* control, std::function<void()> exit);
    static void onDoubleClick(QWidget* control, std::function<void()> doubleClick);
    // Enter (without modifiers) in the control runs enter instead of moving on to the next field.
    static void onEnter(QWidget* control, std::function<void()> enter);
    // Runs the exit of a control as if it was left (before a command that does not move the focus).
    static void runExit(QWidget* control);
    // Runs the exit of the control of page that has the focus, if page holds it.
    static void runFocusedExit(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static FieldEvents* of(QWidget* control);
    using QObject::QObject;

    std::function<void()> m_exit;
    std::function<void()> m_doubleClick;
    std::function<void()> m_enter;
};

} // namespace entry::ui
