// The message editor's addressees, attachments and key check through the
// whole client: the fields show what the server holds, every pick reaches
// the server at once and the window then shows what the server made of it,
// refusals are told, and the key check offers keys only on what it could
// read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWizard>

#include "applicationcomponent.h"
#include "connector.h"
#include "createdocumentkeywizard.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "democontent.h"
#include "demomessages.h"
#include "documenteditorview.h"
#include "ercode.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "itemtype.h"
#include "keycreationpages.h"
#include "messageeditor.h"
#include "messageeditorfixture.h"
#include "messageeditorview.h"
#include "opcode.h"
#include "recordmetatypes.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "selectdocumentsdialog.h"
#include "selectdocumentswidget.h"
#include "selectusersdialog.h"
#include "selectuserswidget.h"
#include "sentrequests.h"
#include "serverreplies.h"
#include "utils.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;
using testserver::DemoBudgetDocumentId;
using testserver::DemoPlanDocumentId;
using testserver::DemoWelcomeDocumentId;
using testserver::DraftMessageId;

using Row = std::pair<std::int32_t, bd::Message_ufield>;

// Collects each row's text from top to bottom. A null list, as findChild gives when no child has
// that object name, yields an empty list, so a missing widget shows up as a content mismatch in
// the comparisons below.
QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; list != nullptr && i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Within a minute of now, read as UTC in the database form.
bool IsNow(const std::string& stored)
{
    // Only the first 19 characters are parsed against the "yyyy-MM-dd HH:mm:ss" form, so a stored
    // value with fractional seconds or a suffix after the seconds still reads. A shorter or
    // malformed value gives an invalid date and false.
    const QDateTime at =
        QDateTime::fromString(QString::fromStdString(stored.substr(0, 19)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        return false;
    // The parsed wall time is relabelled as UTC, not converted from local time, because the stored
    // text carries no zone. Reading it as local time would shift it by the machine's offset
    // against currentDateTimeUtc.
    const QDateTime utc(at.date(), at.time(), Qt::UTC);
    // The absolute difference makes the window symmetric: a stamp 30 seconds ahead of or behind
    // the test clock passes, while one 60 seconds off fails.
    return std::abs(utc.secsTo(QDateTime::currentDateTimeUtc())) < 60;
}

// Fixture over the shared editor window. Each test starts from the demo draft with its addressees
// and attachments. The helpers rewrite or read the test server's store under its mutex, answer the
// pickers and wizards through the scripted prompter, and look up the window's fields and buttons.
class MessageEditorAddressees : public messageeditortest::MessageEditorWindow {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the client and its store exist before the demo draft
        // is added to them.
        MessageEditorWindow::SetUp();
        // The store is shared with the test server, and every helper below that reads or writes it
        // takes this same mutex. Because std::mutex is not recursive, no helper may be called
        // while this lock is already held.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        testserver::AddDemoAddressedDraft(client.store());
    }

    // The draft's addressees replaced by these, in this order.
    void address(const std::vector<Row>& rows)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        testserver::DemoStore& store = client.store();
        // Removes only the draft's rows and leaves other messages' addressees in place. An empty
        // rows vector therefore leaves the draft with no addressee at all.
        std::erase_if(store.messageUsers,
                      [](const bd::Message& row) { return row.message_user_message_id() == DraftMessageId; });
        for (const auto& [user, field] : rows) {
            bd::Message row;
            row.set_message_user_message_id(DraftMessageId);
            row.set_message_user_user_id(user);
            // The message folder comes from the user's account, and at() throws for an id with no
            // account, so rows can only name users the demo store knows.
            row.set_message_user_message_folder_id(store.accounts.at(user).user.user_message_folder_id());
            row.set_message_user_field(field);
            // Seeded rows carry properties 1 and a fixed creation date. The client's own inserts
            // are checked below with properties 0 and a current stamp, so the two kinds of row
            // cannot be mixed up.
            row.set_message_user_properties(1);
            row.set_message_user_creation_date("2026-03-01 10:00:00");
            store.messageUsers.push_back(row);
        }
    }

    // The draft's attachments replaced by these documents.
    void attach(const std::vector<std::int32_t>& documents)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Same erase-then-append pattern as address: attach({}) leaves the draft without any
        // attachment.
        std::erase_if(client.store().messageDocuments, [](const bd::MessageDocument& a) {
            return a.message_document_message_id() == DraftMessageId;
        });
        for (const std::int32_t document : documents)
            client.store().messageDocuments.push_back(Attachment(document));
    }

    // Builds one attachment row of the draft with properties 0. RefusedAttachment also uses it to
    // plant a row, as if someone else had attached the document meanwhile.
    static bd::MessageDocument Attachment(std::int32_t document)
    {
        bd::MessageDocument attachment;
        attachment.set_message_document_message_id(DraftMessageId);
        attachment.set_message_document_document_id(document);
        attachment.set_message_document_properties(0);
        attachment.set_message_document_creation_date("2026-03-01 10:00:00");
        return attachment;
    }

    // Opens the draft; from then on only what the window does counts.
    MessageEditorView* open()
    {
        // Opening the window sends its own requests and may prompt. Clearing both records
        // afterwards means that sent, majorsOf and boxes report only what the test's later actions
        // cause.
        MessageEditorView* window = MessageEditorWindow::open(DraftMessageId);
        client.server().forgetRequests();
        client.prompter().calls.clear();
        return window;
    }

    // Returns a copy of the account's user record, taken under the lock. at() throws for an
    // unknown id.
    bd::User user(std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return client.store().accounts.at(id).user;
    }

    // The draft's addressees as the server holds them, in its order.
    std::vector<Row> held()
    {
        // Rows come out in the store's vector order, and the field is cast back to the enum.
        // Comparing the result with a vector of Row therefore checks both who is held and the
        // order in which the server holds them.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        std::vector<Row> rows;
        for (const bd::Message& row : client.store().messageUsers) {
            if (row.message_user_message_id() == DraftMessageId)
                rows.emplace_back(row.message_user_user_id(), static_cast<bd::Message_ufield>(row.message_user_field()));
        }
        return rows;
    }

    // True when any stored key pairs this document with this holder. The match goes through the
    // key's nested document and user records.
    bool keyHeld(std::int32_t document, std::int32_t holder)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return std::any_of(client.store().documentKeys.begin(), client.store().documentKeys.end(),
                           [&](const bd::DocumentKey& key) {
                               return key.document_key_document().document_id() == document &&
                                      key.document_key_user().user_id() == holder;
                           });
    }

    // Typed wrapper over testserver::SentBodies for one major opcode. The tests index its result
    // by arrival order, for example inserts[0] and removals[1].
    template <class Request>
    std::vector<Request> sent(std::int32_t major)
    {
        return testserver::SentBodies<Request>(client.server(), major);
    }

    // The operations the server received, in order, among those given.
    std::vector<std::int32_t> majorsOf(const std::vector<std::int32_t>& wanted)
    {
        // Keeps both duplicates and order. A test can thus check that an insert came before a
        // delete, or, with an empty result, that nothing of those kinds was sent.
        std::vector<std::int32_t> majors;
        for (const testserver::Request& request : client.server().requests()) {
            if (std::find(wanted.begin(), wanted.end(), request.majorOpcode) != wanted.end())
                majors.push_back(request.majorOpcode);
        }
        return majors;
    }

    // Returns the message boxes the prompter recorded. Tests that must also show that no dialog or
    // wizard opened inspect prompter().calls directly instead.
    std::vector<utils::ScriptedPrompter::Call> boxes() { return client.prompter().messages(); }

    static QLineEdit* field(MessageEditorView* window, const char* name)
    {
        // Looks the line edit up by object name and returns null when the window has no child of
        // that name.
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QListWidget* attachments(MessageEditorView* window)
    {
        return window->findChild<QListWidget*>(QStringLiteral("Attachments"));
    }
    // The tool button beside the attachment list with this tool tip key.
    static QToolButton* tool(MessageEditorView* window, const char* toolTip)
    {
        // Matches a tool button by its translated tool tip, taken from english() for the key,
        // rather than by object name. Returns null when no button matches, which click then fails
        // on.
        for (QToolButton* found : window->findChildren<QToolButton*>()) {
            if (found->toolTip() == english(toolTip))
                return found;
        }
        return nullptr;
    }
    static void click(QAbstractButton* pressed)
    {
        // An assertion inside a void helper ends only this helper. The test itself continues, and
        // its later expectations report what the missing click left unchanged.
        ASSERT_NE(pressed, nullptr);
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    static QListWidgetItem* rowOf(MessageEditorView* window, const QString& name)
    {
        const QList<QListWidgetItem*> found = attachments(window)->findItems(name, Qt::MatchExactly);
        // Exactly one row with that text is required; no match and duplicate names both give null,
        // which fails the callers' assertions.
        return found.size() == 1 ? found.front() : nullptr;
    }
    // Double-clicks the attachment's row in the shown window, as the user does.
    static void doubleClick(MessageEditorView* window, const QString& name)
    {
        QListWidget* list = attachments(window);
        // A real double-click needs real geometry. The window must be shown and exposed before
        // visualItemRect returns a non-empty rectangle to aim at.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_NE(rowOf(window, name), nullptr);
        // Scrolls first so that the row lies inside the viewport and the centre of its rectangle
        // is on the item.
        list->scrollToItem(rowOf(window, name));
        const QRect place = list->visualItemRect(rowOf(window, name));
        ASSERT_FALSE(place.isEmpty());
        // A single click comes before the double-click at the same point, as a user's first press
        // would, so the row is current before it is activated.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    // Answers the user picker: empties its selection when asked, then
    // selects these users, and accepts.
    void pickUsers(bool emptyFirst, std::vector<bd::User> users)
    {
        // Stores the answer on the prompter, where it runs when the window next opens a dialog, so
        // it must be set before the click. Any dialog that is not a user picker is rejected. The
        // users are captured by value, so the callback outlives this call.
        client.prompter().onDialog = [emptyFirst, users](QDialog& dialog) {
            auto* picker = qobject_cast<SelectUsersDialog*>(&dialog);
            if (picker == nullptr)
                return static_cast<int>(QDialog::Rejected);
            if (emptyFirst)
                picker->findChild<SelectUsersWidget*>()->removeAll();
            for (const bd::User& user : users)
                picker->addUser(user);
            return static_cast<int>(QDialog::Accepted);
        };
    }

    // Answers the document picker with these documents.
    void pickDocuments(std::vector<bd::Document> documents)
    {
        // Same pattern for the document picker. The given documents are added to whatever the
        // picker starts with, and any other dialog is rejected.
        client.prompter().onDialog = [documents](QDialog& dialog) {
            auto* picker = qobject_cast<SelectDocumentsDialog*>(&dialog);
            if (picker == nullptr)
                return static_cast<int>(QDialog::Rejected);
            for (const bd::Document& document : documents)
                picker->addDocument(document);
            return static_cast<int>(QDialog::Accepted);
        };
    }

    bd::Document document(std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Returns a copy of the store's document. at() throws once a document is erased, so
        // RefusedAttachment fetches its documents before it removes one.
        return client.store().documents.at(id);
    }
};

// ---- addressee fields and Send ----

struct FieldsCase {
    // One instance: the draft's addressees, the texts expected in the three fields, and whether
    // Send is enabled. The name labels the generated test.
    const char* name;
    std::vector<Row> rows;
    const char* to;
    const char* cc;
    const char* bcc;
    bool sendEnabled;
};

// Lets gtest print the case's name in failure output instead of a byte dump of the struct.
void PrintTo(const FieldsCase& c, std::ostream* out)
{
    *out << c.name;
}

class AddresseeFields : public MessageEditorAddressees, public ::testing::WithParamInterface<FieldsCase> {};

TEST_P(AddresseeFields, ShowTheServersAddresseesInItsOrderAndEnableSendByTheirNumber)
{
    // Rows are stored before open because the window reads the draft's addressees while it opens.
    address(GetParam().rows);
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Names appear in the server's order, joined by "; ". In ToAndCcInServerOrder user 9 is stored
    // before user 2 and is therefore shown first.
    EXPECT_EQ(field(window, "ToField")->text(), QString::fromUtf8(GetParam().to));
    EXPECT_EQ(field(window, "CcField")->text(), QString::fromUtf8(GetParam().cc));
    EXPECT_EQ(field(window, "BccField")->text(), QString::fromUtf8(GetParam().bcc));
    EXPECT_EQ(button(window, "Send")->isEnabled(), GetParam().sendEnabled);
    // The fields are read-only, so addressees change only through the pickers behind the To, Cc
    // and Bcc buttons.
    for (const char* name : {"ToField", "CcField", "BccField"})
        EXPECT_TRUE(field(window, name)->isReadOnly()) << name;
}

// Each generated test is named after its case. Nobody is the only case without an addressee and
// the only one expecting Send disabled.
INSTANTIATE_TEST_SUITE_P(
    Drafts, AddresseeFields,
    ::testing::Values(
        FieldsCase{"ToAndCcInServerOrder",
                   {{9, bd::Message::TO}, {2, bd::Message::TO}, {3, bd::Message::CC}},
                   "Thorn, Tom; Factor, Milo", "Archer, Ada", "", true},
        FieldsCase{"OnlyBcc", {{4, bd::Message::BCC}}, "", "", "Brook, Ben", true},
        // Nico has no last name: his name shows empty, yet he is an addressee.
        FieldsCase{"OnlyANamelessAddressee", {{testserver::FirstNameOnlyUserId, bd::Message::TO}}, "", "", "", true},
        FieldsCase{"Nobody", {}, "", "", "", false}),
    [](const ::testing::TestParamInfo<FieldsCase>& param) { return std::string(param.param.name); });

TEST_F(MessageEditorAddressees, EmptyingEveryFieldThroughThePickersDisablesSend)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(button(window, "Send")->isEnabled());
    // One answer serves both clicks: each picker that opens is emptied and then accepted.
    pickUsers(true, {});
    click(button(window, "To"));
    // After To is emptied the Cc addressee remains, and Send stays enabled. Send therefore depends
    // on the addressees of all fields, not on To alone.
    EXPECT_TRUE(button(window, "Send")->isEnabled());
    click(button(window, "Cc"));

    // Emptying To and Cc empties the server's rows, so the demo draft had addressees only in those
    // two fields.
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(field(window, "ToField")->text(), QString());
    EXPECT_EQ(field(window, "CcField")->text(), QString());
    EXPECT_FALSE(button(window, "Send")->isEnabled());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MessageEditorAddressees, TheToPickerStartsWithTheToUsersAndOffersNoCcOrBccUser)
{
    address({{2, bd::Message::TO}, {3, bd::Message::CC}, {4, bd::Message::BCC}});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    QStringList preselected;
    QStringList offered;
    // The lists are captured by reference and read after the click. The picker is rejected, so
    // nothing may be sent and the field must keep its text.
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* picker = qobject_cast<SelectUsersDialog*>(&dialog);
        if (picker == nullptr)
            return static_cast<int>(QDialog::Rejected);
        preselected = Texts(picker->findChild<QListWidget*>(QStringLiteral("selectedUsers")));
        // Taking in every group fills the unselected list as far as the picker allows. The offered
        // list then shows everyone this field's picker would ever offer.
        picker->findChild<SelectUsersWidget*>()->includeAll();
        offered = Texts(picker->findChild<QListWidget*>(QStringLiteral("unselectedUsers")));
        return static_cast<int>(QDialog::Rejected);
    };
    click(button(window, "To"));

    // Only user 2 is preselected, being the only To addressee. The Cc user 3 and the Bcc user 4
    // are neither preselected nor offered, while user 9, who is not an addressee, is offered.
    EXPECT_EQ(preselected, QStringList({"Factor, Milo"}));
    EXPECT_TRUE(offered.contains("Crane, Cleo")) << offered.join("|").toStdString();
    EXPECT_FALSE(offered.contains("Archer, Ada"));
    EXPECT_FALSE(offered.contains("Brook, Ben"));
    EXPECT_TRUE(majorsOf({common::InsertMessageUser, common::DeleteMessageUser}).empty());
    EXPECT_EQ(field(window, "ToField")->text(), QStringLiteral("Factor, Milo"));
}

