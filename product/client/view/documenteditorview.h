#pragma once

#include <QMessageBox>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include <QUrl>
#include <QVariant>

#include "document3.pb.h"
#include "documenteditor.h"
#include "opcode.h"
#include "securitydescriptor3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "texteditorview.h"
#include "url.h"

class QAction;
class QCloseEvent;
class QDockWidget;
class QListWidget;
class QListWidgetItem;
class SessionDuration;
class TextDocument;
class TextDocumentLoad;
class UrlDockWidget;

namespace utils {
class UrlAttachments;
}

// The window in which one stored document is read or edited, under the
// permissions of the descriptor it was opened with: the owner's own, or
// those of the key through which another user opened it. Only the
// document editor manager creates it, one per document.
class DocumentEditorView : public TextEditorView<DocumentEditor> {
    Q_OBJECT

public:
    // The most HTML, in UTF-8 bytes, that a save sends.
    static constexpr std::size_t MaximumBodySize = 1048576;

    explicit DocumentEditorView(const brel::data::Document& document, QWidget* parent = nullptr);
    ~DocumentEditorView() override;

    // The document as it was opened; a save does not change it.
    const brel::data::Document* getDocument() const { return &m_document; }

    void setSecurity(const brel::data::SecurityDescriptor& descriptor);
    void enableToolBars(const brel::data::SecurityDescriptor& descriptor);
    void enableDockWidgets(const brel::data::SecurityDescriptor& descriptor);
    void enableActions(const brel::data::SecurityDescriptor& descriptor);
    void updateOptions();

    // The texts this window holds are its children, not the editor's: a
    // picture or style sheet they name is looked up here and read the way
    // the editor reads it, never from a device or a pipe.
    Q_INVOKABLE QVariant loadResource(int type, const QUrl& name);

signals:
    void exportToTextFile(const QString& pathName);
    void exportToPdfFile(const QString& pathName);
    void print(const QString& fileName);
    void printPreview(const QString& fileName);
    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();
    void addUrl(const Url& url);

public slots:
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;

    void initializeEditMenu() override;
    void initializeFormattingToolBar() override;
    void initializeIconToolBar() override;
    virtual void setDockWidgetsEnabled(bool enabled);

    void exportDocumentToTextFile();
    void exportDocumentToPdfFile();
    void printDocument();
    void printPreviewDocument();
    void cutDocumentToClipboard();
    void copyDocumentToClipboard();
    void pasteDocumentFromClipboard();
    void exportBytesToTextFile(unsigned int bytesOut);
    void exportBytesToPdfFile(unsigned int bytesOut);
    void printBytes(unsigned int bytesOut);
    void cutBytesToClipboard(unsigned int bytesOut);
    void copyBytesToClipboard(unsigned int bytesOut);
    void pasteBytesFromClipboard(unsigned int bytesIn);
    void modificationChanged(bool changed);
    void saveDocument(common::Opcode minorOpcode = common::DefaultOpcode);
    void toggleUrlAttachments(bool checked);
    void toggleRevisionHistory(bool checked);
    void revisionClicked(QListWidgetItem* listWidgetItem);
    void loadUrl(const Url& url);
    void newUrl(const Url& url);
    void editUrl(const Url& url);
    void removeUrl(QListWidgetItem* item);
    void options();

    UnsavedWork askUnsavedWork() override;
    bool settleUnsavedWork(UnsavedWork answer) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initializeWindow();
    void initializeViewMenu();
    void initializeEditor();
    // Gives the editor the body once it is loaded.
    void takeBody();
    void initializeUrlDock();
    void initializeRevisionDock();
    void initializeRevisionDescriptor();
    void selectDocumentRevisionsHandler(const brel::data::SelectDocumentReply& revisions);
    void displayDocumentRevisionHandler(const brel::data::SelectDocumentReply& revision);
    // Sends the audit request of one action on this document.
    template <class Request>
    void audit(common::Opcode majorOpcode, unsigned int size);
    // The session the key granted is over: the text goes out of sight at
    // once, the user may only save it (when allowed) or let it go, and the
    // window closes whatever the answer.
    void endSession();
    void showUrlDock(bool visible);
    bool ownedBySessionUser() const;
    void setCaption(bool changed);
    // The question whether to save the working text, with these buttons.
    QMessageBox::StandardButton askToSave(QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton);

    brel::data::Document m_document;
    // Whether the body was bounded to be shown; set by its load.
    std::shared_ptr<std::atomic<bool>> m_bodySimplified;
    // The body, taken in while the window around it is built, or, when it
    // is long, while the window is up.
    std::unique_ptr<TextDocumentLoad> m_bodyLoad;
    bool m_bodyLoading = false;
    TextDocument* m_workingText = nullptr;
    UrlDockWidget* m_urlDockWidget;
    utils::UrlAttachments* m_urlAttachments = nullptr;
    QDockWidget* m_revisionDockWidget;
    QListWidget* m_revisionListWidget;
    SessionDuration* m_sessionDuration;
    TextDocument* m_revisionText;
    brel::data::SecurityDescriptor m_revisionDescriptor;
    QAction* m_optionsAction;
    bool m_urlDockPlaced = true;
    bool m_revisionsShown = false;
    bool m_sessionOver = false;
    // The user let the unsaved text go when the session closed.
    bool m_discarded = false;
};
