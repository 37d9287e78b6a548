#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "auditfixture.h"
#include "evcode.h"
#include "logeventprintdocumentrequest3.pb.h"
#include "opcode.h"
#include "servicerouter.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"

namespace {

using audittest::Bits;
using audittest::SetAuditBits;

// What left the router, in order.
struct Emitted {
    std::string kind;
    int major;
    int minor;
    std::string text;
};

class ServiceRouterTest : public audittest::AuditFixture {
protected:
    void SetUp() override
    {
        AuditFixture::SetUp();
        QObject::connect(&m_router, &Connector::deliverEvent,
                         [this](common::Evcode major, common::Evcode minor, const std::string& text) {
                             m_out.push_back({"event", major, minor, text});
                         });
        QObject::connect(&m_router, &Connector::deliverReply,
                         [this](common::Opcode major, common::Opcode minor, const std::string&, common::Ercode,
                                common::Ercode, const std::string& reply) {
                             m_out.push_back({"reply", major, minor, reply});
                         });
        QObject::connect(&m_router, &Connector::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             m_out.push_back({"request", major, minor, request});
                         });
    }

    ServiceRouter m_router;
    std::vector<Emitted> m_out;
};

std::string SavedDocument()
{
    brel::data::UpdateDocumentRequest request;
    request.mutable_document()->set_document_id(512);
    request.mutable_document()->set_document_name("Budget");
    return request.SerializeAsString();
}

std::string Applied()
{
    brel::data::UpdateDocumentReply reply;
    reply.set_return_code(1);
    return reply.SerializeAsString();
}

TEST_F(ServiceRouterTest, AuditedReplyIsPrecededByItsLine)
{
    SetAuditBits(Bits({4}));
    m_router.receiveReply(common::UpdateDocument, common::DefaultOpcode, SavedDocument(), 0, 0, Applied());
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].kind, "event");
    EXPECT_EQ(m_out[0].major, common::AuditEvent);
    EXPECT_EQ(m_out[0].minor, common::UpdateDocumentEvent);
    EXPECT_EQ(m_out[0].text.rfind("CEF:0|Quillmoor Inc|TessarinClient|1.0.0|56|update document|4|cn1=512 ", 0), 0U)
        << m_out[0].text;
    EXPECT_EQ(m_out[1].kind, "reply");
    EXPECT_EQ(m_out[1].major, common::UpdateDocument);
    EXPECT_EQ(m_out[1].text, Applied());
}

TEST_F(ServiceRouterTest, FailedRoundTripIsAuditedToo)
{
    m_router.receiveReply(common::SelectDocument, common::DefaultOpcode, "", -1, 1, "");
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].kind, "event");
    EXPECT_EQ(m_out[0].minor, common::SelectDocumentEvent);
    EXPECT_EQ(m_out[0].text, "");  // nobody logged on: no line, the event all the same
    EXPECT_EQ(m_out[1].kind, "reply");
}

TEST_F(ServiceRouterTest, UnauditedReplyPassesUnchanged)
{
    SetAuditBits(0xFFFFFFFFU);
    for (const common::Opcode major : {common::DeleteFolderKey, common::SelectFolderKey}) {
        m_out.clear();
        m_router.receiveReply(major, 3, "q", 0, 0, "r");
        ASSERT_EQ(m_out.size(), 1U);
        EXPECT_EQ(m_out[0].kind, "reply");
        EXPECT_EQ(m_out[0].major, major);
        EXPECT_EQ(m_out[0].minor, 3);
        EXPECT_EQ(m_out[0].text, "r");
    }
}

TEST_F(ServiceRouterTest, AuditRequestStaysOnTheClient)
{
    SetAuditBits(Bits({7}));
    brel::data::LogEventPrintDocumentRequest print;
    print.mutable_document()->set_document_id(8);
    print.mutable_document()->set_document_name("Budget");
    for (const std::string& body : {print.SerializeAsString(), std::string("\xFF\xFF\xFF", 3)}) {
        m_out.clear();
        m_router.receiveRequest(common::LogEventPrintDocument, 1, body);
        ASSERT_EQ(m_out.size(), 1U);
        EXPECT_EQ(m_out[0].kind, "event");
        EXPECT_EQ(m_out[0].major, common::AuditEvent);
        EXPECT_EQ(m_out[0].minor, common::PrintDocumentEvent);
    }
    m_out.clear();
    m_router.receiveRequest(common::LogEventPrintDocument, 1, print.SerializeAsString());
    EXPECT_NE(m_out[0].text.find("|38|print document|7|cn1=8 "), std::string::npos) << m_out[0].text;
    m_out.clear();
    m_router.receiveRequest(common::LogEventPrintDocument, 1, std::string("\xFF\xFF\xFF", 3));
    EXPECT_EQ(m_out[0].text, "");
}

TEST_F(ServiceRouterTest, OtherRequestsClimbOn)
{
    m_router.receiveRequest(common::SelectDocument, 2, "body");
    ASSERT_EQ(m_out.size(), 1U);
    EXPECT_EQ(m_out[0].kind, "request");
    EXPECT_EQ(m_out[0].major, common::SelectDocument);
    EXPECT_EQ(m_out[0].text, "body");
}

// Without a host name there is no line, but the save still reaches the windows.
TEST_F(ServiceRouterTest, ReplyTravelsWhenTheHostNameCannotBeRead)
{
    SetAuditBits(Bits({4}));
    LogEvent::setHostNameReader(&audittest::BrokenHostName);
    m_router.receiveReply(common::UpdateDocument, common::DefaultOpcode, SavedDocument(), 0, 0, Applied());
    ASSERT_EQ(m_out.size(), 2U);
    EXPECT_EQ(m_out[0].kind, "event");
    EXPECT_EQ(m_out[0].minor, common::UpdateDocumentEvent);
    EXPECT_EQ(m_out[0].text, "");
    EXPECT_EQ(m_out[1].kind, "reply");
    EXPECT_EQ(m_out[1].major, common::UpdateDocument);

    m_out.clear();
    m_router.receiveRequest(common::LogEventPrintDocument, 1, "");
    ASSERT_EQ(m_out.size(), 1U);
    EXPECT_EQ(m_out[0].kind, "event");
}

}  // namespace
