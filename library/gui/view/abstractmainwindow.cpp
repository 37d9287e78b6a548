/*
 * Connects a top-level window to the component bus. Every reply that reaches receiveReply goes to
 * processError when either error code is non-zero and to processReply otherwise; both are empty
 * here for derived windows to override. That handling runs through runAtBusEdge, which turns a
 * failure into a log line and an error box. sendRequest keeps a stack of requests in flight, so
 * that isOwnReply, called during the synchronous delivery, can tell this window's reply from the
 * copies every window receives.
 */
#include "abstractmainwindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtGlobal>

#include "busedge.h"
#include "linguist.h"
#include "prompter.h"
#include "rewrittenrequest.h"

AbstractMainWindow::AbstractMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
}

AbstractMainWindow::~AbstractMainWindow() = default;

void AbstractMainWindow::receiveRequest(const common::Opcode, const common::Opcode,
                                        const std::string&)
{
}

void AbstractMainWindow::receiveReply(const common::Opcode majorOpcode,
                                      const common::Opcode minorOpcode, const std::string& request,
                                      const common::Ercode majorErcode,
                                      const common::Ercode minorErcode, const std::string& reply)
{
    // Either code being non-zero, for example (0, 3), takes the error path; only (0, 0) reaches
    // processReply.
    runAtBusEdge(majorOpcode, [&] {
        if (majorErcode != 0 || minorErcode != 0)
            processError(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
        else
            processReply(majorOpcode, minorOpcode, request, reply);
    });
}

void AbstractMainWindow::runAtBusEdge(const int operation, const std::function<void()>& work)
{
    // The guard notices when the work deleted this window, so that no member is touched
    // afterwards: the class name falls back to a fixed string and no box is shown.
    const QPointer<AbstractMainWindow> self(this);
    const std::optional<std::string> failure = common::RunAtBusEdge(work);
    if (!failure)
        return;
    qWarning("%s: delivery for operation %d abandoned: %s",
             self ? metaObject()->className() : "AbstractMainWindow", operation, failure->c_str());
    // What the window shows may now lag behind the server: the user has to
    // know, and a window that closed itself on the way has nothing to show.
    if (self)
        utils::Prompter::critical(this, Linguist::tr("Error"),
                                  QCoreApplication::translate("AbstractMainWindow", "ReplyNotTakenIn"));
}

void AbstractMainWindow::receiveEvent(const common::Evcode, const common::Evcode,
                                      const std::string&)
{
}

void AbstractMainWindow::processReply(const common::Opcode, const common::Opcode,
                                      const std::string&, const std::string&)
{
}

void AbstractMainWindow::processError(const common::Opcode, const common::Opcode,
                                      const std::string&, const common::Ercode,
                                      const common::Ercode, const std::string&)
{
}

void AbstractMainWindow::sendRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const std::string& request)
{
    // The entry keeps only the address of request, which stays valid because the emit below
    // returns only after delivery; nested sends stack up and come off in reverse order.
    m_pending.push_back({majorOpcode, minorOpcode, &request});
    // A receiver may destroy this window while the request is on its way.
    const QPointer<AbstractMainWindow> self(this);
    emit deliverRequest(majorOpcode, minorOpcode, request);
    // If a receiver deleted the window, m_pending went with it and must not be touched.
    if (self)
        m_pending.pop_back();
}

bool AbstractMainWindow::isOwnReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string& request) const
{
    // Every request still in flight is checked, not just the newest, so a reply to an outer
    // request is still known while a nested one is pending. A match needs both opcodes equal and
    // the request either identical or one RewrittenRequest accepts as a rewrite of the pending
    // one.
    for (const Pending& pending : m_pending) {
        if (pending.majorOpcode == majorOpcode && pending.minorOpcode == minorOpcode
            && (*pending.request == request
                || RewrittenRequest::IsRewriteOf(majorOpcode, minorOpcode, *pending.request, request)))
            return true;
    }
    return false;
}
