/*
 * Derives a folder key's conditions through the shared key validator, then adds the
 * view-permission refusal when bit 0 is unset.
 */
#include "folderkeyvalidator.h"

FolderKeyValidator::FolderKeyValidator(brel::data::FolderKey const& key,
                                       boost::local_time::tz_database const& timeZones)
    : KeyValidator<FolderKeyReader>(FolderKeyReader(key), timeZones)
{
    // A second reader is built over the same key only to read bit 0. A missing descriptor also
    // reads as unset, so such a key gets the refusal.
    if (!FolderKeyReader(key).permission(FolderKeyProxy::PermissionViewFolderContents)) {
        conditions |= KeyViewPermissionDenied;
    }
}
