// The addressees, attachments and document keys of the message editor. Each
// choice goes to the server at once; what the window shows afterwards is
// what the server answered, never only what the user picked.

#include "messageeditorview.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include "createdocumentkeywizard.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "directrequest.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "itemtype.h"
#include "keycreation.h"
#include "keycreationpages.h"
#include "keyinserts.h"
#include "messageviewer.h"
#include "opcode.h"
#include "prompter.h"
#include "recordmetatypes.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentsdialog.h"
#include "selectmessageuserrequest3.pb.h"
#include "selectusersdialog.h"
#include "selectuserswidget.h"
#include "utils.h"
#include "waitcursor.h"

namespace bd = brel::data;

namespace messageeditorview {

// Orders users by id, with every user lacking an id placed before every user that has one. Two
// users without an id compare as equal in both directions, so the order stays a strict weak one.
// For example, (no id, 5) gives true, (5, no id) gives false, and (no id, no id) gives false
// either way.
bool UserLessOperatorClass::operator()(const bd::User& left, const bd::User& right) const
{
    // Nothing is less than a user without an id, which also keeps two id-less users equivalent.
    if (!right.has_user_id())
        return false;
    return !left.has_user_id() || left.user_id() < right.user_id();
}

// The one comparator shared by the sorts and the set algorithms in addUsers. Those algorithms
// require both ranges to be sorted by the very order they compare with.
const UserLessOperatorClass UserLessOperator;

// Reads the message's recipients and the document's keys, then returns the recipients whose user
// id holds no key, in the order the recipients came. For example, recipients 3, 7 and 9 with a key
// held only by 7 give 3 and 9. A failed read of either list gives nullopt rather than an empty
// list, so a caller never takes an unread list for "everyone holds a key".
std::optional<bd::Users> GetMessageUsersWithoutDocumentKeyForDocument(int messageId, int documentId)
{
    bd::SelectMessageUserRequest addressees;
    addressees.set_message_user_message_id(messageId);
    const std::optional<bd::Users> recipients = SelectMessageRecipients(addressees);
    if (!recipients)
        return std::nullopt;
    bd::SelectDocumentKeyRequest keys;
    keys.set_document_key_document_id(documentId);
    bd::SelectDocumentKeyReply reply;
    // A failed key read ends the check as well; treating it as "no keys" would report every
    // recipient as lacking one.
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectDocumentKey, keys, reply).succeeded())
        return std::nullopt;
    // Key holders as a set: a user holding several keys counts once, and each recipient costs one
    // look-up.
    std::unordered_set<std::int32_t> holders;
    for (const bd::DocumentKey& key : reply.document_key())
        holders.insert(key.document_key_user().user_id());
    bd::Users without;
    for (const bd::User& user : recipients->user()) {
        if (holders.count(user.user_id()) == 0)
            *without.add_user() = user;
    }
    return without;
}

} // namespace messageeditorview

namespace {

// The three addressee fields, walked in this order by initializeAddresseeFields and addUsers.
constexpr bd::Message_ufield AddresseeFields[] = {bd::Message::TO, bd::Message::CC, bd::Message::BCC};

// The users standing in one field of one message; a failed read passes through as nullopt.
std::optional<bd::Users> SelectFieldUsers(std::int32_t messageId, bd::Message_ufield field)
{
    bd::SelectMessageUserRequest request;
    request.set_message_user_message_id(messageId);
    request.set_message_user_field(field);
    return SelectMessageRecipients(request);
}

// Copies the users out of the protobuf list and sorts them with UserLessOperator, as
// std::set_intersection and std::set_difference require.
std::vector<bd::User> SortedUsers(const bd::Users& users)
{
    std::vector<bd::User> sorted(users.user().begin(), users.user().end());
    std::sort(sorted.begin(), sorted.end(), messageeditorview::UserLessOperator);
    return sorted;
}

// Reads back the record that addDocumentRow stored on the row under DocumentItemRole.
bd::Document RowDocument(const QListWidgetItem& item)
{
    return utils::GetItemRecord<bd::Document>(item, DocumentItemRole);
}

QString DocumentName(const bd::Document& document)
{
    return utils::FromUtf8(document.document_name());
}

// Parses into a throwaway reply; only the judgement of the error codes and the body is kept.
template <class Reply>
common::ReplyJudgement Judged(common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply)
{
    Reply parsed;
    return common::JudgeReply(majorErcode, minorErcode, reply, parsed);
}

// Some servers refuse an insert with error codes (0,0), return code 0 and
// only the diagnostics naming the state; such an addressee, attachment or
// key is not there, whatever the error codes say.
template <class Reply>
common::ReplyJudgement JudgedInsert(common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply)
{
    Reply parsed;
    return common::JudgeReply<common::ReplyRule::UnlessDiagnosed>(majorErcode, minorErcode, reply, parsed);
}

} // namespace

