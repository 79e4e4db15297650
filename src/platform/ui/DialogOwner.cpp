/*
 * Picks a dialog's owner: the visible modal widget, else the visible active window, else
 * fallback's top-level window, else null.
 */
#include "DialogOwner.h"

#include <QApplication>
#include <QWidget>

namespace platform::ui {

QWidget* dialogOwner(QWidget* fallback)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return fallback ? fallback->window() : nullptr;
}

} // namespace platform::ui
