// A message dragged between the message browser's panes, decided on
// synthesized events: what a pane accepts while the drag hovers and which
// move a drop asks the window for. Only a message list pane of this program
// starts a move; a drop from anywhere else is refused, whatever it carries.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWidget>

#include "documenttransfer.h"
#include "itemtype.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagetransfer.h"
#include "registry.h"

namespace {

namespace bd = brel::data;

constexpr int RootFolderId = 101;
constexpr int ArchiveFolderId = 102;

// Makes the pane's protected drag handlers public, so each case can hand a synthesized event
// straight to the pane without a real drag loop.
class MainProbe : public MessageBrowserMainPaneTreeWidget {
public:
    using MessageBrowserMainPaneTreeWidget::dragEnterEvent;
    using MessageBrowserMainPaneTreeWidget::dragMoveEvent;
    using MessageBrowserMainPaneTreeWidget::dropEvent;
};

// The same for the folder pane, whose handlers are likewise called directly with built events.
class SideProbe : public MessageBrowserSidePaneTreeWidget {
public:
    using MessageBrowserSidePaneTreeWidget::dragEnterEvent;
    using MessageBrowserSidePaneTreeWidget::dragMoveEvent;
    using MessageBrowserSidePaneTreeWidget::dropEvent;
};

enum class Pane { Main, Side };
// OtherList is a second list pane, ThisPane is the pane receiving the events, NoWidget gives plain
// mime data with no source widget, and OtherTree is an ordinary tree widget that is no message
// list.
enum class Source { OtherList, ThisPane, NoWidget, OtherTree };
// Own: the user's own message in his root folder. Received: a copy he
// received and filed in the archive, whose author's folder happens to carry
// the root folder's number.
enum class Payload { Own, Received, Garbage, Empty, Text };
// Only the folder pane uses the target, to choose the item under the drop point; the list pane is
// always hit at its centre.
enum class Target { Root, Archive, Free };

// enterAccepted is checked against both the enter and the move event, because hovering must answer
// as entering did; dropAccepted is checked against the drop alone.
struct DropCase {
    const char* name;
    Pane pane;
    Source source;
    Payload payload;
    Qt::DropAction action;
    Target target;
    bool enterAccepted;
    bool dropAccepted;
    int movedTo;  // 0: no move asked for
};

// Lets a failure report show the case's name instead of the bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.name;
}

// Both payloads share id 3001, subject and folder 101; only the author and the recipient fields
// differ, so a test can rebuild the exact dragged message and compare it with what a move signal
// carries.
bd::Message Message(Payload payload)
{
    bd::Message message;
    message.set_message_id(3001);
    // Author 1 is the user the fixture puts in the registry, so Own is his own message; Received
    // has author 2.
    message.set_message_user_id(payload == Payload::Own ? 1 : 2);
    message.set_message_folder_id(RootFolderId);
    message.set_message_subject("Moved");
    // The recipient's folder is 102 while the author's folder stays 101, so the cases expect root
    // (101) to be accepted and the archive (102) refused, which holds only if the pane compares
    // the recipient's folder.
    if (payload == Payload::Received) {
        message.set_message_user_is_recipient(true);
        message.set_message_user_message_folder_id(ArchiveFolderId);
    }
    return message;
}

class MessagePaneDragDrop : public ::testing::TestWithParam<DropCase> {
protected:
    // The registry holds user 1 with root folder 101 before any pane is created, and the
    // destructor clears it so no case inherits another's user.
    MessagePaneDragDrop()
    {
        bd::User user;
        user.set_user_id(1);
        user.set_user_message_folder_id(RootFolderId);
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
        m_side = std::make_unique<SideProbe>();
        m_main = std::make_unique<MainProbe>();
        m_otherList = std::make_unique<MessageBrowserMainPaneTreeWidget>();
    }

    ~MessagePaneDragDrop() override { ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear(); }

