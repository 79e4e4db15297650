#pragma once

#include <QDialog>

namespace shell::ui {

// `TAboutBox`: product name and version.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace shell::ui
