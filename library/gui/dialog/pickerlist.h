#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <QList>
#include <QListWidgetItem>
#include <QVariant>

#include "itemtype.h"
#include "opcode.h"

class QListWidget;
class QPushButton;
class QString;
class QWidget;

// One list of a picker together with the record ids its items carry, so that
// asking whether a record is listed is one look-up rather than a pass that
// copies every item's record. Every item goes in and out through here.
class PickerList
{
public:
    using IdOf = std::int32_t (*)(const QListWidgetItem&);

    PickerList(QListWidget* list, IdOf idOf);

    QListWidget* widget() const { return m_list; }
    bool contains(std::int32_t id) const { return m_counts.find(id) != m_counts.end(); }
    // The items listed and those a batch holds back.
    int count() const;

    // Holds back the items inserted while it lives and lists them all at
    // once, sorted once, instead of searching each one's place.
    class Batch
    {
    public:
        explicit Batch(PickerList& list);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PickerList& m_list;
    };

    void insert(QListWidgetItem* item);
    // Deletes the items without a selection report per item: the caller
    // follows the selection once afterwards, whatever the number of items.
    void erase(const QList<QListWidgetItem*>& items);
    void clear();

    // Puts a copy of every selected item into to, unless unique and to
    // lists its record already, then deletes the selected items here. The
    // copies share their records with the items. The number of copies put;
    // -1, doing nothing, when no item is selected.
    int moveSelected(PickerList& to, bool unique);

private:
    QList<QListWidgetItem*> selected() const;

    QListWidget* m_list;
    IdOf m_idOf;
    bool m_batching = false;
    QList<QListWidgetItem*> m_pending;
    // A record may be listed twice (a user given back who was also offered).
    std::unordered_map<std::int32_t, int> m_counts;
};

namespace picker {

// The id of the record an item carries under role, read in place; 0 when
// the item carries no such record or the record has no id.
template <class Record, std::int32_t (Record::*Id)() const, int Role>
std::int32_t RecordId(const QListWidgetItem& item)
{
    const QVariant value = item.data(Role);
    if (value.metaType() != QMetaType::fromType<Record>()) {
        return 0;
    }
    return (static_cast<const Record*>(value.constData())->*Id)();
}

// The session user's id, 0 when absent.
std::int32_t SessionUserId();
// The session user's home folder, 0 when absent.
std::int32_t SessionHomeFolderId();

// A picker's list: several items can be selected by clicking each, and the
// items stay sorted by their text.
QListWidget* MakeList(QWidget* parent, const char* name);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const char* icon);

// Enter in the list presses the button on the selected items, or on the
// current item when none is selected, so that a user who moves with the
// arrows (which select nothing here) takes what he stands on. While the list
// has the focus the button is the dialog's default, as Enter's target shows.
void PressWithEnter(QListWidget* list, QPushButton* button);

} // namespace picker
