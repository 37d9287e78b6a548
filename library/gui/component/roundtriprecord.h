#pragma once

#include <algorithm>
#include <vector>

// A record a component or window keeps on its stack for one round trip on
// the bus. The bus hands every request and its reply on inside one call
// chain, so such a record spans exactly the round trip and the delivery of
// its reply; the components that receive the reply look it up meanwhile.
// Records nest, innermost last: a window that takes a reply may start a
// round trip of its own before the outer reply has reached every receiver.
template <class Record>
class RoundTripRecord {
public:
    RoundTripRecord(const RoundTripRecord&) = delete;
    RoundTripRecord& operator=(const RoundTripRecord&) = delete;

protected:
    RoundTripRecord() { InFlight().push_back(this); }
    ~RoundTripRecord()
    {
        std::vector<const RoundTripRecord*>& records = InFlight();
        records.erase(std::remove(records.begin(), records.end(), this), records.end());
    }

    // The innermost record in flight that matches, or null.
    template <class Matches>
    static const Record* Innermost(Matches matches)
    {
        const std::vector<const RoundTripRecord*>& records = InFlight();
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            const auto* held = static_cast<const Record*>(*record);
            if (matches(*held))
                return held;
        }
        return nullptr;
    }

private:
    static std::vector<const RoundTripRecord*>& InFlight()
    {
        thread_local std::vector<const RoundTripRecord*> records;
        return records;
    }
};
