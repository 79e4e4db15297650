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

} // namespace platform::ui
