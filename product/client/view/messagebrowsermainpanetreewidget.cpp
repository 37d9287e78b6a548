/*
 * Lists the messages of one message folder as a sortable five-column tree. Each message row holds
 * two copies of its record: the stored copy as last read from the server, and a working copy
 * edited by the nine permission tick boxes nested under the row. A row counts as modified while
 * the two permission words differ. Rows are indexed by message id in m_rows; batches are inserted
 * with sorting suspended; the To column is filled lazily, only for rows on screen, through a
 * zero-delay timer that merges many triggers into one look-up. Keys, drags and drops end in
 * signals: rowOpened, currentRowChosen, moveMessage and the edit and delete requests.
 */
#include "messagebrowsermainpanetreewidget.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QtGlobal>

#include "dbtimestamp.h"
#include "documenttransfer.h"
#include "itemtype.h"
#include "linguist.h"
#include "messagereader.h"
#include "messagetransfer.h"
#include "messageviewer.h"
#include "messagewriter.h"
#include "registry.h"
#include "utils.h"
#include "waitcursor.h"

namespace {

namespace bd = brel::data;

// ToColumn is column 0, so it also carries the text and tick boxes of the Permissions and
// permission rows.
enum Column : int { ToColumn = 0, FromColumn = 1, SubjectColumn = 2, CreatedColumn = 3, ModifiedColumn = 4 };

// bit is a position in the permission word, not a mask: a row is ticked when (permissions >> bit)
// & 1 is 1.
struct PermissionRow {
    const char* key;
    MessageProxy::Permission bit;
};

// In child order; the row's tag is 2 + its place here, whatever order a sort
// leaves the rows in.
constexpr std::array<PermissionRow, 9> PermissionRows{{
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "View"), MessageProxy::PermissionViewMessageContents},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "CopyToClipboard"),
     MessageProxy::PermissionCopyMessageContentsToClipboard},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "ExportToTextFile"),
     MessageProxy::PermissionExportMessageContentsToTextFile},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "ExportToPdfFile"),
     MessageProxy::PermissionExportMessageContentsToPdfFile},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "Print"), MessageProxy::PermissionPrintMessageContents},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "Search"), MessageProxy::PermissionSearchMessageContents},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "Reply"), MessageProxy::PermissionReply},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "ReplyAll"), MessageProxy::PermissionReplyAll},
    {QT_TRANSLATE_NOOP("MessageBrowserMainPaneTreeWidget", "Forward"), MessageProxy::PermissionForward},
}};

// The user comes from the process-wide Registry singleton; with ACE_Null_Mutex its creation takes
// no lock.
const bd::User& SessionUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

// The tag of an item; -1 for none or one that is not a whole number.
int Tag(const QTreeWidgetItem& item)
{
    // A variant of another type counts as no tag: a QString "3" gives -1 here, not 3.
    const QVariant value = item.data(0, RowTagRole);
    if (value.metaType() != QMetaType::fromType<int>())
        return -1;
    return value.toInt();
}

// Permission and Permissions rows carry no record, so this is false for them, and Record is read
// only after this check.
bool HasRecord(const QTreeWidgetItem& row, int role)
{
    return row.data(0, role).metaType() == QMetaType::fromType<bd::Message>();
}

bd::Message Record(const QTreeWidgetItem& row, int role)
{
    return utils::GetItemRecord<bd::Message>(row, 0, role);
}

// A message without the recipient field counts as not received.
bool IsReceived(const bd::Message& message)
{
    return message.has_message_user_is_recipient() && message.message_user_is_recipient();
}

// The author's own row stays his: the copy of a message he addressed to
// himself would make it a received one, opened read-only, whose ticks could
// not be saved and whose deletion would drop only his copy.
bool KeepsOwnRow(const QTreeWidgetItem& row, const bd::Message& incoming)
{
    // True only when all three hold. For example, the author's row, listed from his sent messages
    // with recipient false, ignores the received copy of the same id that arrives with recipient
    // true.
    return IsReceived(incoming) && HasRecord(row, StoredRecordRole) && !IsReceived(Record(row, StoredRecordRole));
}

bool IsReceivedUnread(const bd::Message& message)
{
    // Bit 0 of the user properties is what makes a received row bold; handleOpenMessage clears
    // that same bit.
    return message.has_message_user_is_recipient() && message.message_user_is_recipient()
        && (message.message_user_properties() & 1U) != 0;
}

