#pragma once

#include <type_traits>

#include "folderkey3.pb.h"
#include "folderkeyreader.h"

class AbstractViewWindow;
class DocumentBrowserView;
class FolderKeysView;

// Opens the folder of a key another user granted, after the key was read
// again as the server holds it now and that record's conditions and passcode
// were checked. What opening means depends on the window: the document
// browser lists the keys held to the folder's sub-folders, the window of
// granted folder keys opens a new document browser on the folder. The
// caller's key only names the folder; it must outlive the opener.
class FolderKeyOpener
{
public:
    explicit FolderKeyOpener(brel::data::FolderKey const& key);

    // True when the request was sent; false when a check refused (the user
    // has been told) or it could not be built.
    template <class View>
    bool open(View* view) const
    {
        static_assert(std::is_same_v<View, DocumentBrowserView> || std::is_same_v<View, FolderKeysView>,
                      "a folder key opens from the document browser or the granted folder keys");
        if constexpr (std::is_same_v<View, DocumentBrowserView>) {
            return browseSubFolderKeys(view);
        } else {
            return openDocumentBrowser(view);
        }
    }

    // The two roads, for callers that hold the window as its base.
    bool browseSubFolderKeys(AbstractViewWindow* documentBrowser) const;
    bool openDocumentBrowser(AbstractViewWindow* folderKeysView) const;

    // The key as it was read and checked by the last open that succeeded:
    // what the window goes on with (its session length, its searches).
    brel::data::FolderKey const& current() const;

    // Lists the sub-folder keys of a key that was read and checked when the
    // user asked to open it, and was passed on to a new document browser:
    // checking it there again would ask for one opening's passcode twice.
    static bool BrowseCheckedSubFolderKeys(brel::data::FolderKey const& checked,
                                           AbstractViewWindow* documentBrowser);

private:
    bool validate(AbstractViewWindow* view) const;

    FolderKeyReader m_folderKeyReader;
    mutable brel::data::FolderKey m_current;
};
