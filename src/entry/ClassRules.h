#pragma once

#include <QObject>
#include <QString>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
class View;
} // namespace store

namespace entry {

// What the class rules ask the class editor about its number field.
class ClassNumberEditor {
public:
    virtual ~ClassNumberEditor() = default;
    virtual QString classNumberText() const = 0;
    virtual bool classNumberModified() const = 0;
    virtual void clearClassNumberModified() = 0;
    virtual void focusClassNumber(bool selectAll) = 0;
    virtual void focusClassName() = 0;
};

// The class number check and the content rules of the class view Klassen: a valid, unused number,
// a name, the defaults of a new class, refusing to delete a class that still has entries.
class ClassRules : public QObject {
    Q_OBJECT
public:
    ClassRules(store::DataModule& dm, platform::Prompter& prompter);

    void setEditor(ClassNumberEditor* editor) { m_editor = editor; }

    // Checks the number typed for the class under edit and, for a class that was never set up,
    // writes the new-class defaults into the edited row. False after an error message.
    bool checkClassNumber(const QString& text);
    // A class with entries cannot be deleted: false after the message that says so.
    bool checkDeletable(int classNumber);

signals:
    // The class view was closed with the group.
    void classesClosed();

private:
    void install();
    bool beforePost(store::View& v);
    void writeNewClassDefaults(store::View& v);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    ClassNumberEditor* m_editor = nullptr;
};

} // namespace entry
