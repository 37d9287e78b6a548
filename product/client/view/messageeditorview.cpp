/*
 * Provides the window for writing one stored message. An editor pane sits over a read-only pane
 * that shows the conversation the message answers, and addressee, subject and attachment fields
 * sit above both. The message record m_message is the shared state. It fills the editor at
 * construction, takes the editor's HTML as its body on save, and travels whole in update, delete
 * and audit requests. Focus decides which pane receives the window's export, print, clipboard,
 * select-all and find commands. Server replies arrive through processReply and processError, which
 * set m_saved or m_deleted; save, send, discard and close read those flags once the request call
 * returns, guarding with QPointer in case the window is gone.
 */
#include "messageeditorview.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "dbid.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "directrequest.h"
#include "linguist.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventpastemessagefromclipboardrequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"
#include "messagedispatcher.h"
#include "prompter.h"
#include "replyjudgement.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "textdocument.h"
#include "textreader.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "utils.h"
#include "waitcursor.h"

namespace {

namespace bd = brel::data;

// Translation context for the actions built here; it matches the context given to each
// QT_TRANSLATE_NOOP below.
const char* const Context = "MessageEditorView";

// A missing box counts as unchecked, and so does a partially checked one.
bool Checked(const QCheckBox* box)
{
    return box != nullptr && box->checkState() == Qt::Checked;
}

// A stored body in the charset its markup declares; UTF-8 when it declares
// none or one this program cannot read.
QString DecodeBody(const std::string& body)
{
    const QByteArrayView bytes(body.data(), static_cast<qsizetype>(body.size()));
    // The decoder is invalid only when the markup names a charset that QStringConverter does not
    // support.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

// The three tool buttons start without a parent and get one when initializeAddresseeToolBar puts
// them into a layout on a widget. m_toolsMenu, m_fileMenu and m_saveAction are not created here,
// so they must already exist when these initializers run.
MessageEditorView::MessageEditorView(const bd::Message& message, QWidget* parent)
    : TextEditorView<MessageEditor>(parent)
    , MessageReaderMixin()
    , m_message(message)
    , m_attachMenu(new QMenu(tr("Attach"), this))
    , m_attachDocumentAction(makeAction(this, Context, QT_TRANSLATE_NOOP("MessageEditorView", "AttachDocument"),
                                        QStringLiteral(":icons/32x32/document_empty_add.png"), m_attachMenu))
    , m_verifyDocumentKeysAction(makeAction(this, Context,
                                            QT_TRANSLATE_NOOP("MessageEditorView", "VerifyDocumentKeys"),
                                            QStringLiteral(":icons/32x32/document_empty_keys_ok.png"), m_toolsMenu))
    , m_messageMenu(new QMenu(tr("MessageMenu"), this))
    , m_sendAction(makeAction(this, Context, QT_TRANSLATE_NOOP("MessageEditorView", "SendMessage"), {}, m_messageMenu))
    , m_addresseeToolBar(new QToolBar(this))
    , m_sendPushButton(new QPushButton(tr("Send"), m_addresseeToolBar))
    , m_discardPushButton(new QPushButton(tr("Discard"), m_addresseeToolBar))
    , m_toPushButton(new QPushButton(tr("To"), m_addresseeToolBar))
    , m_toLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_ccPushButton(new QPushButton(tr("Cc"), m_addresseeToolBar))
    , m_ccLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_bccPushButton(new QPushButton(tr("Bcc"), m_addresseeToolBar))
    , m_bccLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_subjectPushButton(new QPushButton(tr("Subject"), m_addresseeToolBar))
    , m_subjectLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_documentsListWidget(new QListWidget(m_addresseeToolBar))
    , m_attachDocumentToolButton(new QToolButton)
    , m_detachDocumentToolButton(new QToolButton)
    , m_verifyDocumentKeysToolButton(new QToolButton)
{
    // The Attach submenu goes just above Save, with a separator between the two.
    m_fileMenu->insertMenu(m_saveAction, m_attachMenu);
    m_fileMenu->insertSeparator(m_saveAction);

    // Signals are wired before initializeWindow, whose call to focusInTextEditor then points the
    // window's commands at the editor.
    connectSignals();
    initializeWindow();

    initializeFileMenu();
    initializeEditMenu();
    initializeViewMenu();
    initializeTableMenu();
    initializeInsertMenu();
    initializeFormatMenu();
    initializeToolsMenu();
    initializeMessageMenu();
    initializeStandardToolBar();
    initializeFormattingToolBar();
    initializeIconToolBar();
    // The icon bar fits beside the standard bar: one row fewer above the text.
    removeToolBarBreak(m_iconToolBar);
    // The icon bar is inserted in front of the formatting bar, which is the first bar of the next
    // row. It therefore ends the standard bar's row, and the break put back before the formatting
    // bar keeps formatting on its own row.
    removeToolBarBreak(m_formattingToolBar);
    insertToolBar(m_formattingToolBar, m_iconToolBar);
    insertToolBarBreak(m_formattingToolBar);

    // This must run after initializeStandardToolBar, since the addressee bar is inserted in front
    // of the standard bar.
    initializeAddresseeToolBar();
    initializeMessageEditor();
    initializeDocumentsListWidget();
    initializeMessageReader();

    // Runs last so that the saved geometry overrides the sizes the layouts above would give; the
    // destructor writes it back.
    restoreGeometrySettings();
}

void MessageEditorView::showEvent(QShowEvent* event)
{
    TextEditorView<MessageEditor>::showEvent(event);
    // std::exchange returns the old flag, so only the first show splits the panes; later shows
    // keep whatever split the user dragged.
    if (!std::exchange(m_panesShared, true))
        shareOutPanes();
}

void MessageEditorView::shareOutPanes()
{
    // Laid out at the size the window opens with, so that the split is
    // measured rather than guessed.
    layout()->activate();
    // The height both panes share, with the handle's height taken out.
    const int total = m_panes->height() - m_panes->handleWidth();
    // Nothing is split when the splitter has no height yet, has only one pane, or the conversation
    // is hidden because the message answers none.
    if (total <= 0 || m_panes->count() < 2 || m_panes->widget(1)->isHidden())
        return;
    // The editor gets the larger of half the window and two thirds of the panes, but never so much
    // that the conversation falls below its size hint. Example: total 594, window 700 and hint 80
    // give min(514, max(350, 396)) = 396, so the sizes are 396 and 198.
    const int editor = std::min(total - m_panes->widget(1)->minimumSizeHint().height(),
                                std::max(height() / 2, total * 2 / 3));
    m_panes->setSizes({editor, total - editor});
}

// Pairs with restoreGeometrySettings in the constructor.
MessageEditorView::~MessageEditorView()
{
    saveGeometrySettings();
}

void MessageEditorView::initializeFileMenu()
{
    AbstractTextEditorView::initializeFileMenu();
}

void MessageEditorView::initializeEditMenu()
{
    TextEditorView<MessageEditor>::initializeEditMenu();
}

void MessageEditorView::initializeViewMenu()
{
    // The view menu is hidden altogether rather than filled.
    m_viewMenuAction->setVisible(false);
}

void MessageEditorView::initializeToolsMenu()
{
    AbstractTextEditorView::initializeToolsMenu();
    // The separator goes just above the key-check action and parts it from the entries the base
    // class adds.
    m_toolsMenu->insertSeparator(m_verifyDocumentKeysAction);
}

void MessageEditorView::initializeMessageMenu()
{
    m_messageMenu->setObjectName(QStringLiteral("MessageMenu"));
    // The Message menu goes just before Help in the menu bar.
    menuBar()->insertMenu(m_helpMenuAction, m_messageMenu);
    // The key mail programs send with, so that the hands stay on the keys.
    m_sendAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
}

void MessageEditorView::initializeAddresseeToolBar()
{
    m_addresseeToolBar->setObjectName(QStringLiteral("AddresseeToolBar"));
    m_sendPushButton->setObjectName(QStringLiteral("Send"));
    m_discardPushButton->setObjectName(QStringLiteral("Discard"));
    m_toPushButton->setObjectName(QStringLiteral("To"));
    m_ccPushButton->setObjectName(QStringLiteral("Cc"));
    m_bccPushButton->setObjectName(QStringLiteral("Bcc"));
    m_subjectPushButton->setObjectName(QStringLiteral("Subject"));
    m_toLineEdit->setObjectName(QStringLiteral("ToField"));
    m_ccLineEdit->setObjectName(QStringLiteral("CcField"));
    m_bccLineEdit->setObjectName(QStringLiteral("BccField"));
    m_subjectLineEdit->setObjectName(QStringLiteral("SubjectField"));
    m_documentsListWidget->setObjectName(QStringLiteral("Attachments"));

    // Send stretches down the height of the row; the attachment list may trade width for height.
    m_sendPushButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    QSizePolicy listPolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    listPolicy.setHeightForWidth(true);
    m_documentsListWidget->setSizePolicy(listPolicy);
    m_documentsListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting keeps the attachment names in order whatever order they are added in.
    m_documentsListWidget->setSortingEnabled(true);

    m_attachDocumentToolButton->setIcon(QIcon(QStringLiteral(":icons/32x32/document_attachment_add.png")));
    m_attachDocumentToolButton->setToolTip(tr("AddDocument"));
    m_detachDocumentToolButton->setIcon(QIcon(QStringLiteral(":icons/32x32/document_attachment_delete.png")));
    m_detachDocumentToolButton->setToolTip(tr("RemoveDocument"));
    m_verifyDocumentKeysToolButton->setIcon(QIcon(QStringLiteral(":icons/32x32/document_empty_keys_ok.png")));
    m_verifyDocumentKeysToolButton->setToolTip(tr("VerifyDocuments"));

    // One row holds, from left to right: the Send and Discard column, a grid of the four label
    // buttons and their fields in grid columns 1 and 2, the attachment list, and the column of
    // document tools.
    auto* row = new QWidget(m_addresseeToolBar);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 2, 4, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_sendPushButton);
    buttons->addWidget(m_discardPushButton);
    rowLayout->addLayout(buttons);
    auto* fields = new QGridLayout;
    const std::pair<QPushButton*, QLineEdit*> lines[] = {{m_toPushButton, m_toLineEdit},
                                                        {m_ccPushButton, m_ccLineEdit},
                                                        {m_bccPushButton, m_bccLineEdit},
                                                        {m_subjectPushButton, m_subjectLineEdit}};
    // The bound 4 is the number of entries in lines.
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(lines[i].first, i, 1);
        fields->addWidget(lines[i].second, i, 2);
    }
    // Stretch 1 gives the spare width to the fields.
    rowLayout->addLayout(fields, 1);
    rowLayout->addWidget(m_documentsListWidget);
    auto* tools = new QVBoxLayout;
    tools->addStretch();
    tools->addWidget(m_attachDocumentToolButton);
    tools->addStretch();
    tools->addWidget(m_detachDocumentToolButton);
    tools->addStretch();
    tools->addStretch();
    tools->addWidget(m_verifyDocumentKeysToolButton);
    tools->addStretch();
    rowLayout->addLayout(tools);