TEST_F(MessageEditorAddressees, ReplacingAToUserSendsTheInsertBeforeTheDelete)
{
    address({{7, bd::Message::TO}});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // The To picker is emptied and user 9 picked, so user 7 must go and user 9 must come.
    pickUsers(true, {user(9)});
    click(button(window, "To"));

    // The insert comes before the delete, so the server already holds user 9 when user 7's row
    // goes. Between the two requests the draft is therefore never left without a To addressee.
    EXPECT_EQ(majorsOf({common::InsertMessageUser, common::DeleteMessageUser}),
              (std::vector<std::int32_t>{common::InsertMessageUser, common::DeleteMessageUser}));
    const auto inserts = sent<bd::InsertMessageUserRequest>(common::InsertMessageUser);
    ASSERT_EQ(inserts.size(), 1U);
    // The insert carries a whole message row: the message id, the recipient and sender records,
    // and the message-user columns. Sender 1 is the session user.
    const bd::Message& row = inserts[0].message();
    EXPECT_EQ(row.message_id(), DraftMessageId);
    EXPECT_EQ(row.message_recipient().user_id(), 9);
    EXPECT_EQ(row.message_sender().user_id(), 1);
    EXPECT_EQ(row.message_user_message_id(), DraftMessageId);
    EXPECT_EQ(row.message_user_user_id(), 9);
    EXPECT_EQ(row.message_user_message_folder_id(), user(9).user_message_folder_id());
    EXPECT_EQ(row.message_user_field(), bd::Message::TO);
    // has_ checks that properties is set explicitly in the request, not merely read back as the
    // default 0.
    EXPECT_TRUE(row.has_message_user_properties());
    EXPECT_EQ(row.message_user_properties(), 0U);
    // The creation date is stamped when the request is sent, unlike the fixed date of the seeded
    // rows.
    EXPECT_TRUE(IsNow(row.message_user_creation_date())) << row.message_user_creation_date();

    const auto deletes = sent<bd::DeleteMessageUserRequest>(common::DeleteMessageUser);
    ASSERT_EQ(deletes.size(), 1U);
    EXPECT_EQ(deletes[0].message_user_message_id(), DraftMessageId);
    EXPECT_EQ(deletes[0].message_user_user_id(), 7);

    EXPECT_EQ(held(), (std::vector<Row>{{9, bd::Message::TO}}));
    // The field is redrawn from the server's rows, which now hold only user 9.
    EXPECT_EQ(field(window, "ToField")->text(), QStringLiteral("Thorn, Tom"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MessageEditorAddressees, TheAuthorIsNeverAddressedEvenWhenThePickerOfferedHim)
{
    address({{7, bd::Message::TO}});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Nothing is cleared, so user 7 stays; the picker returns the session user 1 and user 9, yet
    // only user 9 gets an insert.
    pickUsers(false, {user(1), user(9)});
    click(button(window, "To"));
    const auto inserts = sent<bd::InsertMessageUserRequest>(common::InsertMessageUser);
    ASSERT_EQ(inserts.size(), 1U);
    EXPECT_EQ(inserts[0].message().message_user_user_id(), 9);
    EXPECT_EQ(held(), (std::vector<Row>{{7, bd::Message::TO}, {9, bd::Message::TO}}));
}

TEST_F(MessageEditorAddressees, AcceptingThePickerUnchangedSendsNothing)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Accepting without a change, once for To, which has one addressee, and once for Bcc, which
    // has none, must send nothing and leave both fields as they were.
    pickUsers(false, {});
    click(button(window, "To"));
    click(button(window, "Bcc"));

    EXPECT_TRUE(majorsOf({common::InsertMessageUser, common::DeleteMessageUser}).empty());
    EXPECT_EQ(field(window, "ToField")->text(), QStringLiteral("Factor, Milo"));
    EXPECT_EQ(field(window, "BccField")->text(), QString());
}

TEST_F(MessageEditorAddressees, ARefusedChangeIsToldAndTheFieldShowsWhatTheServerKept)
{
    address({{7, bd::Message::TO}});
    {
        // Ravi answered the draft: the server keeps his copy.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // The draft is copied as message 4711, owned by user 7 and with the draft as its parent.
        // The expectations below show that the server then keeps user 7's row.
        bd::Message answer = client.store().messages.at(DraftMessageId);
        answer.set_message_id(4711);
        answer.set_message_user_id(7);
        answer.set_message_parent_id(DraftMessageId);
        client.store().messages[4711] = answer;
    }
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    pickUsers(true, {user(9)});
    click(button(window, "To"));

    // The insert of user 9 succeeded while the delete of user 7 was refused. Both rows are held,
    // and the field lists both in the server's order.
    EXPECT_EQ(held(), (std::vector<Row>{{7, bd::Message::TO}, {9, bd::Message::TO}}));
    EXPECT_EQ(field(window, "ToField")->text(), QStringLiteral("Reed, Ravi; Thorn, Tom"));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    // The warning names only the addressee the server kept. The text is checked with contains,
    // since the box may carry more than this one line.
    EXPECT_TRUE(shown[0].text.contains(english("AddresseeNotRemovedEr").arg("Reed, Ravi")))
        << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains("Thorn, Tom"));
}