// Comparing this word between the two copies is the whole test in isMessageModified.
std::uint32_t Permissions(const bd::Message& message)
{
    return message.message_security_descriptor().permissions();
}

// An absent date gives empty text rather than a converted default timestamp.
QString LocalDate(bool present, const std::string& stored)
{
    return present ? QString::fromStdString(DbTimestamp(stored).toLocalRfcString(nullptr)) : QString();
}

const QIcon& RelationIcon(int relation)
{
    // One icon per kind for the whole list.
    static const QIcon reply(QStringLiteral(":icons/32x32/mail_reply.png"));
    static const QIcon replyAll(QStringLiteral(":icons/32x32/mail_reply_all.png"));
    static const QIcon forward(QStringLiteral(":icons/32x32/mail_forward.png"));
    static const QIcon other(QStringLiteral(":icons/32x32/mail_out.png"));
    // Any relation other than the three listed, including none, gets the outgoing-mail icon.
    switch (relation) {
    case bd::Message::PARENT_RELATION_REPLY: return reply;
    case bd::Message::PARENT_RELATION_REPLY_ALL: return replyAll;
    case bd::Message::PARENT_RELATION_FORWARD: return forward;
    default: return other;
    }
}

void SetWeight(QTreeWidgetItem& row, QFont::Weight weight)
{
    // Only the subject and modified-date cells change weight; the other columns keep their font.
    for (const int column : {SubjectColumn, ModifiedColumn}) {
        QFont font = row.font(column);
        font.setWeight(weight);
        row.setFont(column, font);
    }
}

// The Permissions row of a message row, null when it has none.
QTreeWidgetItem* PermissionsRow(const QTreeWidgetItem& row)
{
    // A message row has exactly one child, the Permissions row, so sorting cannot move it from
    // place 0. Its nine children are sorted like all other rows, which is why PermissionRowOf
    // searches by tag.
    QTreeWidgetItem* child = row.child(0);
    return child != nullptr && Tag(*child) == MessageBrowserMainPaneTreeWidget::PermissionsRowTag ? child : nullptr;
}

// The permission row of a place in PermissionRows, found by its tag.
QTreeWidgetItem* PermissionRowOf(const QTreeWidgetItem& permissions, std::size_t place)
{
    // For place 4 the tag is FirstPermissionRowTag + 4, looked for among the Permissions row's
    // nine children.
    const int tag = MessageBrowserMainPaneTreeWidget::FirstPermissionRowTag + static_cast<int>(place);
    for (int i = 0; i < permissions.childCount(); ++i) {
        if (Tag(*permissions.child(i)) == tag)
            return permissions.child(i);
    }
    return nullptr;
}

} // namespace

MessageBrowserMainPaneTreeWidget::MessageBrowserMainPaneTreeWidget(QWidget* parent)
    : AbstractMainPaneTreeWidget(parent)
{
    // Looked up once: a folder may bring thousands of rows.
    m_permissionTexts.append(Linguist::tr("Permissions"));
    // m_permissionTexts[0] is the heading and [1..9] follow PermissionRows, matching the place + 1
    // index in buildMessageItem.
    for (const PermissionRow& permission : PermissionRows)
        m_permissionTexts.append(tr(permission.key));
    // Five columns, in the order of the Column enumeration.
    setColumnCount(5);
    setHeaderLabels({Linguist::tr("To"), Linguist::tr("From"), Linguist::tr("Subject"), Linguist::tr("Created"),
                     Linguist::tr("Modified")});
    // Sized once per batch of rows: sizing to contents after every change
    // measures the whole list again for each row added.
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setAlternatingRowColors(true);
    setSortingEnabled(true);
    sortByColumn(ModifiedColumn, Qt::DescendingOrder);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);

    // Ticks made with the keyboard reach the working copy as clicks do.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int tag = item != nullptr ? Tag(*item) : -1;
        // Only column 0 of the nine permission rows reaches the working copy. Changes the pane
        // makes under a QSignalBlocker emit no itemChanged and never arrive here.
        if (column == 0 && tag >= FirstPermissionRowTag && tag <= LastPermissionRowTag)
            updateMessageItem(item, 0);
    });
    // Scrolling brings new rows on screen, whose addressees are still blank.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MessageBrowserMainPaneTreeWidget::scheduleAddresseeLookUp);
    // The permission rows are indented within the To column.
    connect(this, &QTreeWidget::itemExpanded, this, [this] {
        // Expanding shifts the rows below, so the To column is measured again, refitted, and the
        // newly shown rows are looked up.
        resizeColumnToContents(ToColumn);
        fitColumnsToView();
        scheduleAddresseeLookUp();
    });
    connect(this, &QTreeWidget::itemCollapsed, this, &MessageBrowserMainPaneTreeWidget::scheduleAddresseeLookUp);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        // Any other sort only reorders which rows are on screen, so a look-up of those suffices.
        if (column != ToColumn) {
            scheduleAddresseeLookUp();
            return;
        }
        // Sorting by To needs every row's addressees.
        lookUpAllAddressees();
        // Sorted again so that the names just filled in, not the blanks they replaced, decide the
        // order.
        sortItems(ToColumn, order);
    });
}