// The user's alphabetical name, or the catalogue's UnnamedUser text with the user id filled in;
// user 42 with no names at all shows that text with 42.
QString MessageEditorView::userName(const bd::User& user)
{
    const QString name = utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(),
                                                    user.user_last_name());
    // A user without a first or last name still has to be told apart.
    return name.isEmpty() ? tr("UnnamedUser").arg(user.user_id()) : name;
}

// Any field other than TO or CC, BCC included, maps to the BCC line edit.
QLineEdit* MessageEditorView::addresseeLineEdit(bd::Message_ufield field) const
{
    switch (field) {
    case bd::Message::TO:
        return m_toLineEdit;
    case bd::Message::CC:
        return m_ccLineEdit;
    default:
        return m_bccLineEdit;
    }
}

// Records the number of users in the field, then shows their names. The modulo keeps the index
// inside m_addresseeCounts whatever value the field has.
void MessageEditorView::showAddressees(bd::Message_ufield field, const bd::Users& users)
{
    m_addresseeCounts[static_cast<std::size_t>(field) % m_addresseeCounts.size()] = users.user_size();
    addresseeLineEdit(field)->setText(FormatUserNames(users));
    // The text may stay the same while the number changes: two nameless
    // addressees read like one.
    addressLineEditTextChanged(QString());
}

// Fills the three line edits and their counts from the server when the editor opens; the send
// controls follow through showAddressees.
void MessageEditorView::initializeAddresseeFields()
{
    for (const bd::Message_ufield field : AddresseeFields)
        showAddressees(field, SelectMessageUsers(m_message, field, IncludeSessionUser));
}

// Enables sending from the sum of the three counts that showAddressees kept, never from the texts;
// counts of 0, 2 and 0 enable it. The text argument is ignored.
void MessageEditorView::addressLineEditTextChanged(const QString&)
{
    // A user without a first or last name shows as an empty text, so the
    // texts cannot tell whether the message has an addressee; the numbers do.
    int addressees = 0;
    for (const int count : m_addresseeCounts)
        addressees += count;
    m_sendPushButton->setEnabled(addressees > 0);
    m_sendAction->setEnabled(addressees > 0);
}

void MessageEditorView::addUsersTo()
{
    chooseAddressees(bd::Message::TO);
}

void MessageEditorView::addUsersCc()
{
    chooseAddressees(bd::Message::CC);
}

void MessageEditorView::addUsersBcc()
{
    chooseAddressees(bd::Message::BCC);
}

// The names that addUsers returns are not needed here; the line edit already shows them.
void MessageEditorView::chooseAddressees(bd::Message_ufield field)
{
    QString names;
    addUsers(m_message, names, field);
}