TEST_F(MessageEditorAddressees, AnUnreadableFieldOpensNoPickerAndChangesNothing)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // The addressee read is broken only after open, so the window opened normally and only the
    // read triggered by the click fails.
    testserver::BreakOperation(client.server(), common::SelectMessageUser);
    pickUsers(true, {user(9)});
    click(button(window, "To"));

    // The picker never runs: no insert or delete is sent, one box shows the read error, and the To
    // field keeps its text.
    EXPECT_TRUE(majorsOf({common::InsertMessageUser, common::DeleteMessageUser}).empty());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].text, english("SelectMessageUsersEr"));
    EXPECT_EQ(field(window, "ToField")->text(), QStringLiteral("Factor, Milo"));
}

// ---- attachments ----

TEST_F(MessageEditorAddressees, AttachingTwoDocumentsSendsTwoRequestsAndAddsTwoRows)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // The demo draft starts with a single attachment, Plan.
    ASSERT_EQ(Texts(attachments(window)), QStringList({"Plan"}));
    QStringList offered;
    bd::Documents chosen;
    bd::Folder projects;
    {
        // The folder is copied out under the lock beforehand, because the dialog callback calls
        // document(), which takes the lock itself.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        projects = client.store().folders.at(testserver::DemoProjectsFolderId);
    }
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* picker = qobject_cast<SelectDocumentsDialog*>(&dialog);
        if (picker == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // Listing the folder's documents as unselected shows what the picker offers. Plan's
        // absence from that list shows that attached documents are left out.
        picker->findChild<SelectDocumentsWidget*>()->includeFolder(projects);
        offered = Texts(picker->findChild<QListWidget*>(QStringLiteral("unselectedDocuments")));
        picker->addDocument(document(DemoWelcomeDocumentId));
        picker->addDocument(document(DemoBudgetDocumentId));
        // Records the picker's final selection, so that each insert can be matched to the chosen
        // document at the same index.
        chosen = picker->selectedDocuments();
        return static_cast<int>(QDialog::Accepted);
    };
    click(tool(window, "AddDocument"));

    // Plan is attached already: the picker does not offer it again.
    EXPECT_FALSE(offered.contains("Plan"));
    const auto inserts = sent<bd::InsertMessageDocumentRequest>(common::InsertMessageDocument);
    ASSERT_EQ(inserts.size(), 2U);
    ASSERT_EQ(chosen.document_size(), 2);
    // One insert is expected per chosen document, in the picker's order: inserts[i] carries
    // chosen.document(i). Each has properties 0, set explicitly, and a current date.
    for (int i = 0; i < 2; ++i) {
        const bd::MessageDocument& attachment = inserts[static_cast<std::size_t>(i)].message_document();
        EXPECT_EQ(attachment.message_document_message_id(), DraftMessageId);
        EXPECT_EQ(attachment.message_document_document_id(), chosen.document(i).document_id());
        EXPECT_TRUE(attachment.has_message_document_properties());
        EXPECT_EQ(attachment.message_document_properties(), 0U);
        EXPECT_TRUE(IsNow(attachment.message_document_creation_date()));
    }
    // The list is sorted by name (Budget, Plan, Welcome), not kept in insertion order, once the
    // server has accepted both inserts.
    EXPECT_EQ(Texts(attachments(window)), QStringList({"Budget", "Plan", "Welcome"}));
    QListWidgetItem* budget = rowOf(window, "Budget");
    ASSERT_NE(budget, nullptr);
    // The new row is a DocumentItem and stores the full document record under DocumentItemRole.
    EXPECT_EQ(budget->type(), DocumentItem);
    EXPECT_EQ(utils::GetItemRecord<bd::Document>(*budget, DocumentItemRole).document_id(), DemoBudgetDocumentId);
    EXPECT_TRUE(boxes().empty());
}