    // Send first, Discard last: a Tab too many from Send must not land on the
    // button that throws the message away.
    utils::SetTabOrder({m_sendPushButton, m_toPushButton, m_toLineEdit, m_ccPushButton, m_ccLineEdit, m_bccPushButton,
                        m_bccLineEdit, m_subjectPushButton, m_subjectLineEdit, m_documentsListWidget,
                        m_attachDocumentToolButton, m_detachDocumentToolButton, m_verifyDocumentKeysToolButton,
                        m_discardPushButton});

    m_addresseeToolBar->addWidget(row);
    m_addresseeToolBar->setWindowTitle(tr("AddresseeToolbar"));
    m_addresseeToolBar->setMovable(false);
    m_addresseeToolBar->setFloatable(false);
    // The addressee bar goes in front of the standard bar, and the break sends the standard bar to
    // a row of its own below it.
    insertToolBar(m_standardToolBar, m_addresseeToolBar);
    insertToolBarBreak(m_standardToolBar);
}

void MessageEditorView::initializeWindow()
{
    // Sets the caption from the subject before any text is loaded.
    modificationChanged(false);
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/mail_edit.png")));

    // The text being written comes first: the conversation under it takes
    // what the editor leaves, and the user may drag the border between them.
    auto* panes = m_panes = new QSplitter(Qt::Vertical);
    panes->setObjectName(QStringLiteral("Panes"));
    // Neither pane can be dragged down to nothing, so the conversation stays reachable.
    panes->setChildrenCollapsible(false);
    panes->addWidget(m_editor);
    auto* conversation = new QWidget(panes);
    auto* conversationLayout = new QVBoxLayout(conversation);
    conversationLayout->setContentsMargins(0, 0, 0, 0);
    conversationLayout->addWidget(m_textReader);
    auto* filters = new QHBoxLayout;
    filters->addWidget(m_filterContentsLabel);
    filters->addWidget(m_filterContentsCopiedToClipboardCheckBox);
    filters->addWidget(m_filterContentsExportedToTextFileCheckBox);
    filters->addWidget(m_filterContentsExportedToPdfFileCheckBox);
    filters->addWidget(m_filterContentsPrintedCheckBox);
    filters->addStretch();
    conversationLayout->addLayout(filters);
    panes->addWidget(conversation);
    // Two lines of the conversation are enough to see that it is there.
    m_textReader->setMinimumHeight(m_textReader->fontMetrics().lineSpacing() * 2
                                   + 2 * m_textReader->frameWidth());
    // When the window is resized, the editor takes the change and the conversation keeps its
    // height.
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 0);
    // A message that answers none has no conversation: the pane would stay
    // empty and greyed, in the editor's room.
    conversation->setVisible(answersAMessage());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(panes);
    setCentralWidget(central);
    // Right clicks arrive as customContextMenuRequested, which is wired to
    // messageReaderContextMenuEvent.
    m_textReader->setContextMenuPolicy(Qt::CustomContextMenu);

    // The address fields cannot be typed into; their text changes only through code.
    for (QLineEdit* field : {m_toLineEdit, m_ccLineEdit, m_bccLineEdit})
        field->setReadOnly(true);
    initializeAddresseeFields();
    // The subject changes only through editSubject, which sends it to the server first.
    m_subjectLineEdit->setReadOnly(true);
    m_subjectLineEdit->setText(utils::FromUtf8(m_message.message_subject()));
    // Called once by hand, because the textChanged connections fire only on later changes.
    addressLineEditTextChanged(QString());
    // The window starts with its commands wired to the editor.
    focusInTextEditor();
}

