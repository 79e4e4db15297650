#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace workspace::ui {

// Enter behaves the same in every page and dialog: on a push button it presses the button, on any
// other control (fields, check boxes, radio buttons) it moves to the next control, as Tab does.
// Grids, lists and multi-line fields keep Enter for themselves, as does a widget with the property
// "luvoraKeepsEnter" set to true (a search list that chooses its entry with Enter).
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

} // namespace workspace::ui
