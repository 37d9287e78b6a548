#pragma once

#include <string>

#include <QString>

#include "abstractviewwindow.h"
#include "document3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"
#include "messagereadermixin.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPoint;
class QPushButton;
class QToolBar;

// The read-only window of a message the session user received: the
// conversation up to it, its sender, the people a reply to all reaches, its
// subject and its attached documents. What it shows may be copied, exported
// or printed only while the matching content filter leaves nothing else in
// view. Reply, Reply to All and Forward create the answer on the server and
// hand it to the message editor. Only the message reader manager creates it,
// one per message.
class MessageReaderView : public AbstractViewWindow, public MessageReaderMixin {
    Q_OBJECT

public:
    explicit MessageReaderView(const brel::data::Message& message, QWidget* parent = nullptr);
    ~MessageReaderView() override;

    const brel::data::Message& getMessage() const { return m_message; }

signals:
    void exportToTextFile(const QString& pathName);
    void exportToPdfFile(const QString& pathName);
    void print(const QString& fileName);
    void printPreview(const QString& fileName);
    void copyToClipboard();

public slots:
    void messageReaderContextMenuEvent(const QPoint& point);
    void exportMessageToTextFile();
    void exportMessageToPdfFile();
    void printMessage();
    void printPreviewMessage();
    void copyMessageToClipboard();
    void exportBytesToTextFile(unsigned int bytesOut);
    void exportBytesToPdfFile(unsigned int bytesOut);
    void printBytes(unsigned int bytesOut);
    void copyBytesToClipboard(unsigned int bytesOut);
    void replyTo();
    void replyToAll();
    void forwardTo();
    void filterStateChanged(int state);
    void filterEditCopyStateChanged(int state);
    void filterExportToTextFileStateChanged(int state);
    void filterExportToPdfFileStateChanged(int state);
    void filterPrintStateChanged(int state);
    void documentItemDoubleClicked(QListWidgetItem* item);

protected slots:
    void processReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const std::string& reply) override;
    void processError(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;

private:
    void chainSimplified() override { tellTextSimplified(true); }

    void initializeWindow();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeMessageMenu();
    void initializeAddresseeToolBar();
    void initializeMessageReader();
    void initializeDocumentsListWidget();
    void reportAttachmentsNotRead();
    void connectSignals();
    // False, with the pane emptied, when the conversation could not be read.
    bool renderChain();
    void reportConversationNotRead();
    // Sets each command the filters gate from its box.
    void applyFilters();
    // Whether a box in this state lets its commands act on the pane.
    bool allowed(int state) const;
    void openDocument(const brel::data::Document& document);
    // Inserts the answer on the server; once it exists the editor opens on
    // it and this window closes. A refused or lost insert keeps the window.
    void sendAnswer(const brel::data::InsertMessageRequest& request);
    void handleInsertMessage(const std::string& request, common::Ercode majorErcode, common::Ercode minorErcode,
                             const std::string& reply);
    // Sends the audit request of one completed export, print or copy.
    template <class Request>
    void audit(common::Opcode majorOpcode, unsigned int size);

    brel::data::Message m_message;
    QAction* m_closeAction;
    QAction* m_exportToTextFileAction;
    QAction* m_exportToPdfFileAction;
    QAction* m_printAction;
    QAction* m_printPreviewAction;
    QAction* m_copyAction;
    QAction* m_selectAllAction;
    QAction* m_findAction;
    // The answers, beside their buttons, so that the keyboard reaches them.
    QMenu* m_messageMenu;
    QAction* m_replyToAction;
    QAction* m_replyToAllAction;
    QAction* m_forwardToAction;
    QAction* m_aboutAction;
    QToolBar* m_addresseeToolBar;
    QPushButton* m_replyToButton;
    QLineEdit* m_replyToLineEdit;
    QPushButton* m_replyToAllButton;
    QLineEdit* m_replyToAllLineEdit;
    QPushButton* m_forwardToButton;
    QLabel* m_subjectLabel;
    QLineEdit* m_subjectLineEdit;
    QListWidget* m_documentsListWidget;
    // The server created the answer this window just sent.
    bool m_answerCreated = false;
    // The last reading of the conversation failed: the pane is empty and the
    // commands its filters allow stay off until a reading succeeds.
    bool m_conversationUnread = false;
};
