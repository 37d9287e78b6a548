/*
 * Implements a three-column document picker: a folder browser, the documents offered from included
 * folders, and the documents chosen. Folder navigation fetches subfolders with a SelectFolder
 * request and keeps a back history and a forward list. Including a folder fetches its documents,
 * minus the excluded ids, into the offered list, and Add and Remove move items between the two
 * PickerLists. Each change of state is emitted through setMode, which feeds the Mode object set up
 * in initializeModes and, through the dialog, the OK button.
 */
#include "selectdocumentswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include "directrequest.h"
#include "itemtype.h"
#include "linguist.h"
#include "mode.h"
#include "opcode.h"
#include "prompter.h"
#include "recordmetatypes.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "utils.h"

namespace bd = brel::data;

namespace {

// Reads the document id stored under DocumentItemRole, or 0 for items without a document. Both
// PickerLists key their counts with it, so contains answers by document id.
constexpr auto DocumentIdOf = &picker::RecordId<bd::Document, &bd::Document::document_id, DocumentItemRole>;

QToolButton* MakeToolButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Keeps a caption's row as tall as the tool-button row of the first column.
QToolButton* MakeSpacer(QWidget* parent)
{
    auto* spacer = new QToolButton(parent);
    spacer->setEnabled(false);
    // Without a raised panel nothing but the transparent background is drawn.
    spacer->setAutoRaise(true);
    spacer->setStyleSheet(QStringLiteral("background-color: transparent;"));
    return spacer;
}

} // namespace

SelectDocumentsWidget::SelectDocumentsWidget(QWidget* parent)
    : QWidget(parent)
    , m_mode(new Mode(this))
    , m_foldersList(picker::MakeList(this, "folders"))
    , m_includeButton(
          picker::MakeButton(this, "include", Linguist::tr("Include"), ":icons/32x32/folder_right.png"))
    , m_backButton(MakeToolButton(this, "back"))
    , m_homeButton(MakeToolButton(this, "home"))
    , m_forwardButton(MakeToolButton(this, "forward"))
    , m_includeAllButton(
          picker::MakeButton(this, "includeAll", Linguist::tr("IncludeAll"), ":icons/32x32/folders_right.png"))
    , m_unselectedCaption(new QLabel(tr("UnselectedDocuments"), this))
    , m_unselectedList(picker::MakeList(this, "unselectedDocuments"))
    , m_addButton(picker::MakeButton(this, "add", Linguist::tr("Add"), ":icons/32x32/document_empty_add.png"))
    , m_addAllButton(
          picker::MakeButton(this, "addAll", Linguist::tr("AddAll"), ":icons/32x32/documents_empty_add.png"))
    , m_selectedCaption(new QLabel(tr("SelectedDocuments"), this))
    , m_selectedList(picker::MakeList(this, "selectedDocuments"))
    , m_removeButton(
          picker::MakeButton(this, "remove", Linguist::tr("Remove"), ":icons/32x32/document_empty_delete.png"))
    , m_removeAllButton(picker::MakeButton(this, "removeAll", Linguist::tr("RemoveAll"),
                                           ":icons/32x32/documents_empty_delete.png"))
    , m_topLayout(new QHBoxLayout)
    , m_userId(DbId::m_NullId)
    , m_unselected(m_unselectedList, DocumentIdOf)
    , m_selected(m_selectedList, DocumentIdOf)
    , m_documentIcon(QStringLiteral(":icons/32x32/document_empty.png"))
{
    // Modes come first: their ids are assigned there, and the first setMode is emitted before any
    // list or button is wired.
    initializeModes();
    initializeWidgets();
    initializeLayout();
}

