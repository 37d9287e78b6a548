/*
 * Connects the document editor window to its web-address dock and to the server. When the dock is
 * shown, the document's addresses are fetched directly and handed to the dock. Add, describe and
 * remove requests leave through the window's sender and change nothing at once. The window hands
 * the replies back to receiveOwnReply, which matches each one to its request by opcode. Only a
 * confirmed insert emits addUrl, and only a confirmed update or delete reaches the dock by record
 * hash. Failures at either end show a warning box over the window.
 */
#include "urlattachments.h"

#include <exception>

#include <QCoreApplication>
#include <QDockWidget>
#include <QListWidgetItem>

#include "deletedocumentwebpagereply3.pb.h"
#include "deletedocumentwebpagerequest3.pb.h"
#include "directrequest.h"
#include "insertdocumentwebpagerequest3.pb.h"
#include "keyopening.h"
#include "prompter.h"
#include "replyjudgement.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "sqldiagrec3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"
#include "urldockwidget.h"
#include "urllistwidget.h"
#include "utils.h"

namespace utils {

namespace {

namespace bd = brel::data;

// The window's own texts: the dock speaks for the document editor window.
QString EditorText(const char* key)
{
    return QCoreApplication::translate("DocumentEditorView", key);
}

} // namespace

// Because the dock is the QObject parent, this object is deleted with the dock. m_readOnly starts
// true, so the dock starts read-only and takes no changes until setReadOnly(false) is called.
UrlAttachments::UrlAttachments(UrlDockWidget* dock, QWidget* window, Sender sender)
    : QObject(dock)
    , m_dock(dock)
    , m_window(window)
    , m_sender(std::move(sender))
{
    dock->setAllowedAreas(Qt::BottomDockWidgetArea);
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    dock->setReadOnly(m_readOnly);
    // Only showing the dock (toggled to checked) fetches the list; hiding it does nothing.
    connect(dock->toggleViewAction(), &QAction::toggled, this, &UrlAttachments::toggleUrlAttachments);
    // The dock's request signals have the same names as its parameterless slots, so qOverload
    // picks the Url or item overload.
    connect(dock, qOverload<const Url&>(&UrlDockWidget::loadUrl), this, &UrlAttachments::loadUrl);
    connect(dock, &UrlDockWidget::newUrl, this, &UrlAttachments::newUrl);
    connect(dock, qOverload<const Url&>(&UrlDockWidget::editUrl), this, &UrlAttachments::editUrl);
    connect(dock, qOverload<QListWidgetItem*>(&UrlDockWidget::removeUrl), this, &UrlAttachments::removeUrl);
    // A confirmed insert goes back out through this signal to the dock's signal of the same name,
    // which feeds the list.
    connect(this, &UrlAttachments::addUrl, dock, qOverload<const Url&>(&UrlDockWidget::addUrl));
}

void UrlAttachments::setDocument(std::int32_t documentId, const QString& documentName)
{
    // Every request built after this carries this id.
    m_documentId = documentId;
    // One arg() for all three: a name that holds "%1" stays as it is.
    m_dock->setWindowTitle(QStringLiteral("%1 %2 %3")
                               .arg(utils::WithoutMnemonic(
                                        QCoreApplication::translate("DocumentEditorView", "UrlAttachments")),
                                    QCoreApplication::translate("DocumentEditorView", "for"), documentName));
}

void UrlAttachments::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_dock->setReadOnly(readOnly);
}

void UrlAttachments::toggleUrlAttachments(bool checked)
{
    if (!checked)
        return;
    // The list is fetched with SendDirectly, not through the window's sender, so receiveOwnReply
    // has no case for this opcode.
    bd::SelectDocumentWebpageRequest request;
    request.set_document_webpage_document_id(m_documentId);
    bd::SelectDocumentWebpageReply reply;
    // A list that did not come leaves the one shown as it is.
    if (!utils::SendDirectly(common::SelectDocumentWebpage, request, reply).failed())
        selectDocumentUrlsHandler(reply);
}

void UrlAttachments::selectDocumentUrlsHandler(const brel::data::SelectDocumentWebpageReply& listed)
{
    // Addresses that are not secure are skipped, so they are never listed. setStored keeps the
    // stored bytes and hash, and later edits and removals name the record by that hash.
    for (const bd::DocumentWebpage& page : listed.document_webpage()) {
        Url url(utils::FromUtf8(page.document_webpage_url()));
        if (!url.isSecure())
            continue;
        url.setDocumentId(page.document_webpage_document_id());
        url.setDescription(utils::FromUtf8(page.document_webpage_description()));
        url.setStored(page.document_webpage_url(), page.document_webpage_url_hash());
        emit addUrl(url);
    }
}

