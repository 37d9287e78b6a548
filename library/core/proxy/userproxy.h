/*
 * Names the bit positions inside a user's properties word, which readers and writers test and set.
 */
#pragma once

#include "proxy.h"

class UserProxy : public Proxy
{
public:
    enum Property : unsigned {
        PropertyMultiFactorAuthentication = 0,
        PropertyDocumentSharedNotifications = 1,
        PropertyMessageReceivedNotifications = 2
    };

    ~UserProxy() override = default;
};