// Re-reads all three fields, lets the user pick for one field, and sends only the difference:
// inserts for new users and deletes for dropped ones. It returns false when a field could not be
// read or the dialog was cancelled. It returns true once changes were sent, even if some were
// refused; those are listed in one warning.
bool MessageEditorView::addUsers(const bd::Message& message, QString& names, bd::Message_ufield field)
{
    const std::int32_t messageId = message.message_id();
    std::array<bd::Users, 3> current;
    for (const bd::Message_ufield each : AddresseeFields) {
        std::optional<bd::Users> users = SelectFieldUsers(messageId, each);
        // Without all three lists the picker would offer users who stand in
        // another field, and the changes would be reckoned from a wrong start.
        if (!users) {
            utils::Prompter::warning(this, tr("AddresseesErTitle"), tr("SelectMessageUsersEr"));
            return false;
        }
        // Each field's list is stored at the slot given by the field's value, the same index used
        // below for the picker and the diff.
        current[static_cast<std::size_t>(each)] = std::move(*users);
    }

    // The picker starts with the field's current users and excludes everyone standing in the other
    // two fields, so a user can be in one field only.
    SelectUsersDialog dialog(this);
    for (const bd::User& user : current[static_cast<std::size_t>(field)].user())
        dialog.addUser(user);
    for (const bd::Message_ufield other : AddresseeFields) {
        if (other == field)
            continue;
        for (const bd::User& user : current[static_cast<std::size_t>(other)].user())
            dialog.addExcludedUser(user.user_id());
    }
    dialog.init();
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return false;

    // Worked example: held 2, 5, 8 and chosen 5, 8, 9 give kept 5, 8, then added 9 and removed 2.
    // Users in both lists are sent nothing.
    const bd::Users picked = dialog.selectedUsers();
    const std::vector<bd::User> chosen = SortedUsers(picked);
    const std::vector<bd::User> held = SortedUsers(current[static_cast<std::size_t>(field)]);
    // A copy of the shared comparator, so that the sorts and the three set operations use one
    // order.
    const auto less = messageeditorview::UserLessOperator;
    std::vector<bd::User> kept;
    std::set_intersection(chosen.begin(), chosen.end(), held.begin(), held.end(), std::back_inserter(kept), less);
    std::vector<bd::User> added;
    std::set_difference(chosen.begin(), chosen.end(), kept.begin(), kept.end(), std::back_inserter(added), less);
    // The author is never his own addressee, whatever a server offered in
    // the picker: the received copy would stand in his list for his message.
    std::erase_if(added, [](const bd::User& user) { return user.user_id() == keycreation::SessionUser().user_id(); });
    std::vector<bd::User> removed;
    std::set_difference(held.begin(), held.end(), kept.begin(), kept.end(), std::back_inserter(removed), less);

    // insertUsers and deleteUsers append their refusals to this member. It is cleared first so
    // that an earlier pick's refusals are not repeated, and std::exchange empties it again once
    // they are taken.
    m_refusedAddresseeChanges.clear();
    insertUsers(message, added, field);
    deleteUsers(message, removed);
    const QStringList refused = std::exchange(m_refusedAddresseeChanges, QStringList());

    // A refused change leaves the server's list different from the pick.
    const std::optional<bd::Users> now = SelectFieldUsers(messageId, field);
    // When the re-read fails, the pick is shown instead, though refused changes may make it differ
    // from the server.
    showAddressees(field, now ? *now : picked);
    // The caller gets the names exactly as the line edit now shows them.
    names = addresseeLineEdit(field)->text();
    if (!refused.isEmpty()) {
        utils::Prompter::warning(this, tr("AddresseesErTitle"),
                                 tr("AddresseesNotChangedEr") + QStringLiteral("\n\n") +
                                     refused.join(QLatin1Char('\n')));
    }
    return true;
}

// Sends one InsertMessageUser request for each user. Each row starts as a copy of the message,
// then takes the user as recipient, the session user as sender, and the message-user fields:
// folder from the user's record, properties 0, and a new creation date. A request that cannot be
// serialized counts as refused, like one the server refuses.
void MessageEditorView::insertUsers(const bd::Message& message, const std::vector<bd::User>& users,
                                    bd::Message_ufield field)
{
    for (const bd::User& user : users) {
        bd::InsertMessageUserRequest request;
        bd::Message& row = *request.mutable_message();
        row = message;
        *row.mutable_message_recipient() = user;
        *row.mutable_message_sender() = keycreation::SessionUser();
        row.set_message_user_message_id(message.message_id());
        row.set_message_user_user_id(user.user_id());
        row.set_message_user_message_folder_id(user.user_message_folder_id());
        row.set_message_user_field(field);
        row.set_message_user_properties(0);
        row.set_message_user_creation_date(keycreation::CreationDate());
        std::string text;
        if (!request.SerializeToString(&text) || !sendChange(common::InsertMessageUser, text).succeeded())
            m_refusedAddresseeChanges.append(tr("AddresseeNotAddedEr").arg(userName(user)));
    }
}

