#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "document3.pb.h"
#include "message3.pb.h"
#include "messageeditor.h"
#include "messagereadermixin.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "texteditorview.h"
#include "user3.pb.h"
#include "users3.pb.h"

class QCloseEvent;
class QFocusEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QShowEvent;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class TextDocument;

// The compose window of one message the user wrote. The message exists on
// the server before the window opens; the window writes its subject and
// body with one update, its addressees, attachments and keys one request
// each as the user chooses them. Under the editor it shows, read-only, the
// conversation the message answers. Only the message editor manager
// creates it, one per message.
class MessageEditorView : public TextEditorView<MessageEditor>, public MessageReaderMixin {
    Q_OBJECT

public:
    // The most HTML, in UTF-8 bytes, that a save sends.
    static constexpr std::size_t MaximumBodySize = 1048576;

    explicit MessageEditorView(const brel::data::Message& message, QWidget* parent = nullptr);
    ~MessageEditorView() override;

    const brel::data::Message& getMessage() const { return m_message; }
    // The message's id, 0 when it has none.
    int getMessageId() const { return m_message.message_id(); }

    void enableMessageReaderWidgets(bool enable);

    UnsavedWork askUnsavedWork() override;
    bool settleUnsavedWork(UnsavedWork answer) override;

signals:
    void exportToTextFile(const QString& pathName);
    void exportToPdfFile(const QString& pathName);
    void print(const QString& fileName);
    void printPreview(const QString& fileName);
    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();

public slots:
    void messageReaderContextMenuEvent(const QPoint& point);
    void exportMessageToTextFile();
    void exportMessageToPdfFile();
    void printMessage();
    void printPreviewMessage();
    void cutMessageToClipboard();
    void copyMessageToClipboard();
    void pasteMessageFromClipboard();
    void exportBytesToTextFile(unsigned int bytesOut);
    void exportBytesToPdfFile(unsigned int bytesOut);
    void printBytes(unsigned int bytesOut);
    void cutBytesToClipboard(unsigned int bytesOut);
    void copyBytesToClipboard(unsigned int bytesOut);
    void pasteBytesFromClipboard(unsigned int bytesIn);
    // Addressees, attachments and document keys.
    void attachDocument();
    void detachDocument();
    void openDocument(QListWidgetItem* item);
    void verifyDocumentKeys(int confirmation = 0);
    void addressLineEditTextChanged(const QString& text);
    void modificationChanged(bool changed);
    void send();
    void discard();
    void addUsersTo();
    void addUsersCc();
    void addUsersBcc();
    void editSubject();
    void saveMessage();
    void focusInTextEditor(QFocusEvent* focusEvent = nullptr);
    void focusInMessageReader(QFocusEvent* focusEvent = nullptr);
    void filterStateChanged(int state);
    void filterEditCopyStateChanged(int state);
    void filterExportToTextFileStateChanged(int state);
    void filterExportToPdfFileStateChanged(int state);
    void filterPrintStateChanged(int state);

    void initializeEditMenu() override;

protected slots:
    void processReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode, const std::string& request,
                      const std::string& reply) override;
    void processError(const common::Opcode majorOpcode, const common::Opcode minorOpcode, const std::string& request,
                      const common::Ercode majorErcode, const common::Ercode minorErcode,
                      const std::string& reply) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void chainSimplified() override { tellTextSimplified(true); }

