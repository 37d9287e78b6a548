// Drag and drop between the browser's panes, decided on synthesized events:
// what a pane accepts while a drag hovers and what a drop asks the browser
// to move where.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "documenttransfer.h"
#include "itemtype.h"
#include "mainpanelistwidget.h"
#include "sidepanelistwidget.h"

namespace {

namespace bd = brel::data;

// Each DropCase gets a main pane with a folder row and a document row, and a side pane with a
// shortcut to that same folder. The enter, move and drop events go straight to the chosen pane's
// protected handlers through the probe subclasses, in the order a real drag sends them. After each
// event the test reads its accept flag. Spies then count the one-argument move signals as "move
// here" and the two-argument ones as "move to", whose second argument must name the target folder.
// A separate test covers the press that picks what a drag carries. Both panes use this one id, so
// a "move to" onto the folder row or the shortcut reports 110.
constexpr int TargetFolderId = 110;

// Every folder built here has parent 100, the same folder as the documents below.
bd::Folder Folder(int id, const char* name)
{
    bd::Folder folder;
    folder.set_folder_id(id);
    folder.set_folder_parent_id(100);
    folder.set_folder_name(name);
    return folder;
}

// The document lives in folder 100 and has a body, so its serialised bytes are not just the id and
// name.
bd::Document Document(int id, const char* name)
{
    bd::Document document;
    document.set_document_id(id);
    document.set_document_folder_id(100);
    document.set_document_name(name);
    document.set_document_body("<p>body</p>");
    return document;
}

// Gives the bytes a drag carries for a record. The length is passed explicitly, so any zero bytes
// inside the serialised message are kept rather than ending the array.
QByteArray Bytes(const google::protobuf::Message& record)
{
    const std::string bytes = record.SerializeAsString();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The panes with their event handlers within reach: each event is handed to
// the pane itself, as the toolkit does to the drag's target.
class MainProbe : public MainPaneListWidget {
public:
    using MainPaneListWidget::dragEnterEvent;
    using MainPaneListWidget::dragMoveEvent;
    using MainPaneListWidget::dropEvent;
};

// Same as MainProbe. Only the three drag handlers are made public; everything else still runs
// through the widget as usual.
class SideProbe : public SidePaneListWidget {
public:
    using SidePaneListWidget::dragEnterEvent;
    using SidePaneListWidget::dragMoveEvent;
    using SidePaneListWidget::dropEvent;
};

enum class Pane { Main, Side };
// ThisPane makes the pane itself the drag's source. OtherList uses a separate list widget.
// NoWidget leaves the source null, as a drag from outside the program would. NotAList uses a
// widget that is no list.
enum class Source { ThisPane, OtherList, NoWidget, NotAList };
// Garbage puts bytes under the Document format that the table expects to be refused at the drop.
// Text carries no brel format at all.
enum class Format { Document, Folder, Garbage, Text };
// HomeRow and HomeGroupsRow are simply rows 0 and 1 of the pane. The table uses them only on the
// side pane.
enum class Target { Free, FolderRow, DocumentRow, HomeRow, HomeGroupsRow };
// MoveHere is checked against main's one-argument signals, and MoveTo against the two-argument
// signals of both panes.
enum class Emits { Nothing, MoveHere, MoveTo };

// The three bools are the expected isAccepted() after the enter, the move and the drop event, in
// that order.
struct DropCase {
    const char* name;
    Pane pane;
    Source source;
    Format format;
    Qt::DropAction action;
    Target target;
    bool enterAccepted;
    bool moveAccepted;
    bool dropAccepted;
    Emits emits;
};

// Lets gtest print a failing parameter by its name alone instead of dumping the struct's bytes.
void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.name;
}

class PaneDragDrop : public ::testing::TestWithParam<DropCase> {
protected:
    // The 300x300 size keeps the point (150, 280) below every row, so it lands on free space.
    // "Projects" exists in both panes, so FolderRow resolves wherever the case points. "Welcome"
    // exists only in main, so DocumentRow is valid only there.
    void SetUp() override
    {
        main.resize(300, 300);
        side.resize(300, 300);
        other.resize(100, 100);
        main.addFolderItem(Folder(TargetFolderId, "Projects"));
        main.addDocumentItem(Document(1001, "Welcome"));
        bd::Folder shortcut = Folder(TargetFolderId, "Projects");
        side.addFolderShortcutItem(shortcut);
    }

