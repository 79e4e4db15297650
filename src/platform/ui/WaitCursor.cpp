/*
 * Scoped changes to Qt's application-wide override cursor stack: WaitCursor pushes a wait cursor
 * for its lifetime, and NormalCursor pushes an arrow over it only while some override is shown,
 * popping it again when destroyed.
 */
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace platform::ui {

WaitCursor::WaitCursor()
{
    set(true);
}

WaitCursor::~WaitCursor()
{
    set(false);
}

void WaitCursor::set(bool on)
{
    // With no application object there is no cursor stack to change, so both directions do
    // nothing.
    if (!qApp)
        return;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor()
{
    if (qApp && QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_pushed = true;
    }
}

NormalCursor::~NormalCursor()
{
    if (m_pushed && qApp)
        QApplication::restoreOverrideCursor();
}

} // namespace platform::ui