void MessageEditorView::initializeMessageEditor()
{
    // Loaded before the editor shows it: an editor would follow the text
    // block by block as it is built.
    m_text = new TextDocument(this);
    bool simplified = false;
    // BoundedRichText reports whether it had to simplify the text, and tellTextSimplified passes
    // that on.
    m_text->setHtml(utils::BoundedRichText(DecodeBody(m_message.message_body()), &simplified));
    tellTextSimplified(simplified);
    // Loading must not count as an edit, or closing an untouched window would offer to save.
    m_text->setModified(false);
    m_editor->setDocument(m_text);
    m_editor->setFocus();
    // Connected only after loading, so filling the document does not change the caption.
    connect(m_text, &QTextDocument::modificationChanged, this, &MessageEditorView::modificationChanged);
    modificationChanged(false);
}

void MessageEditorView::initializeMessageReader()
{
    // A message that arrives with a rendered conversation is shown from that rendering, without
    // asking the server.
    if (m_message.has_message_parent_chain_cache()) {
        m_textReader->clear();
        bool simplified = false;
        m_textReader->setHtml(
            utils::BoundedRichText(utils::FromUtf8(m_message.message_parent_chain_cache()), &simplified));
        tellTextSimplified(simplified);
        // The browser's rendering is for showing only: no request of this
        // window may carry it to the server.
        m_message.clear_message_parent_chain_cache();
        return;
    }
    // Told once the window is up, over the pane it concerns.
    if (!displayMessageParentChain())
        QMetaObject::invokeMethod(this, &MessageEditorView::reportConversationNotRead, Qt::QueuedConnection);
}

