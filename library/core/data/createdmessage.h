#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"
#include "user3.pb.h"

namespace common {

// The permission bits a new message starts with: view, search, reply and
// reply to all.
inline constexpr std::uint32_t NewMessagePermissions = 897;

// "RE: " and the received message's subject; every answer adds the prefix
// again, a forward too.
std::string ReplySubject(const brel::data::Message& received);

// The request of a new message in the message folder folderId. The subject
// loses its surrounding white space; nothing when that leaves it empty.
// activeRegion is the default time-zone region chosen at log-on.
std::optional<brel::data::InsertMessageRequest> NewMessageRequest(const brel::data::User& sessionUser,
                                                                  const std::string& activeRegion,
                                                                  std::int32_t folderId, const QString& subject,
                                                                  std::uint32_t permissions);

// The answers to a received message. A reply addresses its author alone, a
// forward nobody.
brel::data::InsertMessageRequest ReplyRequest(const brel::data::User& sessionUser, const std::string& activeRegion,
                                              const brel::data::Message& received);
brel::data::InsertMessageRequest ForwardRequest(const brel::data::User& sessionUser, const std::string& activeRegion,
                                                const brel::data::Message& received);

// The users a reply to all reaches, in the order of its rows: the author,
// then the received message's To and then Cc addressees as the look-ups
// returned them. Each user comes once: the session user never, the author
// only first, a user on both lists only where he first stands. The reader
// shows exactly these, so that the line says whom the reply will reach.
std::vector<brel::data::User> ReplyToAllAddressees(const brel::data::User& sessionUser,
                                                   const brel::data::Message& received,
                                                   const std::vector<brel::data::User>& toAddressees,
                                                   const std::vector<brel::data::User>& ccAddressees);

// A reply to all addresses the author on To and the other users of
// ReplyToAllAddressees on Cc, one row each.
brel::data::InsertMessageRequest ReplyToAllRequest(const brel::data::User& sessionUser,
                                                   const std::string& activeRegion,
                                                   const brel::data::Message& received,
                                                   const std::vector<brel::data::User>& toAddressees,
                                                   const std::vector<brel::data::User>& ccAddressees);

}  // namespace common
