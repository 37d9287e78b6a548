#include "folderkeyopener.h"

#include <QPointer>

#include "abstractviewwindow.h"
#include "folderkeyvalidator.h"
#include "keyopening.h"
#include "opcode.h"
#include "openfolderkeyrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

namespace {

bool ValidateFolderKeyConditions(FolderKeyReader const& reader, AbstractViewWindow* view)
{
    const FolderKeyValidator validator(reader, keyopening::TimeZones());
    return keyopening::ConditionsAllowOpening(validator.conditions, view);
}

bool ValidateFolderKeyPassword(FolderKeyReader const& reader, AbstractViewWindow* view)
{
    return keyopening::PasscodeAccepted(reader.password(), view);
}

} // namespace

FolderKeyOpener::FolderKeyOpener(brel::data::FolderKey const& key)
    : m_folderKeyReader(key)
{
}

bool FolderKeyOpener::validate(AbstractViewWindow* view) const
{
    const QPointer<AbstractViewWindow> window(view);
    return ValidateFolderKeyConditions(m_folderKeyReader, view) &&
           ValidateFolderKeyPassword(m_folderKeyReader, view) && !window.isNull();
}

bool FolderKeyOpener::browseSubFolderKeys(AbstractViewWindow* documentBrowser) const
{
    if (!validate(documentBrowser)) {
        return false;
    }
    brel::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(keyopening::SessionUserId());
    request.set_folder_parent_id(m_folderKeyReader.folderId());
    std::string serialized;
    if (!request.SerializeToString(&serialized)) {
        return false;
    }
    documentBrowser->sendRequest(common::SelectFolderKey, common::BrowseFolderKeys, serialized);
    return true;
}

bool FolderKeyOpener::openDocumentBrowser(AbstractViewWindow* folderKeysView) const
{
    if (!validate(folderKeysView)) {
        return false;
    }
    brel::data::OpenFolderKeyRequest request;
    *request.add_folder_key() = m_folderKeyReader;
    std::string serialized;
    if (!request.SerializeToString(&serialized)) {
        return false;
    }
    folderKeysView->sendRequest(common::NewDocumentBrowser, common::OpenFolderKey, serialized);
    return true;
}
