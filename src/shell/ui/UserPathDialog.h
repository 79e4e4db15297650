/*
 * Declares the dialog for the settings folder. run returns the result of exec, which is Accepted
 * only after the presenter's apply succeeded; field and applyButton give access to the widgets
 * from outside.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shell {
class UserPathPresenter;
}

namespace shell::ui {

// `TUserPath`: the folder of the settings files.
class UserPathDialog : public QDialog {
    Q_OBJECT
public:
    UserPathDialog(UserPathPresenter& presenter, QWidget* parent = nullptr);

    int run();
    QLineEdit* field() const { return m_field; }
    QPushButton* applyButton() const { return m_apply; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    UserPathPresenter& m_p;
    QLineEdit* m_field;
    QPushButton* m_browse;
    QPushButton* m_apply;
    QPushButton* m_cancel;
    bool m_filling = false;
};

} // namespace shell::ui
