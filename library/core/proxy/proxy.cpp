/*
 * Tests and sets single bits of a 32-bit word through std::bitset; setBit returns a changed copy.
 */
#include "proxy.h"

#include <bitset>

bool Proxy::getBit(unsigned position, unsigned word) const
{
    return std::bitset<32>(word).test(position);
}

unsigned Proxy::setBit(unsigned position, unsigned word, bool value) const
{
    return static_cast<unsigned>(std::bitset<32>(word).set(position, value).to_ulong());
}
