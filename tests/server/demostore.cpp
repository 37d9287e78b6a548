/*
 * Builds the demo accounts and assembles the full demo store. MakeAccount shapes a user the way
 * the server stores it. WithDemoData adds the two log-on accounts before the content builders,
 * which look accounts up by id, and then layers content, deleted documents, groups and keys in
 * that order.
 */
#include "demostore.h"

#include "crypto.h"
#include "democontent.h"
#include "demogroups.h"
#include "demokeys.h"
#include "demorestore.h"

namespace testserver {

Account MakeAccount(std::int32_t id, const char* userName, const char* password, const char* first,
                    const char* last, std::uint32_t properties)
{
    Account account;
    brel::data::User& user = account.user;
    user.set_user_id(id);
    user.set_user_group_id(1);
    // Only the hash is stored, so findByUserNameHash must be given a hash, not the typed name.
    user.set_user_name(HashUserName(userName));
    user.set_user_last_name(last);
    user.set_user_first_name(first);
    user.set_user_middle_name("");
    user.set_user_description("Demo account of the loopback test server");
    // The e-mail address keeps the unhashed name followed by a fixed domain, and
    // findByEmailAddress matches it exactly.
    user.set_user_email_address(std::string(userName) + "@tessarin.invalid");
    user.set_user_properties(properties);
    user.set_user_creation_date("2026-01-05 09:30:00");
    auto* descriptor = user.mutable_user_security_descriptor();
    descriptor->set_active(0xfffff);
    descriptor->set_active_region("");
    descriptor->set_active_from("00:00:00");
    descriptor->set_active_to("00:00:00");
    descriptor->set_audits(DemoAudits);
    descriptor->set_password(EncodePassword(HashPassword(std::string(password))));
    descriptor->set_permissions(0);
    descriptor->set_session_duration(0);
    descriptor->set_expiration_date("9999-12-31 00:00:00");
    descriptor->set_expiration_action(0);
    user.set_user_security_descriptor_password_length(64);
    // User 2, for example, gets home folder 200 and message folder 201.
    user.set_user_folder_id(id * 100);
    user.set_user_message_folder_id(id * 100 + 1);
    return account;
}

DemoStore DemoStore::WithDemoData()
{
    DemoStore store;
    store.accounts[1] = MakeAccount(1, DemoUserName, DemoPassword, "Dana", "Demo", 0);
    store.accounts[1].multiFactorCode = DemoMultiFactorCode;
    // User 2 is made with property 0x1, and user 1 with 0.
    Account multiFactor = MakeAccount(2, MultiFactorUserName, MultiFactorPassword, "Milo", "Factor", 0x1);
    multiFactor.multiFactorCode = MultiFactorCode;
    store.accounts[2] = multiFactor;
    store.dictionaries[1] = {"Tessarin", "Quillmoor"};
    AddDemoContent(store);
    // AddDemoRestore clones a document stored by AddDemoContent, so this order is required.
    AddDemoRestore(store);
    AddDemoGroups(store);
    AddDemoKeys(store);
    return store;
}

const Account* DemoStore::findByUserNameHash(const std::string& userNameHash) const
{
    // Linear scan in id order. The returned pointer stays valid while the account is not erased,
    // because insertions into a std::map leave existing elements in place.
    for (const auto& [id, account] : accounts) {
        if (account.user.user_name() == userNameHash) {
            return &account;
        }
    }
    return nullptr;
}

Account* DemoStore::findByEmailAddress(const std::string& address)
{
    for (auto& [id, account] : accounts) {
        if (account.user.user_email_address() == address) {
            return &account;
        }
    }
    return nullptr;
}

}  // namespace testserver