// Sends one DeleteMessageUser request for each user, keyed by message id and user id; a failed
// serialization or reply is recorded as not removed.
void MessageEditorView::deleteUsers(const bd::Message& message, const std::vector<bd::User>& users)
{
    for (const bd::User& user : users) {
        bd::DeleteMessageUserRequest request;
        request.set_message_user_message_id(message.message_id());
        request.set_message_user_user_id(user.user_id());
        std::string text;
        if (!request.SerializeToString(&text) || !sendChange(common::DeleteMessageUser, text).succeeded())
            m_refusedAddresseeChanges.append(tr("AddresseeNotRemovedEr").arg(userName(user)));
    }
}

// Sends a request and returns the judgement of its reply. This works only because the reply
// reaches handleAddresseeReply during sendRequest, which sets m_changeJudgement. The judgement is
// reset first so that an earlier request's result can never stand for this one.
common::ReplyJudgement MessageEditorView::sendChange(common::Opcode majorOpcode, const std::string& request,
                                                     common::Opcode minorOpcode)
{
    m_changeJudgement.reset();
    const QPointer<MessageEditorView> self(this);
    sendRequest(majorOpcode, minorOpcode, request);
    // A receiver on the way may run a box, in whose loop the user can close
    // this window.
    if (!self)
        return common::FailedReply(common::ServiceNoReplyEr, 1);
    // No reply at all (no server component on the bus) is no change either.
    return std::exchange(m_changeJudgement, std::nullopt)
        .value_or(common::FailedReply(common::ServiceNoReplyEr, 1));
}

// Keeps the judgement of this window's own replies in m_changeJudgement, where the waiting
// sendChange picks it up. Inserts are judged with the diagnostics rule; deletes are judged on
// their error codes and body.
void MessageEditorView::handleAddresseeReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string& request, common::Ercode majorErcode,
                                             common::Ercode minorErcode, const std::string& reply)
{
    if (!isOwnReply(majorOpcode, minorOpcode, request))
        return;
    switch (majorOpcode) {
    case common::InsertMessageUser:
        m_changeJudgement = JudgedInsert<bd::InsertMessageUserReply>(majorErcode, minorErcode, reply);
        break;
    case common::DeleteMessageUser:
        m_changeJudgement = Judged<bd::DeleteMessageUserReply>(majorErcode, minorErcode, reply);
        break;
    case common::InsertMessageDocument:
        m_changeJudgement = JudgedInsert<bd::InsertMessageDocumentReply>(majorErcode, minorErcode, reply);
        break;
    case common::DeleteMessageDocument:
        m_changeJudgement = Judged<bd::DeleteMessageDocumentReply>(majorErcode, minorErcode, reply);
        break;
    case common::InsertDocumentKey:
        m_changeJudgement = JudgedInsert<bd::InsertDocumentKeyReply>(majorErcode, minorErcode, reply);
        break;
    // m_openedDocumentHeld turns true only when the request parses and one of the returned
    // documents has the requested id.
    case common::SelectDocument: {
        // Judged as the document editor manager judges it, so that this
        // window speaks exactly when no editor opens.
        bd::SelectDocumentReply documents;
        m_changeJudgement = common::JudgeReply<common::ReplyRule::Sqlc>(majorErcode, minorErcode, reply, documents);
        bd::SelectDocumentRequest asked;
        m_openedDocumentHeld = asked.ParseFromString(request) &&
                               std::any_of(documents.document().begin(), documents.document().end(),
                                           [&](const bd::Document& held) {
                                               return held.document_id() == asked.document_id();
                                           });
        break;
    }
    // A reply with any other opcode leaves m_changeJudgement as it was.
    default:
        break;
    }
}

// The document record travels on the row itself, so detaching, opening and key checks read it back
// with RowDocument, with no lookup table to keep in step.
void MessageEditorView::addDocumentRow(const bd::Document& document)
{
    auto* item = new QListWidgetItem(utils::SharedIcon(":icons/32x32/document_attachment.png"),
                                     DocumentName(document), nullptr, DocumentItem);
    utils::SetItemRecord(*item, DocumentItemRole, document);
    m_documentsListWidget->addItem(item);
}

// Lists the message's attachments. When they cannot be read, the list stays empty and the warning
// is queued, so that it shows after the window is up.
void MessageEditorView::initializeDocumentsListWidget()
{
    const std::optional<std::vector<bd::Document>> attached = SelectMessageAttachments(m_message.message_id());
    if (!attached) {
        // Told once the window is up, over the list it concerns.
        QMetaObject::invokeMethod(this, &MessageEditorView::reportAttachmentsNotRead, Qt::QueuedConnection);
        return;
    }
    for (const bd::Document& document : *attached)
        addDocumentRow(document);
}