MessageBrowserMainPaneTreeWidget::~MessageBrowserMainPaneTreeWidget() = default;

void MessageBrowserMainPaneTreeWidget::hidePane()
{
    hide();
}

void MessageBrowserMainPaneTreeWidget::showPane()
{
    // A newly shown folder starts at its first row.
    scrollToTop();
    show();
}

void MessageBrowserMainPaneTreeWidget::resetPane(int messageFolderId)
{
    m_messageFolderId = messageFolderId;
    clearRows();
}

void MessageBrowserMainPaneTreeWidget::resetPane()
{
    resetPane(SessionUser().user_message_folder_id());
}

void MessageBrowserMainPaneTreeWidget::clearRows()
{
    // m_addresseesLookedUp holds row addresses; it is emptied with the rows so that a new row
    // reusing a freed address is not taken as already looked up.
    m_rows.clear();
    m_addresseesLookedUp.clear();
    clear();
}

QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::getTopLevelItem(const QTreeWidgetItem* item) const
{
    // Maps any of the three row levels to its message row. For example, the Print tick goes to its
    // Permissions parent and then to that row's parent. Anything without a known tag gives null
    // and a warning.
    if (item == nullptr)
        return nullptr;
    const int tag = Tag(*item);
    QTreeWidgetItem* row = nullptr;
    if (tag == MessageRowTag)
        row = const_cast<QTreeWidgetItem*>(item);
    else if (tag == PermissionsRowTag)
        row = item->parent();
    else if (tag >= FirstPermissionRowTag && tag <= LastPermissionRowTag && item->parent() != nullptr)
        row = item->parent()->parent();
    if (row == nullptr)
        qWarning("MessageBrowserMainPaneTreeWidget::getTopLevelItem: no top level item found!");
    return row;
}

QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::getTopLevelItem(QTreeWidgetItem* item) const
{
    return getTopLevelItem(static_cast<const QTreeWidgetItem*>(item));
}

QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::findMessageItem(int messageId) const
{
    // Null for an id the pane does not list.
    return m_rows.value(messageId, nullptr);
}

QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::buildMessageItem(const bd::Message& message) const
{
    // The row is returned unattached; the caller owns it until it is added to the tree. Created is
    // set by the callers, and fillMessageItem never touches it, so later refreshes keep the first
    // date shown.
    auto* row = new QTreeWidgetItem();
    row->setData(0, RowTagRole, static_cast<int>(MessageRowTag));
    fillMessageItem(*row, message);
    if (IsReceivedUnread(message))
        SetWeight(*row, QFont::Bold);

    // Only the author may change what the others may do with his message.
    const bool own = MessageReader(message).userId() == SessionUser().user_id();
    // Rows of other authors lack ItemIsEnabled: their ticks are shown but cannot be changed.
    const Qt::ItemFlags flags = own ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsSelectable;
    auto* permissions = new QTreeWidgetItem(row);
    permissions->setText(0, m_permissionTexts.front());
    permissions->setData(0, RowTagRole, static_cast<int>(PermissionsRowTag));
    permissions->setFlags(flags);
    const std::uint32_t bits = Permissions(message);
    for (std::size_t place = 0; place < PermissionRows.size(); ++place) {
        auto* permission = new QTreeWidgetItem(permissions);
        permission->setText(0, m_permissionTexts[static_cast<qsizetype>(place) + 1]);
        permission->setData(0, RowTagRole, FirstPermissionRowTag + static_cast<int>(place));
        permission->setFlags(flags | Qt::ItemIsUserCheckable);
        // With a permission word of 0b101 and bit 2, (bits >> 2) & 1 is 1, so that row starts
        // ticked.
        permission->setCheckState(0, (bits >> PermissionRows[place].bit) & 1U ? Qt::Checked : Qt::Unchecked);
    }
    return row;
}