void MessageEditorView::reportConversationNotRead()
{
    utils::Prompter::warning(this, utils::BoxTitle(this), Linguist::tr("ConversationNotRead"));
}

// Checks only the parent id against the null id. answersAMessage also requires a parent relation
// other than none; connectSignals uses this check and initializeWindow uses that one.
bool MessageEditorView::hasParent() const
{
    return m_message.message_parent_id() != DbId::m_NullId;
}

bool MessageEditorView::answersAMessage() const
{
    return m_message.has_message_parent_id() && m_message.has_message_parent_relation()
        && m_message.message_parent_relation() != bd::Message::PARENT_RELATION_NONE;
}

bool MessageEditorView::displayMessageParentChain()
{
    // A message that answers none has no conversation to read, so the call counts as a success.
    if (!answersAMessage())
        return true;
    bd::SelectMessageRequest request;
    request.set_message_id(m_message.message_parent_id());
    bd::SelectMessageReply reply;
    // Evaluated in order: the pane is filled only if the request succeeded and exactly one message
    // came back, and it is filtered by the four boxes as they stand.
    const bool read =
        utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessage, common::DefaultOpcode, request, reply)
            .succeeded() &&
        reply.message_size() == 1 &&
        displayMessageChain(reply.message(0), Checked(m_filterContentsCopiedToClipboardCheckBox),
                            Checked(m_filterContentsExportedToTextFileCheckBox),
                            Checked(m_filterContentsExportedToPdfFileCheckBox),
                            Checked(m_filterContentsPrintedCheckBox));
    // What the pane showed before, the browser's rendering perhaps, is
    // filtered by other boxes or none at all: it must not stay.
    if (!read)
        clearMessageChain();
    // While this flag is set, each filter slot disables its reader commands whatever its box says.
    m_conversationUnread = !read;
    return read;
}

void MessageEditorView::connectSignals()
{
    for (QLineEdit* field : {m_toLineEdit, m_ccLineEdit, m_bccLineEdit})
        connect(field, &QLineEdit::textChanged, this, &MessageEditorView::addressLineEditTextChanged);
    connect(m_documentsListWidget, &QListWidget::itemDoubleClicked, this, &MessageEditorView::openDocument);
    connect(m_textReader, &QWidget::customContextMenuRequested, this,
            &MessageEditorView::messageReaderContextMenuEvent);
    // Filter boxes and focus switching are wired only for a message with a parent. Without them,
    // the commands stay on the editor as initializeWindow left them.
    if (hasParent()) {
        const std::pair<QCheckBox*, void (MessageEditorView::*)(int)> filters[] = {
            {m_filterContentsCopiedToClipboardCheckBox, &MessageEditorView::filterEditCopyStateChanged},
            {m_filterContentsExportedToTextFileCheckBox, &MessageEditorView::filterExportToTextFileStateChanged},
            {m_filterContentsExportedToPdfFileCheckBox, &MessageEditorView::filterExportToPdfFileStateChanged},
            {m_filterContentsPrintedCheckBox, &MessageEditorView::filterPrintStateChanged}};
        for (const auto& [box, slot] : filters) {
            // Qt calls slots in the order they were connected, so the conversation is fetched
            // again and m_conversationUnread updated before the box's own slot applies its
            // setting.
            connect(box, &QCheckBox::stateChanged, this, &MessageEditorView::filterStateChanged);
            connect(box, &QCheckBox::stateChanged, this, slot);
        }
        connect(m_editor, &AbstractTextReader::focusIn, this, &MessageEditorView::focusInTextEditor);
        connect(m_textReader, &AbstractTextReader::focusIn, this, &MessageEditorView::focusInMessageReader);
    }
    connect(m_saveAction, &QAction::triggered, this, &MessageEditorView::saveMessage);
    connect(m_exportToTextFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToTextFile);
    connect(m_exportToPdfFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToPdfFile);
    connect(m_printAction, &QAction::triggered, this, &MessageEditorView::printMessage);
    connect(m_printPreviewAction, &QAction::triggered, this, &MessageEditorView::printPreviewMessage);
    // Both panes report the bytes they send out, and each report is audited against this message.
    for (AbstractTextReader* pane : {static_cast<AbstractTextReader*>(m_editor),
                                     static_cast<AbstractTextReader*>(m_textReader.data())}) {
        connect(pane, &AbstractTextReader::exportBytesToTextFile, this, &MessageEditorView::exportBytesToTextFile);
        connect(pane, &AbstractTextReader::exportBytesToPdfFile, this, &MessageEditorView::exportBytesToPdfFile);
        connect(pane, &AbstractTextReader::printBytes, this, &MessageEditorView::printBytes);
        connect(pane, &AbstractTextReader::fileWritten, this, [this](const QString& fileName) {
            // The written path is shown with the platform's own separators.
            m_statusBar->showMessage(tr("ExportedTo").arg(QDir::toNativeSeparators(fileName)));
        });
    }
    connect(m_cutAction, &QAction::triggered, this, &MessageEditorView::cutMessageToClipboard);
    connect(m_copyAction, &QAction::triggered, this, &MessageEditorView::copyMessageToClipboard);
    connect(m_pasteAction, &QAction::triggered, this, &MessageEditorView::pasteMessageFromClipboard);
    // The editor reports cut, copy and paste; the reader reports copy only.
    connect(m_editor, &AbstractTextEditor::cutBytesToClipboard, this, &MessageEditorView::cutBytesToClipboard);
    connect(m_editor, &AbstractTextReader::copyBytesToClipboard, this, &MessageEditorView::copyBytesToClipboard);
    connect(m_editor, &AbstractTextEditor::pasteBytesFromClipboard, this,
            &MessageEditorView::pasteBytesFromClipboard);
    connect(m_textReader, &AbstractTextReader::copyBytesToClipboard, this, &MessageEditorView::copyBytesToClipboard);
    connect(m_sendPushButton, &QPushButton::clicked, this, &MessageEditorView::send);
    connect(m_sendAction, &QAction::triggered, this, &MessageEditorView::send);
    connect(m_discardPushButton, &QPushButton::clicked, this, &MessageEditorView::discard);
    connect(m_toPushButton, &QPushButton::clicked, this, &MessageEditorView::addUsersTo);
    connect(m_ccPushButton, &QPushButton::clicked, this, &MessageEditorView::addUsersCc);
    connect(m_bccPushButton, &QPushButton::clicked, this, &MessageEditorView::addUsersBcc);
    connect(m_subjectPushButton, &QPushButton::clicked, this, &MessageEditorView::editSubject);
    connect(m_attachDocumentToolButton, &QToolButton::clicked, this, &MessageEditorView::attachDocument);
    connect(m_detachDocumentToolButton, &QToolButton::clicked, this, &MessageEditorView::detachDocument);
    connect(m_verifyDocumentKeysToolButton, &QToolButton::clicked, this, [this] { verifyDocumentKeys(0); });
    connect(m_attachDocumentAction, &QAction::triggered, this, &MessageEditorView::attachDocument);
    connect(m_verifyDocumentKeysAction, &QAction::triggered, this, [this] { verifyDocumentKeys(0); });
}

