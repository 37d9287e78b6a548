/*
 * Searches the document keys that the session user holds in the folder a folder key opens. The
 * request takes the folder id from the key and adds the session user's id. search writes one row
 * per returned key, showing its document's name and dates and keeping the whole key under
 * DocumentKeyItemRole. A key whose properties carry the emphasis bit gets a bold name.
 * selectedDocumentKeys reads the keys back from the selected rows.
 */
#include "folderkeydocumentsearchdialog.h"

#include <QFont>

#include "directrequest.h"
#include "documentkeyproxy.h"
#include "folderkey3.pb.h"
#include "itemtype.h"
#include "pickerlist.h"
#include "recordmetatypes.h"
#include "selectdocumentkeyreply3.pb.h"

FolderKeyDocumentSearchDialog::FolderKeyDocumentSearchDialog(const brel::data::FolderKey& folderKey, QWidget* parent)
    : DocumentSearchDialog(parent), m_folderKey(folderKey), m_subfolders(addSubfoldersBox(tr("SearchSubfolders")))
{
    setWindowTitle(tr("WindowTitle").arg(QString::fromStdString(m_folderKey.folder_key_folder().folder_name())));
    connect(searchButton(), &QPushButton::clicked, this, &FolderKeyDocumentSearchDialog::search);
}

brel::data::SelectDocumentKeyRequest FolderKeyDocumentSearchDialog::getSelectDocumentKeyRequest() const
{
    brel::data::SelectDocumentKeyRequest request;
    request.set_document_folder_id(m_folderKey.folder_key_folder().folder_id());
    // Restricting the search to the session user keeps out keys held by anyone else for the same
    // documents.
    request.set_document_key_user_id(picker::SessionUserId());
    request.set_logical_operator(allOfTheFollowing() ? brel::data::SelectDocumentKeyRequest::LOGICAL_AND
                                                     : brel::data::SelectDocumentKeyRequest::LOGICAL_OR);
    request.set_search_subfolders(m_subfolders->isChecked());
    common::AddDocumentCriteria(criteria(), request);
    return request;
}

void FolderKeyDocumentSearchDialog::search()
{
    m_result->setFocus(Qt::OtherFocusReason);
    brel::data::SelectDocumentKeyReply reply;
    const bool found = utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocumentKey, getSelectDocumentKeyRequest(), reply).succeeded();
    // The keys of an earlier search are no answer to this one.
    m_result->setRowCount(0);
    if (found) {
        search::SortingPause pause(*m_result);
        m_result->setRowCount(reply.document_key_size());
        for (int i = 0; i < reply.document_key_size(); ++i) {
            const brel::data::DocumentKey& key = reply.document_key(i);
            setDocumentRow(i, key.document_key_document(), QVariant::fromValue(key), DocumentKeyItemRole);
            // A key without properties is never emphasized. Otherwise the bit at position
            // PropertyEmphasizeName is tested. If that position were 2, the mask would be 4, and
            // properties 5 would give 5 & 4 = 4, which is non-zero, so the name turns bold.
            if (key.has_document_key_properties() && (key.document_key_properties() & (1U << DocumentKeyProxy::PropertyEmphasizeName)) != 0) {
                // Column 0 holds the name item that setDocumentRow created for this row just
                // above.
                QTableWidgetItem* name = m_result->item(i, 0);
                QFont font = name->font();
                // Only the weight changes; the rest of the item's font is kept.
                font.setWeight(QFont::Bold);
                name->setFont(font);
            }
        }
    } else {
        search::WarnIncomplete(this, tr("SearchFailed"));
    }
    fitResults();
}

brel::data::DocumentKeys FolderKeyDocumentSearchDialog::selectedDocumentKeys() const
{
    brel::data::DocumentKeys keys;
    readSelected<brel::data::DocumentKey>(DocumentKeyItemRole, keys, &brel::data::DocumentKeys::add_document_key);
    return keys;
}
