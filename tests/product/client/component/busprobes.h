/*
 * Test doubles for the bus: a window, a manager and a plain component that each write every
 * delivery they receive into a shared journal by name, kind and major code. The window and the
 * manager then run an optional action, which a test uses to send more traffic, throw or delete
 * receivers in the middle of a delivery. The plain component only records. Each probe holds a
 * reference to the test's journal, which must outlive it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "abstractviewmanager.h"
#include "abstractviewwindow.h"
#include "component.h"

namespace bustest {

// Every probe writes "<name> <kind> <major>" into one shared journal, so a
// test reads the order in which the bus reached them.
using Journal = std::vector<std::string>;
using Action = std::function<void(const std::string& kind, int major)>;

// For example, name "w1", kind "event" and major -3 give the entry "w1 event -3".
inline void Note(Journal& journal, const std::string& name, const char* kind, int major) {
    journal.push_back(name + " " + kind + " " + std::to_string(major));
}

class ProbeWindow : public AbstractViewWindow {
public:
    ProbeWindow(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void receiveEvent(const common::Evcode major, const common::Evcode, const std::string&) override {
        handle("event", major);
    }
    void receiveReply(const common::Opcode major, const common::Opcode, const std::string&, const common::Ercode,
                      const common::Ercode, const std::string&) override {
        handle("reply", major);
    }
    // The payload is the caller's, as in a real window: a window deleted
    // while its request is on the bus leaves no dangling bytes behind.
    void send(int major) {
        const std::string payload;
        emit deliverRequest(major, common::DefaultOpcode, payload);
    }
    Action action;

private:
    // Notes before acting, so a window that the action deletes still leaves its entry; the action
    // receives the same kind and major.
    void handle(const char* kind, int major) {
        Note(m_journal, m_name, kind, major);
        if (action) {
            action(kind, major);  // may delete this window: nothing after it
        }
    }
    Journal& m_journal;
    std::string m_name;
};

class ProbeManager : public AbstractViewManager {
public:
    ProbeManager(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void receiveEvent(const common::Evcode major, const common::Evcode, const std::string&) override {
        handle("event", major);
    }
    void receiveRequest(const common::Opcode major, const common::Opcode, const std::string&) override {
        handle("request", major);
    }
    // Replies and errors arrive through the base's split into processReply and processError, not
    // through receiveReply as with the window probe.
    void processReply(const common::Opcode major, const common::Opcode, const std::string&,
                      const std::string&) override {
        handle("reply", major);
    }
    void processError(const common::Opcode major, const common::Opcode, const std::string&, const common::Ercode,
                      const common::Ercode, const std::string&) override {
        handle("error", major);
    }
    Action action;

private:
    // No code follows the action, so an action that throws, as the edge tests make one do, leaves
    // nothing half done here.
    void handle(const char* kind, int major) {
        Note(m_journal, m_name, kind, major);
        if (action) {
            action(kind, major);
        }
    }
    Journal& m_journal;
    std::string m_name;
};

// Records all three kinds and has no action, so it never sends anything on. The tests connect it
// to the system connector's requests as the top of the bus.
class ProbeComponent : public Component {
public:
    ProbeComponent(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void receiveEvent(const common::Evcode major, const common::Evcode, const std::string&) override {
        Note(m_journal, m_name, "event", major);
    }
    void receiveReply(const common::Opcode major, const common::Opcode, const std::string&, const common::Ercode,
                      const common::Ercode, const std::string&) override {
        Note(m_journal, m_name, "reply", major);
    }
    void receiveRequest(const common::Opcode major, const common::Opcode, const std::string&) override {
        Note(m_journal, m_name, "request", major);
    }

private:
    Journal& m_journal;
    std::string m_name;
};

}  // namespace bustest
