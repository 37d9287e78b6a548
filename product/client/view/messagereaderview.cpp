/*
 * Shows one stored message in a read-only window: the conversation chain in the mixin's reader
 * pane, a fixed toolbar with the sender, the reply-to-all addressees, the subject and the
 * attachments, and menus for output and answers. The four filter boxes control every way text
 * leaves the window: a change re-renders the chain with their states, then enables each output
 * only while its box is checked and the chain was read. The reader performs each output and
 * reports the bytes back here, where they are audited with a copy of the message. A successful
 * answer opens in an editor and this window closes.
 */
#include "messagereaderview.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "createdmessage.h"
#include "directrequest.h"
#include "documentkeyopener.h"
#include "insertmessagereply3.pb.h"
#include "itemtype.h"
#include "linguist.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"
#include "messagedispatcher.h"
#include "messagereader.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "prompter.h"
#include "recordmetatypes.h"
#include "registry.h"
#include "replyjudgement.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "textreader.h"
#include "timezonedatabase.h"
#include "utils.h"
#include "waitcursor.h"

namespace {

namespace bd = brel::data;

// Returns the user held by the process-wide Registry singleton; it becomes the author of every
// answer and the user a document key is asked for.
const bd::User& SessionUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

std::string ActiveRegion()
{
    // The default time zone region, passed into every answer request.
    return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getDefaultTimeZoneRegion();
}

// Copies the users of one recipient field into a vector, with ExcludeSessionUser passed to the
// selection; it is called afresh for each request that needs the lists.
std::vector<bd::User> Addressees(const bd::Message& message, bd::Message_ufield field)
{
    const bd::Users users = SelectMessageUsers(message, field, ExcludeSessionUser);
    return {users.user().begin(), users.user().end()};
}

// Partially checked counts as unchecked: only Qt::Checked can allow an output.
bool Checked(int state)
{
    return state == Qt::Checked;
}

} // namespace

// Each action is created by makeAction directly into the menu given as its last argument, and the
// toolbar widgets are parented to the toolbar from the start.
MessageReaderView::MessageReaderView(const bd::Message& message, QWidget* parent)
    : AbstractViewWindow(parent)
    , m_message(message)
    , m_closeAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Close"), {}, m_fileMenu))
    , m_exportToTextFileAction(makeAction(this, "MessageReaderView",
                                          QT_TRANSLATE_NOOP("MessageReaderView", "ExportToTextFile"), {}, m_fileMenu))
    , m_exportToPdfFileAction(makeAction(this, "MessageReaderView",
                                         QT_TRANSLATE_NOOP("MessageReaderView", "ExportToPdfFile"), {}, m_fileMenu))
    , m_printAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Print"),
                               QStringLiteral(":icons/32x32/printer.png"), m_fileMenu))
    , m_printPreviewAction(
          makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "PrintPreview"), {}, m_fileMenu))
    , m_copyAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Copy"),
                              QStringLiteral(":icons/32x32/copy.png"), m_editMenu))
    , m_selectAllAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "SelectAll"), {}, m_editMenu))
    , m_findAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Find"),
                              QStringLiteral(":icons/32x32/magnifying_glass.png"), m_editMenu))
    , m_messageMenu(new QMenu(tr("MessageMenu"), this))
    , m_replyToAction(makeAction(this, "MessageReaderView", QT_TRANSLATE_NOOP("MessageReaderView", "ReplyTo"), {},
                                 m_messageMenu))
    , m_replyToAllAction(makeAction(this, "MessageReaderView", QT_TRANSLATE_NOOP("MessageReaderView", "ReplyToAll"),
                                    {}, m_messageMenu))
    , m_forwardToAction(makeAction(this, "MessageReaderView", QT_TRANSLATE_NOOP("MessageReaderView", "ForwardTo"),
                                   {}, m_messageMenu))
    , m_aboutAction(addAboutAction())
    , m_addresseeToolBar(new QToolBar(this))
    , m_replyToButton(new QPushButton(tr("ReplyTo"), m_addresseeToolBar))
    , m_replyToLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_replyToAllButton(new QPushButton(tr("ReplyToAll"), m_addresseeToolBar))
    , m_replyToAllLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_forwardToButton(new QPushButton(tr("ForwardTo"), m_addresseeToolBar))
    , m_subjectLabel(new QLabel(tr("Subject"), m_addresseeToolBar))
    , m_subjectLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_documentsListWidget(new QListWidget(m_addresseeToolBar))
{
    // Fixed object names, independent of the translated texts, identify the toolbar widgets.
    m_addresseeToolBar->setObjectName(QStringLiteral("AddresseeToolbar"));
    m_replyToButton->setObjectName(QStringLiteral("ReplyTo"));
    m_replyToLineEdit->setObjectName(QStringLiteral("ReplyToLine"));
    m_replyToAllButton->setObjectName(QStringLiteral("ReplyToAll"));
    m_replyToAllLineEdit->setObjectName(QStringLiteral("ReplyToAllLine"));
    m_forwardToButton->setObjectName(QStringLiteral("ForwardTo"));
    m_subjectLineEdit->setObjectName(QStringLiteral("SubjectLine"));
    m_documentsListWidget->setObjectName(QStringLiteral("Documents"));

    // Order matters: the window's layout adopts the mixin's filter boxes before anything reads
    // them, the first render happens before connectSignals so no filter slot runs during setup,
    // and geometry is restored before placeOnScreen positions the window.
    initializeWindow();
    initializeFileMenu();
    initializeEditMenu();
    initializeMessageMenu();
    // This window hides the View and Tools menus of the base window.
    m_viewMenuAction->setVisible(false);
    m_toolsMenuAction->setVisible(false);
    initializeAddresseeToolBar();
    initializeMessageReader();
    initializeDocumentsListWidget();
    connectSignals();
    restoreGeometrySettings();
    placeOnScreen();
}