void SelectDocumentsWidget::initializeModes()
{
    // Every mode id comes from registerMode at run time, so these members hold usable values only
    // after this loop.
    for (int* mode : {&modeNoFolder, &modeNoSubfolders, &modeSubfolders, &modeNoFolderSelected,
                      &modeFoldersSelected, &modeFoldersIncluded, &modeAllFoldersIncluded,
                      &modeNoUnselectedDocuments, &modeUnselectedDocumentsAvailable,
                      &modeNoUnselectedDocumentSelected, &modeUnselectedDocumentsSelected,
                      &modeNoSelectedDocuments, &modeSelectedDocumentsAvailable,
                      &modeNoSelectedDocumentSelected, &modeSelectedDocumentsSelected})
        *mode = m_mode->registerMode(-1, std::string());

    // Each entry ties a mode to two lists of buttons. modeNoFolder, the state the widget starts
    // in, names all six picker buttons in its second list.
    m_mode->registerEnabled({
        {modeNoFolder, {},
         {m_includeButton, m_includeAllButton, m_addButton, m_addAllButton, m_removeButton,
          m_removeAllButton}},
        {modeNoSubfolders, {}, {m_includeButton, m_includeAllButton}},
        {modeSubfolders, {m_includeAllButton}, {m_addButton, m_addAllButton}},
        {modeNoFolderSelected, {}, {m_includeButton}},
        {modeFoldersSelected, {m_includeButton}, {}},
        {modeFoldersIncluded, {}, {m_includeButton}},
        {modeAllFoldersIncluded, {}, {m_includeButton, m_includeAllButton}},
        {modeNoUnselectedDocuments, {}, {m_addButton, m_addAllButton}},
        {modeUnselectedDocumentsAvailable, {m_addAllButton}, {m_addButton}},
        {modeNoUnselectedDocumentSelected, {}, {m_addButton}},
        {modeUnselectedDocumentsSelected, {m_addButton}, {}},
        {modeNoSelectedDocuments, {}, {m_removeButton, m_removeAllButton}},
        {modeSelectedDocumentsAvailable, {m_removeAllButton}, {}},
        {modeNoSelectedDocumentSelected, {}, {m_removeButton}},
        {modeSelectedDocumentsSelected, {m_removeButton}, {}},
    });
    // Made first, so that the dialog's slot on the same signal sees the
    // mode's values already written.
    connect(this, &SelectDocumentsWidget::setMode, m_mode, &Mode::setMode);
    connect(m_mode, &Mode::enterMode, this, &SelectDocumentsWidget::enterMode);
    connect(m_mode, &Mode::leaveMode, this, &SelectDocumentsWidget::leaveMode);
    // Emitted from the constructor, this reaches only m_mode, because SelectDocumentsDialog
    // connects to setMode after the widget is built.
    emit setMode(modeNoFolder);
}

void SelectDocumentsWidget::initializeWidgets()
{
    m_backButton->setArrowType(Qt::LeftArrow);
    m_homeButton->setIcon(QIcon(QStringLiteral(":icons/32x32/home.png")));
    m_forwardButton->setArrowType(Qt::RightArrow);

    connect(m_backButton, &QToolButton::clicked, this, &SelectDocumentsWidget::undoSelectFolder);
    connect(m_homeButton, &QToolButton::clicked, this, &SelectDocumentsWidget::selectHomeFolder);
    connect(m_forwardButton, &QToolButton::clicked, this, &SelectDocumentsWidget::redoSelectFolder);
    connect(m_includeButton, &QPushButton::clicked, this, &SelectDocumentsWidget::include);
    connect(m_includeAllButton, &QPushButton::clicked, this, &SelectDocumentsWidget::includeAll);
    connect(m_addButton, &QPushButton::clicked, this, &SelectDocumentsWidget::add);
    connect(m_addAllButton, &QPushButton::clicked, this, &SelectDocumentsWidget::addAll);
    connect(m_removeButton, &QPushButton::clicked, this, &SelectDocumentsWidget::remove);
    connect(m_removeAllButton, &QPushButton::clicked, this, &SelectDocumentsWidget::removeAll);
    connect(m_foldersList, &QListWidget::itemDoubleClicked, this,
            &SelectDocumentsWidget::folderItemDoubleClicked);
    connect(m_foldersList, &QListWidget::itemSelectionChanged, this,
            &SelectDocumentsWidget::foldersListWidgetItemSelectionChanged);
    connect(m_unselectedList, &QListWidget::itemSelectionChanged, this,
            &SelectDocumentsWidget::unselectedDocumentsListWidgetItemSelectionChanged);
    connect(m_selectedList, &QListWidget::itemSelectionChanged, this,
            &SelectDocumentsWidget::selectedDocumentsListWidgetItemSelectionChanged);

    // Enter in the folders list includes the chosen folders, and Enter in the offered list adds
    // the chosen documents. The selected list gets no such binding.
    picker::PressWithEnter(m_foldersList, m_includeButton);
    picker::PressWithEnter(m_unselectedList, m_addButton);
    // Each list followed by its own buttons, column by column, as they stand.
    utils::SetTabOrder({m_backButton, m_homeButton, m_forwardButton, m_foldersList, m_includeButton,
                        m_includeAllButton, m_unselectedList, m_addButton, m_addAllButton, m_selectedList,
                        m_removeButton, m_removeAllButton});
}

