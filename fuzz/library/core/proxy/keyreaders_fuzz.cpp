// Reads arbitrary records as the server sends them in key and record lists:
// every getter and display text of the document key, folder key, group key,
// user, message, document and group readers, the key validators at a pinned
// moment, and the key openers with their passcode check. A list shows every
// record it receives, so no field may crash, throw where the reader promises
// not to, or open a key its conditions or its passcode refuse.
//
// Input: one byte choosing the record, four bytes of the pinned moment
// (seconds after 1990-01-01 UTC), then the record's body. The last choice
// takes the body as a stored passcode text instead.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include <QDialog>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/stubs/logging.h>

#include "abstractviewwindow.h"
#include "clock.h"
#include "cryptographer.h"
#include "document3.pb.h"
#include "documentkeyopener.h"
#include "documentkeyreader.h"
#include "documentkeyvalidator.h"
#include "documentreader.h"
#include "folderkeyopener.h"
#include "folderkeyreader.h"
#include "folderkeyvalidator.h"
#include "group3.pb.h"
#include "groupkeyreader.h"
#include "groupreader.h"
#include "guiapplication.h"
#include "keyopening.h"
#include "messagereader.h"
#include "passcodedialog.h"
#include "prompter.h"
#include "userreader.h"

namespace {

// Turns a broken rule into an abort, which the fuzzer reports as a crash together with the input
// that led to it.
void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// What the keypad is answered with, and its stored form.
const char TypedPasscode[] = "4711";

// Answers the keypad with the passcode and every box with its default.
struct Keypad {
    // Records every prompt raised while a key is opened in calls, and answers dialogs through
    // onDialog, so a check can look afterwards at what the user would have been shown.
    utils::ScriptedPrompter prompter;

    Keypad()
    {
        // Only a PasscodeDialog gets an answer: it is filled with TypedPasscode and accepted. Any
        // other dialog is answered Rejected without being touched.
        prompter.onDialog = [](QDialog& dialog) {
            auto* keypad = dynamic_cast<PasscodeDialog*>(&dialog);
            if (keypad == nullptr) {
                return static_cast<int>(QDialog::Rejected);
            }
            keypad->setPasscode(QString::fromLatin1(TypedPasscode));
            return static_cast<int>(QDialog::Accepted);
        };
    }

