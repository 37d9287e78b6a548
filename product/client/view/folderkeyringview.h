/*
 * Declares the keyring window for one folder's keys. It supplies KeyringView's hooks for reading,
 * creating, updating, reverting and deleting folder keys, plus signals that carry each accepted
 * change to the pane.
 */
#pragma once

#include "folderkey3.pb.h"
#include "keyringview.h"

class FolderKeyringPaneTreeWidget;

// "<name> Folder Keyring": every key the owner of one folder gave to
// other users. The folder keyring manager opens one per folder.
class FolderKeyringView : public KeyringView {
    Q_OBJECT

public:
    FolderKeyringView(int folderId, const QString& folderName, QWidget* parent);
    ~FolderKeyringView() override;

    int getFolderId() const { return m_folderId; }
    // Returns m_keyedName, which KeyringView holds from the folderName passed at construction.
    QString getFolderName() const { return m_keyedName; }

signals:
    void addFolderKey(const brel::data::FolderKey& folderKey);
    void updateFolderKey(const brel::data::FolderKey& folderKey);
    void revertFolderKey(const brel::data::FolderKey& folderKeyBase);
    // A delete carries only the user id, because one keyring shows a single folder and its rows
    // are found by user.
    void deleteFolderKey(int userId);

protected:
    void runCreateWizard() override;
    void sendUpdate(QTreeWidgetItem* keyRow) override;
    void sendDelete(QTreeWidgetItem* keyRow) override;
    void emitRevert(QTreeWidgetItem* keyRow) override;
    QString userDisplayName(QTreeWidgetItem* keyRow) const override;
    int userId(QTreeWidgetItem* keyRow) const override;
    common::ReplyOutcome readKeys() override;
    void writeEdited(QTreeWidgetItem* keyRow, const keyring::KeyProperty& property) override;
    common::ReplyOutcome applyReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string& request, common::Ercode majorErcode,
                                    common::Ercode minorErcode, const std::string& reply) override;

private:
    void initializeFolderKeyringPaneTreeWidget();

    // Const, so every request and reply filter of the window stays bound to this one folder.
    const int m_folderId;
    FolderKeyringPaneTreeWidget* m_folderKeyringPaneTreeWidget;
};