struct RefusedAttachCase {
    // The case names the variant, says how the server states its refusal, and gives the
    // translation key of the warning expected with the document's name.
    const char* name;
    bool deleted;  // else attached by someone else meanwhile
    testserver::RefusalForm form;
    const char* text;
};

void PrintTo(const RefusedAttachCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedAttachment : public MessageEditorAddressees,
                          public ::testing::WithParamInterface<RefusedAttachCase> {};

TEST_P(RefusedAttachment, GetsNoRowAndIsTold)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // The documents are fetched before the store is changed, because Welcome may be erased in the
    // next step.
    pickDocuments({document(DemoWelcomeDocumentId), document(DemoBudgetDocumentId)});
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().refusalForm = GetParam().form;
        // Both variants touch only Welcome: it is erased, or already attached by someone else.
        // Budget attaches normally in both.
        if (GetParam().deleted)
            client.store().documents.erase(DemoWelcomeDocumentId);
        else
            client.store().messageDocuments.push_back(Attachment(DemoWelcomeDocumentId));
    }
    click(tool(window, "AddDocument"));

    // Both inserts are still sent, since the refusal comes per document from the server.
    EXPECT_EQ(sent<bd::InsertMessageDocumentRequest>(common::InsertMessageDocument).size(), 2U);
    // Welcome gets no row and Budget does; the one warning names Welcome only.
    EXPECT_EQ(Texts(attachments(window)), QStringList({"Budget", "Plan"}));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].text, english(GetParam().text).arg("Welcome"));
}