void MessageBrowserMainPaneTreeWidget::fillMessageItem(QTreeWidgetItem& row, const bd::Message& message) const
{
    // Writes From, Subject, Modified and the relation icon, and resets both copies to the incoming
    // record; any unsaved ticks on the working copy are lost unless the caller restores them. The
    // To text is left to the addressee look-up.
    const MessageReader reader(message);
    row.setText(FromColumn, utils::FromUtf8(reader.senderDisplayNameAlphabetical()));
    row.setText(SubjectColumn, utils::FromUtf8(message.message_subject()));
    row.setText(ModifiedColumn,
                LocalDate(message.has_message_modification_date(), message.message_modification_date()));
    row.setIcon(ToColumn, RelationIcon(reader.parentRelation()));
    // One shared value for both copies until the working copy changes.
    const QVariant record = QVariant::fromValue(message);
    row.setData(0, EditedRecordRole, record);
    row.setData(0, StoredRecordRole, record);
}

void MessageBrowserMainPaneTreeWidget::addMessageItem(const bd::Message& message)
{
    // A known id takes the update path instead of gaining a second row.
    if (findMessageItem(message.message_id()) != nullptr) {
        updateMessageItem(message);
        return;
    }
    QTreeWidgetItem* row = buildMessageItem(message);
    row->setText(CreatedColumn, LocalDate(message.has_message_creation_date(), message.message_creation_date()));
    m_rows.insert(message.message_id(), row);
    addTopLevelItem(row);
    // A single added row becomes current and is scrolled into view. Its addressees are looked up
    // at once rather than scheduled.
    setCurrentItem(row);
    scrollToItem(row);
    resizeColumns();
    lookUpShownAddressees();
}

void MessageBrowserMainPaneTreeWidget::addMessageItems(const bd::Messages& messages)
{
    addMessageItems(messages.message());
}

void MessageBrowserMainPaneTreeWidget::addMessageItems(const google::protobuf::RepeatedPtrField<bd::Message>& messages)
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(messages.size());
    // For each message: a known id keeps the author's row or is refreshed, and a new id gets a row
    // built here and queued for one insertion.
    for (const bd::Message& message : messages) {
        const int id = message.message_id();
        if (QTreeWidgetItem* listed = findMessageItem(id)) {
            if (KeepsOwnRow(*listed, message))
                continue;
            // A row already listed before this batch may be on screen, so it goes through the full
            // update, after its look-up is forgotten.
            if (!rows.contains(listed)) {
                // Read again from the server: its addressees may be new too.
                m_addresseesLookedUp.remove(listed);
                updateMessageItem(message);
            }
            else
                fillMessageItem(*listed, message);
            continue;
        }
        QTreeWidgetItem* row = buildMessageItem(message);
        row->setText(CreatedColumn, LocalDate(message.has_message_creation_date(), message.message_creation_date()));
        m_rows.insert(id, row);
        rows.append(row);
    }
    if (rows.isEmpty())
        return;
    // The current setting is restored afterwards, so a pane whose sorting was off stays off.
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    addTopLevelItems(rows);
    // One sort for the whole batch.
    setSortingEnabled(sorting);
    resizeColumns();
    // A selection lists own and received messages in two replies: only the
    // rows on screen after the last of them are looked up.
    scheduleAddresseeLookUp();
}

void MessageBrowserMainPaneTreeWidget::resizeColumns()
{
    // Every column is measured against every row, so single adds and batches both pay one pass;
    // the To column measures blank until its look-ups run.
    for (int column = 0; column < columnCount(); ++column)
        resizeColumnToContents(column);
    fitColumnsToView();
}

