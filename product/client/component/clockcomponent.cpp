/*
 * Drives a repeating QTimer that emits one TimeoutEvent per TickMilliseconds (60000 ms) after a
 * StartClock request, until a StopClock request.
 */
#include "clockcomponent.h"

#include <QTimer>

#include "opcode.h"

ClockComponent::ClockComponent(QObject* parent) : Component(parent), m_timer(new QTimer(this)) {
    m_timer->setInterval(TickMilliseconds);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &ClockComponent::handleTimeout);
}

ClockComponent::~ClockComponent() = default;

bool ClockComponent::connectSignals() {
    // Disconnecting first leaves exactly one timeout connection after repeated calls; connect
    // alone would add a duplicate.
    disconnect(m_timer, &QTimer::timeout, this, &ClockComponent::handleTimeout);
    return static_cast<bool>(connect(m_timer, &QTimer::timeout, this, &ClockComponent::handleTimeout));
}

void ClockComponent::receiveRequest(const common::Opcode majorOpcode, const common::Opcode, const std::string&) {
    if (majorOpcode == common::StartClock) {
        // Starting an active QTimer restarts it, so a second StartClock resets the countdown
        // instead of adding ticks.
        m_timer->start(TickMilliseconds);
    } else if (majorOpcode == common::StopClock) {
        m_timer->stop();
    }
}

void ClockComponent::handleTimeout() {
    emit deliverEvent(common::TimeoutEvent, common::DefaultEvent, std::string());
}
