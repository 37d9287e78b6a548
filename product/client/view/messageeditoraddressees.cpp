#include "messageeditorview.h"

#include <QListWidgetItem>

namespace bd = brel::data;

void MessageEditorView::initializeAddresseeFields() {}

void MessageEditorView::addressLineEditTextChanged(const QString&) {}

void MessageEditorView::addUsersTo() {}

void MessageEditorView::addUsersCc() {}

void MessageEditorView::addUsersBcc() {}

bool MessageEditorView::addUsers(const bd::Message&, QString&, bd::Message_ufield)
{
    return false;
}

void MessageEditorView::insertUsers(const bd::Message&, const std::vector<bd::User>&, bd::Message_ufield) {}

void MessageEditorView::deleteUsers(const bd::Message&, const std::vector<bd::User>&) {}

void MessageEditorView::initializeDocumentsListWidget() {}

void MessageEditorView::attachDocument() {}

void MessageEditorView::detachDocument() {}

void MessageEditorView::handleDeleteMessageDocument(int, int, const std::string&, const std::string&) {}

void MessageEditorView::handleAddresseeReply(common::Opcode, common::Opcode, const std::string&, common::Ercode,
                                             common::Ercode, const std::string&)
{
}

void MessageEditorView::openDocument(QListWidgetItem*) {}

void MessageEditorView::verifyDocumentKeys(int) {}

namespace messageeditorview {

bool UserLessOperatorClass::operator()(const bd::User& left, const bd::User& right) const
{
    if (!right.has_user_id())
        return false;
    return !left.has_user_id() || left.user_id() < right.user_id();
}

const UserLessOperatorClass UserLessOperator;

bd::Users GetMessageUsersWithoutDocumentKeyForDocument(int, int)
{
    return {};
}

} // namespace messageeditorview
