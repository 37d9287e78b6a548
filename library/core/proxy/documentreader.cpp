/*
 * Wraps a bound document record and judges whether it is complete enough to be stored. Presence is
 * read through each field's oneof case, and the embedded security descriptor is judged the same
 * way once it exists.
 */
#include "documentreader.h"

DocumentReader::DocumentReader(brel::data::Document const& document)
    : m_document(document)
{
}

DocumentReader::operator brel::data::Document const&() const
{
    return m_document;
}

bool DocumentReader::isValid() const
{
    using D = brel::data::Document;
    using S = brel::data::SecurityDescriptor;
    auto const& d = m_document;
    // A field is missing when its oneof case is NOT_SET, even if its value would be empty or zero;
    // the document id is not required here.
    if (d.document_user_id_enum_case() == D::DOCUMENT_USER_ID_ENUM_NOT_SET
        || d.document_folder_id_enum_case() == D::DOCUMENT_FOLDER_ID_ENUM_NOT_SET
        || d.document_name_enum_case() == D::DOCUMENT_NAME_ENUM_NOT_SET
        || d.document_description_enum_case() == D::DOCUMENT_DESCRIPTION_ENUM_NOT_SET
        || d.document_properties_enum_case() == D::DOCUMENT_PROPERTIES_ENUM_NOT_SET
        || d.document_creation_date_enum_case() == D::DOCUMENT_CREATION_DATE_ENUM_NOT_SET
        || d.document_modification_date_enum_case() == D::DOCUMENT_MODIFICATION_DATE_ENUM_NOT_SET
        || d.document_body_enum_case() == D::DOCUMENT_BODY_ENUM_NOT_SET
        || d.document_body_format_enum_case() == D::DOCUMENT_BODY_FORMAT_ENUM_NOT_SET
        || !d.has_document_security_descriptor()) {
        return false;
    }
    // Reached only when the descriptor exists; each of these nine descriptor fields must also be
    // set, and the password is not among them.
    auto const& s = d.document_security_descriptor();
    return s.active_enum_case() != S::ACTIVE_ENUM_NOT_SET && s.active_region_enum_case() != S::ACTIVE_REGION_ENUM_NOT_SET
           && s.active_from_enum_case() != S::ACTIVE_FROM_ENUM_NOT_SET
           && s.active_to_enum_case() != S::ACTIVE_TO_ENUM_NOT_SET && s.audits_enum_case() != S::AUDITS_ENUM_NOT_SET
           && s.permissions_enum_case() != S::PERMISSIONS_ENUM_NOT_SET
           && s.session_duration_enum_case() != S::SESSION_DURATION_ENUM_NOT_SET
           && s.expiration_date_enum_case() != S::EXPIRATION_DATE_ENUM_NOT_SET
           && s.expiration_action_enum_case() != S::EXPIRATION_ACTION_ENUM_NOT_SET;
}
