#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace entry::ui {

// Inside a page or dialog the Enter key moves to the next control, as Tab does. Grids, lists,
// multi-line fields and push buttons keep Enter for themselves, as does a widget with the property
// "luvoraKeepsEnter" set to true.
class EnterMovesOn : public QObject {
    Q_OBJECT
public:
    // Watches the key presses of the widgets inside root (the filter is a child of root).
    static EnterMovesOn* install(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterMovesOn(QWidget* root);

    QPointer<QWidget> m_root;
};

} // namespace entry::ui