private:
    void initializeFileMenu();
    void initializeViewMenu();
    void initializeToolsMenu();
    void initializeAddresseeToolBar();
    void initializeMessageMenu();
    // Gives the text being written at least half the window's height.
    void shareOutPanes();
    void initializeWindow();
    void initializeMessageEditor();
    void initializeMessageReader();
    void connectSignals();
    void connectTextEditor(bool connectNow);
    void connectMessageReader(bool connectNow);
    void filterMessageReader();
    // False, with the pane emptied, when the answered conversation could not
    // be read.
    bool displayMessageParentChain();
    void reportConversationNotRead();
    // Whether the message answers another, so that the chain view and its
    // filters take part.
    bool hasParent() const;
    // Whether the message answers another, whose conversation the reader
    // pane shows.
    bool answersAMessage() const;

    // The editor's text as the UTF-8 HTML the server keeps; false, after
    // telling the user by how much it is too long, when it exceeds the limit.
    bool exportBody(std::string& body);
    // Sends the held message as it stands; whether the server took it.
    bool sendUpdate();
    void handleUpdateMessage(int majorOpcode, int minorOpcode, const std::string& request, const std::string& reply);
    void handleDeleteMessageError(const std::string& request, int majorErcode, int minorErcode,
                                  const std::string& reply);
    QMessageBox::StandardButton askToSave();
    template <class Request>
    void audit(common::Opcode majorOpcode, unsigned int size);

    // Addressees, attachments and document keys.
    void initializeAddresseeFields();
    bool addUsers(const brel::data::Message& message, QString& names, brel::data::Message_ufield field);
    void insertUsers(const brel::data::Message& message, const std::vector<brel::data::User>& users,
                     brel::data::Message_ufield field);
    void deleteUsers(const brel::data::Message& message, const std::vector<brel::data::User>& users);
    void initializeDocumentsListWidget();
    void reportAttachmentsNotRead();
    void handleDeleteMessageDocument(int majorOpcode, int minorOpcode, const std::string& request,
                                     const std::string& reply);
    // Sees every reply first, success (error codes 0,0) and failure alike.
    void handleAddresseeReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                              common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply);
    // A user's name for the boxes that tell what the server refused.
    static QString userName(const brel::data::User& user);
    QLineEdit* addresseeLineEdit(brel::data::Message_ufield field) const;
    // Shows one field's addressees and counts them for Send.
    void showAddressees(brel::data::Message_ufield field, const brel::data::Users& users);
    void chooseAddressees(brel::data::Message_ufield field);
    // Sends one change of addressees, attachments or keys, or the opening of
    // an attachment, up the bus and gives the server's judgement of it.
    common::ReplyJudgement sendChange(common::Opcode majorOpcode, const std::string& request,
                                      common::Opcode minorOpcode = common::DefaultOpcode);
    void addDocumentRow(const brel::data::Document& document);
    // Asks whether to create keys to the document for the users, and runs
    // the key wizard for them.
    void offerDocumentKeys(const brel::data::Document& document, const brel::data::Users& users);

    brel::data::Message m_message;
    QMenu* m_attachMenu;
    QAction* m_attachDocumentAction;
    QAction* m_verifyDocumentKeysAction;
    QMenu* m_messageMenu;
    QAction* m_sendAction;
    QToolBar* m_addresseeToolBar;
    QPushButton* m_sendPushButton;
    QPushButton* m_discardPushButton;
    QPushButton* m_toPushButton;
    QLineEdit* m_toLineEdit;
    QPushButton* m_ccPushButton;
    QLineEdit* m_ccLineEdit;
    QPushButton* m_bccPushButton;
    QLineEdit* m_bccLineEdit;
    QPushButton* m_subjectPushButton;
    QLineEdit* m_subjectLineEdit;
    QListWidget* m_documentsListWidget;
    QToolButton* m_attachDocumentToolButton;
    QToolButton* m_detachDocumentToolButton;
    QToolButton* m_verifyDocumentKeysToolButton;

    TextDocument* m_text = nullptr;
    // Whether this window's last update came back accepted.
    bool m_saved = false;
    // The editor pane above, the conversation below.
    QSplitter* m_panes = nullptr;
    bool m_panesShared = false;
    // The close that follows this window's own successful deletion asks
    // nothing: the message is gone.
    bool m_deleted = false;
    // The last reading of the conversation failed: the pane is empty and the
    // commands its filters allow stay off until a reading succeeds.
    bool m_conversationUnread = false;
    // The addressees of To, Cc and Bcc as last read from the server: a
    // field's text cannot tell an empty field from nameless addressees.
    std::array<int, 3> m_addresseeCounts{};
    // The addressee changes the server refused during one pick.
    QStringList m_refusedAddresseeChanges;
    // The judgement of the change sendChange() is waiting for.
    std::optional<common::ReplyJudgement> m_changeJudgement;
    // Whether the reply to this window's opening of an attachment held the
    // document: a deleted one comes back as an empty list, not a refusal.
    bool m_openedDocumentHeld = false;
};

namespace messageeditorview {

// Orders users by user_id; a user without one comes first.
class UserLessOperatorClass {
public:
    bool operator()(const brel::data::User& left, const brel::data::User& right) const;
};

extern const UserLessOperatorClass UserLessOperator;

// The recipients of the message who hold no key for the document, once for
// each field they stand in; none when either look-up failed, for then
// nobody can be said to hold or to lack a key.
std::optional<brel::data::Users> GetMessageUsersWithoutDocumentKeyForDocument(int messageId, int documentId);

} // namespace messageeditorview