void MessageBrowserMainPaneTreeWidget::fitColumnsToView()
{
    // The dates keep their width; the addressees, the author and the subject
    // share what is left, the widest giving way first, so that the subject
    // and both dates are in sight without scrolling sideways. No column
    // becomes narrower than its heading.
    QHeaderView* const heading = header();
    // room is the viewport width left after both date columns.
    int room = viewport()->width() - heading->sectionSize(CreatedColumn) - heading->sectionSize(ModifiedColumn);
    std::vector<int> sharing{ToColumn, FromColumn, SubjectColumn};
    int wanted = 0;
    for (const int column : sharing)
        wanted += heading->sectionSize(column);
    // Nothing changes when the dates alone fill the view or the three shared columns already fit.
    if (room <= 0 || wanted <= room)
        return;
    // Narrowest first: each column keeps its width while an even share of
    // what is left would be wider; the others share the rest evenly, each
    // down to its heading at the least.
    std::sort(sharing.begin(), sharing.end(),
              [heading](int a, int b) { return heading->sectionSize(a) < heading->sectionSize(b); });
    std::vector<int> capped;
    // Example: room 500 with To 100, From 150, Subject 400. The share 500/3 = 166 keeps To,
    // leaving 400; the share 400/2 = 200 keeps From, leaving 250; 400 > 250 caps Subject. capped
    // is never empty here, because if every column fitted its share the total would fit room,
    // which the early return excludes.
    for (std::size_t i = 0; i < sharing.size(); ++i) {
        const int share = room / static_cast<int>(sharing.size() - i);
        if (heading->sectionSize(sharing[i]) <= share) {
            room -= heading->sectionSize(sharing[i]);
            continue;
        }
        capped.assign(sharing.begin() + static_cast<std::ptrdiff_t>(i), sharing.end());
        break;
    }
    // A heading wider than the share takes its own width from the others'.
    std::sort(capped.begin(), capped.end(),
              [heading](int a, int b) { return heading->sectionSizeHint(a) > heading->sectionSizeHint(b); });
    for (std::size_t i = 0; i < capped.size(); ++i) {
        // room can go negative once a heading takes more than its share; the max keeps the share
        // at zero, and the remaining columns fall back to their heading widths.
        const int share = std::max(room / static_cast<int>(capped.size() - i), 0);
        const int width = std::max(share, heading->sectionSizeHint(capped[i]));
        heading->resizeSection(capped[i], width);
        room -= width;
    }
}

void MessageBrowserMainPaneTreeWidget::setPermissionStates(QTreeWidgetItem& row, const bd::Message& message)
{
    QTreeWidgetItem* permissions = PermissionsRow(row);
    if (permissions == nullptr)
        return;
    const std::uint32_t bits = Permissions(message);
    // The pane's own changes are no ticks of the user.
    const QSignalBlocker blocker(this);
    // Searched by tag, since sorting may have reordered the nine children.
    for (std::size_t place = 0; place < PermissionRows.size(); ++place) {
        if (QTreeWidgetItem* permission = PermissionRowOf(*permissions, place))
            permission->setCheckState(0, (bits >> PermissionRows[place].bit) & 1U ? Qt::Checked : Qt::Unchecked);
    }
}

void MessageBrowserMainPaneTreeWidget::updateMessageItem(const bd::Message& message)
{
    // keepTicks is false: the incoming record replaces both copies, unsaved ticks included.
    refreshMessageItem(message, false);
}

void MessageBrowserMainPaneTreeWidget::mergeSavedMessageItem(const bd::Message& message)
{
    // keepTicks is true: the stored copy takes the incoming record, while unsaved ticks survive on
    // the working copy.
    refreshMessageItem(message, true);
}

void MessageBrowserMainPaneTreeWidget::refreshMessageItem(const bd::Message& message, bool keepTicks)
{
    QTreeWidgetItem* row = findMessageItem(message.message_id());
    // Unknown ids are ignored, as is a received copy that would replace the author's own row.
    if (row == nullptr || KeepsOwnRow(*row, message))
        return;
    // What the server holds now is the stored copy; after a save, ticks this
    // window has not saved yet stay on the working copy, for it to save.
    bd::Message edited = message;
    if (keepTicks && isMessageModified(row))
        *edited.mutable_message_security_descriptor() = Record(*row, EditedRecordRole).message_security_descriptor();
    {
        const QSignalBlocker blocker(this);
        // fillMessageItem sets both copies to the incoming record; the working copy is written
        // again only when the carried ticks differ, so the row stays marked as modified.
        fillMessageItem(*row, message);
        if (Permissions(edited) != Permissions(message))
            utils::SetItemRecord(*row, 0, EditedRecordRole, edited);
    }
    // The shown ticks follow the working copy, not the stored one.
    setPermissionStates(*row, edited);
    // A saved record carries no addressees: they change only through the
    // addressee requests, which forget the row's look-up.
    lookUpShownAddressees();
}