    // The two probes have different types. Casting one to QListWidget* gives the conditional
    // operator a common type.
    QListWidget* pane() { return GetParam().pane == Pane::Main ? static_cast<QListWidget*>(&main) : &side; }

    QPoint point()
    {
        QListWidget* list = pane();
        // front() on an empty match list is undefined, so a case may only name a row its pane
        // really has.
        auto row = [list](const char* text) {
            return list->visualItemRect(list->findItems(QString::fromUtf8(text), Qt::MatchExactly).front()).center();
        };
        switch (GetParam().target) {
        case Target::Free: return QPoint(150, 280);
        case Target::FolderRow: return row("Projects");
        case Target::DocumentRow: return row("Welcome");
        case Target::HomeRow: return list->visualItemRect(list->item(0)).center();
        case Target::HomeGroupsRow: return list->visualItemRect(list->item(1)).center();
        }
        // Reached only for an enum value outside the switch. It also keeps the function from
        // ending without a return.
        return {};
    }

    std::unique_ptr<QMimeData> data()
    {
        QWidget* source = nullptr;
        switch (GetParam().source) {
        case Source::ThisPane: source = pane(); break;
        case Source::OtherList: source = &other; break;
        case Source::NotAList: source = &plain; break;
        case Source::NoWidget: break;
        }
        // The returned pointer is adopted as std::unique_ptr<QMimeData>, so TransferMimeData
        // derives from QMimeData. The test owns it, and the events only borrow it.
        auto mime = std::make_unique<utils::TransferMimeData>(source);
        switch (GetParam().format) {
        case Format::Document: mime->setData(QStringLiteral("brel/proto/Document"), Bytes(Document(7, "Moved"))); break;
        case Format::Folder: mime->setData(QStringLiteral("brel/proto/Folder"), Bytes(Folder(8, "Moved"))); break;
        case Format::Garbage: mime->setData(QStringLiteral("brel/proto/Document"), QByteArray("\xff\xff", 2)); break;
        case Format::Text: mime->setText(QStringLiteral("Moved")); break;
        }
        return mime;
    }

    // is_same matches exact types. A QDragEnterEvent therefore reaches dragEnterEvent even though
    // it is also a QDragMoveEvent, and only a plain QDropEvent falls through to dropEvent.
    template <class Event>
    void deliver(Event& event)
    {
        if constexpr (std::is_same_v<Event, QDragEnterEvent>) {
            GetParam().pane == Pane::Main ? main.dragEnterEvent(&event) : side.dragEnterEvent(&event);
        } else if constexpr (std::is_same_v<Event, QDragMoveEvent>) {
            GetParam().pane == Pane::Main ? main.dragMoveEvent(&event) : side.dragMoveEvent(&event);
        } else {
            GetParam().pane == Pane::Main ? main.dropEvent(&event) : side.dropEvent(&event);
        }
    }

