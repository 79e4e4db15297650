#pragma once

#include <QHash>
#include <QWidget>

class QLabel;

namespace entry {
struct PanelLayout;
}

namespace entry::ui {

// The controls of the entry panel, in three bands: the boat with its handicap fields, one row per
// person (helmsman and crew), and the class memberships, fee and marks. A hidden control takes no
// room, so the visible ones close up from left to right.
class EntryPanelView : public QWidget {
    Q_OBJECT
public:
    explicit EntryPanelView(QWidget* parent = nullptr);

    QWidget* control(const QString& name) const { return m_controls.value(name); }
    // The controls in the order Enter moves through them.
    const QList<QWidget*>& order() const { return m_order; }
    void applyLayout(const PanelLayout& layout);

private:
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QLabel*> m_captions;
    QList<QWidget*> m_order;
    QList<QLabel*> m_personCaptions;
};

} // namespace entry::ui