// Calling connectMessageReader(false) first drops every connection of the command signals and of
// the three actions. Without it, each focus change would add connections, and one command would
// reach both panes or run twice.
void MessageEditorView::connectTextEditor(bool connectNow)
{
    connectMessageReader(false);
    if (!connectNow)
        return;
    connect(this, &MessageEditorView::exportToTextFile, m_editor, &AbstractTextReader::exportToTextFile);
    connect(this, &MessageEditorView::exportToPdfFile, m_editor, &AbstractTextReader::exportToPdfFile);
    connect(this, &MessageEditorView::print, m_editor, &AbstractTextReader::print);
    connect(this, &MessageEditorView::printPreview, m_editor, &AbstractTextReader::printPreview);
    connect(this, &MessageEditorView::cutToClipboard, m_editor, &AbstractTextEditor::cutToClipboard);
    connect(this, &MessageEditorView::copyToClipboard, m_editor, &AbstractTextReader::copyToClipboard);
    connect(this, &MessageEditorView::pasteFromClipboard, m_editor, &AbstractTextEditor::pasteFromClipboard);
    connect(m_selectAllAction, &QAction::triggered, m_editor, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, m_editor, &AbstractTextReader::findText);
    // Replace goes to the editor alone.
    connect(m_replaceAction, &QAction::triggered, m_editor, &MessageEditor::replaceText);
}

void MessageEditorView::connectMessageReader(bool connectNow)
{
    // With null receiver and slot, disconnect removes every connection of the signal, whatever its
    // receiver.
    disconnect(this, &MessageEditorView::exportToTextFile, nullptr, nullptr);
    disconnect(this, &MessageEditorView::exportToPdfFile, nullptr, nullptr);
    disconnect(this, &MessageEditorView::print, nullptr, nullptr);
    disconnect(this, &MessageEditorView::printPreview, nullptr, nullptr);
    disconnect(this, &MessageEditorView::cutToClipboard, nullptr, nullptr);
    disconnect(this, &MessageEditorView::copyToClipboard, nullptr, nullptr);
    disconnect(this, &MessageEditorView::pasteFromClipboard, nullptr, nullptr);
    for (QAction* action : {m_selectAllAction, m_findAction, m_replaceAction})
        disconnect(action, &QAction::triggered, nullptr, nullptr);
    if (!connectNow)
        return;
    // The reader gets no cut, paste or replace connections, so with reader focus those commands
    // reach nothing.
    TextReader* reader = m_textReader;
    connect(this, &MessageEditorView::exportToTextFile, reader, &AbstractTextReader::exportToTextFile);
    connect(this, &MessageEditorView::exportToPdfFile, reader, &AbstractTextReader::exportToPdfFile);
    connect(this, &MessageEditorView::print, reader, &AbstractTextReader::print);
    connect(this, &MessageEditorView::printPreview, reader, &AbstractTextReader::printPreview);
    connect(this, &MessageEditorView::copyToClipboard, reader, &AbstractTextReader::copyToClipboard);
    connect(m_selectAllAction, &QAction::triggered, reader, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, reader, &AbstractTextReader::findText);
}

// The filter label and boxes can be used only while the reader has focus.
void MessageEditorView::enableMessageReaderWidgets(bool enable)
{
    m_filterContentsLabel->setEnabled(enable);
    for (QCheckBox* box : {m_filterContentsCopiedToClipboardCheckBox.data(),
                           m_filterContentsExportedToTextFileCheckBox.data(),
                           m_filterContentsExportedToPdfFileCheckBox.data(), m_filterContentsPrintedCheckBox.data()})
        box->setEnabled(enable);
    // Find is turned back on for the reader, since the filters do not govern it.
    if (enable)
        m_findAction->setEnabled(true);
}