    // Both panes exist in every case, and pane() picks the one under test. other and plain serve
    // only as drag sources and are never shown.
    MainProbe main;
    SideProbe side;
    QListWidget other;
    QWidget plain;
};

TEST_P(PaneDragDrop, DecidesHoverAndDrop)
{
    const DropCase& c = GetParam();
    const std::unique_ptr<QMimeData> mime = data();
    const QPoint at = point();
    // Main's moveDocument and moveFolder are overloaded, so qOverload picks the one-argument
    // version here and the two-argument version below. The side pane's signals have one form each,
    // and they count only as "move to".
    QSignalSpy mainHere(&main, qOverload<const bd::Document&>(&MainPaneListWidget::moveDocument));
    QSignalSpy mainFolderHere(&main, qOverload<const bd::Folder&>(&MainPaneListWidget::moveFolder));
    QSignalSpy mainTo(&main, qOverload<const bd::Document&, int>(&MainPaneListWidget::moveDocument));
    QSignalSpy mainFolderTo(&main, qOverload<const bd::Folder&, int>(&MainPaneListWidget::moveFolder));
    QSignalSpy sideTo(&side, &SidePaneListWidget::moveDocument);
    QSignalSpy sideFolderTo(&side, &SidePaneListWidget::moveFolder);

    // All three events share one mime object and one point, so a refusal can only come from the
    // event kind, the source, the format, the action or the target.
    QDragEnterEvent enter(at, c.action, mime.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(enter);
    EXPECT_EQ(enter.isAccepted(), c.enterAccepted);
    QDragMoveEvent move(at, c.action, mime.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(move);
    EXPECT_EQ(move.isAccepted(), c.moveAccepted);
    QDropEvent drop(at, c.action, mime.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(drop);
    EXPECT_EQ(drop.isAccepted(), c.dropAccepted);

    // Requiring exactly one signal, or none, also fails a drop that emits both a document move and
    // a folder move.
    const int here = static_cast<int>(mainHere.count() + mainFolderHere.count());
    const int to = static_cast<int>(mainTo.count() + mainFolderTo.count() + sideTo.count() + sideFolderTo.count());
    EXPECT_EQ(here, c.emits == Emits::MoveHere ? 1 : 0);
    EXPECT_EQ(to, c.emits == Emits::MoveTo ? 1 : 0);
    // A drop on the side pane's home row must name folder 0. Every other "move to" must name 110.
    // For example, SideDocumentOntoHomeFolder expects moveDocument(document, 0).
    const int expectedTarget = c.target == Target::HomeRow ? 0 : TargetFolderId;
    for (QSignalSpy* spy : {&mainTo, &mainFolderTo, &sideTo, &sideFolderTo}) {
        if (!spy->isEmpty()) {
            // Argument 1 of the first emission is the folder id.
            EXPECT_EQ(spy->front().at(1).toInt(), expectedTarget);
        }
    }
}

// Short aliases keep each table row on two lines.
constexpr auto Move = Qt::MoveAction;
constexpr auto Copy = Qt::CopyAction;

// Test names come from each case's name, so names must be unique and valid gtest identifiers. The
// table shows where each pane refuses. A copy action, plain text, and on the side pane its own
// source or a null source, are refused already at enter. A folder onto a document, and the side
// pane's free space or home-groups row, are refused at move. Main's own free space, a null or
// non-list source, and garbage bytes are refused only at the drop.
INSTANTIATE_TEST_SUITE_P(
    Events, PaneDragDrop,
    ::testing::Values(
        // The main pane.
        DropCase{"MainDocumentOntoFolder", Pane::Main, Source::ThisPane, Format::Document, Move, Target::FolderRow,
                 true, true, true, Emits::MoveTo},
        DropCase{"MainFolderOntoFolderFromOtherList", Pane::Main, Source::OtherList, Format::Folder, Move,
                 Target::FolderRow, true, true, true, Emits::MoveTo},
        DropCase{"MainFolderOntoDocumentRefused", Pane::Main, Source::ThisPane, Format::Folder, Move,
                 Target::DocumentRow, true, false, false, Emits::Nothing},
        DropCase{"MainFreeSpaceFromOtherListMovesHere", Pane::Main, Source::OtherList, Format::Document, Move,
                 Target::Free, true, true, true, Emits::MoveHere},
        DropCase{"MainFolderOnFreeSpaceFromOtherListMovesHere", Pane::Main, Source::OtherList, Format::Folder, Move,
                 Target::Free, true, true, true, Emits::MoveHere},
        DropCase{"MainFreeSpaceOfItsOwnPaneRefused", Pane::Main, Source::ThisPane, Format::Document, Move,
                 Target::Free, true, true, false, Emits::Nothing},
        DropCase{"MainCopyActionRefused", Pane::Main, Source::OtherList, Format::Document, Copy, Target::FolderRow,
                 false, false, false, Emits::Nothing},
        DropCase{"MainFromAnotherProgramRefused", Pane::Main, Source::NoWidget, Format::Document, Move,
                 Target::FolderRow, true, true, false, Emits::Nothing},
        DropCase{"MainFromAWidgetThatIsNoListRefused", Pane::Main, Source::NotAList, Format::Document, Move,
                 Target::FolderRow, true, true, false, Emits::Nothing},
        DropCase{"MainGarbageRefused", Pane::Main, Source::OtherList, Format::Garbage, Move, Target::FolderRow, true,
                 true, false, Emits::Nothing},
        DropCase{"MainPlainTextRefused", Pane::Main, Source::OtherList, Format::Text, Move, Target::FolderRow, false,
                 false, false, Emits::Nothing},
        // The side pane.
        DropCase{"SideDocumentOntoHomeFolder", Pane::Side, Source::OtherList, Format::Document, Move,
                 Target::HomeRow, true, true, true, Emits::MoveTo},
        DropCase{"SideFolderOntoShortcut", Pane::Side, Source::OtherList, Format::Folder, Move, Target::FolderRow,
                 true, true, true, Emits::MoveTo},
        DropCase{"SideOntoHomeGroupsRefused", Pane::Side, Source::OtherList, Format::Document, Move,
                 Target::HomeGroupsRow, true, false, false, Emits::Nothing},
        DropCase{"SideFreeSpaceRefused", Pane::Side, Source::OtherList, Format::Document, Move, Target::Free, true,
                 false, false, Emits::Nothing},
        DropCase{"SideFromItselfRefused", Pane::Side, Source::ThisPane, Format::Document, Move, Target::HomeRow,
                 false, false, false, Emits::Nothing},
        DropCase{"SideFromAnotherProgramRefused", Pane::Side, Source::NoWidget, Format::Folder, Move,
                 Target::HomeRow, false, false, false, Emits::Nothing},
        DropCase{"SideCopyActionRefused", Pane::Side, Source::OtherList, Format::Folder, Copy, Target::HomeRow, false,
                 false, false, Emits::Nothing},
        DropCase{"SideGarbageRefused", Pane::Side, Source::OtherList, Format::Garbage, Move, Target::HomeRow, true,
                 true, false, Emits::Nothing}),
    [](const ::testing::TestParamInfo<DropCase>& c) { return std::string(c.param.name); });

// A drag takes the item under the press, and carries its record's bytes.
TEST(PaneDrag, CarriesTheRecordOfTheItemUnderThePress)
{
    // A plain MainPaneListWidget with no probe: this path needs only the public press and drag
    // API.
    MainPaneListWidget pane;
    pane.resize(300, 300);
    const bd::Folder folder = Folder(TargetFolderId, "Projects");
    const bd::Document document = Document(1001, "Welcome");
    pane.addFolderItem(folder);
    pane.addDocumentItem(document);

    // The folder was added first, so row 1 is the document. The format check below confirms it.
    const QPoint onDocument = pane.visualItemRect(pane.item(1)).center();
    QTest::mousePress(pane.viewport(), Qt::LeftButton, {}, onDocument);
    // The press records its own position, and the drag later reads it back to find the item.
    ASSERT_EQ(pane.dragStartPoint(), onDocument);
    // DragData hands back an object the caller owns, so the test adopts it.
    std::unique_ptr<QMimeData> carried(utils::DragData(*pane.itemAt(pane.dragStartPoint()), &pane));
    ASSERT_NE(carried, nullptr);
    // Exactly one format is carried, so a consumer cannot mistake the document for a folder.
    EXPECT_EQ(carried->formats(), QStringList{QStringLiteral("brel/proto/Document")});
    EXPECT_EQ(carried->data(QStringLiteral("brel/proto/Document")), Bytes(document));
    // Releasing ends the press before any drag starts.
    QTest::mouseRelease(pane.viewport(), Qt::LeftButton, {}, onDocument);

    // The folder row yields Folder bytes under its own format.
    std::unique_ptr<QMimeData> folderBytes(utils::DragData(*pane.item(0), &pane));
    ASSERT_NE(folderBytes, nullptr);
    EXPECT_EQ(folderBytes->data(QStringLiteral("brel/proto/Folder")), Bytes(folder));

    // A press on free space leaves the document current but points at nothing.
    const QPoint free(150, 280);
    QTest::mousePress(pane.viewport(), Qt::LeftButton, {}, free);
    // The earlier press on the document left it current, and a press on free space does not clear
    // that.
    EXPECT_EQ(pane.currentItem(), pane.item(1));
    EXPECT_EQ(pane.itemAt(pane.dragStartPoint()), nullptr);
    pane.performDrag();  // returns at once: there is nothing to drag
    QTest::mouseRelease(pane.viewport(), Qt::LeftButton, {}, free);
}

} // namespace