MessageReaderView::~MessageReaderView()
{
    // Geometry is written back on every destruction, including a window that closed itself after
    // an answer was created.
    saveGeometrySettings();
}

void MessageReaderView::initializeWindow()
{
    // Adding the mixin's label and boxes to a layout that is installed on central reparents them,
    // so the mixin's destructor finds them adopted and leaves their deletion to Qt.
    auto* filters = new QHBoxLayout;
    filters->addWidget(m_filterContentsLabel);
    filters->addWidget(m_filterContentsCopiedToClipboardCheckBox);
    filters->addWidget(m_filterContentsExportedToTextFileCheckBox);
    filters->addWidget(m_filterContentsExportedToPdfFileCheckBox);
    filters->addWidget(m_filterContentsPrintedCheckBox);
    filters->addStretch();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->addWidget(m_textReader);
    column->addLayout(filters);
    setCentralWidget(central);
    // The message, not the Reply button before it, takes the first keys.
    m_textReader->setFocus(Qt::OtherFocusReason);

    // One MessageReader serves the permission checks and the sender's name; the subject is
    // converted once for both the caption and the subject line.
    const MessageReader reader(m_message);
    const QString subject = utils::FromUtf8(m_message.message_subject());
    setWindowCaption(subject, QString::fromStdString(MessageDispatcher::getServerName()), QString());
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/mail.png")));

    // Buttons follow the message's permissions and the menu actions copy the buttons, so each
    // answer is offered in both places or in neither.
    m_replyToButton->setEnabled(reader.permission(MessageProxy::PermissionReply));
    m_replyToAllButton->setEnabled(reader.permission(MessageProxy::PermissionReplyAll));
    m_forwardToButton->setEnabled(reader.permission(MessageProxy::PermissionForward));
    m_replyToAction->setEnabled(m_replyToButton->isEnabled());
    m_replyToAllAction->setEnabled(m_replyToAllButton->isEnabled());
    m_forwardToAction->setEnabled(m_forwardToButton->isEnabled());

    m_replyToLineEdit->setText(utils::FromUtf8(reader.senderDisplayNameAlphabetical()));
    // The line names exactly the users a reply to all would address.
    brel::data::Users reached;
    // Only the TO and CC users are passed in, each list without the session user; the result is
    // rebuilt into a Users message because FormatUserNames takes that type.
    for (const bd::User& user :
         common::ReplyToAllAddressees(SessionUser(), m_message, Addressees(m_message, bd::Message::TO),
                                      Addressees(m_message, bd::Message::CC)))
        *reached.add_user() = user;
    m_replyToAllLineEdit->setText(FormatUserNames(reached));

    m_subjectLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_subjectLineEdit->setText(subject);
    // All three lines only display; the answers are built from the message, never from their text.
    for (QLineEdit* line : {m_replyToLineEdit, m_replyToAllLineEdit, m_subjectLineEdit})
        line->setReadOnly(true);
}