void SelectDocumentsWidget::initializeLayout()
{
    auto* browse = new QHBoxLayout;
    const auto stretches = [browse](int count) {
        for (int i = 0; i < count; ++i)
            browse->addStretch();
    };
    // Stretches of 3, 1, 1 and 3 centre the three navigation buttons with equal space between
    // them.
    stretches(3);
    browse->addWidget(m_backButton);
    stretches(1);
    browse->addWidget(m_homeButton);
    stretches(1);
    browse->addWidget(m_forwardButton);
    stretches(3);
    auto* includes = new QHBoxLayout;
    includes->addWidget(m_includeButton);
    includes->addWidget(m_includeAllButton);
    auto* foldersColumn = new QVBoxLayout;
    foldersColumn->addLayout(browse);
    foldersColumn->addWidget(m_foldersList);
    foldersColumn->addLayout(includes);

    // Builds one document column: the caption with a spacer, then the list, then its one-item and
    // all-items buttons.
    const auto column = [this](QLabel* caption, QListWidget* list, QPushButton* one, QPushButton* all) {
        auto* heading = new QHBoxLayout;
        heading->addWidget(caption);
        heading->addWidget(MakeSpacer(this));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(one);
        buttons->addWidget(all);
        auto* layout = new QVBoxLayout;
        layout->addLayout(heading);
        layout->addWidget(list);
        layout->addLayout(buttons);
        return layout;
    };
    // m_topLayout has no parent widget. The dialog takes it through getLayout and hands it to
    // LayOutDialog.
    m_topLayout->addLayout(foldersColumn);
    m_topLayout->addLayout(column(m_unselectedCaption, m_unselectedList, m_addButton, m_addAllButton));
    m_topLayout->addLayout(column(m_selectedCaption, m_selectedList, m_removeButton, m_removeAllButton));
}

QLayout* SelectDocumentsWidget::getLayout() const
{
    return m_topLayout;
}

void SelectDocumentsWidget::setUserId(int userId)
{
    if (m_userId != userId)
        m_userId = userId;
}

void SelectDocumentsWidget::enterMode(int mode)
{
    // Showing subfolders moves the focus to the folders list, so arrows and Enter act on it at
    // once.
    if (mode == modeSubfolders)
        m_foldersList->setFocus(Qt::OtherFocusReason);
}

void SelectDocumentsWidget::leaveMode(int)
{
}

bool SelectDocumentsWidget::selectFolder(int folderId)
{
    // The offered documents and the folders list are emptied before the request, so a failed fetch
    // leaves both empty and reports modeNoSubfolders.
    clear();
    bd::SelectFolderRequest request;
    request.set_folder_parent_id(folderId);
    bd::SelectFolderReply reply;
    const bool fetched = utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectFolder, request, reply).succeeded();
    if (fetched) {
        const QIcon icon(QStringLiteral(":icons/32x32/folder.png"));
        for (const bd::Folder& folder : reply.folder()) {
            auto* item =
                new QListWidgetItem(icon, QString::fromStdString(folder.folder_name()), nullptr, FolderItem);
            // The folder record stored here is read back on double-click and by include.
            utils::SetItemRecord(*item, FolderItemRole, folder);
            m_foldersList->addItem(item);
        }
        // Only a folder that was fetched enters the history. undoSelectFolder relies on this to
        // tell the shown folder from the one before it.
        m_folderHistory.push_back(folderId);
    }
    emit setMode(m_foldersList->count() > 0 ? modeSubfolders : modeNoSubfolders);
    return fetched;
}

void SelectDocumentsWidget::folderItemDoubleClicked(QListWidgetItem* item)
{
    if (item != nullptr)
        selectFolder(utils::GetItemRecord<bd::Folder>(*item, FolderItemRole).folder_id());
}

void SelectDocumentsWidget::undoSelectFolder()
{
    // Back needs the shown folder and one before it in the history.
    if (m_folderHistory.size() < 2)
        return;
    const std::vector<std::int32_t> history = m_folderHistory;
    const std::int32_t shown = m_folderHistory.back();
    m_folderHistory.pop_back();
    const std::int32_t previous = m_folderHistory.back();
    // Both entries are popped because a successful selectFolder pushes previous again. With
    // history [1, 5, 9], folder 5 is fetched, the history becomes [1, 5] and forward becomes [9].
    // On failure the history returns to [1, 5, 9].
    m_folderHistory.pop_back();
    m_forwardList.push_back(shown);
    // A folder that could not be fetched is not left: Back stays possible
    // and Forward does not lead to the folder still in the history.
    if (!selectFolder(previous)) {
        m_folderHistory = history;
        m_forwardList.pop_back();
    }
}