void MessageEditorView::focusInTextEditor(QFocusEvent*)
{
    // Editor focus re-enables the window's actions and greys the filter widgets.
    setActionsEnabled(true);
    enableMessageReaderWidgets(false);
    connectTextEditor(true);
}

void MessageEditorView::focusInMessageReader(QFocusEvent*)
{
    // Actions are disabled first; filterMessageReader then turns on only those the boxes allow.
    setActionsEnabled(false);
    enableMessageReaderWidgets(true);
    connectMessageReader(true);
    filterMessageReader();
}

// Applies all four boxes' current states, just as if each had changed.
void MessageEditorView::filterMessageReader()
{
    filterEditCopyStateChanged(m_filterContentsCopiedToClipboardCheckBox->checkState());
    filterExportToTextFileStateChanged(m_filterContentsExportedToTextFileCheckBox->checkState());
    filterExportToPdfFileStateChanged(m_filterContentsExportedToPdfFileCheckBox->checkState());
    filterPrintStateChanged(m_filterContentsPrintedCheckBox->checkState());
}

// Fetches the conversation again under the new boxes. If the fetch fails, m_conversationUnread is
// set, so applying the boxes disables every reader command before the warning is shown.
void MessageEditorView::filterStateChanged(int)
{
    const bool wasUnread = m_conversationUnread;
    if (displayMessageParentChain()) {
        // The boxes left alone meanwhile take their commands back.
        if (wasUnread)
            filterMessageReader();
        return;
    }
    filterMessageReader();
    reportConversationNotRead();
}

// Example: a checked box while the conversation is unread still disables select-all and copy, and
// leaves the text unselectable by both mouse and keyboard.
void MessageEditorView::filterEditCopyStateChanged(int state)
{
    const bool checked = state == Qt::Checked && !m_conversationUnread;
    m_selectAllAction->setEnabled(checked);
    m_copyAction->setEnabled(checked);
    m_textReader->setTextInteractionFlags(checked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                  : Qt::NoTextInteraction);
}

void MessageEditorView::filterExportToTextFileStateChanged(int state)
{
    m_exportToTextFileAction->setEnabled(state == Qt::Checked && !m_conversationUnread);
}

void MessageEditorView::filterExportToPdfFileStateChanged(int state)
{
    m_exportToPdfFileAction->setEnabled(state == Qt::Checked && !m_conversationUnread);
}

void MessageEditorView::filterPrintStateChanged(int state)
{
    const bool checked = state == Qt::Checked && !m_conversationUnread;
    m_printAction->setEnabled(checked);
    m_printPreviewAction->setEnabled(checked);
}

// The menu uses the window's own actions, so it shows the enabled states the filters set.
void MessageEditorView::messageReaderContextMenuEvent(const QPoint& point)
{
    QMenu menu(this);
    menu.addAction(m_copyAction);
    menu.addSeparator();
    menu.addAction(m_selectAllAction);
    menu.addSeparator();
    menu.addAction(m_findAction);
    menu.exec(m_textReader->mapToGlobal(point));
}

void MessageEditorView::exportMessageToTextFile()
{
    // The subject goes with the request to whichever pane is connected at the time.
    emit exportToTextFile(utils::FromUtf8(m_message.message_subject()));
}

void MessageEditorView::exportMessageToPdfFile()
{
    emit exportToPdfFile(utils::FromUtf8(m_message.message_subject()));
}

void MessageEditorView::printMessage()
{
    emit print(utils::FromUtf8(m_message.message_subject()));
}

void MessageEditorView::printPreviewMessage()
{
    emit printPreview(utils::FromUtf8(m_message.message_subject()));
}

// Only the editor is ever connected to cutToClipboard and pasteFromClipboard.
void MessageEditorView::cutMessageToClipboard()
{
    emit cutToClipboard();
}

void MessageEditorView::copyMessageToClipboard()
{
    emit copyToClipboard();
}

void MessageEditorView::pasteMessageFromClipboard()
{
    emit pasteFromClipboard();
}

// Each audit request carries the whole message record together with the byte count; sendAudit
// handles sending it.
template <class Request>
void MessageEditorView::audit(common::Opcode majorOpcode, unsigned int size)
{
    Request request;
    *request.mutable_message() = m_message;
    sendAudit(majorOpcode, request, size);
}

void MessageEditorView::exportBytesToTextFile(unsigned int bytesOut)
{
    audit<bd::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile, bytesOut);
}

void MessageEditorView::exportBytesToPdfFile(unsigned int bytesOut)
{
    audit<bd::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile, bytesOut);
}

void MessageEditorView::printBytes(unsigned int bytesOut)
{
    audit<bd::LogEventPrintMessageRequest>(common::LogEventPrintMessage, bytesOut);
}

void MessageEditorView::cutBytesToClipboard(unsigned int bytesOut)
{
    // A cut is audited as a copy to the clipboard.
    copyBytesToClipboard(bytesOut);
}

void MessageEditorView::copyBytesToClipboard(unsigned int bytesOut)
{
    audit<bd::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard, bytesOut);
}

void MessageEditorView::pasteBytesFromClipboard(unsigned int bytesIn)
{
    audit<bd::LogEventPasteMessageFromClipboardRequest>(common::LogEventPasteMessageFromClipboard, bytesIn);
}

void MessageEditorView::modificationChanged(bool changed)
{
    const QString subject = utils::FromUtf8(m_message.message_subject());
    // Example: subject "Budget" with unsaved changes gives the caption "Budget*".
    const QString title = QStringLiteral("%1%2").arg(subject, changed ? QStringLiteral("*") : QString());
    setWindowCaption(title, QString::fromStdString(MessageDispatcher::getServerName()), QString());
}