void MessageReaderView::initializeFileMenu()
{
    // insertSeparator puts the separator before the given action, grouping export and print apart
    // from Close.
    m_fileMenu->insertSeparator(m_exportToTextFileAction);
    m_fileMenu->insertSeparator(m_printAction);
    // All four outputs start disabled; only the filter slots enable them, once a box is checked
    // and the chain was read.
    for (QAction* action : {m_exportToTextFileAction, m_exportToPdfFileAction, m_printAction, m_printPreviewAction})
        action->setEnabled(false);
    m_printAction->setIconVisibleInMenu(true);
    // Close and Print take the platform's standard shortcuts.
    m_closeAction->setShortcuts(QKeySequence::Close);
    m_printAction->setShortcuts(QKeySequence::Print);
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
}

void MessageReaderView::initializeEditMenu()
{
    m_editMenu->insertSeparator(m_selectAllAction);
    m_editMenu->insertSeparator(m_findAction);
    // Copy and Select All wait for the copy filter; Find is the one edit action not tied to a
    // filter box.
    m_copyAction->setEnabled(false);
    m_selectAllAction->setEnabled(false);
    m_copyAction->setShortcuts(QKeySequence::Copy);
    m_selectAllAction->setShortcuts(QKeySequence::SelectAll);
    m_findAction->setShortcuts(QKeySequence::Find);
    // The reader would otherwise take these keys itself, past the filters.
    for (QAction* action : {m_copyAction, m_selectAllAction, m_findAction})
        action->setShortcutContext(Qt::WindowShortcut);
}

void MessageReaderView::initializeMessageMenu()
{
    m_messageMenu->setObjectName(QStringLiteral("MessageMenu"));
    // The message menu is placed just before Help in the menu bar.
    menuBar()->insertMenu(m_helpMenuAction, m_messageMenu);
    // The keys common mail programs give their answers.
    m_replyToAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_replyToAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    m_forwardToAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
}

void MessageReaderView::initializeAddresseeToolBar()
{
    // The attachments list may grow in height but claims only its minimum width beside the
    // addressee grid.
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    m_documentsListWidget->setSizePolicy(policy);

    // Rows: reply with the sender, reply to all with its addressees, forward alone, then the
    // subject; column 1 holds the read-only lines.
    auto* grid = new QGridLayout;
    grid->addWidget(m_replyToButton, 0, 0);
    grid->addWidget(m_replyToLineEdit, 0, 1);
    grid->addWidget(m_replyToAllButton, 1, 0);
    grid->addWidget(m_replyToAllLineEdit, 1, 1);
    grid->addWidget(m_forwardToButton, 2, 0);
    grid->addWidget(m_subjectLabel, 3, 0);
    grid->addWidget(m_subjectLineEdit, 3, 1);
    auto* content = new QWidget(m_addresseeToolBar);
    auto* row = new QHBoxLayout(content);
    row->addLayout(grid);
    row->addWidget(m_documentsListWidget);
    // Wrapped in one widget so the toolbar lays out grid and list as a single item; the toolbar
    // can be neither moved nor floated.
    m_addresseeToolBar->addWidget(content);
    m_addresseeToolBar->setWindowTitle(tr("AddresseeToolbar"));
    m_addresseeToolBar->setMovable(false);
    m_addresseeToolBar->setFloatable(false);
    addToolBar(m_addresseeToolBar);
}