void SelectDocumentsWidget::redoSelectFolder()
{
    if (m_forwardList.empty())
        return;
    const std::int32_t next = m_forwardList.back();
    m_forwardList.pop_back();
    // A fetched folder goes back into the history through selectFolder.
    selectFolder(next);
}

void SelectDocumentsWidget::selectHomeFolder()
{
    // Home resets navigation as Reset does, reloading the home folder's subfolders and documents.
    init();
}

void SelectDocumentsWidget::init()
{
    // Back and Forward start empty. The chosen documents are kept, since clear leaves the selected
    // list alone.
    m_folderHistory.clear();
    m_forwardList.clear();
    const std::int32_t home = picker::SessionHomeFolderId();
    selectFolder(home);
    bd::Folder folder;
    folder.set_folder_id(home);
    // selectFolder has just emptied the offered list, so it now holds only the home folder's
    // documents, minus any already chosen or excluded.
    const bool fetched = includeFolder(folder);
    // The home folder's documents are offered like those of an included
    // folder, so Add All follows them.
    emit setMode(m_unselected.count() > 0 ? modeUnselectedDocumentsAvailable : modeNoUnselectedDocuments);
    // Only a failed document fetch warns; a failed subfolder fetch shows as an empty folders list.
    if (!fetched)
        warnNotLoaded({Linguist::tr("HomeFolder")});
}

void SelectDocumentsWidget::addDocument(const bd::Document& document)
{
    // Duplicates by document id are ignored. A new document makes the selected list non-empty,
    // which enables OK in the dialog.
    if (isDocumentAdded(document))
        return;
    m_selected.insert(makeDocumentItem(document));
    emit setMode(modeSelectedDocumentsAvailable);
}

void SelectDocumentsWidget::addExcludedDocument(int documentId)
{
    // The set rejects repeats while the vector keeps first-seen order for the request: adding 4, 7
    // and 4 gives [4, 7].
    if (m_excludedDocuments.insert(documentId).second)
        m_excludedDocumentOrder.push_back(documentId);
}

bd::Documents SelectDocumentsWidget::selectedDocuments() const
{
    bd::Documents documents;
    // Rows follow the list's sort by name, and each record is copied into the reply message.
    for (int row = 0; row < m_selectedList->count(); ++row)
        *documents.add_document() =
            utils::GetItemRecord<bd::Document>(*m_selectedList->item(row), DocumentItemRole);
    return documents;
}

QList<QListWidgetItem*> SelectDocumentsWidget::selectedItems() const
{
    // Collects every item of the selected-documents list in row order, whatever its selection
    // state.
    QList<QListWidgetItem*> items;
    items.reserve(m_selectedList->count());
    for (int row = 0; row < m_selectedList->count(); ++row)
        items.append(m_selectedList->item(row));
    return items;
}

void SelectDocumentsWidget::clear()
{
    m_unselected.clear();
    // The folders list has no PickerList, so it is cleared directly; the selected documents stay.
    m_foldersList->clear();
}

void SelectDocumentsWidget::foldersListWidgetItemSelectionChanged()
{
    emit setMode(m_foldersList->selectedItems().isEmpty() ? modeNoFolderSelected : modeFoldersSelected);
}

void SelectDocumentsWidget::unselectedDocumentsListWidgetItemSelectionChanged()
{
    emit setMode(m_unselectedList->selectedItems().isEmpty() ? modeNoUnselectedDocumentSelected
                                                             : modeUnselectedDocumentsSelected);
}

void SelectDocumentsWidget::selectedDocumentsListWidgetItemSelectionChanged()
{
    emit setMode(m_selectedList->selectedItems().isEmpty() ? modeNoSelectedDocumentSelected
                                                           : modeSelectedDocumentsSelected);
}

void SelectDocumentsWidget::warnNotLoaded(const QStringList& folders)
{
    // The names are joined with commas, so {"A", "B"} gives "A, B" in the message's
    // lowest-numbered placeholder.
    utils::Prompter::warning(window(), Linguist::tr("Warning"),
                             tr("FolderDocumentsNotLoadedEr").arg(folders.join(QStringLiteral(", "))));
}

