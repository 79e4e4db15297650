#pragma once

#include <QDialog>

class QLineEdit;

namespace entry {
class ClubSearch;
}

namespace entry::ui {

// `TDialogClub`: stores a new club in the clubs database and hands it to the person it was opened for.
class NewClubWindow : public QDialog {
    Q_OBJECT
public:
    NewClubWindow(ClubSearch& search, QWidget* parent = nullptr);

    void reject() override;

private:
    void save();

    ClubSearch& m_search;
    QLineEdit* m_club;
    QLineEdit* m_dsv;
    QLineEdit* m_name;
    QLineEdit* m_remark;
};

} // namespace entry::ui