void MessageReaderView::initializeMessageReader()
{
    // A message carrying a prerendered chain is shown from that text once, passed through
    // BoundedRichText, which reports whether it had to simplify it.
    if (m_message.has_message_chain_cache()) {
        m_textReader->clear();
        bool simplified = false;
        m_textReader->setHtml(utils::BoundedRichText(utils::FromUtf8(m_message.message_chain_cache()), &simplified));
        tellTextSimplified(simplified);
        // Dropped after use: later renders come from displayMessageChain, and every request that
        // copies m_message, audits and answers alike, leaves without the cache.
        m_message.clear_message_chain_cache();
        return;
    }
    // Told once the window is up, over the pane it concerns.
    if (!renderChain())
        QMetaObject::invokeMethod(this, &MessageReaderView::reportConversationNotRead, Qt::QueuedConnection);
}

void MessageReaderView::reportConversationNotRead()
{
    // Runs both queued at start-up and directly from filterStateChanged.
    utils::Prompter::warning(this, utils::BoxTitle(this), Linguist::tr("ConversationNotRead"));
}

void MessageReaderView::initializeDocumentsListWidget()
{
    // std::nullopt means the attachments could not be read; an empty vector just leaves the list
    // empty with no warning.
    const std::optional<std::vector<bd::Document>> attached = SelectMessageAttachments(m_message.message_id());
    if (!attached) {
        // Told once the window is up, over the list it concerns.
        QMetaObject::invokeMethod(this, &MessageReaderView::reportAttachmentsNotRead, Qt::QueuedConnection);
        return;
    }
    const QIcon icon(QStringLiteral(":icons/32x32/document_attachment.png"));
    for (const bd::Document& document : *attached) {
        // Each item keeps its whole Document under DocumentItemRole, so a double click needs no
        // second lookup.
        auto* item = new QListWidgetItem(icon, utils::FromUtf8(document.document_name()), m_documentsListWidget,
                                         DocumentItem);
        item->setData(DocumentItemRole, QVariant::fromValue(document));
    }
}

void MessageReaderView::reportAttachmentsNotRead()
{
    utils::Prompter::warning(this, tr("AttachmentsErTitle"), tr("AttachmentsNotReadEr"));
}

void MessageReaderView::connectSignals()
{
    // Every box feeds filterStateChanged first and its own slot second; Qt calls slots in
    // connection order, so the chain is re-rendered and m_conversationUnread updated before the
    // specific slot asks allowed().
    for (QCheckBox* box : {m_filterContentsCopiedToClipboardCheckBox.data(),
                           m_filterContentsExportedToTextFileCheckBox.data(),
                           m_filterContentsExportedToPdfFileCheckBox.data(), m_filterContentsPrintedCheckBox.data()})
        connect(box, &QCheckBox::stateChanged, this, &MessageReaderView::filterStateChanged);
    connect(m_filterContentsCopiedToClipboardCheckBox, &QCheckBox::stateChanged, this,
            &MessageReaderView::filterEditCopyStateChanged);
    connect(m_filterContentsExportedToTextFileCheckBox, &QCheckBox::stateChanged, this,
            &MessageReaderView::filterExportToTextFileStateChanged);
    connect(m_filterContentsExportedToPdfFileCheckBox, &QCheckBox::stateChanged, this,
            &MessageReaderView::filterExportToPdfFileStateChanged);
    connect(m_filterContentsPrintedCheckBox, &QCheckBox::stateChanged, this,
            &MessageReaderView::filterPrintStateChanged);

    // The reader's own menu is replaced by one built from this window's actions, so it shares
    // their enabled states.
    m_textReader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_textReader, &QWidget::customContextMenuRequested, this,
            &MessageReaderView::messageReaderContextMenuEvent);
    // Output is a round trip: the action emits a signal carrying the subject, the reader does the
    // work, and it reports the bytes it produced back to an audit slot.
    connect(m_exportToTextFileAction, &QAction::triggered, this, &MessageReaderView::exportMessageToTextFile);
    connect(m_exportToPdfFileAction, &QAction::triggered, this, &MessageReaderView::exportMessageToPdfFile);
    connect(m_printAction, &QAction::triggered, this, &MessageReaderView::printMessage);
    connect(m_printPreviewAction, &QAction::triggered, this, &MessageReaderView::printPreviewMessage);
    connect(this, &MessageReaderView::exportToTextFile, m_textReader, &AbstractTextReader::exportToTextFile);
    connect(this, &MessageReaderView::exportToPdfFile, m_textReader, &AbstractTextReader::exportToPdfFile);
    connect(this, &MessageReaderView::print, m_textReader, &AbstractTextReader::print);
    connect(this, &MessageReaderView::printPreview, m_textReader, &AbstractTextReader::printPreview);
    connect(m_textReader, &AbstractTextReader::exportBytesToTextFile, this, &MessageReaderView::exportBytesToTextFile);
    connect(m_textReader, &AbstractTextReader::exportBytesToPdfFile, this, &MessageReaderView::exportBytesToPdfFile);
    connect(m_textReader, &AbstractTextReader::printBytes, this, &MessageReaderView::printBytes);
    connect(m_copyAction, &QAction::triggered, this, &MessageReaderView::copyMessageToClipboard);
    connect(this, &MessageReaderView::copyToClipboard, m_textReader, &AbstractTextReader::copyToClipboard);
    connect(m_textReader, &AbstractTextReader::copyBytesToClipboard, this, &MessageReaderView::copyBytesToClipboard);
    connect(m_selectAllAction, &QAction::triggered, m_textReader, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, m_textReader, &AbstractTextReader::findText);
    connect(m_replyToButton, &QPushButton::clicked, this, &MessageReaderView::replyTo);
    connect(m_replyToAllButton, &QPushButton::clicked, this, &MessageReaderView::replyToAll);
    connect(m_forwardToButton, &QPushButton::clicked, this, &MessageReaderView::forwardTo);
    connect(m_replyToAction, &QAction::triggered, this, &MessageReaderView::replyTo);
    connect(m_replyToAllAction, &QAction::triggered, this, &MessageReaderView::replyToAll);
    connect(m_forwardToAction, &QAction::triggered, this, &MessageReaderView::forwardTo);
    connect(m_documentsListWidget, &QListWidget::itemDoubleClicked, this,
            &MessageReaderView::documentItemDoubleClicked);
}

