#pragma once

#include <string>

#include "message3.pb.h"
#include "messageproxy.h"
#include "messagereader.h"
#include "user3.pb.h"

// Prepares messages and replies: on binding every absent field gets its
// default, so that a message carries every field the server expects; then
// the setters change one field each.
class MessageWriter : public MessageProxy
{
public:
    explicit MessageWriter(brel::data::Message& message);
    // Makes the user the sender and, when the message names no user yet, its user.
    MessageWriter(brel::data::Message& message, brel::data::User const& sender);
    ~MessageWriter() override = default;

    // Replaces the whole message by a copy of the reader's.
    MessageWriter& operator=(MessageReader const& reader);

    void setId(int id);
    void setUserId(int id);
    void setParentId(int id);
    // The session user's folder of the message: the addressee row's folder
    // for a recipient's copy, the message's own folder otherwise.
    void setFolderId(int id);
    void setParentRelation(brel::data::Message_rfield relation);
    void setSubject(std::string const& subject);
    void setDescription(std::string const& description);
    void setBody(std::string const& body);
    void setCreationDate(std::string const& date);
    void setModificationDate(std::string const& date);
    void setProperties(int properties);
    void setBodyFormat(TextFormat format);
    void setPermission(Permission position, bool value);
    void setActive(bool value);
    void setPermissions(int permissions);
    void setAudits(int audits);
    void setSessionDuration(int seconds);
    void setExpirationAction(int action);
    void setPassword(std::string const& password);
    void setActiveRegion(std::string const& region);
    void setActiveFrom(std::string const& time);
    void setActiveTo(std::string const& time);
    void setExpirationDate(std::string const& date);

private:
    void initialize();
    brel::data::SecurityDescriptor& descriptor();

    brel::data::Message& m_message;
};
