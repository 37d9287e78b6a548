/*
 * Declares the keyring window for one document's keys by filling in KeyringView's hooks for
 * reading, creating, updating, reverting and deleting keys and for applying server replies. The
 * four key signals carry a whole key, or only a user id for a delete.
 */
#pragma once

#include "documentkey3.pb.h"
#include "keyringview.h"

class DocumentKeyringPaneTreeWidget;

// "<name> Document Keyring": every key the owner of one document gave to
// other users. The document keyring manager opens one per document.
class DocumentKeyringView : public KeyringView {
    Q_OBJECT

public:
    DocumentKeyringView(int documentId, const QString& documentName, QWidget* parent);
    ~DocumentKeyringView() override;

    int getDocumentId() const { return m_documentId; }
    // Returns m_keyedName, a member of KeyringView rather than of this class.
    QString getDocumentName() const { return m_keyedName; }

signals:
    void addDocumentKey(const brel::data::DocumentKey& documentKey);
    void updateDocumentKey(const brel::data::DocumentKey& documentKey);
    void revertDocumentKey(const brel::data::DocumentKey& documentKeyBase);
    void deleteDocumentKey(int userId);

public slots:
    void setRevision();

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
    void initializeDocumentKeyringPaneTreeWidget();

    // Const, so the window stays bound to one document for its lifetime.
    const int m_documentId;
    DocumentKeyringPaneTreeWidget* m_documentKeyringPaneTreeWidget;
};