void MessageEditorView::reportAttachmentsNotRead()
{
    utils::Prompter::warning(this, tr("AttachmentsErTitle"), tr("AttachmentsNotReadEr"));
}

// Lets the user pick documents of the session user that are not yet listed, and attaches each one
// with its own InsertMessageDocument request. A row is added only when the server accepts. A
// unique violation is reported as already attached, and any other failure as not attached. A
// request that cannot be serialized is skipped without a message.
void MessageEditorView::attachDocument()
{
    SelectDocumentsDialog dialog(this);
    dialog.setUserId(keycreation::SessionUser().user_id());
    for (int row = 0; row < m_documentsListWidget->count(); ++row)
        dialog.addExcludedDocument(RowDocument(*m_documentsListWidget->item(row)).document_id());
    dialog.init();
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;

    // The wait cursor covers the round trips and is restored before any warning is shown.
    utils::WaitCursor waitCursor(true);
    QStringList refused;
    const bd::Documents documents = dialog.selectedDocuments();
    for (const bd::Document& document : documents.document()) {
        bd::InsertMessageDocumentRequest request;
        bd::MessageDocument& attachment = *request.mutable_message_document();
        attachment.set_message_document_message_id(m_message.message_id());
        attachment.set_message_document_document_id(document.document_id());
        attachment.set_message_document_properties(0);
        attachment.set_message_document_creation_date(keycreation::CreationDate());
        std::string text;
        if (!request.SerializeToString(&text))
            continue;
        // Only an attachment the server holds travels with the message.
        const common::ReplyJudgement judgement = sendChange(common::InsertMessageDocument, text);
        if (judgement.succeeded())
            addDocumentRow(document);
        else if (judgement.refusedWithSqlc(common::UniqueViolationSqlc))
            refused.append(tr("DocumentAlreadyAttachedEr").arg(DocumentName(document)));
        else
            refused.append(tr("DocumentNotAttachedEr").arg(DocumentName(document)));
    }
    waitCursor.restore();
    if (!refused.isEmpty())
        utils::Prompter::warning(this, tr("AttachDocumentErTitle"), refused.join(QLatin1Char('\n')));
}

// Detaches only the first selected row. Nothing changes in the list here; a refusal only warns.
void MessageEditorView::detachDocument()
{
    const QList<QListWidgetItem*> selected = m_documentsListWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const bd::Document document = RowDocument(*selected.front());
    bd::DeleteMessageDocumentRequest request;
    request.set_message_document_message_id(m_message.message_id());
    request.set_message_document_document_id(document.document_id());
    std::string text;
    if (!request.SerializeToString(&text))
        return;
    // The row goes with the success reply (handleDeleteMessageDocument).
    if (!sendChange(common::DeleteMessageDocument, text).succeeded())
        utils::Prompter::warning(this, tr("DetachDocumentErTitle"),
                                 tr("DocumentNotDetachedEr").arg(DocumentName(document)));
}

// Removes the row of the detached document when the success reply arrives, but only for this
// message's requests. Deleting the item takes it out of the list widget, and only the first
// matching row goes.
void MessageEditorView::handleDeleteMessageDocument(int, int, const std::string& request, const std::string&)
{
    bd::DeleteMessageDocumentRequest removal;
    if (!removal.ParseFromString(request) || removal.message_document_message_id() != m_message.message_id())
        return;
    for (int row = 0; row < m_documentsListWidget->count(); ++row) {
        QListWidgetItem* item = m_documentsListWidget->item(row);
        if (RowDocument(*item).document_id() == removal.message_document_document_id()) {
            delete item;
            return;
        }
    }
}