void SelectDocumentsWidget::include()
{
    // Each selected folder is fetched in turn, and one failure does not stop the rest.
    const QList<QListWidgetItem*> items = m_foldersList->selectedItems();
    if (items.isEmpty())
        return;
    QList<QListWidgetItem*> done;
    QStringList failed;
    for (QListWidgetItem* item : items) {
        // A folder whose documents did not arrive stays, so that it can be
        // included again.
        if (includeFolder(utils::GetItemRecord<bd::Folder>(*item, FolderItemRole)))
            done.append(item);
        else
            failed.append(item->text());
    }
    {
        // Signals are blocked so that deleting the folders and clearing the selection report no
        // change per item; the handler is called once below.
        const QSignalBlocker blocker(m_foldersList);
        qDeleteAll(done);
        m_foldersList->clearSelection();
    }
    foldersListWidgetItemSelectionChanged();
    // Both list states follow: whether folders remain to include, and whether documents are now
    // offered.
    emit setMode(m_foldersList->count() > 0 ? modeFoldersIncluded : modeAllFoldersIncluded);
    emit setMode(m_unselected.count() > 0 ? modeUnselectedDocumentsAvailable : modeNoUnselectedDocuments);
    if (!failed.isEmpty())
        warnNotLoaded(failed);
}

void SelectDocumentsWidget::includeAll()
{
    // Selecting all first lets include fetch every listed folder in one pass.
    m_foldersList->selectAll();
    include();
}

bool SelectDocumentsWidget::includeFolder(const bd::Folder& folder)
{
    bd::SelectDocumentRequest request;
    request.set_document_folder_id(folder.folder_id());
    // The excluded ids go into the request in the order addExcludedDocument first saw them.
    request.mutable_exclude_document_id()->Reserve(static_cast<int>(m_excludedDocumentOrder.size()));
    for (const std::int32_t id : m_excludedDocumentOrder)
        request.add_exclude_document_id(id);
    bd::SelectDocumentReply reply;
    // On a failed request nothing is inserted, and the callers warn about the folder.
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectDocument, request, reply).succeeded())
        return false;
    // The batch lists all the new items and sorts once when it goes out of scope at return.
    const PickerList::Batch batch(m_unselected);
    for (const bd::Document& document : reply.document()) {
        // Offered once, even when a document given back from the selected
        // list is already offered.
        if (!isDocumentAdded(document) && !isDocumentIncluded(document))
            includeDocument(document);
    }
    return true;
}

QListWidgetItem* SelectDocumentsWidget::makeDocumentItem(const bd::Document& document) const
{
    auto* item = new QListWidgetItem(m_documentIcon, QString::fromStdString(document.document_name()), nullptr,
                                     DocumentItem);
    // The whole record travels with the item, and DocumentIdOf and selectedDocuments read it back
    // from there.
    utils::SetItemRecord(*item, DocumentItemRole, document);
    return item;
}

void SelectDocumentsWidget::includeDocument(const bd::Document& document)
{
    m_unselected.insert(makeDocumentItem(document));
}

bool SelectDocumentsWidget::isDocumentIncluded(const bd::Document& document) const
{
    return m_unselected.contains(document.document_id());
}

bool SelectDocumentsWidget::isDocumentAdded(const bd::Document& document) const
{
    return m_selected.contains(document.document_id());
}

void SelectDocumentsWidget::add()
{
    // The count before the move tells whether any document actually reached the selected list,
    // since unique skips those already there. With 3 chosen and two moved, one of them already
    // listed, 4 > 3 sets modeSelectedDocumentsAvailable.
    const int selected = m_selected.count();
    // As addDocument on each record, without a copy of it.
    if (m_unselected.moveSelected(m_selected, true) < 0)
        return;
    // erase blocked the list's signals, so the selection state is reported here once.
    unselectedDocumentsListWidgetItemSelectionChanged();
    emit setMode(m_unselected.count() > 0 ? modeNoUnselectedDocumentSelected : modeNoUnselectedDocuments);
    if (m_selected.count() > selected)
        emit setMode(modeSelectedDocumentsAvailable);
}

void SelectDocumentsWidget::addAll()
{
    // Selects everything and reuses add; an empty list yields -1 and no mode change.
    m_unselectedList->selectAll();
    add();
}

void SelectDocumentsWidget::remove()
{
    const int unselected = m_unselected.count();
    // As includeDocument on each record, without a copy of it.
    if (m_selected.moveSelected(m_unselected, false) < 0)
        return;
    selectedDocumentsListWidgetItemSelectionChanged();
    emit setMode(m_selected.count() > 0 ? modeNoSelectedDocumentSelected : modeNoSelectedDocuments);
    if (m_unselected.count() > unselected)
        emit setMode(modeUnselectedDocumentsAvailable);
}

void SelectDocumentsWidget::removeAll()
{
    m_selectedList->selectAll();
    remove();
}