    // Both panes get a fixed 300 by 300 size, so the points below fall inside them and item
    // rectangles are laid out.
    void SetUp() override
    {
        m_side->resize(300, 300);
        m_main->resize(300, 300);
        bd::MessageFolder archive;
        archive.set_message_folder_id(ArchiveFolderId);
        archive.set_message_folder_parent_id(RootFolderId);
        archive.set_message_folder_name("Archive");
        // The archive is filed under the root folder, giving the folder pane two items: the root
        // and its first child.
        m_side->addMessageFolderItem(archive);
        m_side->showPane();
        // The list pane shows the archive, so a drop on it asks for folder 102, and a received
        // message already filed there is refused.
        m_main->resetPane(ArchiveFolderId);
    }

    // For the folder pane this returns the centre of the chosen item, or a point near the bottom
    // that the free space case expects to hit no item.
    QPoint point() const
    {
        if (GetParam().pane == Pane::Main)
            return {150, 150};
        switch (GetParam().target) {
        case Target::Root: return m_side->visualItemRect(m_side->rootItem()).center();
        case Target::Archive: return m_side->visualItemRect(m_side->rootItem()->child(0)).center();
        case Target::Free: return {150, 280};
        }
        // Reached only for a value outside the enum; it keeps every path returning.
        return {};
    }

