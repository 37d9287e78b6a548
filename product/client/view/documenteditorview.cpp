#include "documenteditorview.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QIcon>
#include <QKeySequence>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "dbtimestamp.h"
#include "directrequest.h"
#include "documenteditoroptionsdialog.h"
#include "documentkey3.pb.h"
#include "documentkeyreader.h"
#include "documentkeywriter.h"
#include "evcode.h"
#include "keyopening.h"
#include "linguist.h"
#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "logeventexportdocumenttopdffilerequest3.pb.h"
#include "logeventexportdocumenttotextfilerequest3.pb.h"
#include "logeventpastedocumentfromclipboardrequest3.pb.h"
#include "logeventprintdocumentrequest3.pb.h"
#include "messagedispatcher.h"
#include "prompter.h"
#include "replyjudgement.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "sessionduration.h"
#include "settings.h"
#include "textdocument.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "urlattachments.h"
#include "urldockwidget.h"
#include "utils.h"

namespace {

// Settings keys are this prefix, then the item, then "Area", "Break" or "Display", for example
// "DocumentEditor/Options/StandardToolBarDisplay".
const QString OptionsPrefix = QStringLiteral("DocumentEditor/Options/");

// A body up to this size is taken in before the window shows; a longer one
// while the window is up.
constexpr std::size_t BodyLoadedWithWindow = std::size_t{256} * 1024;

// The seven bits of a descriptor this window goes by.
struct Permissions {
    bool view = false;
    bool update = false;
    bool copyFrom = false;
    bool copyTo = false;
    bool exportText = false;
    bool exportPdf = false;
    bool print = false;