bool MessageReaderView::renderChain()
{
    // displayMessageChain gets the four box states; a false result marks the conversation unread,
    // which then blocks every output in allowed().
    m_conversationUnread = !displayMessageChain(m_message, m_filterContentsCopiedToClipboardCheckBox->isChecked(),
                                                m_filterContentsExportedToTextFileCheckBox->isChecked(),
                                                m_filterContentsExportedToPdfFileCheckBox->isChecked(),
                                                m_filterContentsPrintedCheckBox->isChecked());
    return !m_conversationUnread;
}

void MessageReaderView::applyFilters()
{
    // Re-runs all four slots with the boxes' current states, for when m_conversationUnread changed
    // under boxes that were not touched.
    filterEditCopyStateChanged(m_filterContentsCopiedToClipboardCheckBox->checkState());
    filterExportToTextFileStateChanged(m_filterContentsExportedToTextFileCheckBox->checkState());
    filterExportToPdfFileStateChanged(m_filterContentsExportedToPdfFileCheckBox->checkState());
    filterPrintStateChanged(m_filterContentsPrintedCheckBox->checkState());
}

// Example: the chain failed to render, so every output is off; the user checks Print and it now
// renders: wasUnread is true, so applyFilters re-enables Copy if its box was already checked, and
// the Print slot connected after this one enables printing.
void MessageReaderView::filterStateChanged(int)
{
    const bool wasUnread = m_conversationUnread;
    if (renderChain()) {
        // The boxes left alone meanwhile take their commands back.
        if (wasUnread)
            applyFilters();
        return;
    }
    // On failure applyFilters switches every output off, as allowed() now returns false for all,
    // before the warning appears.
    applyFilters();
    reportConversationNotRead();
}

bool MessageReaderView::allowed(int state) const
{
    // Needs both a checked box and a readable chain; Checked with an unread chain gives false.
    return Checked(state) && !m_conversationUnread;
}