// Asks the server for the document through the OpenDocumentAction request. The flag is reset first
// so that an earlier open cannot vouch for this one.
void MessageEditorView::openDocument(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    const bd::Document document = RowDocument(*item);
    bd::SelectDocumentRequest request;
    request.set_document_id(document.document_id());
    std::string text;
    if (!request.SerializeToString(&text))
        return;
    m_openedDocumentHeld = false;
    const QPointer<MessageEditorView> self(this);
    const common::ReplyJudgement judgement = sendChange(common::SelectDocument, text, common::OpenDocumentAction);
    // sendChange returns a judgement even after the window was closed during the request; this
    // check keeps the warnings below from touching a destroyed window.
    if (!self)
        return;
    // The document editor manager opens what came back and says nothing
    // when nothing did.
    const QString name = DocumentName(document);
    if (!judgement.succeeded())
        utils::Prompter::warning(this, tr("OpenDocumentErTitle"), tr("DocumentNotOpenedEr").arg(name));
    else if (!m_openedDocumentHeld)
        utils::Prompter::warning(this, tr("OpenDocumentErTitle"), tr("AttachedDocumentGoneEr").arg(name));
}

// Checks, document by document, which addressees lack a key. Keys are offered for the documents
// where someone lacks one, and the documents whose lists could not be read are named in one
// warning. The all-verified box shows only when confirmation is 0 and every document was read with
// nobody lacking a key. Example: with two documents, one fully keyed and one lacking user 3, keys
// are offered for the second and no box follows.
void MessageEditorView::verifyDocumentKeys(int confirmation)
{
    if (m_documentsListWidget->count() == 0)
        return;
    // The rows as they stand now: a reply on the way may remove one.
    std::vector<bd::Document> documents;
    for (int row = 0; row < m_documentsListWidget->count(); ++row)
        documents.push_back(RowDocument(*m_documentsListWidget->item(row)));

    bool allVerified = true;
    QStringList unverified;
    for (const bd::Document& document : documents) {
        const std::optional<bd::Users> lacking = messageeditorview::GetMessageUsersWithoutDocumentKeyForDocument(
            m_message.message_id(), document.document_id());
        // Without both lists nobody can be said to hold or lack a key.
        if (!lacking) {
            allVerified = false;
            unverified.append(DocumentName(document));
            continue;
        }
        if (lacking->user_size() == 0)
            continue;
        allVerified = false;
        offerDocumentKeys(document, *lacking);
    }
    if (!unverified.isEmpty()) {
        utils::Prompter::warning(this, tr("AllDocumentKeysVerifiedWindowTitle"),
                                 tr("DocumentKeysNotVerifiedEr") + QStringLiteral("\n\n") +
                                     unverified.join(QLatin1Char('\n')));
    } else if (allVerified && confirmation == 0) {
        utils::Prompter::information(this, tr("AllDocumentKeysVerifiedWindowTitle"), tr("AllDocumentKeysVerified"));
    }
}

// Asks, with No as the default, whether to create keys for the users lacking one, then starts the
// key wizard with those users offered. Each key from the wizard is sent on its own through
// keycreation::SendDocumentKeyInserts, whose requests go through sendChange. A key whose callback
// never ran, or whose insert failed, names its user in the closing warning.
void MessageEditorView::offerDocumentKeys(const bd::Document& document, const bd::Users& users)
{
    const QString name = DocumentName(document);
    // The question is the catalogue's markup; the name is escaped into it.
    const QString question = tr("CreateDocumentKeysForMessageUsersConfirmation") + QStringLiteral("<br><br>") +
                             name.toHtmlEscaped();
    if (utils::Prompter::instance().markupMessage(this, QMessageBox::Question,
                                                  tr("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"),
                                                  question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    CreateDocumentKeyWizard wizard(document.document_id(), name, this);
    for (const bd::User& user : users.user())
        wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(user);
    // The wizard's result is read after exec, so any answer other than acceptance sends nothing.
    utils::Prompter::instance().exec(wizard);
    if (wizard.result() != QDialog::Accepted)
        return;
    QStringList refused;
    for (const bd::DocumentKey& key : wizard.documentKeys()) {
        bool created = false;
        keycreation::SendDocumentKeyInserts(
            QList<bd::DocumentKey>{key},
            [this, &created](common::Opcode majorOpcode, common::Opcode, const std::string& request) {
                created = sendChange(majorOpcode, request).succeeded();
            });
        if (!created)
            refused.append(userName(key.document_key_user()));
    }
    if (!refused.isEmpty()) {
        utils::Prompter::warning(this, tr("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"),
                                 tr("DocumentKeysNotCreatedEr").arg(name) + QStringLiteral("\n\n") +
                                     refused.join(QLatin1Char('\n')));
    }
}
