/*
 * Fills defaults into a Message held by reference, and then changes one field per setter. Both
 * constructors end in initialize(), which sets only fields that are still absent, so binding a
 * message a second time keeps its values. Security-descriptor setters go through descriptor(),
 * which creates the submessage on first use. The active and permission setters change a single bit
 * through the keydescriptor helpers, while the whole-word setters replace the word.
 */
#include "messagewriter.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "clock.h"
#include "dbid.h"
#include "dbtimestamp.h"
#include "keydescriptorwriter.h"
#include "timezonedatabase.h"

namespace {

std::string Now()
{
    // Gives the current UTC time in database form. Creation and modification call this separately,
    // so the two defaults may differ slightly.
    return DbTimestamp(utils::Clock::universalTime()).toDbString();
}

} // namespace

MessageWriter::MessageWriter(brel::data::Message& message)
    : m_message(message)
{
    initialize();
}

MessageWriter::MessageWriter(brel::data::Message& message, brel::data::User const& sender)
    : m_message(message)
{
    *m_message.mutable_message_sender() = sender;
    // This runs before initialize, so an absent user id takes the sender's id instead of the null
    // id. A user id that is already present is kept, while the sender is overwritten either way.
    if (!m_message.has_message_user_id()) {
        m_message.set_message_user_id(sender.user_id());
    }
    initialize();
}

void MessageWriter::initialize()
{
    brel::data::Message& m = m_message;
    if (!m.has_message_id()) {
        m.set_message_id(DbId::m_NullId);
    }
    if (!m.has_message_user_id()) {
        m.set_message_user_id(DbId::m_NullId);
    }
    // Either folder field counts as present. setFolderId uses the recipient flag to choose which
    // field gets the null id.
    if (!m.has_message_folder_id() && !m.has_message_user_message_folder_id()) {
        setFolderId(DbId::m_NullId);
    }
    if (!m.has_message_parent_id()) {
        // The parent defaults to the root id, not the null id, so isValid accepts the parent.
        m.set_message_parent_id(DbId::m_RootId);
    }
    if (!m.has_message_parent_relation()) {
        m.set_message_parent_relation(brel::data::Message::PARENT_RELATION_NONE);
    }
    if (!m.has_message_subject()) {
        m.set_message_subject("");
    }
    if (!m.has_message_description()) {
        m.set_message_description("");
    }
    if (!m.has_message_body()) {
        m.set_message_body("");
    }
    if (!m.has_message_properties()) {
        m.set_message_properties(0);
    }
    if (!m.has_message_creation_date()) {
        m.set_message_creation_date(Now());
    }
    if (!m.has_message_modification_date()) {
        m.set_message_modification_date(Now());
    }
    if (!m.has_message_body_format()) {
        m.set_message_body_format(0);
    }
    // setActive(true) runs only when the descriptor or its active word is absent. A word that is
    // present is left untouched, even when it is 0.
    if (!m.has_message_security_descriptor() || !m.message_security_descriptor().has_active()) {
        setActive(true);
    }
    // descriptor() creates the submessage if it is still absent, so every check below works on a
    // live descriptor.
    brel::data::SecurityDescriptor& d = descriptor();
    if (!d.has_active_region()) {
        d.set_active_region(ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getDefaultTimeZoneRegion());
    }
    if (!d.has_active_from()) {
        // Equal from and to, as these two defaults are, make KeyValidator skip the active-hours
        // check.
        d.set_active_from("00:00:00");
    }
    if (!d.has_active_to()) {
        d.set_active_to("00:00:00");
    }
    if (!d.has_audits()) {
        d.set_audits(0);
    }
    if (!d.has_password()) {
        d.set_password("");
    }
    if (!d.has_permissions()) {
        d.set_permissions(0);
    }
    if (!d.has_session_duration()) {
        d.set_session_duration(0);
    }
    if (!d.has_expiration_date()) {
        // The maximum timestamp goes through DbTimestamp so that it is stored in the same database
        // form as other dates. Expired then stays false until that instant.
        d.set_expiration_date(DbTimestamp(std::string(DbTimestamp::m_MaxTimestamp)).toDbString());
    }
    if (!d.has_expiration_action()) {
        d.set_expiration_action(0);
    }
}

brel::data::SecurityDescriptor& MessageWriter::descriptor()
{
    return *m_message.mutable_message_security_descriptor();
}

MessageWriter& MessageWriter::operator=(MessageReader const& reader)
{
    // Copies the reader's message into this writer's message. initialize is not run again, so
    // fields absent in the reader's message stay absent.
    m_message = static_cast<brel::data::Message const&>(reader);
    return *this;
}

void MessageWriter::setId(int id) { m_message.set_message_id(id); }
void MessageWriter::setUserId(int id) { m_message.set_message_user_id(id); }
void MessageWriter::setParentId(int id) { m_message.set_message_parent_id(id); }

void MessageWriter::setFolderId(int id)
{
    // This chooses the same field that MessageReader::folderId reads, so a value written here
    // reads back there.
    if (m_message.has_message_user_is_recipient() && m_message.message_user_is_recipient()) {
        m_message.set_message_user_message_folder_id(id);
    } else {
        m_message.set_message_folder_id(id);
    }
}

void MessageWriter::setParentRelation(brel::data::Message_rfield relation)
{
    m_message.set_message_parent_relation(relation);
}

void MessageWriter::setSubject(std::string const& subject) { m_message.set_message_subject(subject); }
void MessageWriter::setDescription(std::string const& description) { m_message.set_message_description(description); }
void MessageWriter::setBody(std::string const& body) { m_message.set_message_body(body); }
void MessageWriter::setCreationDate(std::string const& date) { m_message.set_message_creation_date(date); }
void MessageWriter::setModificationDate(std::string const& date) { m_message.set_message_modification_date(date); }
// A negative value wraps on conversion: -1 becomes an unsigned word with every bit set.
void MessageWriter::setProperties(int properties) { m_message.set_message_properties(static_cast<unsigned>(properties)); }
void MessageWriter::setBodyFormat(TextFormat format) { m_message.set_message_body_format(format); }

void MessageWriter::setPermission(Permission position, bool value)
{
    // Changes one bit of the permission word; setPermissions below replaces the whole word.
    keydescriptor::SetPermission(*this, descriptor(), position, value);
}

void MessageWriter::setActive(bool value)
{
    // Always uses position 0 of the active word.
    keydescriptor::SetActive(*this, descriptor(), 0, value);
}

void MessageWriter::setPermissions(int permissions) { descriptor().set_permissions(static_cast<unsigned>(permissions)); }
void MessageWriter::setAudits(int audits) { descriptor().set_audits(static_cast<unsigned>(audits)); }
// Stored as given, with no range check.
void MessageWriter::setSessionDuration(int seconds) { descriptor().set_session_duration(seconds); }
void MessageWriter::setExpirationAction(int action) { descriptor().set_expiration_action(static_cast<unsigned>(action)); }
void MessageWriter::setPassword(std::string const& password) { descriptor().set_password(password); }
void MessageWriter::setActiveRegion(std::string const& region) { descriptor().set_active_region(region); }
void MessageWriter::setActiveFrom(std::string const& time) { descriptor().set_active_from(time); }
void MessageWriter::setActiveTo(std::string const& time) { descriptor().set_active_to(time); }
// Stored as given, without the validity check that StoreDbTimestamp performs.
void MessageWriter::setExpirationDate(std::string const& date) { descriptor().set_expiration_date(date); }
