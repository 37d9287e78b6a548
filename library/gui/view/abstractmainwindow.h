#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "icomponent.h"

// A top-level window that is also a participant of the component bus. Every
// window receives every reply of the program; a reply is split into the
// success path and the error path by its error codes.
class AbstractMainWindow : public QMainWindow, public IComponent {
    Q_OBJECT

public:
    explicit AbstractMainWindow(QWidget* parent = nullptr);
    ~AbstractMainWindow() override;

signals:
    void deliverRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request);
    void deliverReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply);
    void deliverEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event);

public slots:
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;

protected slots:
    virtual void processReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                              const std::string& request, const std::string& reply);
    virtual void processError(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                              const std::string& request, const common::Ercode majorErcode,
                              const common::Ercode minorErcode, const std::string& reply);

public:
    // Sends a request up the bus. The bus is synchronous, so the reply comes
    // back before this returns; while it is on its way isOwnReply() tells
    // this window's reply from the same reply seen by every other window.
    // Helpers that ask on a window's behalf (the key openers) send through
    // here as well, or the window would not know the reply as its own. A
    // request changed on its way (see RewrittenRequest) is still known.
    void sendRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                     const std::string& request);

protected:
    // Runs a window's handling of one delivery for the operation named, so
    // that nothing it throws reaches the bus: the failure is logged and, while
    // the window still exists, shown. Overrides of the receive slots that do
    // work of their own run it through here.
    void runAtBusEdge(int operation, const std::function<void()>& work);

    bool isOwnReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                    const std::string& request) const;

private:
    struct Pending {
        common::Opcode majorOpcode;
        common::Opcode minorOpcode;
        const std::string* request;
    };
    std::vector<Pending> m_pending;
};