    // DocumentKeyReader reads a document key, so the descriptor is put into an otherwise empty key
    // only so that its bits can be read. All seven fields are set from the reader, whatever their
    // defaults.
    static Permissions Of(const brel::data::SecurityDescriptor& descriptor)
    {
        brel::data::DocumentKey key;
        *key.mutable_document_key_security_descriptor() = descriptor;
        const DocumentKeyReader reader(key);
        Permissions permissions;
        permissions.view = reader.permission(DocumentKeyProxy::PermissionViewDocumentContents);
        permissions.update = reader.permission(DocumentKeyProxy::PermissionUpdateDocument);
        permissions.copyFrom = reader.permission(DocumentKeyProxy::PermissionCopyDocumentContentsFromClipboard);
        permissions.copyTo = reader.permission(DocumentKeyProxy::PermissionCopyDocumentContentsToClipboard);
        permissions.exportText = reader.permission(DocumentKeyProxy::PermissionExportDocumentContentsToTextFile);
        permissions.exportPdf = reader.permission(DocumentKeyProxy::PermissionExportDocumentContentsToPdfFile);
        permissions.print = reader.permission(DocumentKeyProxy::PermissionPrintDocumentContents);
        return permissions;
    }
};

// Settings may hold any integer, and only the four single areas pass. AllToolBarAreas,
// NoToolBarArea or a stray value leaves the bar or dock out of the layout. The same check serves
// the dock areas, because Qt gives Left, Right, Top and Bottom the same values (1, 2, 4, 8) for
// docks and for tool bars.
bool ValidArea(int area)
{
    return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea || area == Qt::TopToolBarArea ||
           area == Qt::BottomToolBarArea;
}

// Reads prefix + item + "Display", for example "DocumentEditor/Options/IconToolBarDisplay". The
// fallback applies while the key is absent.
bool Display(const char* item, bool fallback)
{
    return Settings::instance()->value(OptionsPrefix + QLatin1String(item) + QStringLiteral("Display"), fallback).toBool();
}

// A tool bar shows only while it has a place in the window: one left out by
// the layout would otherwise float over the text at the window's corner.
void ShowBar(QMainWindow& window, QToolBar* bar, bool visible)
{
    // A bar that updateOptions removed and did not add back reports NoToolBarArea here, so it
    // stays hidden even when its setting says to display it.
    bar->setVisible(visible && window.toolBarArea(bar) != Qt::NoToolBarArea);
}

// The text of the editor as HTML in UTF-8, the form the server keeps.
std::string HtmlBytes(const QTextDocument& text)
{
    // The size is passed explicitly, so the string holds exactly the encoded bytes. saveDocument
    // compares this length with MaximumBodySize.
    const QByteArray bytes = text.toHtml().toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

DocumentEditorView::DocumentEditorView(const brel::data::Document& document, QWidget* parent)
    : TextEditorView<DocumentEditor>(parent)
    , m_document(document)
    , m_bodySimplified(std::make_shared<std::atomic<bool>>(false))
    // The load may outlive the window: it keeps its own copy of the body.
    , m_bodyLoad(std::make_unique<TextDocumentLoad>([body = document.document_body(), simplified = m_bodySimplified] {
        // bounded is set by DocumentBodyText and carried through the shared flag to takeBody,
        // which passes it to tellTextSimplified. The lambda holds its own shared pointer to the
        // flag, so the flag lives as long as either the load or the window.
        bool bounded = false;
        QString text = utils::DocumentBodyText(body, &bounded);
        simplified->store(bounded);
        return text;
    }))
    , m_urlDockWidget(new UrlDockWidget(this))
    , m_revisionDockWidget(new QDockWidget(this))
    , m_revisionListWidget(new QListWidget(m_revisionDockWidget))
    , m_sessionDuration(new SessionDuration(this))
    , m_revisionText(new TextDocument(this))
    , m_optionsAction(makeAction(this, "Linguist", QT_TRANSLATE_NOOP("Linguist", "Options")))
{
    // The action is added before initializeToolsMenu runs. The separator inserted once the menus
    // are built sits just above it.
    m_toolsMenu->addAction(m_optionsAction);
    connect(m_optionsAction, &QAction::triggered, this, &DocumentEditorView::options);

    initializeWindow();
    initializeFileMenu();
    // DefaultOpcode marks a plain save: its reply only clears the modified mark.
    // SaveDocumentAndClose would also close the window.
    connect(m_saveAction, &QAction::triggered, this, [this] { saveDocument(common::DefaultOpcode); });
    connect(m_exportToTextFileAction, &QAction::triggered, this, &DocumentEditorView::exportDocumentToTextFile);
    connect(m_exportToPdfFileAction, &QAction::triggered, this, &DocumentEditorView::exportDocumentToPdfFile);
    connect(m_printAction, &QAction::triggered, this, &DocumentEditorView::printDocument);
    connect(m_printPreviewAction, &QAction::triggered, this, &DocumentEditorView::printPreviewDocument);
    // Export and print requests reach the editor with the document name for the file or job. The
    // editor answers with the number of bytes written, and the slots connected just below turn
    // that number into a log request.
    connect(this, &DocumentEditorView::exportToTextFile, m_editor, &AbstractTextReader::exportToTextFile);
    connect(this, &DocumentEditorView::exportToPdfFile, m_editor, &AbstractTextReader::exportToPdfFile);
    connect(this, &DocumentEditorView::print, m_editor, &AbstractTextReader::print);
    connect(this, &DocumentEditorView::printPreview, m_editor, &AbstractTextReader::printPreview);
    connect(m_editor, &AbstractTextReader::exportBytesToTextFile, this, &DocumentEditorView::exportBytesToTextFile);
    connect(m_editor, &AbstractTextReader::exportBytesToPdfFile, this, &DocumentEditorView::exportBytesToPdfFile);
    connect(m_editor, &AbstractTextReader::printBytes, this, &DocumentEditorView::printBytes);
    connect(m_editor, &AbstractTextReader::fileWritten, this, [this](const QString& fileName) {
        // The written path is shown with the platform's separators.
        m_statusBar->showMessage(tr("ExportedTo").arg(QDir::toNativeSeparators(fileName)));
    });
    initializeEditMenu();
    initializeViewMenu();
    initializeTableMenu();
    initializeInsertMenu();
    initializeFormatMenu();
    initializeToolsMenu();
    // The platform's Preferences role and shortcut let Qt place the action where the system
    // expects settings, for example in the application menu on macOS.
    m_optionsAction->setMenuRole(QAction::PreferencesRole);
    m_optionsAction->setShortcuts(QKeySequence::Preferences);
    m_toolsMenu->insertSeparator(m_optionsAction);
    initializeStandardToolBar();
    initializeFormattingToolBar();
    initializeIconToolBar();
    // initializeEditor decides whether the body is taken in now or later and sets m_bodyLoading,
    // which the check below reads.
    initializeEditor();
    initializeUrlDock();
    initializeRevisionDock();
    initializeRevisionDescriptor();
    // updateOptions must follow the dock setup, because it removes both docks and adds them back
    // at the areas the settings name.
    updateOptions();

    const brel::data::SecurityDescriptor& descriptor = m_document.document_security_descriptor();
    // setSecurity needs the attachments object and every action made above, so it runs last.
    setSecurity(descriptor);
    // While the body loads, setSecurity's enabling is undone. takeBody enables the actions and the
    // revision toggle again once the real text is in, unless the session has ended by then.
    if (m_bodyLoading) {
        // Nothing may act on the empty text that stands in for the body.
        setActionsEnabled(false);
        m_revisionDockWidget->toggleViewAction()->setEnabled(false);
    }
}

DocumentEditorView::~DocumentEditorView()
{
    // The dock hides as the window goes: that must not switch texts in a
    // window half taken apart.
    disconnect(m_revisionDockWidget->toggleViewAction(), nullptr, this, nullptr);
    // The geometry is written while the bars and docks are still in place.
    saveGeometrySettings();
    // The countdown is a child of the window. Deleting it here takes it off the window's child
    // list, so QObject's later cleanup does not delete it a second time.
    delete m_sessionDuration;
}

void DocumentEditorView::initializeWindow()
{
    // The first caption carries no "*", because nothing has been changed yet.
    setCaption(false);
    setWindowIcon(utils::SharedIcon(":icons/32x32/document_text.png"));
    setCentralWidget(m_editor);
    // Restored only after the central widget is set, so the saved size applies to the full window.
    restoreGeometrySettings();
}

void DocumentEditorView::initializeEditMenu()
{
    // Qt::UniqueConnection keeps one connection each even if this method runs again, so one
    // trigger sends one request and one log entry. The path runs action, then view slot, then view
    // signal, then editor, and the editor's byte count comes back to the view.
    TextEditorView<DocumentEditor>::initializeEditMenu();
    connect(m_cutAction, &QAction::triggered, this, &DocumentEditorView::cutDocumentToClipboard, Qt::UniqueConnection);
    connect(m_copyAction, &QAction::triggered, this, &DocumentEditorView::copyDocumentToClipboard,
            Qt::UniqueConnection);
    connect(m_pasteAction, &QAction::triggered, this, &DocumentEditorView::pasteDocumentFromClipboard,
            Qt::UniqueConnection);
    connect(this, &DocumentEditorView::cutToClipboard, m_editor, &AbstractTextEditor::cutToClipboard,
            Qt::UniqueConnection);
    connect(this, &DocumentEditorView::copyToClipboard, m_editor, &AbstractTextReader::copyToClipboard,
            Qt::UniqueConnection);
    connect(this, &DocumentEditorView::pasteFromClipboard, m_editor, &AbstractTextEditor::pasteFromClipboard,
            Qt::UniqueConnection);
    connect(m_editor, &AbstractTextEditor::cutBytesToClipboard, this, &DocumentEditorView::cutBytesToClipboard,
            Qt::UniqueConnection);
    connect(m_editor, &AbstractTextReader::copyBytesToClipboard, this, &DocumentEditorView::copyBytesToClipboard,
            Qt::UniqueConnection);
    connect(m_editor, &AbstractTextEditor::pasteBytesFromClipboard, this,
            &DocumentEditorView::pasteBytesFromClipboard, Qt::UniqueConnection);
}

void DocumentEditorView::initializeViewMenu()
{
    // Tool bars and docks are restored by objectName when QMainWindow restores a saved state; an
    // unnamed one would not be placed again.
    TextEditorView<DocumentEditor>::initializeViewMenu();
    struct Toggle {
        QAction* action;
        QString statusTip;
    };
    m_standardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    m_formattingToolBar->setObjectName(QStringLiteral("FormattingToolBar"));
    m_iconToolBar->setObjectName(QStringLiteral("IconToolBar"));
    m_formattingToolBar->setWindowTitle(tr("Formatting"));
    m_iconToolBar->setWindowTitle(tr("Icons"));
    QAction* urls = m_urlDockWidget->toggleViewAction();
    urls->setObjectName(QStringLiteral("ViewUrlAttachments"));
    QAction* revisions = m_revisionDockWidget->toggleViewAction();
    revisions->setObjectName(QStringLiteral("ViewRevisionHistory"));
    // The list order is the order of the entries in the View menu: three tool bars, then the two
    // docks.
    for (const Toggle& toggle : {Toggle{m_standardToolBar->toggleViewAction(), tr("ViewStandardToolBarStatusTip")},
                                 Toggle{m_formattingToolBar->toggleViewAction(), tr("ViewFormattingToolBarStatusTip")},
                                 Toggle{m_iconToolBar->toggleViewAction(), tr("ViewIconToolBarStatusTip")},
                                 Toggle{urls, tr("ViewUrlAttachmentsDockWidgetStatusTip")},
                                 Toggle{revisions, tr("ViewRevisionHistoryDockWidgetStatusTip")}}) {
        toggle.action->setStatusTip(toggle.statusTip);
        m_viewMenu->addAction(toggle.action);
    }
}

void DocumentEditorView::initializeFormattingToolBar()
{
    TextEditorView<DocumentEditor>::initializeFormattingToolBar();
}

void DocumentEditorView::initializeIconToolBar()
{
    TextEditorView<DocumentEditor>::initializeIconToolBar();
}

QVariant DocumentEditorView::loadResource(int type, const QUrl& name)
{
    // The editor resolves resources that the text names, such as pictures.
    return static_cast<QTextEdit*>(m_editor)->loadResource(type, name);
}

void DocumentEditorView::initializeEditor()
{
    // Loaded, while the window was built, before the editor shows it: an
    // editor would follow the text block by block as it is built. Without a
    // page the text is not laid out as it is taken in: the editor lays it
    // out at its own width anyway.
    if (m_document.document_body().size() <= BodyLoadedWithWindow) {
        // On this path takeBody runs inside the constructor, so an exception from the load leaves
        // the constructor itself.
        takeBody();
        return;
    }
    // A long body comes in while the window is up, so that the user may
    // close it meanwhile; until then an empty text, which takes no input,
    // stands in for it.
    m_bodyLoading = true;
    m_workingText = new TextDocument(this);
    m_editor->setDocument(m_workingText);
    m_editor->setEnabled(false);
    m_bodyLoad->whenDone(this, [this] { takeBody(); });
}

void DocumentEditorView::takeBody()
{
    // standIn is non-null only on the late path. It is kept here because m_workingText is
    // overwritten below.
    TextDocument* const standIn = m_bodyLoading ? m_workingText : nullptr;
    TextDocument* body = nullptr;
    if (standIn == nullptr) {
        body = m_bodyLoad->take(this);
    } else {
        // Called from the event loop: nothing may be thrown there. A body
        // that could not be taken in leaves the window empty and inert, so
        // that no save can write the empty text over it.
        try {
            body = m_bodyLoad->take(this);
        } catch (...) {
            m_bodyLoad.reset();
            return;
        }
    }
    // The load is no longer needed once its text has been taken.
    m_bodyLoad.reset();
    m_bodyLoading = false;
    m_workingText = body;
    // While a revision is on show the editor keeps it. Hiding the history later sets
    // m_workingText, which by then is the body.
    if (!m_revisionsShown)
        m_editor->setDocument(m_workingText);
    // Only the real body drives the caption's "*".
    connect(m_workingText, &QTextDocument::modificationChanged, this, &DocumentEditorView::modificationChanged);
    if (standIn != nullptr) {
        delete standIn;
        // A session that ended during the load leaves the editor disabled and the actions off.
        // endSession has already run by then.
        m_editor->setEnabled(!m_sessionOver);
        if (!m_sessionOver) {
            enableActions(m_document.document_security_descriptor());
            const bool owner = ownedBySessionUser();
            // Only the owner may open the history, as in enableDockWidgets.
            m_revisionDockWidget->toggleViewAction()->setEnabled(owner);
        }
    }
    m_editor->setFocus();
    // The flag was stored by the load before it finished, so it can be read here.
    tellTextSimplified(m_bodySimplified->load());
}

void DocumentEditorView::initializeUrlDock()
{
    m_urlDockWidget->setObjectName(QStringLiteral("UrlAttachmentsDockWidget"));
    // The dock's own requests leave through this window, so that their
    // replies come back to it as its own.
    m_urlAttachments = new utils::UrlAttachments(
        m_urlDockWidget, this,
        [this](common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request) {
            runAtBusEdge(majorOpcode, [&] { sendRequest(majorOpcode, minorOpcode, request); });
        });
    // The dock is told the document's id and name, since its requests concern this document.
    m_urlAttachments->setDocument(m_document.document_id(), utils::FromUtf8(m_document.document_name()));
    // The dock's title names the document; the menu names the dock.
    m_urlDockWidget->toggleViewAction()->setText(tr("UrlAttachments"));
    addDockWidget(Qt::BottomDockWidgetArea, m_urlDockWidget);
    // The dock stays hidden until updateOptions or enableDockWidgets shows it from the settings
    // and permissions.
    m_urlDockWidget->hide();
    // qOverload picks the addUrl overload that takes a const Url&.
    connect(this, &DocumentEditorView::addUrl, m_urlDockWidget, qOverload<const Url&>(&UrlDockWidget::addUrl));
}

void DocumentEditorView::initializeRevisionDock()
{
    m_revisionDockWidget->setObjectName(QStringLiteral("RevisionHistoryDockWidget"));
    m_revisionListWidget->setObjectName(QStringLiteral("RevisionList"));
    // For a document named "A&B", the title reads "Revision History for A&B" with the translated
    // label's mnemonic removed. The menu entry keeps the label's mnemonic and escapes the "&" in
    // the name, so the name shows as typed and does not underline B.
    const QString name = utils::FromUtf8(m_document.document_name());
    m_revisionDockWidget->setWindowTitle(
        QStringLiteral("%1 %2 %3").arg(utils::WithoutMnemonic(tr("RevisionHistory")), tr("for"), name));
    // The menu names the dock with its mnemonic, and the name as typed.
    m_revisionDockWidget->toggleViewAction()->setText(
        QStringLiteral("%1 %2 %3").arg(tr("RevisionHistory"), tr("for"), utils::EscapeMnemonics(name)));
    m_revisionDockWidget->setWidget(m_revisionListWidget);
    // The dock can only be closed; the user cannot move or float it, so it stays at the area the
    // settings give it.
    m_revisionDockWidget->setFeatures(QDockWidget::DockWidgetClosable);
    m_revisionDockWidget->hide();
    // Closing the dock unchecks its toggle, and that returns the editor to the working text
    // through toggleRevisionHistory.
    connect(m_revisionDockWidget->toggleViewAction(), &QAction::toggled, this,
            &DocumentEditorView::toggleRevisionHistory);
    connect(m_revisionListWidget, &QListWidget::itemClicked, this, &DocumentEditorView::revisionClicked);
}

// A revision may be read and copied to the clipboard, nothing else: no edit, paste, save, export
// or print. NoDefaults together with an explicit value for each of the seven bits leaves none to a
// default.
void DocumentEditorView::initializeRevisionDescriptor()
{
    brel::data::DocumentKey key;
    DocumentKeyWriter writer(key, proxybits::NoDefaults);
    writer.setPermission(DocumentKeyProxy::PermissionViewDocumentContents, true);
    writer.setPermission(DocumentKeyProxy::PermissionUpdateDocument, false);
    writer.setPermission(DocumentKeyProxy::PermissionCopyDocumentContentsFromClipboard, false);
    writer.setPermission(DocumentKeyProxy::PermissionCopyDocumentContentsToClipboard, true);
    writer.setPermission(DocumentKeyProxy::PermissionExportDocumentContentsToTextFile, false);
    writer.setPermission(DocumentKeyProxy::PermissionExportDocumentContentsToPdfFile, false);
    writer.setPermission(DocumentKeyProxy::PermissionPrintDocumentContents, false);
    m_revisionDescriptor = key.document_key_security_descriptor();
}

void DocumentEditorView::showUrlDock(bool visible)
{
    // A dock the layout left out would float over the desktop on its own.
    m_urlDockWidget->setVisible(visible && m_urlDockPlaced);
}

bool DocumentEditorView::ownedBySessionUser() const
{
    // The owner may open the revision history, set options and change URL attachments.
    return keyopening::SessionUserId() == m_document.document_user_id();
}

void DocumentEditorView::setCaption(bool changed)
{
    const QString name = utils::FromUtf8(m_document.document_name());
    // For a changed document named "Notes", the title shows "Notes*".
    const QString title = changed ? QStringLiteral("%1%2").arg(name, QStringLiteral("*")) : name;
    setWindowCaption(title, QString::fromStdString(MessageDispatcher::getServerName()), QString());
}

void DocumentEditorView::setSecurity(const brel::data::SecurityDescriptor& descriptor)
{
    const Permissions permissions = Permissions::Of(descriptor);
    if (!permissions.view) {
        // Without the view bit the text is not shown at all. Read-only with copyTo lets the user
        // select text with the mouse; without copyTo the text takes no interaction.
        m_editor->hide();
    } else {
        m_editor->show();
        if (permissions.update) {
            m_editor->setReadOnly(false);
            m_editor->setTextInteractionFlags(Qt::TextEditorInteraction);
        } else {
            m_editor->setReadOnly(true);
            m_editor->setTextInteractionFlags(permissions.copyTo ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
        }
    }
    // Each group is first switched off wholly and then switched on by the descriptor. A change
    // from a richer descriptor to a poorer one, such as from the document's descriptor to the
    // revision one, therefore leaves nothing on that only the richer one allowed.
    setToolBarsEnabled(false);
    enableToolBars(descriptor);
    setDockWidgetsEnabled(false);
    enableDockWidgets(descriptor);
    setActionsEnabled(false);
    enableActions(descriptor);
    // A negative duration becomes 0 before the unsigned cast; -5 would otherwise wrap to a value
    // near four billion.
    m_sessionDuration->initializeStatus(static_cast<unsigned int>(std::max(descriptor.session_duration(), 0)));
}

void DocumentEditorView::enableToolBars(const brel::data::SecurityDescriptor& descriptor)
{
    const Permissions permissions = Permissions::Of(descriptor);
    if (!permissions.view)
        return;
    // With update, all three bars are enabled. Without it, only the standard bar is, and only when
    // copying either way or printing is granted. The icon bar's display setting defaults to off.
    if (permissions.update) {
        m_standardToolBar->setEnabled(true);
        m_formattingToolBar->setEnabled(true);
        m_iconToolBar->setEnabled(true);
        ShowBar(*this, m_standardToolBar, Display("StandardToolBar", true));
        ShowBar(*this, m_formattingToolBar, Display("FormattingToolBar", true));
        ShowBar(*this, m_iconToolBar, Display("IconToolBar", false));
    } else if (permissions.copyFrom || permissions.copyTo || permissions.print) {
        m_standardToolBar->setEnabled(true);
        ShowBar(*this, m_standardToolBar, Display("StandardToolBar", true));
    }
}

void DocumentEditorView::setDockWidgetsEnabled(bool enabled)
{
    // Both docks and their menu toggles are switched together, so no dock can be opened while it
    // is disabled.
    for (QDockWidget* dock : {static_cast<QDockWidget*>(m_urlDockWidget), m_revisionDockWidget}) {
        dock->setEnabled(enabled);
        dock->toggleViewAction()->setEnabled(enabled);
    }
}

void DocumentEditorView::enableDockWidgets(const brel::data::SecurityDescriptor& descriptor)
{
    const bool owner = ownedBySessionUser();
    m_revisionDockWidget->setEnabled(owner);
    m_revisionDockWidget->toggleViewAction()->setEnabled(owner);
    // The history toggle is also hidden from the View menu for anyone who is not the owner.
    m_revisionDockWidget->toggleViewAction()->setVisible(owner);
    // Everyone who may read the text may read its addresses; only the owner
    // may change them.
    m_urlAttachments->setReadOnly(!owner);
    const bool view = Permissions::Of(descriptor).view;
    m_urlDockWidget->setEnabled(view);
    m_urlDockWidget->toggleViewAction()->setEnabled(view);
    // The URL dock shows only with the view bit, its display setting, and an area in the layout,
    // which showUrlDock checks.
    showUrlDock(view && Display("UrlAttachmentsDockWidget", false));
}

void DocumentEditorView::enableActions(const brel::data::SecurityDescriptor& descriptor)
{
    // The options action follows ownership alone, even when the text may not be viewed.
    m_optionsAction->setEnabled(ownedBySessionUser());
    const Permissions permissions = Permissions::Of(descriptor);
    if (!permissions.view)
        return;
    m_findAction->setEnabled(true);
    if (permissions.copyTo) {
        m_selectAllAction->setEnabled(true);
        m_copyAction->setEnabled(true);
    }
    m_exportToTextFileAction->setEnabled(permissions.exportText);
    m_exportToPdfFileAction->setEnabled(permissions.exportPdf);
    m_printAction->setEnabled(permissions.print);
    m_printPreviewAction->setEnabled(permissions.print);
    if (!permissions.update)
        return;
    for (QAction* action : {m_saveAction, m_undoAction, m_redoAction, m_replaceAction, m_insertHorizontalRulerAction,
                            m_insertPictureAction, m_insertTableAction, m_boldAction, m_italicAction,
                            m_underlineAction, m_alignLeftAction, m_alignCenterAction, m_alignRightAction,
                            m_alignJustifyAction, m_increaseIndentAction, m_decreaseIndentAction,
                            m_noTextListAction, m_checkSpellingAction})
        action->setEnabled(true);
    // Cut needs both update and copyTo, and paste needs both update and copyFrom. A key with
    // update but without copyTo gets saving and formatting but no cut.
    m_cutAction->setEnabled(permissions.copyTo);
    m_pasteAction->setEnabled(permissions.copyFrom);
    for (QAction* action : m_insertTextListActions)
        action->setEnabled(true);
    for (QAction* action : m_formatTextListActions)
        action->setEnabled(true);
    const std::initializer_list<QWidget*> boxes{m_fontNameComboBox,  m_fontColorComboBox, m_fontSizeComboBox,
                                                 m_iconGroupComboBox, m_iconSizeComboBox,  m_iconSelectionToolButton};
    for (QWidget* box : boxes)
        box->setEnabled(true);
    setIconMemoryToolButtonsEnabled(true);
}

// Rebuilds the layout from the settings, reading each bar's area, whether a break follows it, and
// whether it is displayed. With the defaults, all three bars go to the top, and the formatting
// bar's break starts a new row for the icon bar.
void DocumentEditorView::updateOptions()
{
    Settings* settings = Settings::instance();
    const auto area = [settings](const char* item, int fallback) {
        return settings->value(OptionsPrefix + QLatin1String(item) + QStringLiteral("Area"), fallback).toInt();
    };
    const auto lineBreak = [settings](const char* item, bool fallback) {
        return settings->value(OptionsPrefix + QLatin1String(item) + QStringLiteral("Break"), fallback).toBool();
    };
    struct Bar {
        QToolBar* bar;
        int area;
        bool lineBreak;
        bool display;
    };
    const Bar bars[] = {
        {m_standardToolBar, area("StandardToolBar", Qt::TopToolBarArea), lineBreak("StandardToolBar", false),
         Display("StandardToolBar", true)},
        {m_formattingToolBar, area("FormattingToolBar", Qt::TopToolBarArea), lineBreak("FormattingToolBar", true),
         Display("FormattingToolBar", true)},
        {m_iconToolBar, area("IconToolBar", Qt::TopToolBarArea), lineBreak("IconToolBar", false),
         Display("IconToolBar", false)},
    };
    const int urlArea = area("UrlAttachmentsDockWidget", Qt::BottomDockWidgetArea);
    const int revisionArea = area("RevisionHistoryDockWidget", Qt::LeftDockWidgetArea);

    // Everything is removed first, so the bars come back in this fixed order rather than keeping
    // their old places.
    for (const Bar& bar : bars)
        removeToolBar(bar.bar);
    removeDockWidget(m_urlDockWidget);
    removeDockWidget(m_revisionDockWidget);
    for (const Bar& bar : bars) {
        if (!ValidArea(bar.area))
            continue;
        addToolBar(static_cast<Qt::ToolBarArea>(bar.area), bar.bar);
        if (bar.lineBreak)
            addToolBarBreak(static_cast<Qt::ToolBarArea>(bar.area));
    }
    // The flag remembers whether the URL dock is in the layout. showUrlDock reads it for every
    // later show.
    m_urlDockPlaced = ValidArea(urlArea);
    if (m_urlDockPlaced)
        addDockWidget(static_cast<Qt::DockWidgetArea>(urlArea), m_urlDockWidget);
    // A revision dock with no valid area stays out of the layout.
    if (ValidArea(revisionArea))
        addDockWidget(static_cast<Qt::DockWidgetArea>(revisionArea), m_revisionDockWidget);
    // A tool bar or dock the permissions switched off stays out of sight.
    for (const Bar& bar : bars)
        ShowBar(*this, bar.bar, bar.display && bar.bar->isEnabled());
    showUrlDock(Display("UrlAttachmentsDockWidget", false) && m_urlDockWidget->isEnabled());
    // Hiding the dock unchecks its toggle, which returns the editor to the working text if a
    // revision was on show.
    m_revisionDockWidget->hide();
}

void DocumentEditorView::receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                                      const std::string& event)
{
    runAtBusEdge(majorEvcode, [&] {
        if (majorEvcode == common::DocumentEditorOptionsEvent) {
            // Options events are applied only to a document the session user owns.
            if (ownedBySessionUser())
                updateOptions();
        } else if (majorEvcode == common::TimeoutEvent) {
            // While the user answers the last question, later ticks have
            // nothing left to do.
            if (m_sessionOver)
                return;
            // Each tick either ends the session or is handed to the countdown, never both.
            if (m_sessionDuration->isOver())
                endSession();
            else
                m_sessionDuration->timeoutEventHandler(minorEvcode, event);
        }
    });
}

void DocumentEditorView::endSession()
{
    // Set first, so later ticks, closeEvent and askUnsavedWork no longer ask about the text.
    m_sessionOver = true;
    m_editor->hide();
    // A print or export dialog may still be open over the text.
    m_editor->setEnabled(false);
    if (m_workingText->isModified()) {
        const bool mayUpdate = Permissions::Of(m_document.document_security_descriptor()).update;
        // Save is offered only when the descriptor grants update; otherwise Discard is the only
        // button.
        const QMessageBox::StandardButtons buttons =
            mayUpdate ? QMessageBox::Save | QMessageBox::Discard : QMessageBox::StandardButtons(QMessageBox::Discard);
        // The question runs a modal loop in which the window may be deleted. self is checked after
        // that loop and again after the save.
        const QPointer<DocumentEditorView> self(this);
        const QMessageBox::StandardButton answer =
            askToSave(buttons, mayUpdate ? QMessageBox::Save : QMessageBox::Discard);
        if (!self)
            return;
        if (mayUpdate && answer == QMessageBox::Save)
            saveDocument(common::DefaultOpcode);
        if (!self)
            return;
    }
    // The countdown closes the window, or, while a dialog of the window is
    // still open on the stack, as soon as the last one is gone.
    m_sessionDuration->timeoutEventHandler(common::DefaultEvent, std::string());
}

void DocumentEditorView::modificationChanged(bool changed)
{
    setCaption(changed);
}

void DocumentEditorView::saveDocument(common::Opcode minorOpcode)
{
    // The working text is the one saved, also while a revision is on show.
    if (!m_workingText->isModified())
        return;
    std::string body = HtmlBytes(*m_workingText);
    // The message shows the excess: a body 100 bytes over the limit reports 100. Nothing is sent,
    // and the text stays modified.
    if (body.size() > MaximumBodySize) {
        utils::Prompter::instance().markupMessage(
            nullptr, QMessageBox::NoIcon, QString(),
            tr("DocumentContainsExcessCharacters").arg(static_cast<qulonglong>(body.size() - MaximumBodySize)),
            QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Only the text changes: whatever else the held record says (a name
    // since changed elsewhere, a key's descriptor) must not be written back.
    brel::data::UpdateDocumentRequest request;
    brel::data::Document* document = request.mutable_document();
    document->set_document_id(m_document.document_id());
    document->set_document_body(std::move(body));
    std::string serialized;
    // If serialization fails nothing is sent, and the modified mark stays.
    if (!request.SerializeToString(&serialized))
        return;
    // The reply comes back through receiveReply, which clears the mark or reports the refusal.
    runAtBusEdge(common::UpdateDocument, [&] { sendRequest(common::UpdateDocument, minorOpcode, serialized); });
}

void DocumentEditorView::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                      const std::string& request, const common::Ercode majorErcode,
                                      const common::Ercode minorErcode, const std::string& reply)
{
    // Replies to requests sent by other windows are ignored.
    if (!isOwnReply(majorOpcode, minorOpcode, request))
        return;
    runAtBusEdge(majorOpcode, [&] {
        // The attachments dock handles its own replies, and nothing more is done for them here.
        if (m_urlAttachments->receiveOwnReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply))
            return;
        if (majorOpcode != common::UpdateDocument)
            return;
        brel::data::UpdateDocumentReply judged;
        if (!common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded()) {
            // The "*" in the caption alone does not tell that the text the
            // user saved is still only here.
            utils::Prompter::warning(this, utils::BoxTitle(this), tr("DocumentNotSavedEr"));
            return;
        }
        brel::data::UpdateDocumentRequest sent;
        // A reply whose request names another document leaves this window's mark alone.
        if (!sent.ParseFromString(request) || sent.document().document_id() != m_document.document_id())
            return;
        setCaption(false);
        // Clearing the mark also fires modificationChanged, which sets the caption again.
        m_workingText->setModified(false);
        // When close() runs again, closeEvent finds the text unmodified and accepts.
        if (minorOpcode == common::SaveDocumentAndClose)
            close();
    });
}

void DocumentEditorView::closeEvent(QCloseEvent* event)
{
    // After the session's end the user has answered already; the close is
    // final. Otherwise the working text decides, also while a revision is on
    // show: closing then must not drop the unsaved text.
    if (m_sessionOver || m_discarded || !m_workingText->isModified()) {
        event->accept();
        return;
    }
    const QPointer<DocumentEditorView> self(this);
    const QMessageBox::StandardButton answer =
        askToSave(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (!self)
        return;
    if (answer == QMessageBox::Discard) {
        event->accept();
        return;
    }
    // Cancel, or closing the box without choosing, keeps the window open.
    if (answer != QMessageBox::Save) {
        event->ignore();
        return;
    }
    // If the reply has already cleared the mark by the time saveDocument returns, the close goes
    // on. A refused, failed or unanswered save keeps the window open with its text.
    saveDocument(common::SaveDocumentAndClose);
    if (!self)
        return;
    if (m_workingText->isModified())
        event->ignore();
    else
        event->accept();
}

QMessageBox::StandardButton DocumentEditorView::askToSave(QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    // The question is built from two translated pieces around the document's name.
    return utils::Prompter::instance().message(
        this, QMessageBox::Question, utils::BoxTitle(this),
        QStringLiteral("%1 %2%3").arg(tr("DoYouWantToSaveChangesYouMadeTo"),
                                      utils::FromUtf8(m_document.document_name()), tr("QuestionMark")),
        buttons, defaultButton);
}

AbstractViewWindow::UnsavedWork DocumentEditorView::askUnsavedWork()
{
    if (m_sessionOver || m_discarded || !m_workingText->isModified())
        return UnsavedWork::None;
    // Any answer other than Save or Discard, including escaping the box, counts as Cancel.
    switch (askToSave(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save: return UnsavedWork::Save;
    case QMessageBox::Discard: return UnsavedWork::Discard;
    default: return UnsavedWork::Cancel;
    }
}

bool DocumentEditorView::settleUnsavedWork(UnsavedWork answer)
{
    // The flag makes a later closeEvent accept without asking again.
    m_discarded = answer == UnsavedWork::Discard;
    if (m_discarded)
        return true;
    if (answer == UnsavedWork::Save) {
        const QPointer<DocumentEditorView> self(this);
        saveDocument(common::DefaultOpcode);
        // A save the server refused leaves the text unsaved: the window stays.
        return self && !m_workingText->isModified();
    }
    // None counts as settled, and only Cancel stops.
    return answer != UnsavedWork::Cancel;
}

// The dock joins its own signals and its toggle to the attachments; these
// are for callers that hold the window.
void DocumentEditorView::toggleUrlAttachments(bool checked)
{
    m_urlAttachments->toggleUrlAttachments(checked);
}

void DocumentEditorView::loadUrl(const Url& url)
{
    m_urlAttachments->loadUrl(url);
}

void DocumentEditorView::newUrl(const Url& url)
{
    m_urlAttachments->newUrl(url);
}

void DocumentEditorView::editUrl(const Url& url)
{
    m_urlAttachments->editUrl(url);
}

void DocumentEditorView::removeUrl(QListWidgetItem* item)
{
    m_urlAttachments->removeUrl(item);
}

void DocumentEditorView::toggleRevisionHistory(bool checked)
{
    // Repeated toggles, such as hiding a dock that is already hidden, change nothing.
    if (checked == m_revisionsShown)
        return;
    m_revisionsShown = checked;
    // Going back shows the working text under the document's own descriptor. The list and revision
    // text are cleared, so the next opening asks the server again.
    if (!checked) {
        m_editor->setDocument(m_workingText);
        setSecurity(m_document.document_security_descriptor());
        m_revisionListWidget->clear();
        m_revisionText->clear();
        return;
    }
    // The revision descriptor is set before the revision text is shown, so the editor is read-only
    // by then.
    setSecurity(m_revisionDescriptor);
    m_editor->setDocument(m_revisionText);
    m_revisionDockWidget->show();
    m_revisionDockWidget->activateWindow();
    m_revisionDockWidget->raise();
    brel::data::SelectDocumentRequest request;
    request.set_document_id(m_document.document_id());
    // The full time range from the minimum to the maximum timestamp lists every revision of the
    // document.
    request.mutable_sys_period()->set_from(DbTimestamp::m_MinTimestamp);
    request.mutable_sys_period()->set_to(DbTimestamp::m_MaxTimestamp);
    brel::data::SelectDocumentReply reply;
    // The request is answered before the call returns. On failure the list stays empty.
    if (utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocument, common::SelectDocumentRevisions, request, reply)
            .succeeded())
        selectDocumentRevisionsHandler(reply);
}

void DocumentEditorView::selectDocumentRevisionsHandler(const brel::data::SelectDocumentReply& revisions)
{
    const QIcon icon(QStringLiteral(":icons/32x32/document_empty_clock_back.png"));
    for (const brel::data::Document& revision : revisions.document()) {
        const DbTimestamp start(revision.sys_period().from());
        // Revisions whose start cannot be read as a timestamp are left out.
        if (!start.isValid())
            continue;
        auto* item = new QListWidgetItem(
            icon,
            QStringLiteral("%1 %2 %3").arg(utils::FromUtf8(revision.document_name()), tr("revised"),
                                           QString::fromStdString(start.toLocalDbString(nullptr))),
            m_revisionListWidget);
        // The raw start string is kept so that a click can ask for exactly that revision.
        item->setData(Qt::UserRole, utils::FromUtf8(revision.sys_period().from()));
    }
    // An empty list leaves the dock's width as it is.
    if (m_revisionListWidget->count() == 0)
        return;
    m_revisionListWidget->scrollToTop();
    // Wide enough to read each entry whole, but never more than half the window.
    const int wanted = m_revisionListWidget->sizeHintForColumn(0) + 2 * m_revisionListWidget->frameWidth() +
                       m_revisionListWidget->verticalScrollBar()->sizeHint().width();
    resizeDocks({m_revisionDockWidget}, {std::min(wanted, width() / 2)}, Qt::Horizontal);
}

void DocumentEditorView::revisionClicked(QListWidgetItem* listWidgetItem)
{
    if (listWidgetItem == nullptr)
        return;
    const QByteArray from = listWidgetItem->data(Qt::UserRole).toString().toUtf8();
    brel::data::SelectDocumentRequest request;
    request.set_document_id(m_document.document_id());
    request.mutable_sys_period()->set_from(from.toStdString());
    // Setting both ends of the period to the same instant asks for the revision that was current
    // at that instant.
    request.mutable_sys_period()->set_to(from.toStdString());
    // The old revision is cleared first, so a failed fetch shows nothing rather than the previous
    // revision.
    m_revisionText->clear();
    brel::data::SelectDocumentReply reply;
    if (utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocument, common::DisplayDocumentRevision, request, reply)
            .succeeded())
        displayDocumentRevisionHandler(reply);
}

void DocumentEditorView::displayDocumentRevisionHandler(const brel::data::SelectDocumentReply& revision)
{
    m_revisionText->clear();
    // Any answer other than exactly one revision leaves the text empty.
    if (revision.document_size() != 1)
        return;
    bool simplified = false;
    m_revisionText->setHtml(utils::DocumentBodyText(revision.document(0).document_body(), &simplified));
    // The revision text is never saved, so its mark is cleared after loading.
    m_revisionText->setModified(false);
    tellTextSimplified(simplified);
}

// Every log request carries the whole held document record together with the byte count.
template <class Request>
void DocumentEditorView::audit(common::Opcode majorOpcode, unsigned int size)
{
    Request request;
    *request.mutable_document() = m_document;
    sendAudit(majorOpcode, request, size);
}

void DocumentEditorView::exportDocumentToTextFile()
{
    emit exportToTextFile(utils::FromUtf8(m_document.document_name()));
}

void DocumentEditorView::exportDocumentToPdfFile()
{
    emit exportToPdfFile(utils::FromUtf8(m_document.document_name()));
}

void DocumentEditorView::printDocument()
{
    emit print(utils::FromUtf8(m_document.document_name()));
}

void DocumentEditorView::printPreviewDocument()
{
    emit printPreview(utils::FromUtf8(m_document.document_name()));
}

void DocumentEditorView::cutDocumentToClipboard()
{
    emit cutToClipboard();
}

void DocumentEditorView::copyDocumentToClipboard()
{
    emit copyToClipboard();
}

void DocumentEditorView::pasteDocumentFromClipboard()
{
    emit pasteFromClipboard();
}

void DocumentEditorView::exportBytesToTextFile(unsigned int bytesOut)
{
    audit<brel::data::LogEventExportDocumentToTextFileRequest>(common::LogEventExportDocumentToTextFile, bytesOut);
}

void DocumentEditorView::exportBytesToPdfFile(unsigned int bytesOut)
{
    audit<brel::data::LogEventExportDocumentToPdfFileRequest>(common::LogEventExportDocumentToPdfFile, bytesOut);
}

void DocumentEditorView::printBytes(unsigned int bytesOut)
{
    audit<brel::data::LogEventPrintDocumentRequest>(common::LogEventPrintDocument, bytesOut);
}

void DocumentEditorView::cutBytesToClipboard(unsigned int bytesOut)
{
    // A cut is logged with the same request as a copy.
    copyBytesToClipboard(bytesOut);
}

void DocumentEditorView::copyBytesToClipboard(unsigned int bytesOut)
{
    audit<brel::data::LogEventCopyDocumentToClipboardRequest>(common::LogEventCopyDocumentToClipboard, bytesOut);
}

void DocumentEditorView::pasteBytesFromClipboard(unsigned int bytesIn)
{
    audit<brel::data::LogEventPasteDocumentFromClipboardRequest>(common::LogEventPasteDocumentFromClipboard, bytesIn);
}

void DocumentEditorView::options()
{
    const QPointer<DocumentEditorView> self(this);
    {
        // The dialog lives in its own scope, so it is gone before the next question is asked.
        DocumentEditorOptionsDialog dialog(nullptr);
        // Without a parent, but the countdown must still wait for it.
        utils::MarkStartedBy(dialog, this);
        // The window may be gone, or its session ended, once the dialog closes.
        if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted || !self || m_sessionOver)
            return;
    }
    const QMessageBox::StandardButton answer = utils::Prompter::question(
        this, windowTitle(), tr("ApplyUpdatedOptions?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (!self || m_sessionOver || answer != QMessageBox::Yes)
        return;
    // The request carries an empty body.
    runAtBusEdge(common::UpdateDocumentEditorOptions,
                 [&] { sendRequest(common::UpdateDocumentEditorOptions, common::DefaultOpcode, std::string()); });
}
