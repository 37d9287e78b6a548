#pragma once

// The holder of the group key reader; group keys carry no bit word of their own.
class GroupKeyProxy
{
public:
    virtual ~GroupKeyProxy() = default;
};
