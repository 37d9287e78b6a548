#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "documentwebpage3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "group3.pb.h"
#include "groupkey3.pb.h"
#include "message3.pb.h"
#include "messagedocument3.pb.h"
#include "messagefolder3.pb.h"
#include "user3.pb.h"
#include "usergroup3.pb.h"
#include "usergroupuser3.pb.h"

namespace testserver {

// The demo account anyone can log on with, and one that asks for a
// multi-factor code. Their passwords are the demo's, not secrets.
inline constexpr const char* DemoUserName = "demo";
inline constexpr const char* DemoPassword = "demo-password";
inline constexpr const char* MultiFactorUserName = "mfa-demo";
inline constexpr const char* MultiFactorPassword = "mfa-password";
// The code the real server would e-mail; the test server always expects it.
inline constexpr const char* MultiFactorCode = "K7M2Q9";
// The demo account's code, asked only once its multi-factor bit is set.
inline constexpr const char* DemoMultiFactorCode = "D3H8W5";
// The demo accounts' audit word: every severity from 1 to 10 with its
// details (bits 1 to 20), so the console's log shows what each step of a
// demonstration did, from the log-on on.
inline constexpr std::uint32_t DemoAudits = 0x1FFFFE;

struct Account {
    brel::data::User user;  // as the server keeps it: user_name is the hash
    std::string multiFactorCode;
};

// An account as the server keeps it: the name hashed, the password hashed
// and encoded, its home folder at id * 100.
Account MakeAccount(std::int32_t id, const char* userName, const char* password, const char* first,
                    const char* last, std::uint32_t properties);

// How the content and user-group operations refuse. Real servers differ: some answer a
// refusal with an error code, others with error codes (0, 0), return_code 0
// and only the diagnostics naming the state; a client must take both.
enum class RefusalForm {
    AsTheReaderExpects,  // (0, 0) where the client's reader goes by the return code, else an error code
    ErrorCode,           // always an error code besides the diagnostics
    DiagnosticsOnly,     // always (0, 0), return_code 0 and the diagnostics
};

// The in-memory store behind the test server's operations.
struct DemoStore {
    RefusalForm refusalForm = RefusalForm::AsTheReaderExpects;
    // Some servers answer a query for one addressee field with every
    // addressee of the message, Bcc included, each row naming its field.
    bool answersEveryAddresseeField = false;

    std::map<std::int32_t, Account> accounts;
    std::map<std::int32_t, std::vector<std::string>> dictionaries;

    // Content, keyed by id where the record has one. A deleted document
    // keeps all its revisions, the last one closed at the deletion.
    std::map<std::int32_t, brel::data::Folder> folders;
    std::map<std::int32_t, brel::data::Document> documents;
    std::vector<brel::data::Document> deletedDocuments;
    // The ended revisions of live documents, each with its period.
    std::vector<brel::data::Document> revisions;
    std::vector<brel::data::DocumentWebpage> webpages;
    std::vector<brel::data::DocumentKey> documentKeys;
    std::vector<brel::data::FolderKey> folderKeys;
    std::map<std::int32_t, brel::data::MessageFolder> messageFolders;
    std::map<std::int32_t, brel::data::Message> messages;
    std::vector<brel::data::Message> messageUsers;  // one addressee row each
    std::vector<brel::data::MessageDocument> messageDocuments;
    std::int32_t nextId = 5000;

    // Groups: who holds a group's key, and who belongs to it (group id,
    // user id); a user's own user groups with their member rows.
    std::map<std::int32_t, brel::data::Group> groups;
    std::vector<brel::data::GroupKey> groupKeys;
    std::vector<std::pair<std::int32_t, std::int32_t>> groupMembers;
    std::vector<brel::data::UserGroup> userGroups;
    std::vector<brel::data::UserGroupUser> userGroupUsers;

    // Fills in the demo accounts (passwords hashed and encoded as the real
    // server keeps them).
    static DemoStore WithDemoData();

    const Account* findByUserNameHash(const std::string& userNameHash) const;
    Account* findByEmailAddress(const std::string& address);
};

}  // namespace testserver