void MessageBrowserMainPaneTreeWidget::forgetAddressees(int messageId)
{
    // The To text stays as it is until the row is next looked up; no look-up is scheduled here.
    if (QTreeWidgetItem* row = findMessageItem(messageId))
        m_addresseesLookedUp.remove(row);
}

void MessageBrowserMainPaneTreeWidget::updateMessageItem(QTreeWidgetItem* item, int)
{
    // Called from the itemChanged handler with any level of row. The column argument is not used.
    QTreeWidgetItem* row = getTopLevelItem(item);
    if (row == nullptr || !HasRecord(*row, EditedRecordRole))
        return;
    QTreeWidgetItem* permissions = PermissionsRow(*row);
    if (permissions == nullptr)
        return;
    bd::Message edited = Record(*row, EditedRecordRole);
    MessageWriter writer(edited);
    // The whole working permission word is rebuilt from all nine ticks. The stored copy is left
    // alone, so the difference shows up in isMessageModified.
    for (std::size_t place = 0; place < PermissionRows.size(); ++place) {
        if (const QTreeWidgetItem* permission = PermissionRowOf(*permissions, place))
            writer.setPermission(PermissionRows[place].bit, permission->checkState(0) == Qt::Checked);
    }
    const QSignalBlocker blocker(this);
    utils::SetItemRecord(*row, 0, EditedRecordRole, edited);
}

void MessageBrowserMainPaneTreeWidget::moveMessageItem(const bd::Message& message)
{
    // The message is added or refreshed when its folder is this pane's folder, and removed
    // otherwise.
    if (MessageReader(message).folderId() == m_messageFolderId)
        addMessageItem(message);
    else
        removeMessageItem(message.message_id());
}

void MessageBrowserMainPaneTreeWidget::removeMessageItem(int messageId)
{
    QTreeWidgetItem* row = findMessageItem(messageId);
    if (row == nullptr)
        return;
    // The viewer is reset before the row goes away.
    emit resetMessageViewerPane();
    m_rows.remove(messageId);
    // The row's address leaves the look-up set before the row is deleted, for the same reason as
    // in clearRows.
    m_addresseesLookedUp.remove(row);
    delete row;
    clearSelection();
}

void MessageBrowserMainPaneTreeWidget::removeMessageFolderMessageItems(int messageFolderId)
{
    // When this pane's own folder goes, the pane falls back to the session user's message folder
    // and empties itself.
    if (m_messageFolderId == messageFolderId) {
        m_messageFolderId = SessionUser().user_message_folder_id();
        clearRows();
        emit resetMessageViewerPane();
        return;
    }
    // The ids are gathered first, because each removal deletes a row and shifts the topLevelItem
    // indexes.
    QList<int> ids;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = topLevelItem(i);
        if (HasRecord(*row, EditedRecordRole)) {
            const bd::Message edited = Record(*row, EditedRecordRole);
            if (MessageReader(edited).folderId() == messageFolderId)
                ids.append(edited.message_id());
        }
    }
    for (const int id : ids)
        removeMessageItem(id);
}

void MessageBrowserMainPaneTreeWidget::editMessage()
{
    // currentItem may be a Permissions or permission row; only a message row sends an edit
    // request.
    const QTreeWidgetItem* row = currentItem();
    // The editor saves the record whole: it starts from what the server
    // holds, never from ticks this window has not saved.
    if (row != nullptr && Tag(*row) == MessageRowTag && HasRecord(*row, StoredRecordRole))
        emit editMessage(Record(*row, StoredRecordRole));
}

void MessageBrowserMainPaneTreeWidget::deleteMessage()
{
    const QTreeWidgetItem* row = currentItem();
    // A deletion request carries the working copy.
    if (row != nullptr && Tag(*row) == MessageRowTag && HasRecord(*row, EditedRecordRole))
        emit deleteMessage(Record(*row, EditedRecordRole));
}

bool MessageBrowserMainPaneTreeWidget::isMessageModified(const QTreeWidgetItem* item, bd::Message& edited,
                                                         bd::Message& stored) const
{
    const QTreeWidgetItem* row = getTopLevelItem(item);
    // False when either copy is missing; edited and stored are then left untouched. Only the
    // permission words are compared, not subjects or other fields.
    if (row == nullptr || !HasRecord(*row, EditedRecordRole) || !HasRecord(*row, StoredRecordRole))
        return false;
    edited = Record(*row, EditedRecordRole);
    stored = Record(*row, StoredRecordRole);
    return Permissions(edited) != Permissions(stored);
}

