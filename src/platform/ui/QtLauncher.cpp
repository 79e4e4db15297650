#include "QtLauncher.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::ui {

bool QtLauncher::open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform::ui
