#pragma once

#include "abstractsearchdialog.h"
#include "messages3.pb.h"
#include "searchtableviews.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

// Finds the messages of one message folder of one user that meet the
// criteria: those the user wrote and those he received, one exchange each.
class MessageSearchDialog : public AbstractSearchDialog<MessageSearchTableView> {
    Q_OBJECT

public:
    MessageSearchDialog(int messageFolderId, int userId, QWidget* parent);

    brel::data::SelectMessageRequest getSelectMessageRequest() const;
    brel::data::SelectMessageUserRequest getSelectMessageUserRequest() const;
    brel::data::Messages selectedMessages() const;

public slots:
    void search() override;
    void itemSelectionChanged() override;
    void reset() override;

private:
    // Appends the messages of one reply after the rows already listed.
    void appendMessages(const google::protobuf::RepeatedPtrField<brel::data::Message>& messages);

    int m_messageFolderId;
    int m_userId;
};
