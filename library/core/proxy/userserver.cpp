#include "userserver.h"

#include "messagedispatcher.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"

UserServer::UserServer(brel::data::User& user)
    : m_user(user)
{
}

bool UserServer::reload()
{
    brel::data::SelectUserRequest request;
    request.set_user_id(m_user.user_id());
    std::string serialized;
    if (!request.SerializeToString(&serialized)) {
        return false;
    }
    MessageDispatcher dispatcher(common::SelectUser, common::DefaultOpcode, serialized);
    if (!dispatcher.dispatch()) {
        return false;
    }
    // The session user's record is replaced only by a reply the server
    // judged a success and that names that very user: any other record
    // would take over the audit bits and the password check.
    brel::data::SelectUserReply reply;
    const std::string body = dispatcher.getReply();
    if (!common::JudgeReply<common::ReplyRule::ErrorCodes>(dispatcher.getMajorErcode(), dispatcher.getMinorErcode(),
                                                            body, reply)
             .succeeded() ||
        reply.user_size() != 1 || !reply.user(0).has_user_id() || reply.user(0).user_id() != request.user_id()) {
        return false;
    }
    m_user = reply.user(0);
    return true;
}
