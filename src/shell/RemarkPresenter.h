#pragma once

#include <QString>

namespace store {
class DataModule;
}
namespace platform {
class Prompter;
}

namespace shell {

// The regatta remark panel of the Klassen tab: a memo of at most 250 characters kept in `RegBemerk`.
class RemarkPresenter {
public:
    static constexpr int kMaxLength = 250;

    RemarkPresenter(store::DataModule& dm, platform::Prompter& prompter);

    // Fills the memo from the header (opening a group); no warning, nothing changed.
    void loadFromHeader();
    void clear();
    void show() { m_visible = true; }
    bool isVisible() const { return m_visible; }
    const QString& text() const { return m_text; }
    // The memo after the user typed: longer text is cut to 250 characters, and reaching the 250th
    // character warns once. Returns the text the memo keeps.
    QString typed(const QString& text);
    // "OK": a changed memo goes into the header, which is posted and marks the group modified.
    void ok();

private:
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    QString m_text;
    bool m_changed = false;
    bool m_visible = false;
};

} // namespace shell
