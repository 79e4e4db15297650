#include "WindowPlacements.h"

#include "shell/MainSettings.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace shell::ui {

WindowPlacements::WindowPlacements(MainSettings& settings, QWidget& mainWindow)
    : QObject(&mainWindow)
    , m_settings(settings)
    , m_main(mainWindow)
{
    qApp->installEventFilter(this);
}

QString WindowPlacements::keyOf(const QObject& window)
{
    const QString name = window.objectName();
    if (!name.startsWith(QLatin1Char('T')))
        return QString();
    const QString key = name.mid(1);
    if (key == QStringLiteral("FormA") || !MainSettings::kWindowKeys.contains(key))
        return QString();
    return key;
}

void WindowPlacements::apply(QWidget& window, const WindowPlacement& placement, bool sizeable)
{
    QPoint position = window.pos();
    if (placement.left)
        position.setX(*placement.left);
    if (placement.top)
        position.setY(*placement.top);
    QSize size = window.size();
    if (sizeable) {
        size.setWidth(placement.width.value_or(size.width()));
        size.setHeight(placement.height.value_or(size.height()));
    }
    // The settings file may hold anything: the window is kept on the screen it was left on (or
    // the window's own screen when that one is gone) and never grows past it. A window that would
    // not fit comes up maximized, so that its frame and its buttons stay on the screen too.
    bool tooLarge = false;
    const QScreen* screen = QGuiApplication::screenAt(position + QPoint(20, 20));
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // The frame is known once the window has been shown.
        const QRect inner = window.geometry();
        const QRect outer = window.frameGeometry();
        const QSize frame(outer.width() - inner.width(), outer.height() - inner.height());
        const QRect available = screen->availableGeometry();
        const QSize room = available.size() - frame;
        tooLarge = size.width() > room.width() || size.height() > room.height();
        size = size.boundedTo(room).expandedTo(window.minimumSize());
        position.setX(std::clamp(position.x(), available.left(),
                                 std::max(available.left(), available.right() + 1 - size.width() - frame.width())));
        position.setY(std::clamp(position.y(), available.top(),
                                 std::max(available.top(), available.bottom() + 1 - size.height() - frame.height())));
    }
    if (placement.left || placement.top)
        window.move(position);
    if (!sizeable)
        return;
    if (size != window.size())
        window.resize(size);
    if (placement.state == 2 || tooLarge)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

WindowPlacement WindowPlacements::capture(const QWidget& window)
{
    WindowPlacement p;
    const QRect geometry = window.isMaximized() ? window.normalGeometry() : window.geometry();
    const QRect frame = window.frameGeometry();
    p.left = window.isMaximized() ? geometry.left() : frame.left();
    p.top = window.isMaximized() ? geometry.top() : frame.top();
    p.width = geometry.width();
    p.height = geometry.height();
    p.state = window.isMaximized() ? 2 : window.isMinimized() ? 1 : 0;
    return p;
}

void WindowPlacements::restoreMainWindow()
{
    const WindowPlacement stored = m_settings.window(QStringLiteral("FormA"));
    if (stored.isEmpty()) {
        m_main.setWindowState(m_main.windowState() | Qt::WindowMaximized);
        return;
    }
    apply(m_main, stored, true);
}

void WindowPlacements::captureAll()
{
    m_settings.setWindow(QStringLiteral("FormA"), capture(m_main));
    for (const QPointer<QWidget>& window : m_seen)
        if (window && window->isVisible())
            keep(*window);
}

void WindowPlacements::keep(const QWidget& window)
{
    const QString key = keyOf(window);
    // The import protocol's place is read but never written.
    if (!key.isEmpty() && key != QStringLiteral("MeldeImpProt"))
        m_settings.setWindow(key, capture(window));
}

bool WindowPlacements::eventFilter(QObject* watched, QEvent* event)
{
    // Minimizing and restoring by the window system leave the placement alone.
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous() ||
        !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || keyOf(*window).isEmpty())
        return false;
    if (event->type() == QEvent::Hide) {
        // Most dialogs are made anew for each opening: their place is kept as they close.
        keep(*window);
        return false;
    }
    if (!m_seen.contains(window))
        m_seen.append(window);
    const bool sizeable = window->minimumSize() != window->maximumSize();
    apply(*window, m_settings.window(keyOf(*window)), sizeable);
    return false;
}

} // namespace shell::ui