void UrlAttachments::loadUrl(const Url& url)
{
    // An address that is not secure is dropped silently; a warning appears only when a secure one
    // fails to open.
    if (!url.isSecure() || Prompter::instance().openUrl(url))
        return;
    // Without a browser on the desktop nothing would happen at all; the
    // address is shown whole so that the user can copy it.
    warn(EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotOpenedWarning")).arg(url.toDisplayString()));
}

void UrlAttachments::newUrl(const Url& url)
{
    // The list is not touched here; the address appears only when receiveOwnReply sees the insert
    // succeed.
    if (m_readOnly || !url.isSecure())
        return;
    try {
        bd::InsertDocumentWebpageRequest request;
        bd::DocumentWebpage* page = request.mutable_document_webpage();
        page->set_document_webpage_document_id(m_documentId);
        // Url's conversion to std::string gives the form that is stored.
        page->set_document_webpage_url(static_cast<std::string>(url));
        page->set_document_webpage_url_hash(url.getStoredHash());
        page->set_document_webpage_description(url.getDescription().toStdString());
        page->set_document_webpage_properties(0);
        std::string bytes;
        // A request that fails to serialize is dropped without a warning; an exception while
        // building it gives the warning below.
        if (request.SerializeToString(&bytes))
            send(common::InsertDocumentWebpage, bytes);
    } catch (const std::exception&) {
        warn(EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotAddedWarning")));
    }
}

void UrlAttachments::editUrl(const Url& url)
{
    // Only the document id, hash and new description are sent: the hash names the stored record,
    // and the address itself is not sent again.
    if (m_readOnly || url.isEmpty())
        return;
    try {
        bd::UpdateDocumentWebpageRequest request;
        bd::DocumentWebpage* page = request.mutable_document_webpage();
        page->set_document_webpage_document_id(m_documentId);
        page->set_document_webpage_url_hash(url.getStoredHash());
        page->set_document_webpage_description(url.getDescription().toStdString());
        std::string bytes;
        if (request.SerializeToString(&bytes))
            send(common::UpdateDocumentWebpage, bytes);
    } catch (const std::exception&) {
        warn(EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageDescriptionNotChangedWarning")));
    }
}

void UrlAttachments::removeUrl(QListWidgetItem* item)
{
    if (m_readOnly || item == nullptr)
        return;
    const Url url = UrlListWidget::urlOf(*item);
    if (url.isEmpty())
        return;
    // The window may close while the box is open, and take this along.
    const QPointer<UrlAttachments> self(this);
    const QMessageBox::StandardButton answer = Prompter::instance().message(
        m_window, QMessageBox::Question, EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "DeleteWebpageConfirmationWindowTitle")),
        EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "DeleteWebpageConfirmation")).arg(url.toDisplayString()),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (!self || answer != QMessageBox::Ok)
        return;
    try {
        bd::DeleteDocumentWebpageRequest request;
        request.set_document_webpage_document_id(m_documentId);
        // A delete also names the session's user, unlike the insert and update requests.
        request.set_document_webpage_user_id(keyopening::SessionUserId());
        request.set_document_webpage_url_hash(url.getStoredHash());
        std::string bytes;
        if (request.SerializeToString(&bytes))
            send(common::DeleteDocumentWebpage, bytes);
    } catch (const std::exception&) {
        warn(EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotDeletedWarning")));
    }
}

void UrlAttachments::send(common::Opcode majorOpcode, const std::string& request)
{
    // Every request from this class goes out with DefaultOpcode as its minor opcode.
    m_sender(majorOpcode, common::DefaultOpcode, request);
}

void UrlAttachments::warn(const QString& text)
{
    Prompter::warning(m_window, BoxTitle(m_window), text);
}

template <class Request, class Reply, class Apply>
bool UrlAttachments::takeChange(const std::string& request, common::Ercode majorErcode, common::Ercode minorErcode,
                                const std::string& reply, const QString& refusal, Apply apply)
{
    // The change is applied from what was asked, because the reply is only judged. False comes
    // back only when the request bytes do not parse, so the reply stays unclaimed; a refusal still
    // counts as handled and returns true.
    Request asked;
    Reply answer;
    if (!asked.ParseFromString(request))
        return false;
    if (common::JudgeReply(majorErcode, minorErcode, reply, answer).succeeded())
        apply(asked);
    else
        warn(refusal);
    return true;
}

bool UrlAttachments::receiveOwnReply(common::Opcode majorOpcode, common::Opcode, const std::string& request,
                                     common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply)
{
    // Once the dock is gone, no reply is claimed.
    if (m_dock == nullptr)
        return false;
    switch (majorOpcode) {
    case common::InsertDocumentWebpage: {
        bd::InsertDocumentWebpageRequest inserted;
        if (!inserted.ParseFromString(request))
            return false;
        // No reply message: the error codes alone say whether it was stored.
        const common::ReplyJudgement judgement = common::JudgeParsedReply(
            common::ReplyRule::ErrorCodes, majorErcode, minorErcode, bd::SQLDiagRec::default_instance(), 0);
        if (!judgement.succeeded()) {
            warn(EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotAddedWarning")));
            return true;
        }
        // The new item is built from the request because no reply message comes back; the address
        // was checked as secure before it was sent.
        const bd::DocumentWebpage& page = inserted.document_webpage();
        Url url(utils::FromUtf8(page.document_webpage_url()));
        url.setDocumentId(page.document_webpage_document_id());
        url.setDescription(utils::FromUtf8(page.document_webpage_description()));
        url.setStored(page.document_webpage_url(), page.document_webpage_url_hash());
        emit addUrl(url);
        return true;
    }
    case common::UpdateDocumentWebpage:
        return takeChange<bd::UpdateDocumentWebpageRequest, bd::UpdateDocumentWebpageReply>(
            request, majorErcode, minorErcode, reply,
            EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageDescriptionNotChangedWarning")),
            [this](const bd::UpdateDocumentWebpageRequest& updated) {
                m_dock->describeStoredUrl(updated.document_webpage().document_webpage_url_hash(),
                                          utils::FromUtf8(updated.document_webpage().document_webpage_description()));
            });
    case common::DeleteDocumentWebpage:
        return takeChange<bd::DeleteDocumentWebpageRequest, bd::DeleteDocumentWebpageReply>(
            request, majorErcode, minorErcode, reply,
            EditorText(QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotDeletedWarning")),
            [this](const bd::DeleteDocumentWebpageRequest& deleted) {
                m_dock->removeStoredUrl(deleted.document_webpage_url_hash());
            });
    // Other opcodes, the list fetch among them, are left to the window.
    default:
        return false;
    }
}

} // namespace utils
