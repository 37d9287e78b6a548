/*
 * Builds and refreshes the tree rows that show one document or folder key: the key row's cells
 * plus three child groups, for permissions, days and months, each with one check row per bit. Both
 * key types share one path: a Kind picks the permission table, the group tags and the labels,
 * while templates read the key through its reader. Build makes the children once; Refresh rewrites
 * cells and check states in place, finding each group by its position and tag. Tags stored under
 * layout.tagRole let CheckBitOf map a check row back to its key bit and let ShowGroup expand or
 * fold one group across a whole tree.
 */
#include "keyrows.h"

#include <span>
#include <type_traits>
#include <vector>

#include <QFont>
#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "activebits.h"
#include "dbtimestamp.h"
#include "documentkeyreader.h"
#include "folderkeyreader.h"
#include "linguist.h"
#include "utils.h"

namespace keyrows {

namespace {

// label is a catalogue key, tag is stored on the check row, and bit is the key's permission bit
// that the row shows.
struct CheckRow {
    const char* label;
    int tag;
    unsigned bit;
};

// Search comes last although its bit lies between Update and the clipboard
// bits; bits 2 to 5 have no row.
constexpr CheckRow DocumentPermissionRows[] = {
    {"View", 3, DocumentKeyProxy::PermissionViewDocumentContents},
    {"Update", 4, DocumentKeyProxy::PermissionUpdateDocument},
    {"CopyFromClipboard", 9, DocumentKeyProxy::PermissionCopyDocumentContentsFromClipboard},
    {"CopyToClipboard", 10, DocumentKeyProxy::PermissionCopyDocumentContentsToClipboard},
    {"ExportToTextFile", 11, DocumentKeyProxy::PermissionExportDocumentContentsToTextFile},
    {"ExportToPdfFile", 12, DocumentKeyProxy::PermissionExportDocumentContentsToPdfFile},
    {"Print", 13, DocumentKeyProxy::PermissionPrintDocumentContents},
    {"Search", 14, DocumentKeyProxy::PermissionSearchDocumentContents},
};

// The folder tags 3 and 4 are the same numbers as the document's View and Update, so a tag only
// has a meaning together with its Kind.
constexpr CheckRow FolderPermissionRows[] = {
    {"View", 3, FolderKeyProxy::PermissionViewFolderContents},
    {"Search", 4, FolderKeyProxy::PermissionSearchFolderContents},
};

// The week starts on Monday in the tree; the bits start with Sunday.
struct DayRow {
    const char* label;
    unsigned bit;
};
// Index i gives the tag daysTag + 1 + i; for example, Wednesday at index 2 gets daysTag + 3.
constexpr DayRow DayRows[] = {
    {"Monday", proxybits::ActiveMonday},       {"Tuesday", proxybits::ActiveTuesday},
    {"Wednesday", proxybits::ActiveWednesday}, {"Thursday", proxybits::ActiveThursday},
    {"Friday", proxybits::ActiveFriday},       {"Saturday", proxybits::ActiveSaturday},
    {"Sunday", proxybits::ActiveSunday},
};

// Index month - 1; each month's active bit is its own number, 1 to 12.
constexpr const char* MonthLabels[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

} // namespace

// Translated once per instance and shared through a pointer, so that many rows can use the same
// texts.
struct Labels {
    QString permissions = Linguist::tr("Permissions");
    QString days = Linguist::tr("Days");
    QString months = Linguist::tr("Months");
    std::vector<QString> documentPermissions = Translated(DocumentPermissionRows);
    std::vector<QString> folderPermissions = Translated(FolderPermissionRows);
    std::vector<QString> dayNames = Translated(DayRows);
    std::vector<QString> monthNames = Translated(MonthLabels);

private:
    // Accepts both plain string tables such as MonthLabels and row tables; each text keeps its
    // row's index, which BuildRows relies on.
    template <class Row, std::size_t Size>
    static std::vector<QString> Translated(const Row (&rows)[Size])
    {
        std::vector<QString> texts;
        texts.reserve(Size);
        for (const Row& row : rows) {
            // Some labels are also menu entries and carry their mnemonic.
            if constexpr (std::is_pointer_v<Row>)
                texts.push_back(utils::WithoutMnemonic(Linguist::tr(row)));
            else
                texts.push_back(utils::WithoutMnemonic(Linguist::tr(row.label)));
        }
        return texts;
    }
};

std::shared_ptr<const Labels> TranslatedLabels()
{
    // A new set on each call; a caller can keep one in Layout so that rows are not translated one
    // by one.
    return std::make_shared<const Labels>();
}

namespace {

struct Kind {
    std::span<const CheckRow> permissions;
    int daysTag;
    int monthsTag;
    // Picks the Labels vector that matches the kind's permission table.
    std::vector<QString> Labels::*permissionLabels;
};

constexpr Kind DocumentKind{DocumentPermissionRows, DocumentDaysTag, DocumentMonthsTag, &Labels::documentPermissions};
constexpr Kind FolderKind{FolderPermissionRows, FolderDaysTag, FolderMonthsTag, &Labels::folderPermissions};

const QIcon& KeyIcon()
{
    // One picture for every key row of every pane.
    static const QIcon icon(QStringLiteral(":icons/32x32/key.png"));
    return icon;
}

Qt::CheckState CheckState(bool set)
{
    return set ? Qt::Checked : Qt::Unchecked;
}

// False when the cell has no data, holds something that is not an int, or holds another tag.
bool HasTag(const QTreeWidgetItem* row, int column, int tagRole, int tag)
{
    const QVariant value = row->data(column, tagRole);
    bool converts = false;
    const int found = value.toInt(&converts);
    return value.isValid() && converts && found == tag;
}

void SetText(QTreeWidgetItem* row, int column, const std::string& text)
{
    // A negative column means the layout has no such column, so the text is skipped.
    if (column >= 0)
        row->setText(column, QString::fromStdString(text));
}

template <class Reader>
bool PermissionBit(const Reader& reader, unsigned bit)
{
    // The table's raw bit becomes the reader's own enum type.
    return reader.permission(static_cast<typename Reader::Permission>(bit));
}

template <class Reader>
bool ActiveBit(const Reader& reader, unsigned bit)
{
    return reader.active(static_cast<typename Reader::Active>(bit));
}

// The cells a changed key may alter: everything on the key row but the name.
template <class Reader>
void WriteCells(const Reader& reader, const std::string& revision, QTreeWidgetItem* row, const Layout& layout)
{
    SetText(row, layout.revisionColumn, revision);
    SetText(row, layout.hoursColumn, reader.activeHoursDisplay());
    SetText(row, layout.regionColumn, reader.activeRegion());
    SetText(row, layout.durationColumn, reader.sessionDurationDisplay());
    SetText(row, layout.expirationColumn, reader.expirationDateDisplay());
    // The active column's check shows the key's ActiveStatus bit.
    row->setCheckState(layout.activeColumn, CheckState(ActiveBit(reader, proxybits::ActiveStatus)));
}

QTreeWidgetItem* NewRow(int column, int tag, const QString& label, const Layout& layout)
{
    // The row is made without a parent; the caller adds it to the tree.
    auto* row = new QTreeWidgetItem();
    row->setData(column, layout.tagRole, tag);
    row->setText(column, label);
    return row;
}

QTreeWidgetItem* NewCheckRow(int column, int tag, const QString& label, bool set, const Layout& layout)
{
    QTreeWidgetItem* row = NewRow(column, tag, label, layout);
    row->setCheckState(column, CheckState(set));
    // Clearing every flag makes the check disabled, unselectable and impossible to tick.
    if (layout.readOnlyChecks)
        row->setFlags(Qt::NoItemFlags);
    return row;
}

template <class Reader>
void BuildRows(const Reader& reader, const Kind& kind, const std::string& objectName, const std::string& revision,
               QTreeWidgetItem* row, const Layout& layout)
{
    // layout.ownerName decides whether the row shows the key's owner or its user.
    const std::string name =
        layout.ownerName ? reader.ownerDisplayNameAlphabetical() : reader.userDisplayNameAlphabetical();
    row->setText(0, QString::fromStdString(name));
    row->setIcon(0, KeyIcon());
    // The key row is tagged in column 0 and its active check in the active column; CheckBitOf maps
    // ActiveStatusTag to that bit.
    row->setData(0, layout.tagRole, KeyRowTag);
    row->setData(layout.activeColumn, layout.tagRole, ActiveStatusTag);
    SetText(row, layout.objectNameColumn, objectName);
    WriteCells(reader, revision, row, layout);

    // Own labels are made only when the layout has none; the shared pointer keeps them alive until
    // the function returns.
    const std::shared_ptr<const Labels> ownLabels = layout.labels ? nullptr : TranslatedLabels();
    const Labels& labels = layout.labels ? *layout.labels : *ownLabels;

    // Each group is filled before it joins the tree, so a pane that already
    // holds the key row hears of every group once, not of every check row.
    QTreeWidgetItem* permissions = NewRow(0, PermissionsTag, labels.permissions, layout);
    QList<QTreeWidgetItem*> checks;
    const std::vector<QString>& permissionLabels = labels.*kind.permissionLabels;
    for (std::size_t i = 0; i < kind.permissions.size(); ++i) {
        const CheckRow& check = kind.permissions[i];
        // The permission labels are indexed the same way as kind.permissions.
        checks.append(NewCheckRow(0, check.tag, permissionLabels[i], PermissionBit(reader, check.bit), layout));
    }
    permissions->addChildren(checks);

    const int active = layout.activeColumn;
    QTreeWidgetItem* days = NewRow(active, kind.daysTag, labels.days, layout);
    checks.clear();
    for (std::size_t i = 0; i < std::size(DayRows); ++i) {
        checks.append(NewCheckRow(active, kind.daysTag + 1 + static_cast<int>(i), labels.dayNames[i],
                                  ActiveBit(reader, DayRows[i].bit), layout));
    }
    days->addChildren(checks);

    QTreeWidgetItem* months = NewRow(active, kind.monthsTag, labels.months, layout);
    checks.clear();
    for (unsigned month = 1; month <= 12; ++month) {
        // The tag is monthsTag + month; for example, March gets monthsTag + 3 and bit 3.
        checks.append(NewCheckRow(active, kind.monthsTag + static_cast<int>(month), labels.monthNames[month - 1],
                                  ActiveBit(reader, month), layout));
    }
    months->addChildren(checks);

    // The groups become children 0, 1 and 2 in this order, which RefreshRows relies on; each call
    // appends another set, so it runs once per key row.
    row->addChildren({permissions, days, months});
}

template <class Reader>
void RefreshRows(const Reader& reader, const Kind& kind, const std::string& revision, QTreeWidgetItem* row,
                 const Layout& layout)
{
    WriteCells(reader, revision, row, layout);
    const int active = layout.activeColumn;
    // Each group is touched only when it sits at its index with its tag, so a row without children
    // has only its cells rewritten; every loop stops at whichever is shorter, the row's children
    // or the table.
    if (row->childCount() > 0 && HasTag(row->child(0), 0, layout.tagRole, PermissionsTag)) {
        QTreeWidgetItem* permissions = row->child(0);
        for (int i = 0; i < permissions->childCount() && i < static_cast<int>(kind.permissions.size()); ++i)
            permissions->child(i)->setCheckState(0, CheckState(PermissionBit(reader, kind.permissions[i].bit)));
    }
    if (row->childCount() > 1 && HasTag(row->child(1), active, layout.tagRole, kind.daysTag)) {
        QTreeWidgetItem* days = row->child(1);
        for (int i = 0; i < days->childCount() && i < static_cast<int>(std::size(DayRows)); ++i)
            days->child(i)->setCheckState(active, CheckState(ActiveBit(reader, DayRows[i].bit)));
    }
    if (row->childCount() > 2 && HasTag(row->child(2), active, layout.tagRole, kind.monthsTag)) {
        QTreeWidgetItem* months = row->child(2);
        for (int i = 0; i < months->childCount() && i < 12; ++i)
            months->child(i)->setCheckState(active, CheckState(ActiveBit(reader, static_cast<unsigned>(i + 1))));
    }
}

void ApplyFont(bool inactive, QTreeWidgetItem* row)
{
    // Only column 0 changes: an inactive key is normal weight and struck out, an active one is
    // bold.
    QFont font = row->font(0);
    font.setWeight(inactive ? QFont::Normal : QFont::Bold);
    font.setStrikeOut(inactive);
    row->setFont(0, font);
}

void ShowGroup(QTreeWidgetItem* row, int column, int groupTag, bool view, int tagRole)
{
    // Showing a group first expands its top-level key row so the group can be seen; hiding a group
    // leaves the key row expanded.
    if (view && row->parent() == nullptr)
        row->setExpanded(true);
    // Every row at any depth that holds the group's tag follows view.
    if (HasTag(row, column, tagRole, groupTag))
        row->setExpanded(view);
    for (int i = 0; i < row->childCount(); ++i)
        ShowGroup(row->child(i), column, groupTag, view, tagRole);
}

void ShowGroup(QTreeWidget& tree, const Kind& kind, Group group, bool view, const Layout& layout)
{
    // The permissions group is tagged in column 0; days and months are tagged in the active
    // column.
    int tag = PermissionsTag;
    int column = 0;
    if (group == Group::Days) {
        tag = kind.daysTag;
        column = layout.activeColumn;
    } else if (group == Group::Months) {
        tag = kind.monthsTag;
        column = layout.activeColumn;
    }
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        ShowGroup(tree.topLevelItem(i), column, tag, view, layout.tagRole);
}

std::optional<CheckBit> CheckBitOf(const Kind& kind, int tag)
{
    // ActiveStatus is checked first, then the permission tags, then days and months; the bool in
    // CheckBit is true only for permission bits.
    if (tag == ActiveStatusTag)
        return CheckBit{false, proxybits::ActiveStatus};
    for (const CheckRow& check : kind.permissions) {
        if (check.tag == tag)
            return CheckBit{true, check.bit};
    }
    // For example, with daysTag + 7 the day index is 6, which is Sunday.
    const int day = tag - kind.daysTag - 1;
    if (day >= 0 && day < static_cast<int>(std::size(DayRows)))
        return CheckBit{false, DayRows[day].bit};
    // For example, monthsTag + 12 gives bit 12, December.
    const int month = tag - kind.monthsTag;
    if (month >= 1 && month <= 12)
        return CheckBit{false, static_cast<unsigned>(month)};
    return std::nullopt;
}

} // namespace

std::optional<CheckBit> DocumentCheckBit(int tag)
{
    return CheckBitOf(DocumentKind, tag);
}

std::optional<CheckBit> FolderCheckBit(int tag)
{
    return CheckBitOf(FolderKind, tag);
}

void Build(brel::data::DocumentKey const& key, QTreeWidgetItem* row, Layout const& layout)
{
    const DocumentKeyReader reader(key);
    // The document's revision goes into its column, shown in local time.
    BuildRows(reader, DocumentKind, reader.documentName(), documentRevision(key), row, layout);
}

void Build(brel::data::FolderKey const& key, QTreeWidgetItem* row, Layout const& layout)
{
    const FolderKeyReader reader(key);
    // Folder keys have no revision, so that column gets an empty text.
    BuildRows(reader, FolderKind, reader.folderName(), std::string(), row, layout);
}

void Refresh(brel::data::DocumentKey const& key, QTreeWidgetItem* row, Layout const& layout)
{
    RefreshRows(DocumentKeyReader(key), DocumentKind, documentRevision(key), row, layout);
    // The font follows the key's inactive state after every refresh.
    UpdateDocumentKeyTreeWidgetItemFont(key, row);
}

void Refresh(brel::data::FolderKey const& key, QTreeWidgetItem* row, Layout const& layout)
{
    RefreshRows(FolderKeyReader(key), FolderKind, std::string(), row, layout);
    UpdateFolderKeyTreeWidgetItemFont(key, row);
}

void ShowDocumentKeyGroup(QTreeWidget& tree, Group group, bool view, Layout const& layout)
{
    ShowGroup(tree, DocumentKind, group, view, layout);
}

void ShowFolderKeyGroup(QTreeWidget& tree, Group group, bool view, Layout const& layout)
{
    ShowGroup(tree, FolderKind, group, view, layout);
}

} // namespace keyrows

std::string documentRevision(brel::data::DocumentKey const& key)
{
    const std::string stored = DocumentKeyReader(key).documentRevision();
    // An empty stored revision stays empty; any other value is turned into a local RFC-style
    // string.
    if (stored.empty())
        return {};
    return DbTimestamp(stored).toLocalRfcStringExcMinMax(nullptr);
}

void UpdateDocumentKeyTreeWidgetItemFont(brel::data::DocumentKey const& key, QTreeWidgetItem* row)
{
    keyrows::ApplyFont(DocumentKeyReader(key).inactive(), row);
}

void UpdateFolderKeyTreeWidgetItemFont(brel::data::FolderKey const& key, QTreeWidgetItem* row)
{
    keyrows::ApplyFont(FolderKeyReader(key).inactive(), row);
}
