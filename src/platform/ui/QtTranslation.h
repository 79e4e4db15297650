#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

namespace platform::ui {

// Qt's own texts (the buttons and captions of the file dialogs, the page set-up, the context menus
// of the text fields) in German, as the rest of the program speaks.
class QtTranslation {
public:
    // The folder where Qt keeps its translations on this machine.
    static QString defaultFolder();
    // Loads "qtbase_de.qm" from the folder and installs it on the application, which owns the
    // translator. Nullptr when the file is missing or unreadable: Qt's texts stay English then.
    static QTranslator* install(QCoreApplication& app, const QString& folder = defaultFolder());
};

} // namespace platform::ui
