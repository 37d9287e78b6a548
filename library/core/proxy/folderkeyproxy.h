/*
 * Names the bit positions in a folder key's permission, property and expiration-action words, and
 * takes the shared active and audit positions from proxybits. The folder key reader, writer and
 * validator read these names.
 */
#pragma once

#include "activebits.h"
#include "proxy.h"

class FolderKeyProxy : public Proxy
{
public:
    using Active = proxybits::Active;
    using Audit = proxybits::Audit;

    enum Permission : unsigned {
        PermissionViewFolderContents = 0,
        PermissionSearchFolderContents = 6
    };

    enum Property : unsigned {
        PropertyEmphasizeName = 0
    };

    // Bit positions of the "expiration_action" word; no action is defined yet.
    enum Action : unsigned {
        ActionNone = 0
    };

    enum ExpirationAction : unsigned {
        ExpirationActionNone = 0
    };

    ~FolderKeyProxy() override = default;
};
