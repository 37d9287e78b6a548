/*
 * Implements PickerList, which pairs a QListWidget with a per-id count map that insert, erase and
 * clear keep in step. A Batch defers insertions so they are listed and sorted once, and
 * moveSelected copies selected items into another list under a batch before erasing them here. An
 * event filter lets Enter in a picker list click its button. Helper functions build the lists and
 * buttons and read the session user from the Registry singleton.
 */
#include "pickerlist.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

#include "registry.h"
#include "utils.h"

PickerList::PickerList(QListWidget* list, IdOf idOf)
    : m_list(list)
    , m_idOf(idOf)
{
}

int PickerList::count() const
{
    // Pending items already count in m_counts, so contains and count agree while a batch is open.
    return m_list->count() + static_cast<int>(m_pending.size());
}

PickerList::Batch::Batch(PickerList& list)
    : m_list(list)
{
    m_list.m_batching = true;
}

PickerList::Batch::~Batch()
{
    PickerList& list = m_list;
    list.m_batching = false;
    if (list.m_pending.isEmpty())
        return;
    QListWidget* widget = list.m_list;
    const bool wasEmpty = widget->count() == 0;
    // Sorting stays off while items are added, so each addItem appends instead of searching for
    // its place. It is turned back on afterwards, and a list that already had items is sorted once
    // in full.
    widget->setSortingEnabled(false);
    if (wasEmpty) {
        // Into an empty list the items go in their final order, sorted here
        // by their text read once each, as the list compares it.
        std::vector<std::pair<QString, QListWidgetItem*>> keyed;
        keyed.reserve(static_cast<std::size_t>(list.m_pending.size()));
        for (QListWidgetItem* item : std::as_const(list.m_pending))
            keyed.emplace_back(item->text(), item);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        for (const auto& [text, item] : keyed)
            widget->addItem(item);
    } else {
        for (QListWidgetItem* item : std::as_const(list.m_pending))
            widget->addItem(item);
    }
    list.m_pending.clear();
    widget->setSortingEnabled(true);
    if (!wasEmpty)
        widget->sortItems(Qt::AscendingOrder);
}

int PickerList::moveSelected(PickerList& to, bool unique)
{
    const QList<QListWidgetItem*> items = selected();
    if (items.isEmpty())
        return -1;
    int moved = 0;
    {
        // The batch ends at the closing brace, which lists the copies before the selected items
        // are deleted below.
        const Batch batch(to);
        for (const QListWidgetItem* item : items) {
            // contains sees ids inserted earlier in this loop. When two selected items carry id 7
            // and unique is set, only the first is copied, yet both are erased.
            if (!unique || !to.contains(m_idOf(*item))) {
                to.insert(item->clone());
                ++moved;
            }
        }
    }
    erase(items);
    return moved;
}

QList<QListWidgetItem*> PickerList::selected() const
{
    return m_list->selectedItems();
}

void PickerList::insert(QListWidgetItem* item)
{
    // Each insertion raises the id's count, whether the item is listed now or held back: two items
    // with id 7 give a count of 2.
    ++m_counts[m_idOf(*item)];
    if (m_batching)
        m_pending.append(item);
    else
        m_list->addItem(item);
}

void PickerList::erase(const QList<QListWidgetItem*>& items)
{
    const QSignalBlocker blocker(m_list);
    // Taking every item at once is one model reset instead of one removal
    // (and one selection update) per row.
    if (items.size() == m_list->count()) {
        m_list->clear();
        m_counts.clear();
        return;
    }
    for (QListWidgetItem* item : items) {
        const auto counted = m_counts.find(m_idOf(*item));
        // An id missing from the map is skipped. The entry is removed only when its count reaches
        // zero, so the id stays contained while another item carries it.
        if (counted != m_counts.end() && --counted->second == 0) {
            m_counts.erase(counted);
        }
        // Deleting a QListWidgetItem also takes it out of its list widget.
        delete item;
    }
}

void PickerList::clear()
{
    m_list->clear();
    m_counts.clear();
}

namespace {

class EnterPresses : public QObject
{
public:
    // Parented to the list, the filter is destroyed with it. The QPointer members become null if a
    // button is deleted first, which eventFilter checks.
    EnterPresses(QListWidget* list, QPushButton* button)
        : QObject(list)
        , m_list(list)
        , m_button(button)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list || m_button == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            takeDefault();
            return false;
        case QEvent::FocusOut:
            giveDefaultBack();
            return false;
        case QEvent::KeyPress:
            return press(*static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    void takeDefault()
    {
        if (m_button->isDefault())
            return;
        m_previous.clear();
        // Remembers the last default push button in the window, if any, so that giveDefaultBack
        // can restore it.
        for (QPushButton* button : m_button->window()->findChildren<QPushButton*>()) {
            if (button->isDefault())
                m_previous = button;
        }
        m_button->setDefault(true);
    }

    void giveDefaultBack()
    {
        // The host may have chosen another default meanwhile (a wizard does
        // as its pages complete): that one stays.
        if (!m_button->isDefault())
            return;
        m_button->setDefault(false);
        if (m_previous != nullptr)
            m_previous->setDefault(true);
    }

    bool press(const QKeyEvent& key)
    {
        if (!utils::IsPlainEnter(key))
            return false;
        // Selecting the current item first makes it what the button's slot finds selected.
        if (m_list->selectedItems().isEmpty() && m_list->currentItem() != nullptr)
            m_list->currentItem()->setSelected(true);
        if (m_button->isEnabled())
            m_button->click();
        // Never the dialog's OK instead: the user meant the list.
        return true;
    }

    QListWidget* m_list;
    QPointer<QPushButton> m_button;
    QPointer<QPushButton> m_previous;
};

} // namespace

namespace picker {

void PressWithEnter(QListWidget* list, QPushButton* button)
{
    list->installEventFilter(new EnterPresses(list, button));
}

std::int32_t SessionUserId()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id();
}

std::int32_t SessionHomeFolderId()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_folder_id();
}

QListWidget* MakeList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // MultiSelection lets a click toggle an item's selection without a modifier key.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setSortingEnabled(true);
    list->sortItems(Qt::AscendingOrder);
    return list;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const char* icon)
{
    auto* button = new QPushButton(QIcon(QString::fromLatin1(icon)), text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace picker
