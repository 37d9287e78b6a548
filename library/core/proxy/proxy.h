#pragma once

// The root of the record readers and writers: bit access over the 32-bit
// words the records carry.
class Proxy
{
public:
    virtual ~Proxy() = default;

    // Both throw std::out_of_range for a position of 32 or more.
    bool getBit(unsigned position, unsigned word) const;
    unsigned setBit(unsigned position, unsigned word, bool value) const;
};
