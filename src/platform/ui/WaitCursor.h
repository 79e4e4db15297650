#pragma once

namespace platform::ui {

// The hourglass over the whole program while a long operation runs. Nested uses stack.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // For callers that switch it on and off in two places; each on needs its off.
    static void set(bool on);
};

// The normal pointer while a message or dialog in the middle of a long operation waits for the
// user; the wait cursor comes back afterwards. Does nothing when no wait cursor is shown.
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool m_pushed = false;
};

} // namespace platform::ui
