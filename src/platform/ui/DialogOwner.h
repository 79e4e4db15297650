#pragma once

class QWidget;

namespace platform::ui {

// The window a message box or dialog opens for: the modal dialog open at the moment, else the
// window of the program that has the focus (a tool or protocol window the user works in), else
// the window of `fallback`. The box is made that window's child, so the window system keeps it
// above that window, and as a modal box it takes the keys.
QWidget* dialogOwner(QWidget* fallback);

} // namespace platform::ui
