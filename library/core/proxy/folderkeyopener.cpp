/*
 * Checks a folder key the user holds and, once it passes, asks a window either to browse the
 * folder's sub-folder keys or to open a document browser on it. Each public call first reads the
 * caller's keys again from the server and picks this folder's key out of them. It then checks that
 * fresh copy's conditions and passcode and keeps it in m_current. The requests are only handed to
 * the window, which receives their replies.
 */
#include "folderkeyopener.h"

#include <utility>

#include <QPointer>

#include "abstractviewwindow.h"
#include "directrequest.h"
#include "folderkeyvalidator.h"
#include "keyopening.h"
#include "opcode.h"
#include "openfolderkeyrequest3.pb.h"
#include "replyjudgement.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

namespace {

bool ValidateFolderKeyConditions(FolderKeyReader const& reader, AbstractViewWindow* view)
{
    // Conditions are judged in the time zones keyopening supplies, and the view is passed along
    // for any message to the user.
    const FolderKeyValidator validator(reader, keyopening::TimeZones());
    return keyopening::ConditionsAllowOpening(validator.conditions, view);
}

bool ValidateFolderKeyPassword(FolderKeyReader const& reader, AbstractViewWindow* view)
{
    return keyopening::PasscodeAccepted(reader.password(), view);
}

// The key as the server holds it now; see the document key opener. The
// folder id goes unasked: beside the holder, a server reads it as the
// owner's keyring of that folder and lists no key for the holder. The
// holder's keys are asked for, as his window lists them, and this folder's
// key is picked out of them.
keyopening::CurrentKey ReadCurrentKey(int folderId, brel::data::FolderKey& current)
{
    brel::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(keyopening::SessionUserId());
    brel::data::SelectFolderKeyReply reply;
    // A send that does not succeed is reported as NotRead before any key is looked at.
    if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectFolderKey, request, reply).succeeded()) {
        return keyopening::CurrentKey::NotRead;
    }
    return keyopening::FindCurrentKey(
        reply.folder_key(), folderId, [](const brel::data::FolderKey& key) { return FolderKeyReader(key).folderId(); },
        current);
}

} // namespace

FolderKeyOpener::FolderKeyOpener(brel::data::FolderKey const& key)
    : m_folderKeyReader(key)
{
}

bool FolderKeyOpener::validate(AbstractViewWindow* view) const
{
    // Turns null if the window is destroyed while the checks run, which a raw pointer could not
    // reveal; the checks receive the window for their messages.
    const QPointer<AbstractViewWindow> window(view);
    brel::data::FolderKey current;
    const keyopening::CurrentKey standing = ReadCurrentKey(m_folderKeyReader.folderId(), current);
    if (standing != keyopening::CurrentKey::Held) {
        keyopening::WarnKeyNotCurrent(standing, view);
        return false;
    }
    const FolderKeyReader reader(current);
    // The passcode is asked for only once the conditions pass, and the result is dropped if the
    // window went away meanwhile.
    if (!ValidateFolderKeyConditions(reader, view) || !ValidateFolderKeyPassword(reader, view) || window.isNull()) {
        return false;
    }
    // Only a fully checked key is kept, and both public calls send this copy rather than the key
    // passed in.
    m_current = std::move(current);
    return true;
}

brel::data::FolderKey const& FolderKeyOpener::current() const
{
    return m_current;
}

bool FolderKeyOpener::browseSubFolderKeys(AbstractViewWindow* documentBrowser) const
{
    return validate(documentBrowser) && BrowseCheckedSubFolderKeys(m_current, documentBrowser);
}

bool FolderKeyOpener::BrowseCheckedSubFolderKeys(brel::data::FolderKey const& checked,
                                                 AbstractViewWindow* documentBrowser)
{
    brel::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(keyopening::SessionUserId());
    // Asks for the holder's keys whose parent is the checked folder, that is, its sub-folder keys.
    request.set_folder_parent_id(FolderKeyReader(checked).folderId());
    std::string serialized;
    if (!request.SerializeToString(&serialized)) {
        return false;
    }
    // True means the request was handed to the browser, not that it was answered; a failed
    // serialization returns false before anything is sent.
    documentBrowser->sendRequest(common::SelectFolderKey, common::BrowseFolderKeys, serialized);
    return true;
}

bool FolderKeyOpener::openDocumentBrowser(AbstractViewWindow* folderKeysView) const
{
    if (!validate(folderKeysView)) {
        return false;
    }
    brel::data::OpenFolderKeyRequest request;
    *request.add_folder_key() = m_current;
    std::string serialized;
    if (!request.SerializeToString(&serialized)) {
        return false;
    }
    // As with browsing, true only means the request reached the window, and it carries the checked
    // key, not the caller's.
    folderKeysView->sendRequest(common::NewDocumentBrowser, common::OpenFolderKey, serialized);
    return true;
}
