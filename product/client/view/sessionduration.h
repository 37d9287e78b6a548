#pragma once

#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

class QLabel;
class QMainWindow;

// The status-bar countdown of a session the key in use limits in time. It
// has no timer of its own: the window forwards the clock's minute tick, and
// when less than a minute is left the window is closed.
class SessionDuration {
public:
    explicit SessionDuration(QMainWindow* window);
    virtual ~SessionDuration();
    SessionDuration(const SessionDuration&) = delete;
    SessionDuration& operator=(const SessionDuration&) = delete;

    void reset();
    void initializeStatus(unsigned int seconds);
    void updateStatus();
    void timeoutEventHandler(int minorEvcode, const std::string& event);
    // Fewer than 60 seconds are left, or the expiry has passed: the tick that
    // finds this closes the window.
    bool isOver() const;

private:
    void showSpan(const boost::posix_time::time_duration& span);
    void closeWindow();

    QMainWindow* m_window;
    QLabel* m_label;
    boost::posix_time::ptime m_expiry;
};