// The DiagnosticsOnly case states the refusal without an error code, and the same warning is still
// expected.
INSTANTIATE_TEST_SUITE_P(Meanwhile, RefusedAttachment,
                         ::testing::Values(RefusedAttachCase{"Deleted", true, testserver::RefusalForm::ErrorCode,
                                                             "DocumentNotAttachedEr"},
                                           RefusedAttachCase{"AttachedElsewhere", false,
                                                             testserver::RefusalForm::ErrorCode,
                                                             "DocumentAlreadyAttachedEr"},
                                           RefusedAttachCase{"AttachedElsewhereToldWithoutErrorCode", false,
                                                             testserver::RefusalForm::DiagnosticsOnly,
                                                             "DocumentAlreadyAttachedEr"}),
                         [](const ::testing::TestParamInfo<RefusedAttachCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(MessageEditorAddressees, DetachingRemovesTheRowOnceTheServerHas)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Selecting the row tells RemoveDocument which attachment to detach.
    rowOf(window, "Plan")->setSelected(true);
    // The delete is made to fail with an execute error. The row must stay and one warning must
    // name the document.
    client.server().setHandler(common::DeleteMessageDocument,
                               [](const testserver::Request&) {
                                   return testserver::Failure(common::DatabaseExecuteStatementEr);
                               });
    click(tool(window, "RemoveDocument"));
    EXPECT_EQ(Texts(attachments(window)), QStringList({"Plan"}));
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].text, english("DocumentNotDetachedEr").arg("Plan"));

    // After a ContentService is set up again over the same server and store, the second removal
    // below succeeds.
    testserver::ContentService again(client.server(), client.store());
    // The first warning is cleared, so boxes() checks only the second attempt.
    client.prompter().calls.clear();
    click(tool(window, "RemoveDocument"));
    const auto removals = sent<bd::DeleteMessageDocumentRequest>(common::DeleteMessageDocument);
    // The requests were not forgotten between the attempts, so removals[1] is the retry. Its row
    // disappears only once the server has removed the attachment.
    ASSERT_EQ(removals.size(), 2U);
    EXPECT_EQ(removals[1].message_document_message_id(), DraftMessageId);
    EXPECT_EQ(removals[1].message_document_document_id(), DemoPlanDocumentId);
    EXPECT_TRUE(Texts(attachments(window)).isEmpty());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MessageEditorAddressees, ARemovalReplyForAnotherMessageLeavesTheList)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Emits a delete reply straight from the connector, as if the server had answered, without any
    // request being sent. The reply echoes a request body whose message id decides which window
    // the reply concerns.
    const auto removed = [this](std::int32_t message) {
        bd::DeleteMessageDocumentRequest request;
        request.set_message_document_message_id(message);
        request.set_message_document_document_id(DemoPlanDocumentId);
        emit client.application().getExecutiveConnector()->deliverReply(
            common::DeleteMessageDocument, common::DefaultOpcode, request.SerializeAsString(), common::NoEr,
            common::NoEr, testserver::Done<bd::DeleteMessageDocumentReply>().SerializeAsString());
    };
    // A reply for another message leaves the draft's Plan row in place. The same reply for the
    // draft then removes it.
    removed(testserver::ConversationOpeningId);
    EXPECT_EQ(Texts(attachments(window)), QStringList({"Plan"}));
    removed(DraftMessageId);
    EXPECT_TRUE(Texts(attachments(window)).isEmpty());
}

TEST_F(MessageEditorAddressees, ADoubleClickOpensTheAttachmentInItsEditor)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    std::vector<std::pair<int, int>> requests;
    std::string body;
    // Every request the window emits is recorded, with the last body kept. Exactly one request is
    // expected, so that body is the document look-up.
    QObject::connect(window, &AbstractMainWindow::deliverRequest, window,
                     [&](int major, int minor, const std::string& request) {
                         requests.emplace_back(major, minor);
                         body = request;
                     });
    doubleClick(window, "Plan");

    // Opening goes through a SelectDocument look-up with the OpenDocumentAction minor opcode, and
    // its body names Plan's id.
    ASSERT_EQ(requests, (std::vector<std::pair<int, int>>{{common::SelectDocument, common::OpenDocumentAction}}));
    bd::SelectDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(body));
    EXPECT_EQ(request.document_id(), DemoPlanDocumentId);
    // The editor opens only from the server's answer, and exactly one editor window shows Plan.
    const auto editors = client.windows<DocumentEditorView>();
    ASSERT_EQ(editors.size(), 1U);
    EXPECT_EQ(editors.front()->getDocument()->document_id(), DemoPlanDocumentId);
    EXPECT_TRUE(boxes().empty());
}

struct UnopenedCase {
    const char* name;
    // Deleted from the store after the window listed it; otherwise the
    // server answers the look-up with this.
    bool deleted;
    // Empty when the server's normal handler is to answer the look-up.
    std::optional<testserver::Outcome> answer;
    const char* text;
};

void PrintTo(const UnopenedCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnopenedAttachment : public MessageEditorAddressees, public ::testing::WithParamInterface<UnopenedCase> {};

TEST_P(UnopenedAttachment, SaysWhyNoEditorOpened)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Plan is erased after the window has listed it, so the row stays while the look-up finds
    // nothing.
    if (GetParam().deleted) {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().documents.erase(DemoPlanDocumentId);
    }
    // When an answer is given, every SelectDocument look-up is answered with it instead of the
    // normal handler.
    if (const std::optional<testserver::Outcome>& answer = GetParam().answer) {
        client.server().setHandler(common::SelectDocument,
                                   [answer](const testserver::Request&) { return *answer; });
    }
    doubleClick(window, "Plan");

    // No editor opens in any case; one warning with the open-error title names Plan.
    EXPECT_TRUE(client.windows<DocumentEditorView>().empty());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].title, english("OpenDocumentErTitle"));
    EXPECT_EQ(shown[0].text, english(GetParam().text).arg("Plan"));
    // The row stays: the attachment itself is the server's to remove.
    EXPECT_EQ(Texts(attachments(window)), QStringList({"Plan"}));
}

testserver::Outcome RefusedWithoutErrorCode()
{
    // A look-up reply whose diagnostic record carries the state both packed and as text, with no
    // error code set.
    bd::SelectDocumentReply reply;
    reply.mutable_sql_diag_rec()->set_sqlc(testserver::PackSqlstate("42501"));
    reply.mutable_sql_diag_rec()->set_sqls("42501");
    return testserver::Answer(reply);
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, UnopenedAttachment,
    ::testing::Values(UnopenedCase{"Deleted", true, std::nullopt, "AttachedDocumentGoneEr"},
                      UnopenedCase{"ServerFailed", false, testserver::Failure(common::DatabaseExecuteStatementEr),
                                   "DocumentNotOpenedEr"},
                      UnopenedCase{"RefusedWithoutErrorCode", false, RefusedWithoutErrorCode(),
                                   "DocumentNotOpenedEr"}),
    [](const ::testing::TestParamInfo<UnopenedCase>& param) { return std::string(param.param.name); });

// The case holds the server's answer to the attachment read and says whether a warning is
// expected.
struct AttachmentListCase {
    const char* name;
    testserver::Outcome answer;
    bool told;
};

void PrintTo(const AttachmentListCase& c, std::ostream* out)
{
    *out << c.name;
}

class AttachmentList : public MessageEditorAddressees, public ::testing::WithParamInterface<AttachmentListCase> {};

