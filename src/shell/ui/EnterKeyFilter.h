#pragma once

#include <QObject>

namespace shell::ui {

// On the workspace the Enter key moves to the next control, as Tab does. Multi-line text fields,
// grids and lists keep Enter for themselves, as does any widget with the property
// "luvoraKeepsEnter" set to true (a search list that chooses its entry with Enter).
class EnterKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs the filter on the application for the widgets inside root.
    static EnterKeyFilter* install(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_root = nullptr;
};

} // namespace shell::ui
