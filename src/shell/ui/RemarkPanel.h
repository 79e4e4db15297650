#pragma once

#include <QFrame>

class QPlainTextEdit;
class QPushButton;

namespace shell {
class RemarkPresenter;
}

namespace shell::ui {

// The regatta remark panel at the foot of the Klassen tab.
class RemarkPanel : public QFrame {
    Q_OBJECT
public:
    RemarkPanel(RemarkPresenter& presenter, QWidget* parent = nullptr);

    // Shows the presenter's text and visibility.
    void refresh();
    QPlainTextEdit* memo() const { return m_memo; }

signals:
    void closed();

private:
    void textEdited();

    RemarkPresenter& m_presenter;
    QPlainTextEdit* m_memo;
    QPushButton* m_ok;
    bool m_filling = false;
};

} // namespace shell::ui