// An empty list the server did not give would read as a message without
// attachments.
TEST_P(AttachmentList, ThatCouldNotBeReadIsToldOverTheOpenWindow)
{
    // The handler is set before opening, because the window reads the attachment list while it
    // opens.
    client.server().setHandler(common::SelectMessageDocument,
                               [answer = GetParam().answer](const testserver::Request&) { return answer; });
    // The base open is called directly: the fixture's open() would clear the prompter's calls and,
    // with them, the warning under test.
    MessageEditorView* window = MessageEditorWindow::open(DraftMessageId);
    ASSERT_NE(window, nullptr);
    // The window is already visible, so any warning is shown over the open window.
    EXPECT_TRUE(window->isVisible());
    // Flushes posted events so that a warning queued after opening is recorded before boxes() is
    // read.
    QCoreApplication::sendPostedEvents();

    EXPECT_TRUE(Texts(attachments(window)).isEmpty());
    const auto shown = boxes();
    if (!GetParam().told) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].title, english("AttachmentsErTitle"));
    EXPECT_EQ(shown[0].text, english("AttachmentsNotReadEr"));
}

testserver::Outcome AttachmentReply(std::int32_t majorErcode)
{
    bd::SelectMessageDocumentReply reply;
    // mutable_sql_diag_rec() is called for its effect alone: the reply carries an empty diagnostic
    // record and no documents.
    reply.mutable_sql_diag_rec();
    testserver::Outcome outcome = testserver::Answer(reply);
    outcome.majorErcode = majorErcode;
    // Any nonzero major code is paired with minor code 1; both codes stay zero for a plain
    // successful reply.
    outcome.minorErcode = majorErcode == 0 ? 0 : 1;
    return outcome;
}

// An error code fails the read whether the body is missing or an empty list. Only zero codes with
// an empty list mean a message without attachments, and that case shows no box.
INSTANTIATE_TEST_SUITE_P(
    Opening, AttachmentList,
    ::testing::Values(AttachmentListCase{"ErrorCodeWithoutBody",
                                         testserver::Failure(common::DatabaseExecuteStatementEr), true},
                      AttachmentListCase{"ErrorCodeWithAnEmptyList",
                                         AttachmentReply(common::DatabaseExecuteStatementEr), true},
                      AttachmentListCase{"NoAttachments", AttachmentReply(0), false}),
    [](const ::testing::TestParamInfo<AttachmentListCase>& param) { return std::string(param.param.name); });

// ---- document keys ----

TEST_F(MessageEditorAddressees, WithoutAttachmentsTheKeyCheckShowsAndAsksNothing)
{
    // Empties the draft's attachments before the window opens.
    attach({});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // With nothing attached the check neither prompts nor reads keys or addressees from the
    // server.
    click(tool(window, "VerifyDocuments"));
    EXPECT_TRUE(client.prompter().calls.empty());
    EXPECT_TRUE(majorsOf({common::SelectDocumentKey, common::SelectMessageUser}).empty());
}

TEST_F(MessageEditorAddressees, WithEveryAddresseeKeyedTheKeyCheckSaysSo)
{
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Starts the check through the named action instead of the tool button. trigger reports
    // whether such an action was found.
    ASSERT_TRUE(client.trigger("VerifyDocumentKeys", window));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(shown[0].title, english("AllDocumentKeysVerifiedWindowTitle"));
    EXPECT_EQ(shown[0].text, english("AllDocumentKeysVerified"));
    // Every addressee of the demo draft holds keys, so only the information box appears and no key
    // is created.
    EXPECT_TRUE(majorsOf({common::InsertDocumentKey}).empty());
}

TEST_F(MessageEditorAddressees, AnAddresseeWithoutAKeyIsOfferedOneThroughTheWizard)
{
    // Plan and Budget are attached. Going by the expectations below, only Budget lacks a key, for
    // the draft's Cc addressee.
    attach({DemoPlanDocumentId, DemoBudgetDocumentId});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // Queues Yes as the answer to the question box that offers keys.
    client.prompter().buttons.push_back(QMessageBox::Yes);
    std::vector<std::int32_t> preselected;
    client.prompter().onWizard = [&](QWizard& wizard) {
        // The wizard the key check opens here is taken as a CreateDocumentKeyWizard; it must be
        // about Budget.
        auto& create = static_cast<CreateDocumentKeyWizard&>(wizard);
        EXPECT_EQ(create.getDocumentId(), DemoBudgetDocumentId);
        // Reads the users preselected on the wizard's user page: those addressees who lack a key
        // to this document.
        const bd::Users users = create.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->selectedUsers();
        for (const bd::User& each : users.user())
            preselected.push_back(each.user_id());
        return static_cast<int>(QDialog::Accepted);
    };
    click(tool(window, "VerifyDocuments"));

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(shown[0].title, english("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"));
    // The question ends with the name of the document that lacks keys.
    EXPECT_TRUE(shown[0].text.endsWith("Budget")) << shown[0].text.toStdString();
    EXPECT_EQ(preselected, (std::vector<std::int32_t>{testserver::DraftCcUserId}));
    const auto keys = sent<bd::InsertDocumentKeyRequest>(common::InsertDocumentKey);
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys[0].document_key().document_key_document().document_id(), DemoBudgetDocumentId);
    EXPECT_EQ(keys[0].document_key().document_key_user().user_id(), testserver::DraftCcUserId);
    // One key insert is sent for Budget and the Cc addressee, and the server now holds that key.
    EXPECT_TRUE(keyHeld(DemoBudgetDocumentId, testserver::DraftCcUserId));
}

class RefusedKey : public MessageEditorAddressees, public ::testing::WithParamInterface<testserver::RefusalForm> {};