bool MessageBrowserMainPaneTreeWidget::isMessageModified(const QTreeWidgetItem* item) const
{
    bd::Message edited;
    bd::Message stored;
    return isMessageModified(item, edited, stored);
}

bool MessageBrowserMainPaneTreeWidget::isMessageModified() const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (isMessageModified(topLevelItem(i)))
            return true;
    }
    return false;
}

// Subjects are appended to whatever the caller's list already holds, taken from each modified
// row's working copy.
bool MessageBrowserMainPaneTreeWidget::isMessageModified(QList<QString>& subjects) const
{
    bool modified = false;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        bd::Message edited;
        bd::Message stored;
        if (isMessageModified(topLevelItem(i), edited, stored)) {
            subjects.append(utils::FromUtf8(edited.message_subject()));
            modified = true;
        }
    }
    return modified;
}

void MessageBrowserMainPaneTreeWidget::handleOpenMessage(const bd::Message& message)
{
    QTreeWidgetItem* row = findMessageItem(message.message_id());
    // Only received unread messages change here.
    if (row == nullptr || !IsReceivedUnread(message))
        return;
    const QSignalBlocker blocker(this);
    SetWeight(*row, QFont::Normal);
    // The unread bit is cleared in both copies, so neither still marks the message unread.
    for (const int role : {EditedRecordRole, StoredRecordRole}) {
        if (!HasRecord(*row, role))
            continue;
        bd::Message copy = Record(*row, role);
        copy.set_message_user_properties(copy.message_user_properties() & ~1U);
        utils::SetItemRecord(*row, 0, role, copy);
    }
}

bool MessageBrowserMainPaneTreeWidget::lookUpAddressees(QTreeWidgetItem& row)
{
    // Each row is looked up at most once until its entry is forgotten; a row without a stored copy
    // is skipped.
    if (m_addresseesLookedUp.contains(&row) || !HasRecord(row, StoredRecordRole))
        return false;
    // The row is marked before the look-up, so a failure is not retried on the next pass.
    m_addresseesLookedUp.insert(&row);
    const QString to = FormatUserNames(
        SelectMessageUsers(Record(row, StoredRecordRole), bd::Message::TO, IncludeSessionUser));
    const QSignalBlocker blocker(this);
    row.setText(ToColumn, to);
    return true;
}

void MessageBrowserMainPaneTreeWidget::lookUpShownAddressees()
{
    // The flag is cleared first, so triggers raised during this pass can schedule another.
    m_lookUpScheduled = false;
    if (!isVisible() || topLevelItemCount() == 0)
        return;
    const int bottom = viewport()->height();
    bool lookedUp = false;
    // The walk starts at the row under the view's top-left pixel and follows indexBelow, which
    // also enters expanded children; those are skipped by their tag. It stops at the first row
    // whose top lies below the viewport.
    QModelIndex index = indexAt(QPoint(1, 1));
    while (index.isValid() && visualRect(index).top() < bottom) {
        if (QTreeWidgetItem* item = itemFromIndex(index)) {
            if (Tag(*item) == MessageRowTag)
                lookedUp = lookUpAddressees(*item) || lookedUp;
        }
        index = indexBelow(index);
    }
    // Columns are resized only when at least one row was filled in.
    if (lookedUp) {
        resizeColumnToContents(ToColumn);
        fitColumnsToView();
    }
}

void MessageBrowserMainPaneTreeWidget::scheduleAddresseeLookUp()
{
    if (m_lookUpScheduled)
        return;
    m_lookUpScheduled = true;
    // Repeated triggers in one event-loop pass, such as the many valueChanged signals of one
    // scroll, collapse into a single look-up on the next pass.
    QTimer::singleShot(0, this, &MessageBrowserMainPaneTreeWidget::lookUpShownAddressees);
}

void MessageBrowserMainPaneTreeWidget::lookUpAllAddressees()
{
    // Every listed row is looked up, under a wait cursor for the duration of the loop.
    utils::WaitCursor waitCursor(true);
    for (QTreeWidgetItem* row : std::as_const(m_rows))
        lookUpAddressees(*row);
    resizeColumnToContents(ToColumn);
    fitColumnsToView();
}