bool MessageEditorView::exportBody(std::string& body)
{
    QString html;
    {
        // The inner block ends the stream before html is read.
        QTextStream stream(&html);
        stream.setEncoding(QStringConverter::Utf8);
        stream << m_text->toHtml();
    }
    const QByteArray bytes = html.toUtf8();
    const auto size = static_cast<std::size_t>(bytes.size());
    // The limit counts UTF-8 bytes of the HTML, not characters. Example: a body 12 bytes over the
    // limit names 12 excess characters, and body is left untouched.
    if (size > MaximumBodySize) {
        // Over the window, so that it stays with the text to be cut.
        utils::Prompter::instance().message(
            this, QMessageBox::NoIcon, QString(),
            tr("MessageContainsExcessCharacters").arg(static_cast<qulonglong>(size - MaximumBodySize)),
            QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    body.assign(bytes.constData(), size);
    return true;
}

bool MessageEditorView::sendUpdate()
{
    bd::UpdateMessageRequest request;
    *request.mutable_message() = m_message;
    std::string serialized;
    // Cleared before sending, so only handleUpdateMessage acting on this request's reply can set
    // it.
    m_saved = false;
    // A record that fails to serialize is not sent, and the call fails.
    if (!request.SerializeToString(&serialized))
        return false;
    const QPointer<MessageEditorView> self(this);
    {
        utils::WaitCursor waitCursor(true);
        runAtBusEdge(common::UpdateMessage,
                     [&] { sendRequest(common::UpdateMessage, common::DefaultOpcode, serialized); });
    }
    // If the window was destroyed while the request ran, no member is read.
    return self && m_saved;
}

void MessageEditorView::saveMessage()
{
    // The body is rebuilt only when the text was edited, but the update is sent either way,
    // carrying the rest of the record.
    if (m_text->isModified()) {
        std::string body;
        // An over-long body sends nothing and leaves the text modified, which is what keeps send
        // from closing the window.
        if (!exportBody(body))
            return;
        m_message.set_message_body(std::move(body));
    }
    sendUpdate();
}

void MessageEditorView::editSubject()
{
    const std::optional<QString> answer =
        utils::Prompter::instance().getText(this, tr("EditMessageInputDialog"), tr("MessageSubject:"),
                                            QLineEdit::Normal, m_subjectLineEdit->text());
    // Cancelling, or a subject that is only blanks, changes nothing.
    if (!answer)
        return;
    const QString subject = answer->trimmed();
    if (subject.isEmpty())
        return;
    // The current body goes with the new subject so that one update carries both.
    std::string body;
    if (!exportBody(body))
        return;
    // Until the server has taken the new subject, the message it holds keeps
    // the old one, and so must the next save of this window.
    const bd::Message before = m_message;
    const QByteArray subjectBytes = subject.toUtf8();
    // The byte length is given explicitly to the setter.
    m_message.set_message_subject(subjectBytes.constData(), static_cast<std::size_t>(subjectBytes.size()));
    m_message.set_message_body(std::move(body));
    const QPointer<MessageEditorView> self(this);
    // A failed update restores the old record; a destroyed window is left alone.
    if (!sendUpdate() && self)
        m_message = before;
}

void MessageEditorView::send()
{
    const QPointer<MessageEditorView> self(this);
    saveMessage();
    // The window closes only if the update was acknowledged and nothing is left unsaved, so
    // closeEvent then asks no question.
    if (self && m_saved && !m_text->isModified())
        close();
}

void MessageEditorView::discard()
{
    // An empty message is discarded without asking; otherwise Cancel is the default button.
    if (!m_text->isEmpty()) {
        const QString text =
            tr("DeleteMessageDialogText") + QStringLiteral("\n\n") + utils::FromUtf8(m_message.message_subject());
        if (utils::Prompter::instance().message(this, QMessageBox::Question, tr("DeleteMessageDialogTitle"), text,
                                                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
            != QMessageBox::Ok)
            return;
    }
    bd::DeleteMessageRequest request;
    request.set_message_id(m_message.message_id());
    // The server deletes only its author's message and checks whose it is.
    request.set_message_user_id(m_message.message_user_id());
    request.set_message_subject(m_message.message_subject());
    std::string serialized;
    if (!request.SerializeToString(&serialized))
        return;
    // The close that a successful deletion brings must not offer to save a
    // message that no longer exists; a refused one leaves the text as it was.
    const bool wasModified = m_text->isModified();
    m_text->setModified(false);
    const QPointer<MessageEditorView> self(this);
    {
        utils::WaitCursor waitCursor(true);
        runAtBusEdge(common::DeleteMessage,
                     [&] { sendRequest(common::DeleteMessage, common::DefaultOpcode, serialized); });
    }
    // m_deleted is set by processError when the server accepts this deletion.
    if (self && !m_deleted)
        m_text->setModified(wasModified);
}

void MessageEditorView::processReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                     const std::string& request, const std::string& reply)
{
    // Replies without error are judged by the same code, with error codes 0 and 0.
    processError(majorOpcode, minorOpcode, request, 0, 0, reply);
}

void MessageEditorView::processError(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                     const std::string& request, const common::Ercode majorErcode,
                                     const common::Ercode minorErcode, const std::string& reply)
{
    // Every reply reaches the addressee handling first, whatever its opcode.
    handleAddresseeReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
    // A success and a refusal are judged alike: a reply with error codes
    // (0,0) may still carry the server's refusal.
    if (majorOpcode == common::UpdateMessage) {
        bd::UpdateMessageReply judged;
        const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, judged);
        if (judgement.succeeded()) {
            // Every successful update reaches handleUpdateMessage, other windows' included;
            // failures are reported only for this window's own requests.
            handleUpdateMessage(majorOpcode, minorOpcode, request, reply);
        } else if (isOwnReply(majorOpcode, minorOpcode, request)) {
            utils::Prompter::warning(this, utils::BoxTitle(this),
                                     judgement.refused() ? tr("MessageNotSavedRefused") : tr("MessageNotSavedFailed"));
        }
    } else if (majorOpcode == common::DeleteMessage && isOwnReply(majorOpcode, minorOpcode, request)) {
        bd::DeleteMessageReply judged;
        if (common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded())
            m_deleted = true;
        else
            handleDeleteMessageError(request, majorErcode, minorErcode, reply);
    } else if (majorOpcode == common::DeleteMessageDocument && majorErcode == 0 && minorErcode == 0) {
        handleDeleteMessageDocument(majorOpcode, minorOpcode, request, reply);
    }
}

void MessageEditorView::handleUpdateMessage(int majorOpcode, int minorOpcode, const std::string& request,
                                            const std::string&)
{
    bd::UpdateMessageRequest updated;
    // Updates of other messages, and requests that cannot be parsed, are ignored.
    if (!updated.ParseFromString(request) || updated.message().message_id() != m_message.message_id())
        return;
    if (!isOwnReply(majorOpcode, minorOpcode, request)) {
        // Another window moved the message or changed its permissions: this
        // window's next save sends the whole record and must not undo that.
        // Its unsaved text stays unsaved.
        const bd::Message& change = updated.message();
        if (change.has_message_folder_id())
            m_message.set_message_folder_id(change.message_folder_id());
        if (change.has_message_security_descriptor())
            *m_message.mutable_message_security_descriptor() = change.message_security_descriptor();
        return;
    }
    // Only this window's own acknowledged update sets m_saved, which sendUpdate, send and
    // settleUnsavedWork read.
    m_saved = true;
    // The field takes the subject from m_message, which editSubject changed before sending.
    m_subjectLineEdit->setText(utils::FromUtf8(m_message.message_subject()));
    if (m_text->isModified())
        m_text->setModified(false);
    // Called explicitly because setModified(false) signals nothing when the text was already
    // unmodified.
    modificationChanged(false);
}

void MessageEditorView::handleDeleteMessageError(const std::string&, int majorErcode, int minorErcode,
                                                 const std::string& reply)
{
    bd::DeleteMessageReply judged;
    const common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, judged);
    // The choice of text depends on whether the refusal names the message-chain SQL; the status
    // bar keeps it for 4000 ms.
    const QString text = judgement.refusedWithSqls(common::MessageChainSqls) ? tr("DeleteMessageWarning")
                                                                              : tr("MessageNotDeleted");
    m_statusBar->showMessage(text, 4000);
    utils::Prompter::information(this, utils::BoxTitle(this), text);
}

