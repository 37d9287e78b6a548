#pragma once

#include "component.h"

class QTimer;

// The program's only timer: while started, one TimeoutEvent a minute goes
// down the whole bus (session-duration indicators count down on it).
class ClockComponent : public Component {
    Q_OBJECT

public:
    static constexpr int TickMilliseconds = 60000;

    explicit ClockComponent(QObject* parent = nullptr);
    ~ClockComponent() override;

    // Connecting again does not make the clock tick twice.
    virtual bool connectSignals();

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
    void handleTimeout();

private:
    QTimer* m_timer;
};
