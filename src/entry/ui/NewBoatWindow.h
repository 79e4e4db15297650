#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace entry {
class BoatSearch;
}

namespace entry::ui {

// `TDialogBoot`: stores a new boat type in the boat-types database and hands it to the entry.
class NewBoatWindow : public QDialog {
    Q_OBJECT
public:
    NewBoatWindow(BoatSearch& search, QWidget* parent = nullptr);

    void reject() override;

private:
    void save();

    BoatSearch& m_search;
    QLineEdit* m_type;
    QLineEdit* m_yardstick;
    QLineEdit* m_ab;
    QLineEdit* m_definition;
    QComboBox* m_category;
    QLineEdit* m_remark;
};

} // namespace entry::ui