void MessageBrowserMainPaneTreeWidget::showEvent(QShowEvent* event)
{
    AbstractMainPaneTreeWidget::showEvent(event);
    // Rows listed before the window was laid out were fitted to no width.
    fitColumnsToView();
    scheduleAddresseeLookUp();
}

void MessageBrowserMainPaneTreeWidget::resizeEvent(QResizeEvent* event)
{
    AbstractMainPaneTreeWidget::resizeEvent(event);
    // A taller or shorter view shows a different set of rows.
    scheduleAddresseeLookUp();
}

void MessageBrowserMainPaneTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->position().toPoint();
    AbstractMainPaneTreeWidget::mousePressEvent(event);
}

void MessageBrowserMainPaneTreeWidget::keyPressEvent(QKeyEvent* event)
{
    if (utils::IsPlainEnter(*event) && currentItem() != nullptr) {
        // Plain Enter opens the current row and ends any held-arrow state before the tree sees the
        // key.
        event->accept();
        m_choiceHeld = false;
        emit rowOpened(currentItem());
        return;
    }
    const QTreeWidgetItem* before = currentItem();
    AbstractMainPaneTreeWidget::keyPressEvent(event);
    // Keys that leave the current row where it was emit nothing.
    if (currentItem() == nullptr || currentItem() == before)
        return;
    // Showing a row may ask the server: a held arrow passes rows by the
    // dozen and shows only the one it stops on.
    if (event->isAutoRepeat())
        m_choiceHeld = true;
    else
        emit currentRowChosen(currentItem());
}

void MessageBrowserMainPaneTreeWidget::keyReleaseEvent(QKeyEvent* event)
{
    AbstractMainPaneTreeWidget::keyReleaseEvent(event);
    // A held arrow emits one choice, on its real release. For example, holding Down past thirty
    // rows emits once for the row where it stops; std::exchange clears the flag so no later
    // release repeats it.
    if (event->isAutoRepeat() || !std::exchange(m_choiceHeld, false) || currentItem() == nullptr)
        return;
    emit currentRowChosen(currentItem());
}

void MessageBrowserMainPaneTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The tree's own handling would start drags of its own.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The pointer must move more than the platform drag distance plus 25 pixels; with a drag
    // distance of 10, that means more than 35 in Manhattan length.
    if ((event->position().toPoint() - m_dragStartPosition).manhattanLength() > QApplication::startDragDistance() + 25)
        performDrag();
}

void MessageBrowserMainPaneTreeWidget::performDrag()
{
    const QTreeWidgetItem* row = currentItem();
    // Only a message row with a working copy is dragged, and the drag carries that copy.
    if (row == nullptr || Tag(*row) != MessageRowTag || !HasRecord(*row, EditedRecordRole))
        return;
    utils::TransferMimeData* data = utils::MessageDragData(Record(*row, EditedRecordRole), this);
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap(QStringLiteral(":icons/32x32/mail.png")));
    // exec runs the drag until it ends, offering only a move.
    drag->exec(Qt::MoveAction);
}

void MessageBrowserMainPaneTreeWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The window offers its own actions as this pane's context menu.
    event->accept();
}

bool MessageBrowserMainPaneTreeWidget::acceptsDrag(const QDropEvent& event) const
{
    // Accepted only from a different message list of this program, proposing a move, with data in
    // the message transfer format.
    const MessageBrowserMainPaneTreeWidget* source = utils::MessageListSource(event);
    return source != nullptr && source != this && event.proposedAction() == Qt::MoveAction
        && event.mimeData() != nullptr && event.mimeData()->hasFormat(QLatin1String(utils::MessageTransferFormat));
}

void MessageBrowserMainPaneTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(*event))
        event->accept();
    else
        event->ignore();
}

void MessageBrowserMainPaneTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(*event))
        event->accept();
    else
        event->ignore();
}

void MessageBrowserMainPaneTreeWidget::dropEvent(QDropEvent* event)
{
    // Refused first, so every early return below leaves the drop declined.
    event->ignore();
    // Only another message list of this program moves a message here: bytes
    // any program offers under the format are no move the user made.
    if (!acceptsDrag(*event))
        return;
    const std::optional<bd::Message> message = utils::ParseMessageTransfer(event->mimeData());
    // A message already in this folder is not moved again.
    if (!message || MessageReader(*message).folderId() == m_messageFolderId)
        return;
    // The pane only asks for the move; no row is added here.
    emit moveMessage(*message, m_messageFolderId);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