TEST_P(RefusedKey, NamesTheAddresseeLeftWithout)
{
    attach({DemoBudgetDocumentId});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    client.prompter().buttons.push_back(QMessageBox::Yes);
    // Meanwhile the owner gave Ada a key from another window: the server
    // refuses a second one.
    client.prompter().onWizard = [this](QWizard& wizard) {
        // The keys the wizard will send are stored on the server first. The client's insert then
        // meets a key that already exists and is refused in the chosen form.
        const QList<bd::DocumentKey> keys = static_cast<CreateDocumentKeyWizard&>(wizard).documentKeys();
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().refusalForm = GetParam();
        client.store().documentKeys.insert(client.store().documentKeys.end(), keys.begin(), keys.end());
        return static_cast<int>(QDialog::Accepted);
    };
    click(tool(window, "VerifyDocuments"));

    const auto shown = boxes();
    // The first box is the question answered Yes; the second is the warning naming the document
    // and the addressee still without a key.
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(shown[1].text.startsWith(english("DocumentKeysNotCreatedEr").arg("Budget")));
    EXPECT_TRUE(shown[1].text.contains("Archer, Ada"));
    // Exactly one insert is attempted, and there is no retry after the refusal.
    EXPECT_EQ(sent<bd::InsertDocumentKeyRequest>(common::InsertDocumentKey).size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(EitherForm, RefusedKey,
                         ::testing::Values(testserver::RefusalForm::ErrorCode,
                                           testserver::RefusalForm::DiagnosticsOnly),
                         [](const ::testing::TestParamInfo<testserver::RefusalForm>& param) {
                             // Names the two instances by refusal form.
                             return std::string(param.param == testserver::RefusalForm::ErrorCode ? "WithErrorCode"
                                                                                                  : "DiagnosticsOnly");
                         });

class FailedKeyLookUp : public MessageEditorAddressees, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(FailedKeyLookUp, SaysTheKeysCouldNotBeVerifiedAndOffersNothing)
{
    attach({DemoBudgetDocumentId});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // The chosen look-up is broken only after open, so the window opened normally.
    testserver::BreakOperation(client.server(), GetParam());
    client.prompter().buttons.push_back(QMessageBox::Yes);
    click(tool(window, "VerifyDocuments"));

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(shown[0].text.startsWith(english("DocumentKeysNotVerifiedEr")));
    EXPECT_TRUE(shown[0].text.endsWith("Budget"));
    // The question is never asked, so the queued Yes is not used and no wizard opens; the warning
    // is the only call.
    EXPECT_EQ(client.prompter().calls.size(), 1U);
    EXPECT_TRUE(majorsOf({common::InsertDocumentKey}).empty());
}

INSTANTIATE_TEST_SUITE_P(EitherLookUp, FailedKeyLookUp,
                         ::testing::Values(common::SelectMessageUser, common::SelectDocumentKey));

TEST_F(MessageEditorAddressees, AtCloseTheKeyCheckComesFirstAndNeverSaysAllVerified)
{
    // The first window uses the demo draft as it is, with every addressee keyed.
    MessageEditorView* keyed = open();
    ASSERT_NE(keyed, nullptr);
    const QPointer<MessageEditorView> first(keyed);
    keyed->close();
    // Lets the close and the deferred deletion finish, so the QPointer is null once the window is
    // gone.
    settle();
    EXPECT_TRUE(first.isNull());
    // Closing ran one key look-up yet showed nothing, not even the all-verified box that the
    // action shows.
    EXPECT_TRUE(client.prompter().calls.empty());
    EXPECT_EQ(majorsOf({common::SelectDocumentKey}).size(), 1U);

    // Budget is attached, and typing leaves unsaved text, so closing asks about keys and then
    // about the text.
    attach({DemoBudgetDocumentId});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    type(window, QStringLiteral("More."));
    // No declines the key question, and Discard answers the unsaved-changes box, which is titled
    // with the window's title.
    client.prompter().buttons = {QMessageBox::No, QMessageBox::Discard};
    const QPointer<MessageEditorView> second(window);
    const QString title = window->windowTitle();
    window->close();
    settle();

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].title, english("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"));
    EXPECT_EQ(shown[1].title, title);
    EXPECT_TRUE(second.isNull());
    // The key question comes first, the window closes after Discard, and no key is created.
    EXPECT_TRUE(majorsOf({common::InsertDocumentKey}).empty());
}

// ---- helpers ----

struct LessCase {
    // An empty optional means the record's user_id is left unset.
    std::optional<std::int32_t> left;
    std::optional<std::int32_t> right;
    bool less;
};

class UserOrder : public ::testing::TestWithParam<LessCase> {};

TEST_P(UserOrder, GoesByUserIdWithTheIdlessFirst)
{
    bd::User left;
    bd::User right;
    if (GetParam().left)
        left.set_user_id(*GetParam().left);
    if (GetParam().right)
        right.set_user_id(*GetParam().right);
    // By the instances, an unset id sorts before any set id, 0 included; two unset ids, or two
    // equal ids, are not less; -5 sorts before 0.
    EXPECT_EQ(messageeditorview::UserLessOperator(left, right), GetParam().less);
}

INSTANTIATE_TEST_SUITE_P(Pairs, UserOrder,
                         ::testing::Values(LessCase{std::nullopt, 0, true}, LessCase{0, std::nullopt, false},
                                           LessCase{std::nullopt, std::nullopt, false}, LessCase{2, 9, true},
                                           LessCase{9, 2, false}, LessCase{7, 7, false},
                                           LessCase{-5, 0, true}));

} // namespace

// ---- each field's own picker ----

