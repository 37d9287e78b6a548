#pragma once

#include <memory>
#include <optional>
#include <string>

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"

class QTreeWidget;
class QTreeWidgetItem;

// A document or folder key drawn as a small subtree: the key row, and under
// it the Permissions, Days and Months groups with one check row per bit the
// user sees. Every pane that shows keys draws them through here; a pane says
// where its cells go and under which role its rows carry their tags.
namespace keyrows {

// The row tags of the key row and of the Permissions group, the same for
// both kinds of key.
inline constexpr int KeyRowTag = 0;
inline constexpr int ActiveStatusTag = 1;
inline constexpr int PermissionsTag = 2;

// The Days and Months group tags; their check rows follow them (Monday first,
// Sunday last; January to December).
inline constexpr int DocumentDaysTag = 15;
inline constexpr int DocumentMonthsTag = 23;
inline constexpr int FolderDaysTag = 5;
inline constexpr int FolderMonthsTag = 13;

// The catalogue texts of the group and check rows.
struct Labels;

struct Layout {
    int tagRole = 0;
    // The column of the Active check box, the Days and the Months groups.
    int activeColumn = 1;
    // -1: the pane has no such column.
    int revisionColumn = -1;
    int hoursColumn = -1;
    int regionColumn = -1;
    int durationColumn = -1;
    int expirationColumn = -1;
    // The name of the keyed document or folder.
    int objectNameColumn = -1;
    // The first column names who granted the key, not whom it was granted to.
    bool ownerName = false;
    // Check rows take no clicks: the pane shows keys it cannot change.
    bool readOnlyChecks = false;
    // Looked up once for a pane rather than 30 times for every key it
    // shows; without them each row looks its texts up itself.
    std::shared_ptr<const Labels> labels;
};

std::shared_ptr<const Labels> TranslatedLabels();

enum class Group { Permissions, Days, Months };

// The bit a check box of a key row stands for: a permission bit, or a bit
// of the active word (the Active box, a day or a month).
struct CheckBit {
    bool permission = false;
    unsigned bit = 0;
};

// Read from a row's tag in the column the tag sits in; nothing for the key
// row's name cell, the group rows and tags no row carries.
std::optional<CheckBit> DocumentCheckBit(int tag);
std::optional<CheckBit> FolderCheckBit(int tag);

// Writes the key into a row the caller created and empty: the row becomes
// the key row and receives its three collapsed groups. The font is left to
// the caller.
void Build(brel::data::DocumentKey const& key, QTreeWidgetItem* row, Layout const& layout);
void Build(brel::data::FolderKey const& key, QTreeWidgetItem* row, Layout const& layout);

// Brings a built key row in line with a changed key: its texts, its check
// boxes and its font; the name cell and the labels stay as built.
void Refresh(brel::data::DocumentKey const& key, QTreeWidgetItem* row, Layout const& layout);
void Refresh(brel::data::FolderKey const& key, QTreeWidgetItem* row, Layout const& layout);

// Opens (view) or closes the groups of one kind in the whole tree; opening
// also opens every key row, closing leaves the key rows open.
void ShowDocumentKeyGroup(QTreeWidget& tree, Group group, bool view, Layout const& layout);
void ShowFolderKeyGroup(QTreeWidget& tree, Group group, bool view, Layout const& layout);

} // namespace keyrows

// The pinned revision in the machine's local time, without fraction; empty
// for no revision, one that does not read, and the current-revision and
// open-start markers.
std::string documentRevision(brel::data::DocumentKey const& key);

// The key row's name bold, or struck out in normal weight when the key is of
// no use whatever the clock says; nothing else of the font changes.
void UpdateDocumentKeyTreeWidgetItemFont(brel::data::DocumentKey const& key, QTreeWidgetItem* row);
void UpdateFolderKeyTreeWidgetItemFont(brel::data::FolderKey const& key, QTreeWidgetItem* row);
