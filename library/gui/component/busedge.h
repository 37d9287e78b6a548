#pragma once

#include <exception>
#include <optional>
#include <string>

namespace common {

// Runs a receiver's handling of one bus delivery. Every hand-over on the bus
// is a direct call inside the emitter's loop over its receivers: whatever a
// receiver throws would unwind that loop and the receivers after it would
// never hear of the reply or event. The failure is stopped here and its text
// returned, so the receiver can log it and tell its user; nothing when the
// handling ran through.
template <class Work>
std::optional<std::string> RunAtBusEdge(Work&& work)
{
    try {
        work();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string("an exception that is not a standard one");
    }
}

}  // namespace common
