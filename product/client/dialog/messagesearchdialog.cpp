/*
 * Searches one message folder of one user with two server exchanges: one for messages and one for
 * message-user records. The dialog lists the messages of both replies in one result table. Both
 * requests carry the same criteria and the same AND or OR choice from the base dialog. Each row
 * keeps the whole message on its first cell under MessageItemRole, which selectedMessages reads
 * back. When one exchange fails, the other's rows stay and the user is told the list is
 * incomplete; when both fail, the user is told the search failed.
 */
#include "messagesearchdialog.h"

#include "directrequest.h"
#include "itemtype.h"
#include "messagereader.h"
#include "recordmetatypes.h"
#include "selectmessagereply3.pb.h"
#include "selectmessageuserreply3.pb.h"

MessageSearchDialog::MessageSearchDialog(int messageFolderId, int userId, QWidget* parent)
    : AbstractSearchDialog<MessageSearchTableView>(parent), m_messageFolderId(messageFolderId), m_userId(userId)
{
    setWindowTitle(tr("WindowTitle"));
    setResultHeaders({tr("MessageFrom"), tr("MessageSubject"), Linguist::tr("CreationDate"),
                      Linguist::tr("ModificationDate")});
    // The overrides of itemSelectionChanged and reset only forward to the base class; these
    // connections route the signals through them.
    connect(m_result, &QTableWidget::itemSelectionChanged, this, &MessageSearchDialog::itemSelectionChanged);
    connect(resetButton(), &QPushButton::clicked, this, &MessageSearchDialog::reset);
    connect(searchButton(), &QPushButton::clicked, this, &MessageSearchDialog::search);
}

brel::data::SelectMessageRequest MessageSearchDialog::getSelectMessageRequest() const
{
    brel::data::SelectMessageRequest request;
    request.set_message_folder_id(m_messageFolderId);
    request.set_message_user_id(m_userId);
    request.set_logical_operator(allOfTheFollowing() ? brel::data::SelectMessageRequest::LOGICAL_AND
                                                     : brel::data::SelectMessageRequest::LOGICAL_OR);
    // Both requests get the same criteria, so the two exchanges answer the same question, the one
    // over messages and the other over message-user records.
    common::AddMessageCriteria(criteria(), request);
    return request;
}

brel::data::SelectMessageUserRequest MessageSearchDialog::getSelectMessageUserRequest() const
{
    brel::data::SelectMessageUserRequest request;
    request.set_message_user_message_folder_id(m_messageFolderId);
    request.set_message_user_user_id(m_userId);
    request.set_logical_operator(allOfTheFollowing() ? brel::data::SelectMessageUserRequest::LOGICAL_AND
                                                     : brel::data::SelectMessageUserRequest::LOGICAL_OR);
    common::AddMessageCriteria(criteria(), request);
    return request;
}

void MessageSearchDialog::search()
{
    m_result->setFocus(Qt::OtherFocusReason);
    // The table is cleared once before both replies, because appendMessages adds after the rows
    // already there. Without this, a second search would keep the first one's rows.
    m_result->setRowCount(0);
    int failed = 0;
    brel::data::SelectMessageReply written;
    // The first reply fills rows from 0. The second reply's rows follow them.
    if (utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectMessage, getSelectMessageRequest(), written).succeeded())
        appendMessages(written.message());
    else
        ++failed;
    brel::data::SelectMessageUserReply received;
    if (utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectMessageUser, getSelectMessageUserRequest(), received).succeeded())
        appendMessages(received.message());
    else
        ++failed;
    // What one exchange found is listed, but it is not the whole answer.
    if (failed == 2)
        search::WarnIncomplete(this, tr("SearchFailed"));
    else if (failed == 1)
        search::WarnIncomplete(this, tr("SearchIncomplete"));
    // The column fit runs after both appends, even when both exchanges failed and the table is
    // empty.
    fitResults();
}

void MessageSearchDialog::appendMessages(const google::protobuf::RepeatedPtrField<brel::data::Message>& messages)
{
    search::SortingPause pause(*m_result);
    const int first = m_result->rowCount();
    // For example, with 3 rows listed and a reply of 2 messages, the count becomes 5 and rows 3
    // and 4 are filled.
    m_result->setRowCount(first + messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        const brel::data::Message& message = messages.Get(i);
        auto* from = new QTableWidgetItem(QString::fromStdString(MessageReader(message).senderDisplayNameAlphabetical()));
        // The whole message rides on the first column's item, so selectedMessages can rebuild it
        // without another request.
        from->setData(MessageItemRole, QVariant::fromValue(message));
        m_result->setItem(first + i, 0, from);
        m_result->setItem(first + i, 1, new QTableWidgetItem(QString::fromStdString(message.message_subject())));
        m_result->setItem(first + i, 2, new QTableWidgetItem(search::LocalText(message.message_creation_date())));
        m_result->setItem(first + i, 3, new QTableWidgetItem(search::LocalText(message.message_modification_date())));
    }
}

void MessageSearchDialog::itemSelectionChanged()
{
    AbstractSearchDialog<MessageSearchTableView>::itemSelectionChanged();
}

void MessageSearchDialog::reset()
{
    AbstractSearchDialog<MessageSearchTableView>::reset();
}

brel::data::Messages MessageSearchDialog::selectedMessages() const
{
    brel::data::Messages messages;
    // The messages stored under MessageItemRole on the selected rows are collected, and each one
    // is appended through add_message.
    readSelected<brel::data::Message>(MessageItemRole, messages, &brel::data::Messages::add_message);
    return messages;
}
