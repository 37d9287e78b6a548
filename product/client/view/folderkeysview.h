#pragma once

#include "folderkey3.pb.h"
#include "grantedkeysview.h"

class FolderKeysPaneTreeWidget;

// "My Folder Keyring": the folder keys other users granted to the user,
// read-only, from which a folder opens in a new document browser once the
// key's conditions and passcode allow it. Any number may be open at once.
class FolderKeysView : public GrantedKeysView {
    Q_OBJECT

public:
    explicit FolderKeysView(QWidget* parent = nullptr);
    ~FolderKeysView() override;

signals:
    void addFolderKey(const brel::data::FolderKey& folderKey);

public slots:
    void openFolder();

protected:
    bool readKeys() override;

private:
    FolderKeysPaneTreeWidget* m_folderKeysPaneTreeWidget;
};