void MessageReaderView::filterEditCopyStateChanged(int state)
{
    m_copyAction->setEnabled(allowed(state));
    m_selectAllAction->setEnabled(allowed(state));
    // Selection is by mouse only; while copying is not allowed the pane cannot be selected at all.
    m_textReader->setTextInteractionFlags(allowed(state) ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

void MessageReaderView::filterExportToTextFileStateChanged(int state)
{
    m_exportToTextFileAction->setEnabled(allowed(state));
}

void MessageReaderView::filterExportToPdfFileStateChanged(int state)
{
    m_exportToPdfFileAction->setEnabled(allowed(state));
}

void MessageReaderView::filterPrintStateChanged(int state)
{
    m_printAction->setEnabled(allowed(state));
    m_printPreviewAction->setEnabled(allowed(state));
}

void MessageReaderView::exportMessageToTextFile()
{
    // The subject is handed to the reader as the name of the output.
    emit exportToTextFile(utils::FromUtf8(m_message.message_subject()));
}

void MessageReaderView::exportMessageToPdfFile()
{
    emit exportToPdfFile(utils::FromUtf8(m_message.message_subject()));
}

void MessageReaderView::printMessage()
{
    emit print(utils::FromUtf8(m_message.message_subject()));
}

void MessageReaderView::printPreviewMessage()
{
    emit printPreview(utils::FromUtf8(m_message.message_subject()));
}

void MessageReaderView::copyMessageToClipboard()
{
    emit copyToClipboard();
}

template <class Request>
void MessageReaderView::audit(common::Opcode majorOpcode, unsigned int size)
{
    // Every audit carries a full copy of the message together with the byte count the reader
    // reported.
    Request request;
    *request.mutable_message() = m_message;
    sendAudit(majorOpcode, request, size);
}

void MessageReaderView::exportBytesToTextFile(unsigned int bytesOut)
{
    // Runs when the reader emits exportBytesToTextFile; each of these four slots pairs one request
    // type with its opcode.
    audit<bd::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile, bytesOut);
}

void MessageReaderView::exportBytesToPdfFile(unsigned int bytesOut)
{
    audit<bd::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile, bytesOut);
}

void MessageReaderView::printBytes(unsigned int bytesOut)
{
    audit<bd::LogEventPrintMessageRequest>(common::LogEventPrintMessage, bytesOut);
}

void MessageReaderView::copyBytesToClipboard(unsigned int bytesOut)
{
    audit<bd::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard, bytesOut);
}

void MessageReaderView::messageReaderContextMenuEvent(const QPoint& point)
{
    // Built on each request from the window's shared actions, so outputs a filter blocks appear
    // disabled here too.
    QMenu menu(this);
    menu.addAction(m_copyAction);
    menu.addSeparator();
    menu.addAction(m_selectAllAction);
    menu.addSeparator();
    menu.addAction(m_findAction);
    // The point arrives in viewport coordinates, as for any QAbstractScrollArea, so the viewport
    // maps it to the screen.
    menu.exec(m_textReader->viewport()->mapToGlobal(point));
}

void MessageReaderView::documentItemDoubleClicked(QListWidgetItem* item)
{
    // Ignores null items and items that hold no Document.
    if (item == nullptr || !item->data(DocumentItemRole).canConvert<bd::Document>())
        return;
    openDocument(item->data(DocumentItemRole).value<bd::Document>());
}

void MessageReaderView::openDocument(const bd::Document& document)
{
    bd::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(document.document_id());
    request.set_document_key_user_id(SessionUser().user_id());
    bd::SelectDocumentKeyReply reply;
    // A request that does not succeed ends the method with no box shown here.
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectDocumentKey, request, reply).succeeded())
        return;
    // Exactly one key opens the document; zero or several keys fall through to the message box.
    if (reply.document_key_size() == 1) {
        // The checks and the passcode run boxes of their own: nothing they
        // throw may leave this slot.
        const bd::DocumentKey key = reply.document_key(0);
        runAtBusEdge(common::SelectDocumentKey, [&] { DocumentKeyOpener(key).open(this); });
        return;
    }
    // The name is another user's text: shown as typed, never as markup.
    const QString name = utils::FromUtf8(document.document_name());
    QMessageBox box(QMessageBox::NoIcon, utils::BoxTitle(this),
                    tr("HandleSelectDocumentKeyFailureText").arg(name), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr("HandleSelectDocumentKeyFailureInformativeText").arg(name));
    // QMessageBox has no format setter for the informative text, so its label is found by Qt's
    // internal object name and set to plain text; if no such label exists the text keeps the
    // default format.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    utils::Prompter::instance().exec(box);
}