namespace {

// Which button is pressed, the field the picked user must be stored in, and the three field texts
// expected afterwards.
struct FieldPickCase {
    const char* button;
    bd::Message_ufield field;
    const char* to;
    const char* cc;
    const char* bcc;
};

void PrintTo(const FieldPickCase& c, std::ostream* out)
{
    *out << c.button;
}

class FieldPick : public MessageEditorAddressees, public ::testing::WithParamInterface<FieldPickCase> {};

// A Cc or Bcc addressee stored as To would be seen by every addressee.
TEST_P(FieldPick, StoresThePickedUserInThatField)
{
    // User 2 stays To; user 9 is picked through the Cc or Bcc picker without clearing it.
    address({{2, bd::Message::TO}});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    pickUsers(false, {user(9)});
    click(button(window, GetParam().button));

    const auto inserts = sent<bd::InsertMessageUserRequest>(common::InsertMessageUser);
    ASSERT_EQ(inserts.size(), 1U);
    EXPECT_EQ(inserts[0].message().message_user_user_id(), 9);
    EXPECT_EQ(inserts[0].message().message_user_field(), GetParam().field);
    // The new row is stored in the pressed button's field, after the existing To row.
    EXPECT_EQ(held(), (std::vector<Row>{{2, bd::Message::TO}, {9, GetParam().field}}));
    EXPECT_EQ(field(window, "ToField")->text(), QString::fromUtf8(GetParam().to));
    EXPECT_EQ(field(window, "CcField")->text(), QString::fromUtf8(GetParam().cc));
    EXPECT_EQ(field(window, "BccField")->text(), QString::fromUtf8(GetParam().bcc));
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldPick,
    ::testing::Values(FieldPickCase{"Cc", bd::Message::CC, "Factor, Milo", "Thorn, Tom", ""},
                      FieldPickCase{"Bcc", bd::Message::BCC, "Factor, Milo", "", "Thorn, Tom"}),
    [](const ::testing::TestParamInfo<FieldPickCase>& param) { return std::string(param.param.button); });

class RefusedAddressee : public MessageEditorAddressees,
                         public ::testing::WithParamInterface<testserver::RefusalForm> {};

TEST_P(RefusedAddressee, IsToldAndTheFieldShowsWhatTheServerHolds)
{
    address({{2, bd::Message::TO}});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    // While the picker is open, another editor of the draft makes Tom a Bcc
    // addressee: the server refuses him a second row.
    client.prompter().onDialog = [this](QDialog& dialog) {
        auto* picker = qobject_cast<SelectUsersDialog*>(&dialog);
        if (picker == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // user(9) and address() each take the store lock themselves, so both run before this
        // callback's own lock_guard; locking first would deadlock the non-recursive mutex.
        picker->addUser(user(9));
        address({{2, bd::Message::TO}, {9, bd::Message::BCC}});
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        client.store().refusalForm = GetParam();
        return static_cast<int>(QDialog::Accepted);
    };
    click(button(window, "Cc"));

    // The Cc insert is sent once and refused. The server keeps user 9 as Bcc only, so the Cc field
    // stays empty.
    EXPECT_EQ(sent<bd::InsertMessageUserRequest>(common::InsertMessageUser).size(), 1U);
    EXPECT_EQ(held(), (std::vector<Row>{{2, bd::Message::TO}, {9, bd::Message::BCC}}));
    EXPECT_EQ(field(window, "CcField")->text(), QString());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].title, english("AddresseesErTitle"));
    EXPECT_TRUE(shown[0].text.contains(english("AddresseeNotAddedEr").arg("Thorn, Tom")))
        << shown[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EitherForm, RefusedAddressee,
                         ::testing::Values(testserver::RefusalForm::ErrorCode,
                                           testserver::RefusalForm::DiagnosticsOnly),
                         [](const ::testing::TestParamInfo<testserver::RefusalForm>& param) {
                             return std::string(param.param == testserver::RefusalForm::ErrorCode ? "WithErrorCode"
                                                                                                  : "DiagnosticsOnly");
                         });

// An addressee the server added, reporting a warning besides (error codes
// (0,0), return code 1, "01000" packed, as text or both), is added: the
// field shows him and nothing is told.
class WarnedAddressee : public MessageEditorAddressees,
                        public ::testing::WithParamInterface<testserver::StateForm> {};

TEST_P(WarnedAddressee, CountsAsAdded)
{
    address({{2, bd::Message::TO}});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    const testserver::StateForm form = GetParam();
    // The override wraps every reply. Only InsertMessageUser answers get the warning state added,
    // in the form under test; all other requests return the handler's normal answer.
    client.server().setOverride([form](const testserver::Request& request,
                                       const std::function<testserver::Outcome()>& handlerAnswer) {
        if (request.majorOpcode != common::InsertMessageUser)
            return handlerAnswer();
        return testserver::WithState(handlerAnswer(), 1000, "01000", form);
    });
    pickUsers(false, {user(9)});
    click(button(window, "Cc"));
    // Removed right after the click, so only that click's replies carry the warning.
    client.server().setOverride(nullptr);

    EXPECT_EQ(sent<bd::InsertMessageUserRequest>(common::InsertMessageUser).size(), 1U);
    // The warned insert counts as done: the row is held as Cc, the field shows it, and no box
    // appears.
    EXPECT_EQ(held(), (std::vector<Row>{{2, bd::Message::TO}, {9, bd::Message::CC}}));
    EXPECT_EQ(field(window, "CcField")->text(), QStringLiteral("Thorn, Tom"));
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(EachForm, WarnedAddressee,
                         ::testing::Values(testserver::StateForm::Packed, testserver::StateForm::Text,
                                           testserver::StateForm::Both),
                         [](const ::testing::TestParamInfo<testserver::StateForm>& param) {
                             return std::string(testserver::StateFormName(param.param));
                         });

struct PickerCase {
    const char* button;
    const char* own;
    // Ids of the other two fields' addressees, which the look-ups must exclude; otherNames holds
    // their shown names, which must not be offered.
    std::vector<std::int32_t> others;
    std::vector<const char*> otherNames;
};

void PrintTo(const PickerCase& c, std::ostream* out)
{
    *out << c.button;
}

class FieldPicker : public MessageEditorAddressees, public ::testing::WithParamInterface<PickerCase> {};

// Ada is To, Ben Cc and Ravi Bcc; all three, Cleo and the session user Dana
// stand in the session user's home groups.
TEST_P(FieldPicker, LeavesOutTheSessionUserAndTheOtherFieldsButOffersItsOwnAgain)
{
    // Users 3, 4 and 7 are To, Cc and Bcc respectively, one addressee per field.
    address({{3, bd::Message::TO}, {4, bd::Message::CC}, {7, bd::Message::BCC}});
    MessageEditorView* window = open();
    ASSERT_NE(window, nullptr);
    QStringList preselected;
    QStringList offered;
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* picker = qobject_cast<SelectUsersDialog*>(&dialog);
        if (picker == nullptr)
            return static_cast<int>(QDialog::Rejected);
        preselected = Texts(picker->findChild<QListWidget*>(QStringLiteral("selectedUsers")));
        // The user takes the field's addressee off, starts the groups again
        // and takes in every group.
        picker->findChild<SelectUsersWidget*>()->removeAll();
        // Reset comes after removeAll, so the field's own addressee, just taken off, is offered
        // again among the unselected users.
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("reset")), Qt::LeftButton);
        picker->findChild<SelectUsersWidget*>()->includeAll();
        offered = Texts(picker->findChild<QListWidget*>(QStringLiteral("unselectedUsers")));
        return static_cast<int>(QDialog::Rejected);
    };
    click(button(window, GetParam().button));

    EXPECT_EQ(preselected, QStringList({GetParam().own}));
    EXPECT_TRUE(offered.contains(GetParam().own)) << offered.join("|").toStdString();
    EXPECT_TRUE(offered.contains("Crane, Cleo")) << offered.join("|").toStdString();
    EXPECT_FALSE(offered.contains("Demo, Dana"));
    // The other fields' addressees and the session user stay out even after the reset and after
    // taking in every group.
    for (const char* other : GetParam().otherNames)
        EXPECT_FALSE(offered.contains(other)) << other;
    // What each member look-up asked the server to leave out.
    std::vector<std::int32_t> expected = GetParam().others;
    // The session user 1 is excluded as well. Each SelectUser look-up must exclude exactly the
    // other fields' addressees and user 1, never the field's own.
    expected.push_back(1);
    // Both sides are sorted, since the order of exclude_user_id in the request is not what is
    // checked.
    std::sort(expected.begin(), expected.end());
    const auto lookUps = sent<bd::SelectUserRequest>(common::SelectUser);
    ASSERT_FALSE(lookUps.empty());
    for (const bd::SelectUserRequest& lookUp : lookUps) {
        std::vector<std::int32_t> left(lookUp.exclude_user_id().begin(), lookUp.exclude_user_id().end());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, expected);
    }
    // The picker was rejected, so no addressee is inserted or deleted.
    EXPECT_TRUE(majorsOf({common::InsertMessageUser, common::DeleteMessageUser}).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldPicker,
    ::testing::Values(PickerCase{"To", "Archer, Ada", {4, 7}, {"Brook, Ben", "Reed, Ravi"}},
                      PickerCase{"Cc", "Brook, Ben", {3, 7}, {"Archer, Ada", "Reed, Ravi"}},
                      PickerCase{"Bcc", "Reed, Ravi", {3, 4}, {"Archer, Ada", "Brook, Ben"}}),
    [](const ::testing::TestParamInfo<PickerCase>& param) { return std::string(param.param.button); });

} // namespace
