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

// What the protocol rules ask the protocol editor (the Wf-Protokoll tab). Without an editor the
// rules work on the stored values alone.
class ProtocolEditor {
public:
    virtual ~ProtocolEditor() = default;
    // The (leading) class chosen on the tab, 1..15; 0 when none.
    virtual int leadingClass() const = 0;
    virtual void focusRaceNumber() = 0;
    // The course length or a wind field was changed since the record's edit began.
    virtual bool unitFieldsModified() const = 0;
    // The protocol view moves to another row / has moved / was closed.
    virtual void protocolScrolling() = 0;
    virtual void protocolScrolled() = 0;
    virtual void protocolsClosed() = 0;
};

// The content rules of the protocol view Wf: the time check of start and end, the key KlWf with
// its refusal of a second valid protocol, the numbering of abandoned starts, the mean speed of
// the first boat, and the protocol key list kept in step with the stored keys.
class ProtocolRules : public QObject {
    Q_OBJECT
public:
    ProtocolRules(store::DataModule& dm, platform::Prompter& prompter);

    void setEditor(ProtocolEditor* editor) { m_editor = editor; }

    // The check of a protocol time "hh:mm" (start and end). An untouched mask ("  :") passes as
    // empty. False after a warning.
    static bool checkTime(platform::Prompter& prompter, const QString& text);
    // A protocol time with no digit at all.
    static bool isEmptyTime(const QString& text);

    // Reads the keys of every stored protocol into the key list.
    void reloadKeys();

private:
    void install();
    bool beforePost(store::View& v);
    void afterPost(store::View& v);
    bool timeFieldChanged(store::View& v, int field);
    // The key the row gets for its status, or an empty text after a refusal.
    QString composeKey(store::View& v, int classNumber, const QString& race);
    bool computeMeanSpeed(store::View& v);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    ProtocolEditor* m_editor = nullptr;
    int m_startField = -1;
    int m_endField = -1;
    // Set by a passed before-post rule: the key list changes once the row is stored.
    QString m_pendingKey;
};

} // namespace entry