void MessageReaderView::replyTo()
{
    // Each answer request is built from the session user, the default region and the message;
    // sendAnswer does the rest.
    sendAnswer(common::ReplyRequest(SessionUser(), ActiveRegion(), m_message));
}

void MessageReaderView::replyToAll()
{
    sendAnswer(common::ReplyToAllRequest(SessionUser(), ActiveRegion(), m_message,
                                         Addressees(m_message, bd::Message::TO),
                                         Addressees(m_message, bd::Message::CC)));
}

void MessageReaderView::forwardTo()
{
    sendAnswer(common::ForwardRequest(SessionUser(), ActiveRegion(), m_message));
}

void MessageReaderView::sendAnswer(const bd::InsertMessageRequest& request)
{
    std::string serialized;
    // A request that cannot be serialized is never sent and the window stays open.
    if (!request.SerializeToString(&serialized)) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), tr("AnswerNotCreatedWarning"));
        return;
    }
    // The reply comes back on the bus before this returns: once the answer
    // exists the window closes, otherwise the reply has said why it stays.
    const QPointer<MessageReaderView> alive(this);
    // Reset before every send, so only this send's reply can set it.
    m_answerCreated = false;
    {
        utils::WaitCursor waitCursor(true);
        sendRequest(common::InsertMessage, common::DefaultOpcode, serialized);
    }
    // alive covers the window being deleted while the request was delivered.
    if (!alive.isNull() && m_answerCreated)
        close();
}

void MessageReaderView::processReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                     const std::string& request, const std::string& reply)
{
    // Replies to other requests, or to insert requests this window did not send, are ignored.
    if (majorOpcode != common::InsertMessage || !isOwnReply(majorOpcode, minorOpcode, request))
        return;
    // Success is passed on with NoEr for both codes, so one handler judges every outcome.
    handleInsertMessage(request, common::NoEr, common::NoEr, reply);
}

void MessageReaderView::processError(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                     const std::string& request, const common::Ercode majorErcode,
                                     const common::Ercode minorErcode, const std::string& reply)
{
    if (majorOpcode != common::InsertMessage || !isOwnReply(majorOpcode, minorOpcode, request))
        return;
    handleInsertMessage(request, majorErcode, minorErcode, reply);
}

void MessageReaderView::handleInsertMessage(const std::string& request, const common::Ercode majorErcode,
                                            const common::Ercode minorErcode, const std::string& reply)
{
    bd::InsertMessageRequest inserted;
    bd::InsertMessageReply answer;
    // JudgeReply parses the reply into answer and classifies the outcome as succeeded, refused or
    // failed.
    common::ReplyJudgement judgement = common::JudgeReply(majorErcode, minorErcode, reply, answer);
    // An answer without the id the server gave it could be neither edited
    // nor sent: the server made something this window cannot name.
    if (judgement.succeeded() && !answer.has_message_id())
        judgement = common::FailedReply(majorErcode, minorErcode);
    // The request is parsed back from the bytes that were sent, as the editor needs the message
    // that was inserted.
    if (!inserted.ParseFromString(request) || judgement.refused()) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), tr("AnswerNotCreatedWarning"));
        return;
    }
    if (judgement.failed()) {
        // Asked again, the server might make a second answer: the browsers
        // read what it holds instead.
        utils::Prompter::warning(this, Linguist::tr("Warning"), tr("AnswerMayHaveBeenCreated"));
        return;
    }
    // The editor opens on the inserted message with the server's new id set on it.
    bd::OpenMessageRequest open;
    *open.mutable_message() = inserted.message();
    open.mutable_message()->set_message_id(answer.message_id());
    // The answer exists on the server whatever becomes of the editor: the
    // reader has done its part and closes once the delivery is over.
    m_answerCreated = true;
    std::string serialized;
    // If this serialization fails the editor does not open, yet m_answerCreated is already set, so
    // the window still closes.
    if (open.SerializeToString(&serialized))
        sendRequest(common::OpenMessageEditor, common::DefaultOpcode, serialized);
}
