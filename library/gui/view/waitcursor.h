#pragma once

namespace utils {

// Holds the application's wait cursor around a blocking exchange with the
// server. Override cursors stack, so nested holders each pop their own; a
// holder pops at most once, whether through restore() or its destructor.
class WaitCursor
{
public:
    explicit WaitCursor(bool on);
    ~WaitCursor();

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Takes the cursor back early, as soon as the reply is in and before a
    // message box is shown.
    void restore();

private:
    bool m_restored;
};

} // namespace utils