    // The source widget is wrapped in the transfer mime type, because the panes decide by where a
    // drag came from as well as by what it carries.
    std::unique_ptr<QMimeData> data()
    {
        QWidget* source = nullptr;
        switch (GetParam().source) {
        case Source::OtherList: source = m_otherList.get(); break;
        case Source::ThisPane:
            // The cast gives both arms of the conditional one pointer type.
            source = GetParam().pane == Pane::Main ? static_cast<QWidget*>(m_main.get()) : m_side.get();
            break;
        case Source::OtherTree: source = &m_otherTree; break;
        case Source::NoWidget: break;
        }
        // A drag from another program has no source in this one: plain data.
        std::unique_ptr<QMimeData> mime = source != nullptr ? std::make_unique<utils::TransferMimeData>(source)
                                                            : std::make_unique<QMimeData>();
        const QString format = QString::fromLatin1(utils::MessageTransferFormat);
        switch (GetParam().payload) {
        case Payload::Own:
        case Payload::Received: {
            const std::string bytes = Message(GetParam().payload).SerializeAsString();
            mime->setData(format, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            break;
        }
        // Three bytes under the right format, which the cases expect to fail parsing at the drop
        // while still passing the enter check.
        case Payload::Garbage: mime->setData(format, QByteArray("\xff\xff\x01", 3)); break;
        // The format is present with no bytes, so only parsing can refuse it.
        case Payload::Empty: mime->setData(format, QByteArray()); break;
        // Text leaves the transfer format out entirely, so the cases expect refusal already on
        // enter.
        case Payload::Text: mime->setText(QStringLiteral("Moved")); break;
        }
        return mime;
    }

    // The type is matched exactly rather than by inheritance: an enter event is also a move event
    // and a move event also a drop event, so a base check would send each event to the wrong
    // handler.
    template <class Event>
    void deliver(Event& event)
    {
        const bool main = GetParam().pane == Pane::Main;
        if constexpr (std::is_same_v<Event, QDragEnterEvent>) {
            main ? m_main->dragEnterEvent(&event) : m_side->dragEnterEvent(&event);
        } else if constexpr (std::is_same_v<Event, QDragMoveEvent>) {
            main ? m_main->dragMoveEvent(&event) : m_side->dragMoveEvent(&event);
        } else {
            main ? m_main->dropEvent(&event) : m_side->dropEvent(&event);
        }
    }

    std::unique_ptr<SideProbe> m_side;
    std::unique_ptr<MainProbe> m_main;
    std::unique_ptr<MessageBrowserMainPaneTreeWidget> m_otherList;
    QTreeWidget m_otherTree;
};

// The three events share one mime object and one point, in the order a real drag produces them.
TEST_P(MessagePaneDragDrop, AsksForAMoveOnlyForAMessageFromAListPaneOfThisProgram)
{
    const DropCase& c = GetParam();
    const std::unique_ptr<QMimeData> mime = data();
    const QPoint at = point();
    // Spies on both panes catch a move signal from the wrong pane as well as from the right one.
    QSignalSpy mainMoves(m_main.get(), &MessageBrowserMainPaneTreeWidget::moveMessage);
    QSignalSpy sideMoves(m_side.get(), &MessageBrowserSidePaneTreeWidget::moveMessage);

    QDragEnterEvent enter(at, c.action, mime.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(enter);
    EXPECT_EQ(enter.isAccepted(), c.enterAccepted);
    QDragMoveEvent move(at, c.action, mime.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(move);
    EXPECT_EQ(move.isAccepted(), c.enterAccepted);
    QDropEvent drop(at, c.action, mime.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(drop);
    EXPECT_EQ(drop.isAccepted(), c.dropAccepted);

    QSignalSpy& moves = c.pane == Pane::Main ? mainMoves : sideMoves;
    // The pane that is not under test must never signal.
    EXPECT_EQ((c.pane == Pane::Main ? sideMoves : mainMoves).count(), 0);
    // ASSERT stops the test here, so front() is never read from an empty spy.
    ASSERT_EQ(moves.count(), c.movedTo != 0 ? 1 : 0);
    if (c.movedTo != 0) {
        // The second signal argument is the target folder id and the first is the message; for
        // example SideReceivedOntoRoot expects 101.
        EXPECT_EQ(moves.front().at(1).toInt(), c.movedTo);
        const bd::Message moved = moves.front().at(0).value<bd::Message>();
        // The serialized forms must match, so the move carries the dragged message unchanged.
        EXPECT_EQ(moved.SerializeAsString(), Message(c.payload).SerializeAsString());
    }
}

// Short names keep each case on two lines.
constexpr auto Move = Qt::MoveAction;
constexpr auto Copy = Qt::CopyAction;

// Each case is named from its name field, so those names must stay unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, MessagePaneDragDrop,
    ::testing::Values(
        // The folder pane.
        DropCase{"SideOwnOntoArchive", Pane::Side, Source::OtherList, Payload::Own, Move, Target::Archive, true, true,
                 ArchiveFolderId},
        DropCase{"SideOwnOntoTheRootItLiesInRefused", Pane::Side, Source::OtherList, Payload::Own, Move,
                 Target::Root, true, false, 0},
        DropCase{"SideReceivedOntoRootComparesTheRecipientsFolder", Pane::Side, Source::OtherList,
                 Payload::Received, Move, Target::Root, true, true, RootFolderId},
        DropCase{"SideReceivedOntoTheArchiveItLiesInRefused", Pane::Side, Source::OtherList, Payload::Received, Move,
                 Target::Archive, true, false, 0},
        DropCase{"SideFreeSpaceRefused", Pane::Side, Source::OtherList, Payload::Own, Move, Target::Free, true,
                 false, 0},
        DropCase{"SideCopyActionRefused", Pane::Side, Source::OtherList, Payload::Own, Copy, Target::Archive, false,
                 false, 0},
        DropCase{"SideFromAnotherProgramRefused", Pane::Side, Source::NoWidget, Payload::Own, Move, Target::Archive,
                 false, false, 0},
        DropCase{"SideFromATreeThatIsNoMessageListRefused", Pane::Side, Source::OtherTree, Payload::Own, Move,
                 Target::Archive, false, false, 0},
        DropCase{"SideFromItselfRefused", Pane::Side, Source::ThisPane, Payload::Own, Move, Target::Archive, false,
                 false, 0},
        DropCase{"SideGarbageRefused", Pane::Side, Source::OtherList, Payload::Garbage, Move, Target::Archive, true,
                 false, 0},
        DropCase{"SideEmptyPayloadRefused", Pane::Side, Source::OtherList, Payload::Empty, Move, Target::Archive,
                 true, false, 0},
        DropCase{"SidePlainTextRefused", Pane::Side, Source::OtherList, Payload::Text, Move, Target::Archive, false,
                 false, 0},
        // The list pane, showing the archive.
        DropCase{"MainOwnFromAnotherList", Pane::Main, Source::OtherList, Payload::Own, Move, Target::Free, true,
                 true, ArchiveFolderId},
        DropCase{"MainOntoItselfRefused", Pane::Main, Source::ThisPane, Payload::Own, Move, Target::Free, false,
                 false, 0},
        DropCase{"MainIntoTheFolderItLiesInRefused", Pane::Main, Source::OtherList, Payload::Received, Move,
                 Target::Free, true, false, 0},
        DropCase{"MainCopyActionRefused", Pane::Main, Source::OtherList, Payload::Own, Copy, Target::Free, false,
                 false, 0},
        DropCase{"MainFromAnotherProgramRefused", Pane::Main, Source::NoWidget, Payload::Own, Move, Target::Free,
                 false, false, 0},
        DropCase{"MainFromATreeThatIsNoMessageListRefused", Pane::Main, Source::OtherTree, Payload::Own, Move,
                 Target::Free, false, false, 0},
        DropCase{"MainGarbageRefused", Pane::Main, Source::OtherList, Payload::Garbage, Move, Target::Free, true,
                 false, 0}),
    [](const ::testing::TestParamInfo<DropCase>& c) { return std::string(c.param.name); });

// Parsing yields no message for mime data without the format, for a null pointer, and for bytes
// cut short by one; for the whole bytes it yields an equal message.
TEST(MessageTransfer, ReadsOneWholeMessageAndNothingElse)
{
    bd::Message message = Message(Payload::Received);
    const std::string bytes = message.SerializeAsString();
    QMimeData data;
    EXPECT_EQ(utils::ParseMessageTransfer(&data), std::nullopt);
    EXPECT_EQ(utils::ParseMessageTransfer(nullptr), std::nullopt);
    data.setData(QString::fromLatin1(utils::MessageTransferFormat),
                 QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const std::optional<bd::Message> read = utils::ParseMessageTransfer(&data);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->SerializeAsString(), bytes);
    // The last field's value cut off: not a message.
    data.setData(QString::fromLatin1(utils::MessageTransferFormat),
                 QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size() - 1)));
    EXPECT_EQ(utils::ParseMessageTransfer(&data), std::nullopt);
}

// The drag data is expected to equal the message without its body, both conversation caches, the
// security descriptor and the sender, and to offer just the one transfer format.
TEST(MessageTransfer, ADragCarriesWhatAMoveNeedsAndNeverTheBodyTheConversationOrThePermissions)
{
    bd::Message moved = Message(Payload::Received);
    moved.set_message_user_message_id(3001);
    moved.set_message_user_user_id(1);
    bd::Message message = moved;
    message.set_message_body("<p>Not to be copied</p>");
    message.set_message_chain_cache("<p>The whole conversation</p>");
    message.set_message_parent_chain_cache("<p>The answered conversation</p>");
    message.mutable_message_security_descriptor()->set_permissions(1U);
    message.mutable_message_sender()->set_user_last_name("Author");

    QWidget source;
    const std::unique_ptr<QMimeData> data(utils::MessageDragData(message, &source));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QString::fromLatin1(utils::MessageTransferFormat)});
    const std::optional<bd::Message> read = utils::ParseMessageTransfer(data.get());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->SerializeAsString(), moved.SerializeAsString());
    // Both cache texts contain "conversation", so this checks the raw bytes as well as the parsed
    // message and finds neither cache carried along.
    EXPECT_FALSE(data->data(QString::fromLatin1(utils::MessageTransferFormat)).contains("conversation"));
}

} // namespace
