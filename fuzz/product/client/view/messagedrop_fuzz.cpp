// Bytes dropped on the message browser's panes as "brel/proto/Message", as
// any program may offer them. The first byte picks how they arrive: bit 0
// from a message list pane of this program (set) or from elsewhere, bit 1 a
// move (clear) or a copy, bit 2 onto the folder pane's root (clear) or its
// folder; the rest is the payload. Both panes read it through the one shared
// reader; a pane asks for a move exactly when the drop came from a message
// list of this program as a move, the payload is one whole message, and the
// message does not already lie in the target folder, and then it asks for
// that message as parsed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QDropEvent>
#include <QMimeData>

#include "documenttransfer.h"
#include "guiapplication.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagereader.h"
#include "messagetransfer.h"
#include "registry.h"

namespace {

namespace bd = brel::data;

constexpr int RootFolderId = 101;
constexpr int ArchiveFolderId = 102;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class MainProbe : public MessageBrowserMainPaneTreeWidget {
public:
    using MessageBrowserMainPaneTreeWidget::dropEvent;
};

class SideProbe : public MessageBrowserSidePaneTreeWidget {
public:
    using MessageBrowserSidePaneTreeWidget::dropEvent;
};

struct Panes {
    Panes()
    {
        bd::User user;
        user.set_user_id(1);
        user.set_user_message_folder_id(RootFolderId);
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
        side = std::make_unique<SideProbe>();
        main = std::make_unique<MainProbe>();
        otherList = std::make_unique<MessageBrowserMainPaneTreeWidget>();
        side->resize(300, 300);
        main->resize(300, 300);
        bd::MessageFolder archive;
        archive.set_message_folder_id(ArchiveFolderId);
        archive.set_message_folder_parent_id(RootFolderId);
        archive.set_message_folder_name("Archive");
        side->addMessageFolderItem(archive);
        side->showPane();
        main->resetPane(ArchiveFolderId);
    }

    std::unique_ptr<SideProbe> side;
    std::unique_ptr<MainProbe> main;
    std::unique_ptr<MessageBrowserMainPaneTreeWidget> otherList;
};

Panes& ThePanes()
{
    static Panes panes;
    return panes;
}

// What a drop on a pane decided: whether it was accepted and the move it
// asked for.
struct Decision {
    bool accepted = false;
    int moves = 0;
    bd::Message message;
    int folderId = 0;
};

template <class Pane>
Decision Drop(Pane& pane, const QPoint& at, Qt::DropAction action, const QMimeData& data)
{
    Decision decision;
    const auto connection = QObject::connect(&pane, &Pane::moveMessage, [&](const bd::Message& message, int folderId) {
        ++decision.moves;
        decision.message = message;
        decision.folderId = folderId;
    });
    QDropEvent event(at, action, &data, Qt::LeftButton, Qt::NoModifier);
    pane.dropEvent(&event);
    QObject::disconnect(connection);
    decision.accepted = event.isAccepted();
    return decision;
}

void CheckDecision(const Decision& decision, bool mayMove, const std::optional<bd::Message>& parsed, int target)
{
    const bool moves = mayMove && parsed && MessageReader(*parsed).folderId() != target;
    Check(decision.accepted == moves);
    Check(decision.moves == (moves ? 1 : 0));
    if (moves) {
        Check(decision.folderId == target);
        Check(decision.message.SerializeAsString() == parsed->SerializeAsString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::EnsureGuiApplication();
    Panes& panes = ThePanes();
    const bool fromList = (data[0] & 1U) != 0;
    const Qt::DropAction action = (data[0] & 2U) == 0 ? Qt::MoveAction : Qt::CopyAction;
    const bool ontoArchive = (data[0] & 4U) != 0;
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    // From elsewhere the data has no source in this program.
    std::unique_ptr<QMimeData> mime = fromList ? std::make_unique<utils::TransferMimeData>(panes.otherList.get())
                                               : std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(utils::MessageTransferFormat), payload);

    const std::optional<bd::Message> parsed = utils::ParseMessageTransfer(mime.get());
    if (parsed) {
        bd::Message again;
        const std::string bytes = parsed->SerializeAsString();
        Check(again.ParseFromString(bytes));
        Check(again.SerializeAsString() == bytes);
    }
    const bool mayMove = fromList && action == Qt::MoveAction;

    QTreeWidgetItem* target = ontoArchive ? panes.side->rootItem()->child(0) : panes.side->rootItem();
    const QPoint onTarget = panes.side->visualItemRect(target).center();
    CheckDecision(Drop(*panes.side, onTarget, action, *mime), mayMove, parsed,
                  ontoArchive ? ArchiveFolderId : RootFolderId);
    CheckDecision(Drop(*panes.main, QPoint(150, 150), action, *mime), mayMove, parsed, ArchiveFolderId);
    return 0;
}
