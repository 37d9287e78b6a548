// Request and reply bodies that reach the audit events come from windows and
// from the server: every audited operation reads them, with every audit and
// detail bit set, so that each test of each event is reached.
//
// Input: one byte choosing the operation, one the major ercode, one where
// the rest splits into request and reply.

#include <cstddef>
#include <cstdint>
#include <string>

#include <QCoreApplication>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <google/protobuf/stubs/logging.h>

#include "messagedispatcher.h"
#include "opcode.h"
#include "quietmessages.h"
#include "registry.h"
#include "servicerouter.h"
#include "user3.pb.h"

namespace {

constexpr common::Opcode Operations[] = {
    common::AuthenticateUser, common::TerminateUserSession, common::DeleteDocument, common::DeleteFolder,
    common::DeleteMessageDocument, common::DeleteMessage, common::DeleteMessageUser, common::InsertDocumentKey,
    common::InsertDocument, common::InsertFolderKey, common::InsertFolder, common::InsertMessageDocument,
    common::InsertMessage, common::InsertMessageUser, common::SelectDocument, common::SelectFolder,
    common::SelectMessage, common::SelectUser, common::UpdateDocument, common::UpdateFolder, common::UpdateMessage,
};
constexpr common::Opcode AuditRequests[] = {
    common::LogEventCopyDocumentToClipboard, common::LogEventCopyMessageToClipboard,
    common::LogEventExportDocumentToPdfFile, common::LogEventExportDocumentToTextFile,
    common::LogEventExportMessageToPdfFile, common::LogEventExportMessageToTextFile,
    common::LogEventPasteDocumentFromClipboard, common::LogEventPasteMessageFromClipboard,
    common::LogEventPrintDocument, common::LogEventPrintMessage,
};

void Prepare()
{
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    fuzzsupport::InstallQuietMessageHandler();
    ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmoor Inc"));
    QCoreApplication::setApplicationName(QStringLiteral("TessarinClient"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    MessageDispatcher::setServerName("");
    MessageDispatcher::setSessionId(5);
    brel::data::User user;
    user.mutable_user_security_descriptor()->set_audits(0xFFFFFFFFU);
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    Prepare();
    // Bodies that do not parse are expected here; their log lines would
    // drown the fuzzer's own output.
    static google::protobuf::LogSilencer silencer;
    constexpr std::size_t operations = std::size(Operations);
    constexpr std::size_t requests = std::size(AuditRequests);
    const std::size_t choice = data[0] % (operations + requests);
    const common::Ercode majorErcode = static_cast<std::int8_t>(data[1]) % 100;
    const std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t split = rest.empty() ? 0 : data[2] % (rest.size() + 1);
    const std::string request = rest.substr(0, split);
    const std::string reply = rest.substr(split);

    ServiceRouter router;
    if (choice < operations) {
        router.receiveReply(Operations[choice], 0, request, majorErcode, 0, reply);
    } else {
        router.receiveRequest(AuditRequests[choice - operations], 1, rest);
    }
    return 0;
}
