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
    if (!qApp)
        return;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace platform::ui
