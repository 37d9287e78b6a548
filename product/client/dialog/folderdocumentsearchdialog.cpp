/*
 * Searches the documents of one folder. getSelectDocumentRequest turns the folder, the subfolders
 * box, the any/all choice and the criteria into a request. search sends that request and writes
 * each returned document into a row, keeping the whole document under DocumentItemRole.
 * selectedDocuments reads those documents back from the selected rows.
 */
#include "folderdocumentsearchdialog.h"

#include "directrequest.h"
#include "folder3.pb.h"
#include "itemtype.h"
#include "pickerlist.h"
#include "recordmetatypes.h"
#include "selectdocumentreply3.pb.h"

FolderDocumentSearchDialog::FolderDocumentSearchDialog(const brel::data::Folder& folder, QWidget* parent)
    : DocumentSearchDialog(parent), m_folder(folder), m_subfolders(addSubfoldersBox(tr("SearchSubfolders")))
{
    // The session's home folder is titled with the translated "HomeFolder" text rather than its
    // stored name.
    const QString name = m_folder.folder_id() == picker::SessionHomeFolderId()
                             ? Linguist::tr("HomeFolder")
                             : QString::fromStdString(m_folder.folder_name());
    setWindowTitle(tr("WindowTitle").arg(name));
    connect(searchButton(), &QPushButton::clicked, this, &FolderDocumentSearchDialog::search);
}

brel::data::SelectDocumentRequest FolderDocumentSearchDialog::getSelectDocumentRequest() const
{
    brel::data::SelectDocumentRequest request;
    request.set_document_folder_id(m_folder.folder_id());
    request.set_search_subfolders(m_subfolders->isChecked());
    // With "all of the following" chosen the criteria are joined with AND; otherwise any one of
    // them suffices.
    request.set_logical_operator(allOfTheFollowing() ? brel::data::SelectDocumentRequest::LOGICAL_AND
                                                     : brel::data::SelectDocumentRequest::LOGICAL_OR);
    common::AddDocumentCriteria(criteria(), request);
    return request;
}

void FolderDocumentSearchDialog::search()
{
    m_result->setFocus(Qt::OtherFocusReason);
    // The rows are cleared before the request is sent, so a failed search leaves no results from
    // an earlier search.
    m_result->setRowCount(0);
    brel::data::SelectDocumentReply reply;
    if (utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocument, getSelectDocumentRequest(), reply).succeeded()) {
        search::SortingPause pause(*m_result);
        // The row count is set once, up front, so each document i fills row i; three documents
        // give rows 0 to 2.
        m_result->setRowCount(reply.document_size());
        for (int i = 0; i < reply.document_size(); ++i)
            setDocumentRow(i, reply.document(i), QVariant::fromValue(reply.document(i)), DocumentItemRole);
    } else {
        search::WarnIncomplete(this, tr("SearchFailed"));
    }
    // The columns are fitted on both paths, including after a failure has left the table empty.
    fitResults();
}

brel::data::Documents FolderDocumentSearchDialog::selectedDocuments() const
{
    brel::data::Documents documents;
    readSelected<brel::data::Document>(DocumentItemRole, documents, &brel::data::Documents::add_document);
    return documents;
}