QMessageBox::StandardButton MessageEditorView::askToSave()
{
    // Save is the default button; the question reads the prompt text, a space, the subject and the
    // question-mark text.
    return utils::Prompter::instance().message(
        this, QMessageBox::NoIcon, utils::BoxTitle(this),
        QStringLiteral("%1 %2%3").arg(tr("DoYouWantToSaveChangesYouMadeTo"),
                                      utils::FromUtf8(m_message.message_subject()), tr("QuestionMark")),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

void MessageEditorView::closeEvent(QCloseEvent* event)
{
    // The message is gone: there is nothing to check or to save.
    if (m_deleted) {
        event->accept();
        return;
    }
    const QPointer<MessageEditorView> self(this);
    // Runs before the unsaved-work question; the window may be destroyed during it, so self is
    // checked after.
    verifyDocumentKeys(1);
    if (!self)
        return;
    // Checked again, since the question can also outlive the window.
    const UnsavedWork answer = askUnsavedWork();
    if (!self)
        return;
    // A save the server refused keeps the window, and the text with it.
    const bool settled = answer == UnsavedWork::None || settleUnsavedWork(answer);
    // Not accepting the event keeps the window open.
    if (self)
        event->setAccepted(settled);
}

AbstractViewWindow::UnsavedWork MessageEditorView::askUnsavedWork()
{
    // A deleted message or untouched text needs no question.
    if (m_deleted || !m_text->isModified())
        return UnsavedWork::None;
    switch (askToSave()) {
    case QMessageBox::Save: return UnsavedWork::Save;
    case QMessageBox::Discard: return UnsavedWork::Discard;
    // Any other answer, closing the box included, is taken as Cancel.
    default: return UnsavedWork::Cancel;
    }
}

bool MessageEditorView::settleUnsavedWork(UnsavedWork answer)
{
    // Clearing the flag means nothing later asks to save again.
    if (answer == UnsavedWork::Discard) {
        m_text->setModified(false);
        return true;
    }
    if (answer == UnsavedWork::Save) {
        const QPointer<MessageEditorView> self(this);
        saveMessage();
        // True only if handleUpdateMessage cleared the modified flag, that is, the server took the
        // save.
        return self && !m_text->isModified();
    }
    // Here only None and Cancel remain: None settles, Cancel does not.
    return answer != UnsavedWork::Cancel;
}
