#pragma once

#include "documentkey3.pb.h"
#include "documentkeyreader.h"

class AbstractViewWindow;

// Opens the document of a key another user granted: the key is read again as
// the server holds it now, that record's conditions at this moment and its
// passcode are checked, then that checked record goes up the component bus
// through the window to the document editor. The caller's key only names the document; it must
// outlive the opener. The document browser, the granted-keys window and the message
// reader all open through here alike.
class DocumentKeyOpener
{
public:
    explicit DocumentKeyOpener(brel::data::DocumentKey const& key);
    virtual ~DocumentKeyOpener() = default;

    // True when the checked key was sent to the editor; false when a check
    // refused (the user has been told) or it could not be built.
    bool open(AbstractViewWindow* view) const;

private:
    DocumentKeyReader m_documentKeyReader;
};
