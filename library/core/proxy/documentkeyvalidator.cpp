/*
 * Builds on the base key conditions and adds the view-denied flag when the key lacks the
 * view-contents permission.
 */
#include "documentkeyvalidator.h"

DocumentKeyValidator::DocumentKeyValidator(brel::data::DocumentKey const& key,
                                           boost::local_time::tz_database const& timeZones)
    : KeyValidator<DocumentKeyReader>(DocumentKeyReader(key), timeZones)
{
    if (!DocumentKeyReader(key).permission(DocumentKeyProxy::PermissionViewDocumentContents)) {
        conditions |= KeyViewPermissionDenied;
    }
}
