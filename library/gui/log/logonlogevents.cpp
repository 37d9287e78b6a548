/*
 * Sets the header fields of the log-on and log-off events and, as each is built, counts its
 * outcome into the cnt pair.
 */
#include "logonlogevents.h"

#include <QCoreApplication>

#include "authenticateuserreply3.pb.h"

AuthenticateUserLogEvent::AuthenticateUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 1;
    m_cefName = QCoreApplication::translate("AuthenticateUserLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    // The base judged only the error codes; the reply body is judged here before counting, so cnt
    // follows the body's verdict.
    m_succeeded = carriedOut<brel::data::AuthenticateUserReply>();
    // count() raises this class's counter and returns the new value: the third successful log-on
    // gives cnt=3.
    addKeyValuePair("cnt", count(m_succeeded));
}

AuthenticateUserLogEvent::~AuthenticateUserLogEvent() = default;

TerminateUserSessionLogEvent::TerminateUserSessionLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
    common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply, QObject* parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent)
{
    m_cefDeviceEventClassId = 54;
    m_cefName = QCoreApplication::translate("TerminateUserSessionLogEvent", "Name").toStdString();
    m_cefSeverity = 4;
    // The log-off reply has no body: its error codes alone say whether the
    // session ended, as the base judges them.
    addKeyValuePair("cnt", count(m_succeeded));
}

TerminateUserSessionLogEvent::~TerminateUserSessionLogEvent() = default;
