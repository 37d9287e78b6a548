/*
 * Common base of the document key reader and writer. It gives the bit positions in the key's
 * permission, property and action words, and it takes the active, audit and initialization names
 * over from proxybits, so both sides address the same bits.
 */
#pragma once

#include "activebits.h"
#include "proxy.h"

class DocumentKeyProxy : public Proxy
{
public:
    using Active = proxybits::Active;
    using Audit = proxybits::Audit;
    using Initialization = proxybits::Initialization;

    enum Permission : unsigned {
        PermissionViewDocumentContents = 0,
        PermissionUpdateDocument = 1,
        // Positions 2 to 5 have no name here, yet the reader still counts them, since it walks
        // permissions from 0 through its LastPermission.
        PermissionSearchDocumentContents = 6,
        PermissionCopyDocumentContentsFromClipboard = 7,
        PermissionCopyDocumentContentsToClipboard = 8,
        PermissionExportDocumentContentsToTextFile = 9,
        PermissionExportDocumentContentsToPdfFile = 10,
        PermissionPrintDocumentContents = 11
    };

    enum Property : unsigned {
        PropertyEmphasizeName = 0
    };

    // Bit positions of the "expiration_action" word; no action is defined yet.
    enum Action : unsigned {
        ActionNone = 0
    };

    ~DocumentKeyProxy() override = default;
};