    // True as soon as one recorded call is a Message; dialogs answered through onDialog do not
    // count as telling the user anything.
    bool toldTheUser() const
    {
        for (const auto& call : prompter.calls) {
            if (call.kind == utils::ScriptedPrompter::Kind::Message) {
                return true;
            }
        }
        return false;
    }
};

// One window for the whole process, made on first use; the entry point creates the GUI application
// before any reader can reach this.
AbstractViewWindow& View()
{
    static AbstractViewWindow view;
    return view;
}

// The texts of a person shown on a key: both names or nothing.
void RequirePersonText(const std::string& shown, const std::string& last, const std::string& first)
{
    // An empty shown name always passes. A non-empty one needs both last and first name; the
    // middle name is never required. For example, a shown "Ng" with last "Ng" and first "" aborts.
    Require(shown.empty() || (!last.empty() && !first.empty()));
}

template <class Reader>
std::string KeyTexts(const Reader& key)
{
    using Active = typename Reader::Active;
    // Every text getter is called so that each one reads the fuzzed fields; the concatenation is
    // returned so the calls have a use.
    std::string texts = key.userLastName() + key.userFirstName() + key.userMiddleName() + key.ownerLastName() +
                        key.ownerFirstName() + key.ownerMiddleName() + key.description() + key.creationDate() +
                        key.activeFrom() + key.activeTo() + key.activeRegion() + key.password() +
                        key.expirationDate() + key.creationDateDisplay() + key.expirationDateDisplay() +
                        key.activeHoursDisplay() + key.sessionDurationDisplay();
    // Both the plain and the alphabetical display names of the user obey the both-names-or-nothing
    // rule.
    for (const std::string& name : {key.userDisplayName(), key.userDisplayNameAlphabetical()}) {
        RequirePersonText(name, key.userLastName(), key.userFirstName());
    }
    for (const std::string& name : {key.ownerDisplayName(), key.ownerDisplayNameAlphabetical()}) {
        RequirePersonText(name, key.ownerLastName(), key.ownerFirstName());
    }
    unsigned bits = 0;
    // Walks every integer from ActiveStatus to ActiveSaturday as an Active value, so each flag in
    // that range is queried at least once.
    for (unsigned position = Active::ActiveStatus; position <= Active::ActiveSaturday; ++position) {
        bits += key.active(static_cast<Active>(position)) ? 1U : 0U;
    }
    // The same walk over the audit range, from AuditSeverity1 to AuditDetails10.
    for (unsigned position = proxybits::AuditSeverity1; position <= proxybits::AuditDetails10; ++position) {
        bits += key.audit(static_cast<typename Reader::Audit>(position)) ? 1U : 0U;
    }
    bits += static_cast<unsigned>(key.activeOnSunday() + key.activeOnMonday() + key.activeOnTuesday() +
                                  key.activeOnWednesday() + key.activeOnThursday() + key.activeOnFriday() +
                                  key.activeOnSaturday() + key.activeDuringJanuary() + key.activeDuringFebruary() +
                                  key.activeDuringMarch() + key.activeDuringApril() + key.activeDuringMay() +
                                  key.activeDuringJune() + key.activeDuringJuly() + key.activeDuringAugust() +
                                  key.activeDuringSeptember() + key.activeDuringOctober() +
                                  key.activeDuringNovember() + key.activeDuringDecember());
    // The raw property word and single probes of one property and one expiration action are added
    // to the same tally.
    bits += key.properties();
    bits += key.property(Reader::PropertyEmphasizeName) ? 1U : 0U;
    bits += key.expirationAction(Reader::ActionNone) ? 1U : 0U;
    texts += std::to_string(bits) + std::to_string(key.userId()) + std::to_string(key.ownerId()) +
             std::to_string(key.sessionDuration());

    // The static verdict is the week, the year, the status and the
    // permissions together.
    Require(key.inactive() == (!key.active(Active::ActiveStatus) || !key.activeDuringWeek() ||
                               !key.activeDuringYear() || key.noPermissions()));
    // Compares the key with itself both ways, which also runs both operators on whatever the
    // record holds.
    Require(key == key && !(key != key));
    return texts;
}

// The conditions of a key: only the defined bits, and the switched-off key
// and the missing view permission are always among them.
template <class Reader>
void RequireConditions(std::uint64_t conditions, const Reader& key, bool canView)
{
    // The six condition bits a validator may report; any other bit means the validator invented
    // one.
    constexpr std::uint64_t defined = KeyNotActive | KeyNotActiveMonth | KeyNotActiveDay | KeyNotActiveNow |
                                      KeyHasExpiredDate | KeyViewPermissionDenied;
    Require((conditions & ~defined) == 0);
    // KeyNotActive must be set exactly when the status flag is off; the other date bits depend on
    // the pinned moment and are not checked here.
    Require(((conditions & KeyNotActive) != 0) == !key.active(Reader::Active::ActiveStatus));
    // The view-permission bit must follow the permission the caller passes: set exactly when
    // canView is false.
    Require(((conditions & KeyViewPermissionDenied) != 0) == !canView);
}

// A key that opened passed every condition and its passcode; one that did
// not has told the user why.
void RequireOpening(bool opened, std::uint64_t conditions, const std::string& passcode, const Keypad& keypad)
{
    // An opened key had no conditions at all, and its stored passcode was either absent or 64
    // characters long.
    if (opened) {
        Require(conditions == 0);
        Require(passcode.empty() || passcode.size() == 64);
    } else {
        // A refused key must have left at least one Message in the prompter.
        Require(keypad.toldTheUser());
    }
}

void ReadDocumentKey(const brel::data::DocumentKey& record)
{
    const DocumentKeyReader key(record);
    // Adds the document's own getters, including the revision texts and tool tip, to the shared
    // key texts.
    std::string texts = KeyTexts(key) + key.documentName() + std::to_string(key.documentId()) +
                        key.documentRevision() + key.documentRevisionDisplay() + key.documentRevisionToolTip();
    texts += key.documentRevisionValid() ? "v" : "";
    for (const auto permission :
         {DocumentKeyReader::PermissionViewDocumentContents, DocumentKeyReader::PermissionUpdateDocument,
          DocumentKeyReader::PermissionSearchDocumentContents,
          DocumentKeyReader::PermissionCopyDocumentContentsFromClipboard,
          DocumentKeyReader::PermissionCopyDocumentContentsToClipboard,
          DocumentKeyReader::PermissionExportDocumentContentsToTextFile,
          DocumentKeyReader::PermissionExportDocumentContentsToPdfFile,
          DocumentKeyReader::PermissionPrintDocumentContents}) {
        texts += key.permission(permission) ? "p" : "";
    }
    // Judged against the zone table loaded at entry and the clock pinned by the entry point.
    const DocumentKeyValidator validator(record, keyopening::TimeZones());
    // Viewing document contents is the permission the view-denied bit must mirror.
    RequireConditions(validator.conditions, key, key.permission(DocumentKeyReader::PermissionViewDocumentContents));

    // The keypad is created before the opener runs, and its recorded calls are read afterwards by
    // RequireOpening.
    const Keypad keypad;
    const bool opened = DocumentKeyOpener(record).open(&View());
    RequireOpening(opened, validator.conditions, key.password(), keypad);
}

void ReadFolderKey(const brel::data::FolderKey& record)
{
    // A folder key goes through the same shared texts and condition checks, with folder contents
    // viewing as its view permission.
    const FolderKeyReader key(record);
    std::string texts = KeyTexts(key) + key.folderName() + std::to_string(key.folderId());
    for (const auto permission :
         {FolderKeyReader::PermissionViewFolderContents, FolderKeyReader::PermissionSearchFolderContents}) {
        texts += key.permission(permission) ? "p" : "";
    }
    const FolderKeyValidator validator(record, keyopening::TimeZones());
    RequireConditions(validator.conditions, key, key.permission(FolderKeyReader::PermissionViewFolderContents));

    const Keypad keypad;
    const FolderKeyOpener opener(record);
    // The 2 bit of folder_key_properties chooses which opening path runs; both paths are held to
    // the same opening rules.
    const bool opened = (record.folder_key_properties() & 2U) != 0 ? opener.openDocumentBrowser(&View())
                                                                     : opener.browseSubFolderKeys(&View());
    RequireOpening(opened, validator.conditions, key.password(), keypad);
}

void ReadGroupKey(const brel::data::GroupKey& record)
{
    // A group key has no active flags, validator or opener, so only its texts, display names and
    // equality are exercised.
    const GroupKeyReader key(record);
    std::string texts = key.userLastName() + key.userFirstName() + key.userMiddleName() + key.groupName() +
                        key.description() + key.creationDate() + std::to_string(key.groupId()) +
                        std::to_string(key.userId());
    RequirePersonText(key.userDisplayName(), key.userLastName(), key.userFirstName());
    RequirePersonText(key.userDisplayNameAlphabetical(), key.userLastName(), key.userFirstName());
    // Only std::exception is caught; anything else thrown still reaches the fuzzer as a crash.
    try {
        texts += key.creationDateDisplay();
    } catch (const std::exception&) {
        // The date library's conversion or range error: the reader lets it through.
    }
    Require(key == key && !(key != key));
}

void ReadUser(const brel::data::User& record)
{
    // A user record is only read: every getter, three properties and the validity test, with no
    // rule checked on the results.
    const UserReader user(record);
    std::string texts = user.userName() + user.lastName() + user.firstName() + user.middleName() +
                        user.description() + user.emailAddress() + user.creationDate() + user.creationDateDisplay() +
                        user.displayName() + user.displayNameAlphabetical();
    // The ids are cast to int before formatting; the property word is formatted as it is.
    texts += std::to_string(static_cast<int>(user.id())) + std::to_string(static_cast<int>(user.groupId())) + std::to_string(user.properties());
    for (const auto property : {UserProxy::PropertyMultiFactorAuthentication,
                                UserProxy::PropertyDocumentSharedNotifications,
                                UserProxy::PropertyMessageReceivedNotifications}) {
        texts += user.property(property) ? "p" : "";
    }
    texts += user.isValid() ? "v" : "";
}

void ReadMessage(const brel::data::Message& record)
{
    const MessageReader message(record);
    std::string texts = message.senderLastName() + message.senderFirstName() + message.senderMiddleName() +
                        message.recipientLastName() + message.recipientFirstName() +
                        message.recipientMiddleName() + message.subject() + message.description() + message.body() +
                        message.creationDate() + message.modificationDate() + message.creationDateDisplay() +
                        message.modificationDateDisplay() + message.senderDisplayName() +
                        message.recipientDisplayName() + message.senderDisplayNameAlphabetical() +
                        message.recipientDisplayNameAlphabetical();
    // The sum starts from a std::int64_t, so every addition in the chain is done in at least 64
    // bits.
    const std::int64_t numbers = std::int64_t{message.id()} + message.userId() + message.parentId() +
                                 message.parentRelation() + message.folderId() + message.senderFolderId() +
                                 message.senderMessageFolderId() + message.recipientFolderId() +
                                 message.recipientMessageFolderId() + message.bodyFormat() + message.properties() +
                                 message.permissions();
    texts += std::to_string(numbers);
    // Reaches into the embedded sender and recipient records as well as the flattened name
    // getters.
    texts += message.sender().user_last_name() + message.recipient().user_last_name();
    for (const auto permission :
         {MessageProxy::PermissionViewMessageContents, MessageProxy::PermissionCopyMessageContentsToClipboard,
          MessageProxy::PermissionExportMessageContentsToTextFile,
          MessageProxy::PermissionExportMessageContentsToPdfFile, MessageProxy::PermissionPrintMessageContents,
          MessageProxy::PermissionSearchMessageContents, MessageProxy::PermissionReply,
          MessageProxy::PermissionReplyAll, MessageProxy::PermissionForward}) {
        texts += message.permission(permission) ? "p" : "";
    }
    texts += message.messageUserIsSender() ? "s" : "";
    texts += message.messageUserIsRecipient() ? "r" : "";
    texts += message.isValid() ? "v" : "";
}

// Only the validity test of a document is exercised.
void ReadDocument(const brel::data::Document& record)
{
    (void)DocumentReader(record).isValid();
}

void ReadGroup(const brel::data::Group& record)
{
    const GroupReader group(record);
    // A group record is read through its texts, id, property word and one property, with no rule
    // checked.
    std::string texts = group.name() + group.description() + group.creationDate() + group.creationDateDisplay();
    texts += std::to_string(static_cast<int>(group.id())) + std::to_string(group.properties());
    texts += group.property(GroupProxy::PropertyNone) ? "p" : "";
}

// The keypad's check against a stored passcode: the stored text as it came,
// or (first byte 0) the genuine stored form of the typed passcode with one
// byte changed by the second and third. Only the genuine form unchanged may
// be accepted.
void CheckPasscode(const std::string& body)
{
    // A non-empty body starting with byte 0 replaces the stored text; any other body, including an
    // empty one, is used as the stored text directly.
    std::string stored = body;
    bool genuine = false;
    if (!body.empty() && body[0] == '\0') {
        Cryptographer* cryptographer = Cryptographer::instance();
        stored = cryptographer->encodePassword(cryptographer->hashPassword(TypedPasscode));
        // Example: a body of bytes 0, 5, 1 with a 64-character stored form flips the lowest bit of
        // character 5 and leaves genuine false. A body of byte 0 alone changes nothing, so the
        // stored form stays genuine.
        const std::size_t at = body.size() > 1 ? static_cast<unsigned char>(body[1]) % stored.size() : 0;
        const char change = body.size() > 2 ? body[2] : '\0';
        stored[at] = static_cast<char>(stored[at] ^ change);
        genuine = change == '\0';
    }
    const Keypad keypad;
    const bool accepted = keyopening::PasscodeAccepted(stored, &View());
    // The genuine form and an empty stored text must both be accepted, and any stored text whose
    // length is not 64 must be refused. A 64-character text other than the genuine one may go
    // either way.
    if (genuine || stored.empty()) {
        Require(accepted);
    } else if (stored.size() != 64) {
        Require(!accepted);
    }
    // Every refusal must come with a message to the user.
    Require(accepted || keypad.toldTheUser());
}

// Bodies that fail to parse are dropped quietly, so the readers only ever see records the protobuf
// parser accepted.
template <class Record, class Read>
void ParseAndRead(const std::string& body, Read read)
{
    Record record;
    if (record.ParseFromString(body)) {
        read(record);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Needs the choice byte and the four time bytes; shorter inputs are ignored.
    if (size < 5) {
        return 0;
    }
    fuzzsupport::EnsureGuiApplication();
    fuzzsupport::EnsureZoneTable();
    // Rejected text fields are expected here; their log lines would drown
    // the fuzzer's own output.
    static google::protobuf::LogSilencer silencer;

    // The four bytes are read little-endian. Bytes 80 51 01 00 give 0x15180 = 86400 seconds, which
    // pins the clock at 1990-01-02 00:00 UTC.
    const std::uint32_t seconds = static_cast<std::uint32_t>(data[1]) | static_cast<std::uint32_t>(data[2]) << 8 |
                                  static_cast<std::uint32_t>(data[3]) << 16 | static_cast<std::uint32_t>(data[4]) << 24;
    // The clock stays pinned for the whole call, so every validator judges this one moment.
    const utils::Clock::Pin pin(boost::posix_time::ptime(boost::gregorian::date(1990, 1, 1)) +
                                boost::posix_time::seconds(static_cast<long>(seconds)));
    const std::string body(reinterpret_cast<const char*>(data) + 5, size - 5);
    // Bytes 0 to 6 modulo 8 pick a record reader, and 7 picks the passcode check: a choice byte of
    // 15 gives 7, and 8 gives the document key.
    switch (data[0] % 8) {
    case 0: ParseAndRead<brel::data::DocumentKey>(body, ReadDocumentKey); break;
    case 1: ParseAndRead<brel::data::FolderKey>(body, ReadFolderKey); break;
    case 2: ParseAndRead<brel::data::GroupKey>(body, ReadGroupKey); break;
    case 3: ParseAndRead<brel::data::User>(body, ReadUser); break;
    case 4: ParseAndRead<brel::data::Message>(body, ReadMessage); break;
    case 5: ParseAndRead<brel::data::Document>(body, ReadDocument); break;
    case 6: ParseAndRead<brel::data::Group>(body, ReadGroup); break;
    default: CheckPasscode(body); break;
    }
    return 0;
}
