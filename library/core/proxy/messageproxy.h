/*
 * Names the permission-word bit positions and the body-format values that the message reader and
 * writer share.
 */
#pragma once

#include "proxy.h"

class MessageProxy : public Proxy
{
public:
    enum Permission : unsigned {
        // Positions 1 and 2 have no name here; each enumerator is a bit position passed to getBit
        // or setBit.
        PermissionViewMessageContents = 0,
        PermissionCopyMessageContentsToClipboard = 3,
        PermissionExportMessageContentsToTextFile = 4,
        PermissionExportMessageContentsToPdfFile = 5,
        PermissionPrintMessageContents = 6,
        PermissionSearchMessageContents = 7,
        PermissionReply = 8,
        PermissionReplyAll = 9,
        PermissionForward = 10
    };

    // The value of "message_body_format", stored whole.
    enum TextFormat : int {
        TextFormatRichText = 0
    };

    ~MessageProxy() override = default;
};
