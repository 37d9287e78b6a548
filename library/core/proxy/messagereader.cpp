/*
 * Reads a protobuf Message held by reference. Absent ids read as the null id, absent dates as
 * empty text, and an absent sender or recipient as empty names. The user helpers take the has_
 * flag separately, because the getter of an unset submessage still returns a default User. Plain
 * field getters return the protobuf default when the field is absent.
 */
#include "messagereader.h"

#include "dbid.h"
#include "displayname.h"
#include "timestamptext.h"

namespace {

int UserFolderId(bool present, brel::data::User const& user)
{
    // Both the user and its folder field must be present. Otherwise the result is DbId::m_NullId
    // rather than the protobuf default.
    return present && user.has_user_folder_id() ? user.user_folder_id() : DbId::m_NullId;
}

int UserMessageFolderId(bool present, brel::data::User const& user)
{
    return present && user.has_user_message_folder_id() ? user.user_message_folder_id() : DbId::m_NullId;
}

std::string UserDisplayName(bool present, brel::data::User const& user, bool alphabetical)
{
    if (!present) {
        return {};
    }
    // Each name part goes through NonEmpty before DisplayName combines them; alphabetical is
    // passed through unchanged.
    return proxyname::DisplayName(proxyname::NonEmpty(user.user_last_name()),
                                  proxyname::NonEmpty(user.user_first_name()),
                                  proxyname::NonEmpty(user.user_middle_name()), alphabetical);
}

} // namespace

MessageReader::MessageReader(brel::data::Message const& message)
    : m_message(message)
{
}

// MessageWriter::operator= uses this, through static_cast, to copy the whole message. The
// reference stays tied to the message the reader was built on, so that message must outlive the
// reader.
MessageReader::operator brel::data::Message const&() const
{
    return m_message;
}

int MessageReader::id() const
{
    return m_message.has_message_id() ? m_message.message_id() : DbId::m_NullId;
}

int MessageReader::userId() const
{
    return m_message.has_message_user_id() ? m_message.message_user_id() : DbId::m_NullId;
}

int MessageReader::parentId() const
{
    return m_message.has_message_parent_id() ? m_message.message_parent_id() : DbId::m_NullId;
}

int MessageReader::parentRelation() const
{
    // An absent relation reads as -1 rather than as the null id the id getters use.
    return m_message.has_message_parent_relation() ? m_message.message_parent_relation() : -1;
}

int MessageReader::folderId() const
{
    // A recipient's copy reads the addressee folder field. Every other case, including an absent
    // flag, reads message_folder_id, matching MessageWriter::setFolderId. Either field may be
    // absent and then reads as its protobuf default, not as the null id.
    if (m_message.has_message_user_is_recipient() && m_message.message_user_is_recipient()) {
        return m_message.message_user_message_folder_id();
    }
    return m_message.message_folder_id();
}

std::string MessageReader::senderLastName() const
{
    // An absent sender does not fail here; the default User's field is returned.
    return m_message.message_sender().user_last_name();
}

std::string MessageReader::senderFirstName() const
{
    return m_message.message_sender().user_first_name();
}

std::string MessageReader::senderMiddleName() const
{
    return m_message.message_sender().user_middle_name();
}

int MessageReader::senderFolderId() const
{
    return UserFolderId(m_message.has_message_sender(), m_message.message_sender());
}

int MessageReader::senderMessageFolderId() const
{
    return UserMessageFolderId(m_message.has_message_sender(), m_message.message_sender());
}

brel::data::User MessageReader::sender() const
{
    // Returns a copy by value; an absent sender yields a default User.
    return m_message.message_sender();
}

std::string MessageReader::recipientLastName() const
{
    return m_message.message_recipient().user_last_name();
}

std::string MessageReader::recipientFirstName() const
{
    return m_message.message_recipient().user_first_name();
}

std::string MessageReader::recipientMiddleName() const
{
    return m_message.message_recipient().user_middle_name();
}

int MessageReader::recipientFolderId() const
{
    return UserFolderId(m_message.has_message_recipient(), m_message.message_recipient());
}

int MessageReader::recipientMessageFolderId() const
{
    return UserMessageFolderId(m_message.has_message_recipient(), m_message.message_recipient());
}

brel::data::User MessageReader::recipient() const
{
    return m_message.message_recipient();
}

std::string MessageReader::subject() const
{
    return m_message.message_subject();
}

std::string MessageReader::description() const
{
    return m_message.message_description();
}

std::string MessageReader::body() const
{
    return m_message.message_body();
}

unsigned MessageReader::properties() const
{
    return m_message.message_properties();
}

int MessageReader::bodyFormat() const
{
    return m_message.message_body_format();
}

std::string MessageReader::creationDate() const
{
    // An absent date gives empty text rather than a formatted default; present dates are formatted
    // by IsoText.
    return m_message.has_message_creation_date() ? proxytime::IsoText(m_message.message_creation_date())
                                                 : std::string();
}

std::string MessageReader::modificationDate() const
{
    return m_message.has_message_modification_date() ? proxytime::IsoText(m_message.message_modification_date())
                                                     : std::string();
}

std::string MessageReader::creationDateDisplay() const
{
    // The same presence rule applies, with DisplayText doing the formatting.
    return m_message.has_message_creation_date() ? proxytime::DisplayText(m_message.message_creation_date())
                                                 : std::string();
}

std::string MessageReader::modificationDateDisplay() const
{
    return m_message.has_message_modification_date()
               ? proxytime::DisplayText(m_message.message_modification_date())
               : std::string();
}

unsigned MessageReader::permissions() const
{
    // This reads the word even when the descriptor is absent, giving the protobuf default;
    // permission() below checks presence first.
    return m_message.message_security_descriptor().permissions();
}

bool MessageReader::permission(MessageProxy::Permission permission) const
{
    auto const& descriptor = m_message.message_security_descriptor();
    // The descriptor reference is taken before the presence test because the getter returns a
    // default instance when the field is absent. An absent descriptor or permission word denies
    // every permission.
    if (!m_message.has_message_security_descriptor() || !descriptor.has_permissions()) {
        return false;
    }
    return getBit(permission, descriptor.permissions());
}

bool MessageReader::messageUserIsSender() const
{
    // This is only the negation of the recipient flag, so a message with the flag absent counts as
    // the sender's.
    return !messageUserIsRecipient();
}

bool MessageReader::messageUserIsRecipient() const
{
    return m_message.message_user_is_recipient();
}

std::string MessageReader::senderDisplayName() const
{
    // All four display-name variants share UserDisplayName and differ only in the user and the
    // alphabetical flag.
    return UserDisplayName(m_message.has_message_sender(), m_message.message_sender(), false);
}

std::string MessageReader::recipientDisplayName() const
{
    return UserDisplayName(m_message.has_message_recipient(), m_message.message_recipient(), false);
}

std::string MessageReader::senderDisplayNameAlphabetical() const
{
    return UserDisplayName(m_message.has_message_sender(), m_message.message_sender(), true);
}

std::string MessageReader::recipientDisplayNameAlphabetical() const
{
    return UserDisplayName(m_message.has_message_recipient(), m_message.message_recipient(), true);
}

// MessageWriter's initialize sets id and user id to the null id and the parent to the root id, so
// a freshly written message passes only after setId and setUserId.
bool MessageReader::isValid() const
{
    // An absent id reads as 0 here, which is not the null id.
    return m_message.message_id() != DbId::m_NullId && m_message.message_parent_id() != DbId::m_NullId
           && m_message.message_user_id() != DbId::m_NullId;
}
