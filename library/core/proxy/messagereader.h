/*
 * Declares a read-only view over a Message held by reference. It has a getter for each field,
 * display-name and date-text variants, permission checks, and a conversion back to the Message
 * itself, which a writer uses to copy it.
 */
#pragma once

#include <string>

#include "message3.pb.h"
#include "messageproxy.h"

class MessageReader : public MessageProxy
{
public:
    explicit MessageReader(brel::data::Message const& message);
    ~MessageReader() override = default;

    // Returns the referenced message itself, not a copy.
    operator brel::data::Message const&() const;

    int id() const;
    int userId() const;
    int parentId() const;
    // -1 when the relation is absent.
    int parentRelation() const;
    // The folder the session user keeps the message in.
    int folderId() const;

    std::string senderLastName() const;
    std::string senderFirstName() const;
    std::string senderMiddleName() const;
    int senderFolderId() const;
    int senderMessageFolderId() const;
    brel::data::User sender() const;

    std::string recipientLastName() const;
    std::string recipientFirstName() const;
    std::string recipientMiddleName() const;
    int recipientFolderId() const;
    int recipientMessageFolderId() const;
    brel::data::User recipient() const;

    std::string subject() const;
    std::string description() const;
    std::string body() const;
    unsigned properties() const;
    int bodyFormat() const;
    std::string creationDate() const;
    std::string modificationDate() const;
    std::string creationDateDisplay() const;
    std::string modificationDateDisplay() const;
    unsigned permissions() const;
    // False when the descriptor or its permission word is absent.
    bool permission(MessageProxy::Permission permission) const;
    bool messageUserIsSender() const;
    // messageUserIsSender is its negation, so an absent flag counts as the sender's.
    bool messageUserIsRecipient() const;

    std::string senderDisplayName() const;
    std::string recipientDisplayName() const;
    std::string senderDisplayNameAlphabetical() const;
    std::string recipientDisplayNameAlphabetical() const;

    // False while any id field holds the null id; absent ids do not count.
    bool isValid() const;

private:
    // The reader does not own this. The message must outlive the reader, and later changes to it
    // show through every getter.
    brel::data::Message const& m_message;
};
