/*
 * Answers the document, web page, folder, key, message folder, message, addressee and attachment
 * operations of a test server from an in-memory DemoStore. The constructor registers one handler
 * per opcode through serve. serve runs each handler in a session and passes its Outcome through
 * InForm, so the store's refusalForm can recast refusals. Handlers check the request's shape, then
 * read or change the store's maps and vectors. They mimic database refusals with SQLSTATE
 * diagnostics from Refusal, and Change turns a missing row into a NoSuchRow refusal. Documents
 * keep history: updates and deletes end the current revision and store it, and selects given a
 * period pick revisions through Overlaps.
 */
#include "contentservice.h"

#include <algorithm>
#include <functional>
#include <string>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "clock.h"
#include "dbid.h"
#include "dbtimestamp.h"
#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletedocumentwebpagereply3.pb.h"
#include "deletedocumentwebpagerequest3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagefolderreply3.pb.h"
#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "ercode.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertdocumentwebpagerequest3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "requestshapes.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagedocumentrequest3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "serverreplies.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderkeyrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"

namespace testserver {

namespace {

namespace bd = brel::data;


// SQLSTATEs the replies carry.
constexpr const char* UniqueViolation = "23505";
constexpr const char* ForeignKeyViolation = "23503";
constexpr const char* MessageInChain = "23504";
// A change to a row that is not there is refused with an error state:
// "02000" (no data) names no error, and with (0, 0) it would read as done.
constexpr const char* NoSuchRow = "P0002";
constexpr const char* StringTooLong = "22001";
constexpr const char* CheckViolation = "23514";
// Checked against size(), so this counts bytes: a 64-byte name passes and a 65-byte one is refused
// with StringTooLong.
constexpr std::size_t LongestName = 64;

// The uses of the select operations that offer a choice of look-up fields:
// no other combination is served.
using DocumentKeyAsked = bd::SelectDocumentKeyRequest;
using FolderKeyAsked = bd::SelectFolderKeyRequest;

// What a search sets beside its folder: its two choices and the criterion
// fields, numbered from first to last in steps of 10.
template <class Request>
std::set<int> SearchFilters(int first, int last)
{
    // The two choice fields are always allowed, even when the search sets no criterion.
    std::set<int> filters{Request::kLogicalOperatorFieldNumber, Request::kSearchSubfoldersFieldNumber};
    // The criterion field numbers are expected to be spaced by 10: with first 100 and last 130 the
    // set gains 100, 110, 120 and 130, and an odd gap would leave fields out.
    for (int number = first; number <= last; number += 10) {
        filters.insert(number);
    }
    return filters;
}

// Each entry pairs the look-up fields of one use with the further fields that use may set, and the
// whole list goes to HasListedShape.
bool ListedShape(const bd::SelectDocumentKeyRequest& r)
{
    constexpr int document = DocumentKeyAsked::kDocumentKeyDocumentIdFieldNumber;
    constexpr int holder = DocumentKeyAsked::kDocumentKeyUserIdFieldNumber;
    return HasListedShape(r, {
                                 {{document}, {DocumentKeyAsked::kDocumentKeyDocumentNameFieldNumber}},  // a keyring, its holders
                                 {{holder}, {}},                                                       // the keys held
                                 {{holder, document}, {}},                                             // the key held to one document
                                 // the keys held in a folder, searched or not
                                 {{holder, DocumentKeyAsked::kDocumentFolderIdFieldNumber},
                                  SearchFilters<DocumentKeyAsked>(DocumentKeyAsked::kDocumentNameEqualFieldNumber,
                                                                  DocumentKeyAsked::kDocumentBodyContainsFieldNumber)},
                             });
}

using DocumentAsked = bd::SelectDocumentRequest;

// The search fields are built once and offered only with the folder look-up; the deleted-documents
// use may narrow to one document id.
bool ListedShape(const bd::SelectDocumentRequest& r)
{
    constexpr int document = DocumentAsked::kDocumentIdFieldNumber;
    constexpr int folder = DocumentAsked::kDocumentFolderIdFieldNumber;
    constexpr int period = DocumentAsked::kSysPeriodFieldNumber;
    constexpr int deleted = DocumentAsked::kSelectDeletedDocumentsFieldNumber;
    const std::set<int> search = SearchFilters<DocumentAsked>(DocumentAsked::kDocumentNameEqualFieldNumber,
                                                              DocumentAsked::kDocumentBodyContainsFieldNumber);
    return HasListedShape(r, {
                                 {{document}, {}},                                      // one document
                                 {{document, period}, {}},                              // its revisions, or one
                                 {{deleted, period}, {document}},                       // deleted documents
                                 {{folder}, {DocumentAsked::kExcludeDocumentIdFieldNumber}},  // a folder's documents
                                 {{folder}, search},                                    // searched
                             });
}

bool ListedShape(const bd::SelectFolderKeyRequest& r)
{
    constexpr int holder = FolderKeyAsked::kFolderKeyUserIdFieldNumber;
    return HasListedShape(r, {
                                 {{FolderKeyAsked::kFolderKeyFolderIdFieldNumber},
                                  {FolderKeyAsked::kFolderKeyFolderNameFieldNumber}},  // a keyring, its holders
                                 {{holder}, {}},                                       // the keys held
                                 {{holder, FolderKeyAsked::kFolderParentIdFieldNumber}, {}},  // held below a folder
                             });
}

bool ListedShape(const bd::SelectFolderRequest& r)
{
    return HasListedShape(r, {{{bd::SelectFolderRequest::kFolderIdFieldNumber}, {}},
                              {{bd::SelectFolderRequest::kFolderParentIdFieldNumber}, {}}});
}

bool ListedShape(const bd::SelectDocumentWebpageRequest& r)
{
    return HasListedShape(r, {{{bd::SelectDocumentWebpageRequest::kDocumentWebpageDocumentIdFieldNumber}, {}}});
}

// A request of an unlisted shape gets a plain failure with DatabaseInvalidArgumentEr, not a
// diagnosed refusal, so InForm leaves it alone.
Outcome UnlistedShape()
{
    return Failure(common::DatabaseInvalidArgumentEr);
}

template <class Reply>
Reply Refused(const char* state, const char* message)
{
    // The state goes into the diagnostic record twice, packed by PackSqlstate into sqlc and as
    // text into sqls, beside the message.
    Reply reply;
    auto* diagnostics = reply.mutable_sql_diag_rec();
    diagnostics->set_sqlc(PackSqlstate(state));
    diagnostics->set_sqls(state);
    diagnostics->set_sqlm(message);
    return reply;
}

// Readers that go by the return code act on a refusal only when its error
// codes are (0, 0); every other reader must see an error code, or it would
// take the refusal for done.
template <class Reply>
constexpr bool JudgedByReturnCode()
{
    // A reply type with no ReplyRuleOf value counts as not judged by return code, so its refusals
    // get an error code.
    if constexpr (requires { common::ReplyRuleOf<Reply>::value; }) {
        return common::ReplyRuleOf<Reply>::value == common::ReplyRule::ReturnCode ||
               common::ReplyRuleOf<Reply>::value == common::ReplyRule::UnlessDiagnosed;
    } else {
        return false;
    }
}

template <class Reply>
Outcome Refusal(const char* state, const char* message)
{
    // diagnosed marks the outcome as a refusal so that InForm can recognise it later.
    Outcome outcome = Answer(Refused<Reply>(state, message));
    outcome.diagnosed = true;
    // Decided at compile time per reply type: only readers that are not judged by return code get
    // (DatabaseExecuteStatementEr, 1), and the others keep the codes Answer set.
    if constexpr (!JudgedByReturnCode<Reply>()) {
        outcome.majorErcode = common::DatabaseExecuteStatementEr;
        outcome.minorErcode = 1;
    }
    return outcome;
}

Outcome InForm(Outcome outcome, RefusalForm form)
{
    // Answers and failures are never diagnosed and pass unchanged, as does every outcome under
    // AsTheReaderExpects, which keeps Refusal's choice.
    if (!outcome.diagnosed || form == RefusalForm::AsTheReaderExpects) {
        return outcome;
    }
    // Any other form overrides the reader: ErrorCode forces (DatabaseExecuteStatementEr, 1), and
    // every remaining form forces (0, 0).
    const bool withErrorCode = form == RefusalForm::ErrorCode;
    outcome.majorErcode = withErrorCode ? common::DatabaseExecuteStatementEr : 0;
    outcome.minorErcode = withErrorCode ? 1 : 0;
    return outcome;
}

template <class Reply>
Outcome Change(bool done, const char* message = "no such row")
{
    // Done builds a reply that reports success, and a false done becomes a NoSuchRow refusal whose
    // message defaults to "no such row".
    return done ? Answer(Done<Reply>()) : Refusal<Reply>(NoSuchRow, message);
}

std::string Now()
{
    // Gives the end of revisions and the default creation date of addressee rows as a database
    // timestamp string.
    return DbTimestamp(utils::Clock::universalTime()).toDbString();
}

// SQL LIKE over bytes: % any run, _ one byte.
bool Like(const std::string& text, const std::string& pattern, std::size_t t = 0, std::size_t p = 0)
{
    // An exhausted pattern matches only an exhausted text, so the empty pattern matches only the
    // empty text.
    if (p == pattern.size()) {
        return t == text.size();
    }
    if (pattern[p] == '%') {
        // % tries every split, including the empty run and the whole rest: "a%c" against "abc"
        // fails at skip 1 and matches at skip 2.
        for (std::size_t skip = t; skip <= text.size(); ++skip) {
            if (Like(text, pattern, skip, p + 1)) {
                return true;
            }
        }
        return false;
    }
    // Bytes are compared exactly, so case matters, and _ needs one byte to be left.
    return t < text.size() && (pattern[p] == '_' || pattern[p] == text[t]) && Like(text, pattern, t + 1, p + 1);
}

// The outcomes of every criterion value against one record.
class Criteria
{
public:
    // Appends one result per value, in order, and remembers nothing about which criterion gave it.
    template <class List, class Test>
    void add(const List& values, Test test)
    {
        for (const std::string& value : values) {
            m_results.push_back(test(value));
        }
    }
    template <class List>
    void addText(const List& equal, const List& notEqual, const List& like, const List& notLike,
                 const std::string& text)
    {
        // Each list may be empty and then adds nothing; the not-forms are the plain negations.
        add(equal, [&](const std::string& v) { return text == v; });
        add(notEqual, [&](const std::string& v) { return text != v; });
        add(like, [&](const std::string& v) { return Like(text, v); });
        add(notLike, [&](const std::string& v) { return !Like(text, v); });
    }
    template <class List>
    void addDates(const List& equal, const List& notEqual, const List& less, const List& greater,
                  const List& lessOrEqual, const List& greaterOrEqual, const std::string& date)
    {
        // The record's date is parsed once, and each criterion value is parsed for its own
        // comparison; less means the record's date comes before the value.
        const DbTimestamp stamp(date);
        add(equal, [&](const std::string& v) { return stamp == DbTimestamp(v); });
        add(notEqual, [&](const std::string& v) { return stamp != DbTimestamp(v); });
        add(less, [&](const std::string& v) { return stamp < DbTimestamp(v); });
        add(greater, [&](const std::string& v) { return stamp > DbTimestamp(v); });
        add(lessOrEqual, [&](const std::string& v) { return stamp <= DbTimestamp(v); });
        add(greaterOrEqual, [&](const std::string& v) { return stamp >= DbTimestamp(v); });
    }
    bool hold(bool any) const
    {
        // A search with no criterion matches every record, under either operator.
        if (m_results.empty()) {
            return true;
        }
        // Results {true, false} hold under any (OR) and fail under all (AND).
        return any ? std::any_of(m_results.begin(), m_results.end(), [](bool b) { return b; })
                   : std::all_of(m_results.begin(), m_results.end(), [](bool b) { return b; });
    }

private:
    // One flag per criterion value checked, filled by add and read by hold.
    std::vector<bool> m_results;
};

template <class Request>
bool DocumentMatches(const Request& r, const bd::Document& d)
{
    Criteria criteria;
    criteria.addText(r.document_name_equal(), r.document_name_not_equal(), r.document_name_like(),
                     r.document_name_not_like(), d.document_name());
    criteria.add(r.document_body_contains(),
                 [&](const std::string& v) { return d.document_body().find(v) != std::string::npos; });
    criteria.addDates(r.document_creation_date_equal(), r.document_creation_date_not_equal(),
                      r.document_creation_date_less_than(), r.document_creation_date_greater_than(),
                      r.document_creation_date_less_than_or_equal(),
                      r.document_creation_date_greater_than_or_equal(), d.document_creation_date());
    criteria.addDates(r.document_modification_date_equal(), r.document_modification_date_not_equal(),
                      r.document_modification_date_less_than(), r.document_modification_date_greater_than(),
                      r.document_modification_date_less_than_or_equal(),
                      r.document_modification_date_greater_than_or_equal(), d.document_modification_date());
    // Only LOGICAL_OR joins the criteria with OR, and every other operator value joins them with
    // AND.
    return criteria.hold(r.logical_operator() == Request::LOGICAL_OR);
}

// "Message from" is matched against the sender's last name.
template <class Request>
bool MessageMatches(const Request& r, const bd::Message& m)
{
    Criteria criteria;
    criteria.addText(r.message_from_equal(), r.message_from_not_equal(), r.message_from_like(),
                     r.message_from_not_like(), m.message_sender().user_last_name());
    criteria.addText(r.message_subject_equal(), r.message_subject_not_equal(), r.message_subject_like(),
                     r.message_subject_not_like(), m.message_subject());
    criteria.add(r.message_body_contains(),
                 [&](const std::string& v) { return m.message_body().find(v) != std::string::npos; });
    criteria.addDates(r.message_creation_date_equal(), r.message_creation_date_not_equal(),
                      r.message_creation_date_less_than(), r.message_creation_date_greater_than(),
                      r.message_creation_date_less_than_or_equal(), r.message_creation_date_greater_than_or_equal(),
                      m.message_creation_date());
    criteria.addDates(r.message_modification_date_equal(), r.message_modification_date_not_equal(),
                      r.message_modification_date_less_than(), r.message_modification_date_greater_than(),
                      r.message_modification_date_less_than_or_equal(),
                      r.message_modification_date_greater_than_or_equal(), m.message_modification_date());
    return criteria.hold(r.logical_operator() == Request::LOGICAL_OR);
}

// Whether folder lies in scope: scope itself or, with subfolders, below it.
bool InFolder(const DemoStore& store, std::int32_t folder, std::int32_t scope, bool subfolders)
{
    // Walks upward for at most 64 steps. Without subfolders only an exact match counts. The walk
    // also stops at an unknown folder or a folder that is its own parent: with 7 below 5 and 5 its
    // own parent, scope 5 reaches 5 on the second step.
    for (int depth = 0; depth < 64; ++depth) {
        if (folder == scope) {
            return true;
        }
        const auto it = store.folders.find(folder);
        if (!subfolders || it == store.folders.end() || it->second.folder_parent_id() == folder) {
            return false;
        }
        folder = it->second.folder_parent_id();
    }
    return false;
}

template <class List>
bool Contains(const List& ids, std::int32_t id)
{
    // A linear search, enough for the short exclude lists of a request.
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// ---- documents and web pages ----

// The current revision began when the last ended one ended, or with the
// last change the store knows of.
std::string RevisionStart(const DemoStore& store, std::int32_t id, const bd::Document& d)
{
    // With a modification time of 10:00 and stored revisions of this document ending at 09:00 and
    // 11:00, the start is 11:00.
    std::string start = d.document_modification_date();
    for (const bd::Document& revision : store.revisions) {
        if (revision.document_id() == id && DbTimestamp(revision.sys_period().to()) > DbTimestamp(start)) {
            start = revision.sys_period().to();
        }
    }
    return start;
}

// A revision is current from its start up to, not including, its end; a
// period of one instant finds the revision that starts then.
bool Overlaps(const bd::SysPeriod& revision, const bd::SysPeriod& period)
{
    const DbTimestamp from(period.from());
    const DbTimestamp to(period.to());
    const DbTimestamp start(revision.from());
    const DbTimestamp end(revision.to());
    // The instant 11:00 finds only a revision starting at 11:00, not one that merely spans it.
    if (from == to) {
        return start == from;
    }
    // Revision [start, end) against period [from, to]: a revision from 10:00 to 11:00 does not
    // overlap 11:00 to 12:00, because from < end fails.
    return !(to < start) && from < end;
}

Outcome SelectDocument(DemoStore& store, const bd::SelectDocumentRequest& r, std::int32_t)
{
    // The shape is checked before the store is read, so a misshapen request never reaches the
    // filters.
    if (!ListedShape(r)) {
        return UnlistedShape();
    }
    bd::SelectDocumentReply reply;
    // Creates an empty diagnostic record, so a reply with no rows still carries one.
    reply.mutable_sql_diag_rec();
    if (r.select_deleted_documents()) {
        const auto& period = r.sys_period();
        // A deleted document's last revision ended at its deletion.
        std::map<std::int32_t, DbTimestamp> deletion;
        for (const bd::Document& d : store.deletedDocuments) {
            const DbTimestamp end(d.sys_period().to());
            const auto [it, added] = deletion.emplace(d.document_id(), end);
            if (!added && it->second < end) {
                it->second = end;
            }
        }
        for (const bd::Document& d : store.deletedDocuments) {
            const DbTimestamp deleted = deletion.at(d.document_id());
            // With an id, that document's revisions that overlap the period. Without one, every
            // revision of each document deleted within [from, to], ends included.
            const bool wanted = r.has_document_id()
                                    ? d.document_id() == r.document_id() && Overlaps(d.sys_period(), period)
                                    : !(deleted < DbTimestamp(period.from())) && !(DbTimestamp(period.to()) < deleted);
            if (wanted) {
                *reply.add_document() = d;
            }
        }
        return Answer(reply);
    }
    for (const auto& [id, d] : store.documents) {
        bool wanted = false;
        // A request that sets none of the three ids matches no live document.
        switch (r.id_enum_case()) {
        case bd::SelectDocumentRequest::kDocumentId: wanted = id == r.document_id(); break;
        case bd::SelectDocumentRequest::kDocumentUserId: wanted = d.document_user_id() == r.document_user_id(); break;
        case bd::SelectDocumentRequest::kDocumentFolderId:
            wanted = InFolder(store, d.document_folder_id(), r.document_folder_id(), r.search_subfolders());
            break;
        default: break;
        }
        // Exclusions and the search criteria apply to every look-up, and with no criteria
        // DocumentMatches passes.
        if (!wanted || Contains(r.exclude_document_id(), id) || !DocumentMatches(r, d)) {
            continue;
        }
        // Without a period, the current record is returned as stored.
        if (!r.has_sys_period()) {
            *reply.add_document() = d;
            continue;
        }
        // With a period, the current record is given the period from RevisionStart to the maximum
        // timestamp, and then the ended revisions that overlap follow it, so one document can
        // yield several rows.
        bd::Document current = d;
        current.mutable_sys_period()->set_from(RevisionStart(store, id, d));
        current.mutable_sys_period()->set_to(DbTimestamp::m_MaxTimestamp);
        if (Overlaps(current.sys_period(), r.sys_period())) {
            *reply.add_document() = current;
        }
        for (const bd::Document& revision : store.revisions) {
            if (revision.document_id() == id && Overlaps(revision.sys_period(), r.sys_period())) {
                *reply.add_document() = revision;
            }
        }
    }
    return Answer(reply);
}

// Ends the current revision of a live document now and keeps it.
void EndRevision(DemoStore& store, std::int32_t id, const bd::Document& d, std::vector<bd::Document>& into)
{
    // Ends at Now() and starts where RevisionStart says. It is computed before the push, so the
    // new revision does not see its own end.
    bd::Document ended = d;
    ended.mutable_sys_period()->set_from(RevisionStart(store, id, d));
    ended.mutable_sys_period()->set_to(Now());
    into.push_back(ended);
}

bool DocumentNameTaken(const DemoStore& store, const bd::Document& d, std::int32_t except)
{
    // Names are unique per folder, and except leaves one id out so that a document may keep its
    // own name when updated; insert passes the null id.
    return std::any_of(store.documents.begin(), store.documents.end(), [&](const auto& entry) {
        return entry.first != except && entry.second.document_folder_id() == d.document_folder_id() &&
               entry.second.document_name() == d.document_name();
    });
}

Outcome InsertDocument(DemoStore& store, const bd::InsertDocumentRequest& r, std::int32_t)
{
    // A request without a document is a plain failure, not a diagnosed refusal.
    if (!r.has_document()) {
        return Failure(common::ServiceBadDocumentIdEr);
    }
    // The length is checked before uniqueness, so a long duplicate name is refused as too long.
    if (r.document().document_name().size() > LongestName) {
        return Refusal<bd::InsertDocumentReply>(StringTooLong, "document name too long");
    }
    if (DocumentNameTaken(store, r.document(), DbId::m_NullId)) {
        return Refusal<bd::InsertDocumentReply>(UniqueViolation, "document name already exists");
    }
    // nextId is shared by documents, folders, message folders and messages, so no two of these get
    // the same id.
    const std::int32_t id = store.nextId++;
    bd::Document& stored = store.documents[id];
    stored = r.document();
    stored.set_document_id(id);
    // The stored record carries no period; SelectDocument adds one only when the request asks for
    // a period.
    stored.clear_sys_period();
    auto reply = Done<bd::InsertDocumentReply>();
    reply.set_document_id(id);
    return Answer(reply);
}

Outcome UpdateDocument(DemoStore& store, const bd::UpdateDocumentRequest& r, std::int32_t)
{
    const auto it = store.documents.find(r.document().document_id());
    if (it == store.documents.end()) {
        // An unknown id is a NoSuchRow refusal.
        return Change<bd::UpdateDocumentReply>(false);
    }
    bd::Document changed = it->second;
    // Fields set in the request overwrite, repeated fields are appended under protobuf's merge
    // rules, and unset fields keep their old values; both checks run on the merged copy, so a
    // refusal leaves the store unchanged.
    changed.MergeFrom(r.document());
    if (changed.document_name().size() > LongestName) {
        return Refusal<bd::UpdateDocumentReply>(StringTooLong, "document name too long");
    }
    if (DocumentNameTaken(store, changed, it->first)) {
        return Refusal<bd::UpdateDocumentReply>(UniqueViolation, "document name already exists");
    }
    // Must come before the overwrite, so that the ended revision keeps the old content.
    EndRevision(store, it->first, it->second, store.revisions);
    it->second = changed;
    return Change<bd::UpdateDocumentReply>(true);
}

Outcome DeleteDocument(DemoStore& store, const bd::DeleteDocumentRequest& r, std::int32_t)
{
    const auto it = store.documents.find(r.document_id());
    if (it == store.documents.end()) {
        return Change<bd::DeleteDocumentReply>(false);
    }
    const std::int32_t id = it->first;
    // The current revision ends now and goes to deletedDocuments, then the earlier revisions are
    // moved there and removed from revisions.
    EndRevision(store, id, it->second, store.deletedDocuments);
    for (const bd::Document& revision : store.revisions) {
        if (revision.document_id() == id) {
            store.deletedDocuments.push_back(revision);
        }
    }
    std::erase_if(store.revisions, [id](const bd::Document& revision) { return revision.document_id() == id; });
    // Then the dependent web pages, document keys and message attachments go with the document.
    store.documents.erase(it);
    std::erase_if(store.webpages, [id](const auto& p) { return p.document_webpage_document_id() == id; });
    std::erase_if(store.documentKeys,
                  [id](const auto& k) { return k.document_key_document().document_id() == id; });
    std::erase_if(store.messageDocuments,
                  [id](const auto& a) { return a.message_document_document_id() == id; });
    return Change<bd::DeleteDocumentReply>(true);
}

Outcome SelectDocumentWebpage(DemoStore& store, const bd::SelectDocumentWebpageRequest& r, std::int32_t)
{
    if (!ListedShape(r)) {
        return UnlistedShape();
    }
    bd::SelectDocumentWebpageReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::DocumentWebpage& page : store.webpages) {
        // The url hash narrows to one page only when the request sets it.
        if (page.document_webpage_document_id() == r.document_webpage_document_id() &&
            (!r.has_document_webpage_url_hash() || page.document_webpage_url_hash() == r.document_webpage_url_hash())) {
            *reply.add_document_webpage() = page;
        }
    }
    return Answer(reply);
}

// The pointer is into store.webpages and holds only until that vector changes.
bd::DocumentWebpage* FindWebpage(DemoStore& store, std::int32_t document, const std::string& hash)
{
    for (bd::DocumentWebpage& page : store.webpages) {
        if (page.document_webpage_document_id() == document && page.document_webpage_url_hash() == hash) {
            return &page;
        }
    }
    return nullptr;
}

// The operation has no reply message: an empty body with error codes (0, 0).
Outcome InsertDocumentWebpage(DemoStore& store, const bd::InsertDocumentWebpageRequest& r, std::int32_t)
{
    const bd::DocumentWebpage& page = r.document_webpage();
    // An unknown document is a plain failure.
    if (!store.documents.count(page.document_webpage_document_id())) {
        return Failure(common::ServiceBadDocumentIdEr);
    }
    // Same document and url hash: the whole page is replaced, so this is an insert or a replace.
    if (bd::DocumentWebpage* existing =
            FindWebpage(store, page.document_webpage_document_id(), page.document_webpage_url_hash())) {
        *existing = page;
    } else {
        store.webpages.push_back(page);
    }
    return Outcome{};
}

Outcome UpdateDocumentWebpage(DemoStore& store, const bd::UpdateDocumentWebpageRequest& r, std::int32_t)
{
    const bd::DocumentWebpage& change = r.document_webpage();
    bd::DocumentWebpage* page =
        FindWebpage(store, change.document_webpage_document_id(), change.document_webpage_url_hash());
    if (page != nullptr) {
        // The document id and hash are the look-up keys, so after the merge the page is still
        // found by them.
        page->MergeFrom(change);
    }
    return Change<bd::UpdateDocumentWebpageReply>(page != nullptr);
}

Outcome DeleteDocumentWebpage(DemoStore& store, const bd::DeleteDocumentWebpageRequest& r, std::int32_t)
{
    // erase_if returns the count removed, and zero becomes a NoSuchRow refusal.
    const auto removed = std::erase_if(store.webpages, [&](const bd::DocumentWebpage& p) {
        return p.document_webpage_document_id() == r.document_webpage_document_id() &&
               p.document_webpage_url_hash() == r.document_webpage_url_hash();
    });
    return Change<bd::DeleteDocumentWebpageReply>(removed > 0);
}

// ---- folders ----

Outcome SelectFolder(DemoStore& store, const bd::SelectFolderRequest& r, std::int32_t)
{
    if (!ListedShape(r)) {
        return UnlistedShape();
    }
    bd::SelectFolderReply reply;
    reply.mutable_sql_diag_rec();
    for (const auto& [id, folder] : store.folders) {
        bool wanted = false;
        // With neither id, a request that sets a user id gets all that user's folders, and one
        // that does not gets nothing.
        switch (r.id_folder_id_parent_id_enum_case()) {
        case bd::SelectFolderRequest::kFolderId: wanted = id == r.folder_id(); break;
        case bd::SelectFolderRequest::kFolderParentId: wanted = folder.folder_parent_id() == r.folder_parent_id(); break;
        default: wanted = r.has_folder_user_id(); break;
        }
        // The user id narrows on top of the id or parent look-up.
        if (wanted && r.has_folder_user_id()) {
            wanted = folder.folder_user_id() == r.folder_user_id();
        }
        if (wanted && !Contains(r.exclude_folder_id(), id)) {
            *reply.add_folder() = folder;
        }
    }
    return Answer(reply);
}

bool FolderNameTaken(const DemoStore& store, const bd::Folder& f, std::int32_t except)
{
    // Names are unique per parent folder, with except working as for documents.
    return std::any_of(store.folders.begin(), store.folders.end(), [&](const auto& entry) {
        return entry.first != except && entry.second.folder_parent_id() == f.folder_parent_id() &&
               entry.second.folder_name() == f.folder_name();
    });
}

Outcome InsertFolder(DemoStore& store, const bd::InsertFolderRequest& r, std::int32_t)
{
    // A request without a folder is a plain failure.
    if (!r.has_folder()) {
        return Failure(common::ServiceBadFolderIdEr);
    }
    if (r.folder().folder_name().size() > LongestName) {
        return Refusal<bd::InsertFolderReply>(StringTooLong, "folder name too long");
    }
    if (FolderNameTaken(store, r.folder(), DbId::m_NullId)) {
        return Refusal<bd::InsertFolderReply>(UniqueViolation, "folder name already exists");
    }
    const std::int32_t id = store.nextId++;
    // operator[] creates the entry, and the second call stamps the new id over any id in the
    // request.
    store.folders[id] = r.folder();
    store.folders[id].set_folder_id(id);
    auto reply = Done<bd::InsertFolderReply>();
    reply.set_folder_id(id);
    return Answer(reply);
}

Outcome UpdateFolder(DemoStore& store, const bd::UpdateFolderRequest& r, std::int32_t)
{
    const auto it = store.folders.find(r.folder().folder_id());
    if (it == store.folders.end()) {
        return Change<bd::UpdateFolderReply>(false);
    }
    // As for documents, the checks run on the merged copy, so a refusal changes nothing.
    bd::Folder changed = it->second;
    changed.MergeFrom(r.folder());
    if (changed.folder_name().size() > LongestName) {
        return Refusal<bd::UpdateFolderReply>(StringTooLong, "folder name too long");
    }
    // A folder cannot hang below itself.
    for (std::int32_t above = changed.folder_parent_id(), steps = 0; steps <= static_cast<std::int32_t>(store.folders.size());
         ++steps) {
        if (above == it->first) {
            return Refusal<bd::UpdateFolderReply>(CheckViolation, "folder would contain itself");
        }
        const auto parent = store.folders.find(above);
        if (parent == store.folders.end()) {
            break;
        }
        above = parent->second.folder_parent_id();
    }
    // Checked after the move, since the name must be unique under the new parent.
    if (FolderNameTaken(store, changed, it->first)) {
        return Refusal<bd::UpdateFolderReply>(UniqueViolation, "folder name already exists");
    }
    it->second = changed;
    return Change<bd::UpdateFolderReply>(true);
}

Outcome DeleteFolder(DemoStore& store, const bd::DeleteFolderRequest& r, std::int32_t)
{
    const std::int32_t id = r.folder_id();
    if (!store.folders.count(id)) {
        return Change<bd::DeleteFolderReply>(false);
    }
    // A folder that holds a subfolder or a document is refused with ForeignKeyViolation and is not
    // removed.
    const bool hasFolders = std::any_of(store.folders.begin(), store.folders.end(),
                                        [id](const auto& e) { return e.second.folder_parent_id() == id; });
    const bool hasDocuments = std::any_of(store.documents.begin(), store.documents.end(),
                                          [id](const auto& e) { return e.second.document_folder_id() == id; });
    if (hasFolders || hasDocuments) {
        return Refusal<bd::DeleteFolderReply>(ForeignKeyViolation, "folder is not empty");
    }
    store.folders.erase(id);
    // Keys to a deleted folder are dropped with it.
    std::erase_if(store.folderKeys, [id](const auto& k) { return k.folder_key_folder().folder_id() == id; });
    return Change<bd::DeleteFolderReply>(true);
}

// ---- keys ----

bool IsDocumentKey(const bd::DocumentKey& k, std::int32_t document, std::int32_t user)
{
    // A document key is identified by its document and user pair, and insert keeps that pair
    // unique.
    return k.document_key_document().document_id() == document && k.document_key_user().user_id() == user;
}

bool IsFolderKey(const bd::FolderKey& k, std::int32_t folder, std::int32_t user)
{
    return k.folder_key_folder().folder_id() == folder && k.folder_key_user().user_id() == user;
}

// The document a key opens: the current one, unless the key is pinned to an
// earlier revision, which it then opens as that revision was; none when the
// store no longer keeps that revision.
std::optional<bd::Document> GrantedRevision(const DemoStore& store, const bd::DocumentKey& key, const bd::Document& d)
{
    const DbTimestamp pinned(key.document_key_document_revision());
    const std::int32_t id = d.document_id();
    // An invalid or maximum pin, or a pin equal to the current revision's start, opens the current
    // document.
    if (!pinned.isValid() || pinned.isMaxTimestamp() || pinned == DbTimestamp(RevisionStart(store, id, d))) {
        return d;
    }
    for (const bd::Document& revision : store.revisions) {
        // Otherwise the revision that started at the pinned time, and with none the key is left
        // out of the select.
        if (revision.document_id() == id && DbTimestamp(revision.sys_period().from()) == pinned) {
            return revision;
        }
    }
    return std::nullopt;
}

Outcome SelectDocumentKey(DemoStore& store, const bd::SelectDocumentKeyRequest& r, std::int32_t)
{
    // Same order as SelectDocument: the shape first, then the store.
    if (!ListedShape(r)) {
        return UnlistedShape();
    }
    bd::SelectDocumentKeyReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::DocumentKey& key : store.documentKeys) {
        const std::int32_t documentId = key.document_key_document().document_id();
        const auto document = store.documents.find(documentId);
        // Keys whose document no longer exists are skipped.
        if (document == store.documents.end()) {
            continue;
        }
        const bd::Document& d = document->second;
        // Each field narrows only when set, and the search criteria apply to every key.
        if ((r.has_document_key_document_id() && documentId != r.document_key_document_id()) ||
            (r.has_document_key_user_id() && key.document_key_user().user_id() != r.document_key_user_id()) ||
            (r.has_document_folder_id() &&
             !InFolder(store, d.document_folder_id(), r.document_folder_id(), r.search_subfolders())) ||
            (r.has_document_user_id() && d.document_user_id() != r.document_user_id()) ||
            !DocumentMatches(r, d)) {
            continue;
        }
        const std::optional<bd::Document> granted = GrantedRevision(store, key, d);
        if (!granted) {
            continue;
        }
        bd::DocumentKey& found = *reply.add_document_key();
        // The key as stored, but with the document it opens swapped in for its embedded document.
        found = key;
        *found.mutable_document_key_document() = *granted;
    }
    return Answer(reply);
}

Outcome InsertDocumentKey(DemoStore& store, const bd::InsertDocumentKeyRequest& r, std::int32_t)
{
    const bd::DocumentKey& key = r.document_key();
    const std::int32_t document = key.document_key_document().document_id();
    const std::int32_t user = key.document_key_user().user_id();
    // An unknown document is a plain failure, and a second key for the same pair is a
    // UniqueViolation refusal.
    if (!store.documents.count(document)) {
        return Failure(common::ServiceBadDocumentIdEr);
    }
    if (std::any_of(store.documentKeys.begin(), store.documentKeys.end(),
                    [&](const auto& k) { return IsDocumentKey(k, document, user); })) {
        return Refusal<bd::InsertDocumentKeyReply>(UniqueViolation, "user already holds a key");
    }
    store.documentKeys.push_back(key);
    return Change<bd::InsertDocumentKeyReply>(true);
}

Outcome UpdateDocumentKey(DemoStore& store, const bd::UpdateDocumentKeyRequest& r, std::int32_t)
{
    const bd::DocumentKey& change = r.document_key();
    for (bd::DocumentKey& key : store.documentKeys) {
        if (IsDocumentKey(key, change.document_key_document().document_id(), change.document_key_user().user_id())) {
            // Replaces the whole key, not a merge; only the first match is changed, and insert
            // keeps pairs unique.
            key = change;
            return Change<bd::UpdateDocumentKeyReply>(true);
        }
    }
    return Change<bd::UpdateDocumentKeyReply>(false);
}

Outcome DeleteDocumentKey(DemoStore& store, const bd::DeleteDocumentKeyRequest& r, std::int32_t)
{
    // Zero removed keys become a NoSuchRow refusal.
    const auto removed = std::erase_if(store.documentKeys, [&](const auto& k) {
        return IsDocumentKey(k, r.document_key_document_id(), r.document_key_user_id());
    });
    return Change<bd::DeleteDocumentKeyReply>(removed > 0);
}

Outcome SelectFolderKey(DemoStore& store, const bd::SelectFolderKeyRequest& r, std::int32_t)
{
    if (!ListedShape(r)) {
        return UnlistedShape();
    }
    bd::SelectFolderKeyReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::FolderKey& key : store.folderKeys) {
        // Keys whose folder no longer exists are skipped.
        const auto folder = store.folders.find(key.folder_key_folder().folder_id());
        if (folder == store.folders.end()) {
            continue;
        }
        const bd::Folder& f = folder->second;
        if ((r.has_folder_key_folder_id() && f.folder_id() != r.folder_key_folder_id()) ||
            (r.has_folder_key_user_id() && key.folder_key_user().user_id() != r.folder_key_user_id()) ||
            (r.has_folder_parent_id() && f.folder_parent_id() != r.folder_parent_id()) ||
            (r.has_folder_user_id() && f.folder_user_id() != r.folder_user_id())) {
            continue;
        }
        bd::FolderKey& found = *reply.add_folder_key();
        // The embedded folder is replaced by the store's current record.
        found = key;
        *found.mutable_folder_key_folder() = f;
    }
    return Answer(reply);
}

Outcome InsertFolderKey(DemoStore& store, const bd::InsertFolderKeyRequest& r, std::int32_t)
{
    const bd::FolderKey& key = r.folder_key();
    const std::int32_t folder = key.folder_key_folder().folder_id();
    const std::int32_t user = key.folder_key_user().user_id();
    // Same rules as document keys: the folder must exist and the pair must be new.
    if (!store.folders.count(folder)) {
        return Failure(common::ServiceBadFolderIdEr);
    }
    if (std::any_of(store.folderKeys.begin(), store.folderKeys.end(),
                    [&](const auto& k) { return IsFolderKey(k, folder, user); })) {
        return Refusal<bd::InsertFolderKeyReply>(UniqueViolation, "user already holds a key");
    }
    store.folderKeys.push_back(key);
    return Change<bd::InsertFolderKeyReply>(true);
}

Outcome UpdateFolderKey(DemoStore& store, const bd::UpdateFolderKeyRequest& r, std::int32_t)
{
    const bd::FolderKey& change = r.folder_key();
    for (bd::FolderKey& key : store.folderKeys) {
        // Replaces the whole key at the first pair that matches.
        if (IsFolderKey(key, change.folder_key_folder().folder_id(), change.folder_key_user().user_id())) {
            key = change;
            return Change<bd::UpdateFolderKeyReply>(true);
        }
    }
    return Change<bd::UpdateFolderKeyReply>(false);
}

// The operation has no reply message.
Outcome DeleteFolderKey(DemoStore& store, const bd::DeleteFolderKeyRequest& r, std::int32_t)
{
    // Gives the same empty outcome whether or not a key was removed.
    std::erase_if(store.folderKeys,
                  [&](const auto& k) { return IsFolderKey(k, r.folder_key_folder_id(), r.folder_key_user_id()); });
    return Outcome{};
}

// ---- message folders ----

Outcome SelectMessageFolder(DemoStore& store, const bd::SelectMessageFolderRequest& r, std::int32_t)
{
    // No shape check here: any mix of the three filters is served, and none returns every message
    // folder.
    bd::SelectMessageFolderReply reply;
    reply.mutable_sql_diag_rec();
    for (const auto& [id, folder] : store.messageFolders) {
        if ((r.has_message_folder_id() && id != r.message_folder_id()) ||
            (r.has_message_folder_user_id() && folder.message_folder_user_id() != r.message_folder_user_id()) ||
            (r.has_message_folder_parent_id() && folder.message_folder_parent_id() != r.message_folder_parent_id())) {
            continue;
        }
        *reply.add_message_folder() = folder;
    }
    return Answer(reply);
}

bool MessageFolderNameTaken(const DemoStore& store, const bd::MessageFolder& f, std::int32_t except)
{
    // Names are unique per parent message folder.
    return std::any_of(store.messageFolders.begin(), store.messageFolders.end(), [&](const auto& entry) {
        return entry.first != except && entry.second.message_folder_parent_id() == f.message_folder_parent_id() &&
               entry.second.message_folder_name() == f.message_folder_name();
    });
}

Outcome InsertMessageFolder(DemoStore& store, const bd::InsertMessageFolderRequest& r, std::int32_t)
{
    // Only uniqueness is checked; there is no length limit here.
    if (MessageFolderNameTaken(store, r.message_folder(), DbId::m_NullId)) {
        return Refusal<bd::InsertMessageFolderReply>(UniqueViolation, "message folder name already exists");
    }
    const std::int32_t id = store.nextId++;
    store.messageFolders[id] = r.message_folder();
    store.messageFolders[id].set_message_folder_id(id);
    auto reply = Done<bd::InsertMessageFolderReply>();
    reply.set_message_folder_id(id);
    return Answer(reply);
}

Outcome UpdateMessageFolder(DemoStore& store, const bd::UpdateMessageFolderRequest& r, std::int32_t)
{
    const auto it = store.messageFolders.find(r.message_folder().message_folder_id());
    if (it == store.messageFolders.end()) {
        return Change<bd::UpdateMessageFolderReply>(false);
    }
    bd::MessageFolder changed = it->second;
    changed.MergeFrom(r.message_folder());
    // Checked on the merged copy, so a clash leaves the folder unchanged.
    if (MessageFolderNameTaken(store, changed, it->first)) {
        return Refusal<bd::UpdateMessageFolderReply>(UniqueViolation, "message folder name already exists");
    }
    it->second = changed;
    return Change<bd::UpdateMessageFolderReply>(true);
}

Outcome DeleteMessageFolder(DemoStore& store, const bd::DeleteMessageFolderRequest& r, std::int32_t)
{
    const std::int32_t id = r.message_folder_id();
    if (!store.messageFolders.count(id)) {
        return Change<bd::DeleteMessageFolderReply>(false);
    }
    // Refused while the folder holds subfolders, messages or addressee copies filed in it.
    const bool hasFolders = std::any_of(store.messageFolders.begin(), store.messageFolders.end(),
                                        [id](const auto& e) { return e.second.message_folder_parent_id() == id; });
    const bool hasMessages = std::any_of(store.messages.begin(), store.messages.end(),
                                         [id](const auto& e) { return e.second.message_folder_id() == id; });
    const bool hasCopies = std::any_of(store.messageUsers.begin(), store.messageUsers.end(),
                                       [id](const auto& row) { return row.message_user_message_folder_id() == id; });
    if (hasFolders || hasMessages || hasCopies) {
        return Refusal<bd::DeleteMessageFolderReply>(ForeignKeyViolation, "message folder is not empty");
    }
    store.messageFolders.erase(id);
    return Change<bd::DeleteMessageFolderReply>(true);
}

// ---- messages ----

Outcome SelectMessage(DemoStore& store, const bd::SelectMessageRequest& r, std::int32_t)
{
    bd::SelectMessageReply reply;
    reply.mutable_sql_diag_rec();
    if (r.has_message_chain_id()) {
        // The chain that ends in the given message, oldest first.
        std::vector<const bd::Message*> chain;
        // Walks parent links from the given message, at most 256 steps, and stops at a parent id
        // not in the store; an unknown start gives an empty reply.
        auto it = store.messages.find(r.message_chain_id());
        while (it != store.messages.end() && chain.size() < 256) {
            chain.push_back(&it->second);
            it = store.messages.find(it->second.message_parent_id());
        }
        // Reversed, so with 9 below 6 below 2 the reply lists 2, 6 and 9.
        for (auto m = chain.rbegin(); m != chain.rend(); ++m) {
            *reply.add_message() = **m;
        }
        return Answer(reply);
    }
    for (const auto& [id, message] : store.messages) {
        // Each field narrows only when set, then the search criteria apply.
        if ((r.has_message_id() && id != r.message_id()) ||
            (r.has_message_user_id() && message.message_user_id() != r.message_user_id()) ||
            (r.has_message_folder_id() && message.message_folder_id() != r.message_folder_id()) ||
            (r.has_message_parent_id() && message.message_parent_id() != r.message_parent_id()) ||
            !MessageMatches(r, message)) {
            continue;
        }
        *reply.add_message() = message;
    }
    return Answer(reply);
}

// An addressee row as the selects return it: the message's columns, the
// row's, and the addressee's record.
bd::Message AddresseeView(const DemoStore& store, const bd::Message& message, const bd::Message& row)
{
    // The message's columns first, then the row's set fields over them, so addressee columns win
    // where both are set.
    bd::Message view = message;
    view.MergeFrom(row);
    view.set_message_user_is_recipient(true);
    // The recipient record is filled only when the addressee has an account in the store.
    if (const auto account = store.accounts.find(row.message_user_user_id()); account != store.accounts.end()) {
        *view.mutable_message_recipient() = account->second.user;
    }
    return view;
}

bd::Message* FindAddressee(DemoStore& store, std::int32_t message, std::int32_t user)
{
    // An addressee row is identified by its message and user pair.
    for (bd::Message& row : store.messageUsers) {
        if (row.message_user_message_id() == message && row.message_user_user_id() == user) {
            return &row;
        }
    }
    return nullptr;
}

Outcome SelectMessageUser(DemoStore& store, const bd::SelectMessageUserRequest& r, std::int32_t sessionUser)
{
    bd::SelectMessageUserReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::Message& row : store.messageUsers) {
        const auto message = store.messages.find(row.message_user_message_id());
        // Rows whose message no longer exists are skipped, and answersEveryAddresseeField turns
        // the field filter off.
        if (message == store.messages.end() ||
            (r.has_message_user_message_id() && row.message_user_message_id() != r.message_user_message_id()) ||
            (r.has_message_user_user_id() && row.message_user_user_id() != r.message_user_user_id()) ||
            (r.has_message_user_field() && !store.answersEveryAddresseeField &&
             row.message_user_field() != r.message_user_field()) ||
            (r.has_message_user_message_folder_id() &&
             row.message_user_message_folder_id() != r.message_user_message_folder_id()) ||
            (r.exclude_session_user_id() && row.message_user_user_id() == sessionUser) ||
            Contains(r.exclude_user_id(), row.message_user_user_id()) || !MessageMatches(r, message->second)) {
            continue;
        }
        *reply.add_message() = AddresseeView(store, message->second, row);
    }
    return Answer(reply);
}

bd::Message AddresseeRow(const bd::Message& source, std::int32_t messageId)
{
    // Only these columns are taken from the source, and the message id comes from the caller.
    bd::Message row;
    row.set_message_user_message_id(messageId);
    row.set_message_user_user_id(source.message_user_user_id());
    row.set_message_user_message_folder_id(source.message_user_message_folder_id());
    row.set_message_user_field(source.message_user_field());
    row.set_message_user_properties(source.message_user_properties());
    row.set_message_user_creation_date(source.has_message_user_creation_date() ? source.message_user_creation_date()
                                                                                : Now());
    return row;
}

Outcome InsertMessage(DemoStore& store, const bd::InsertMessageRequest& r, std::int32_t)
{
    // A request without a message is a plain failure.
    if (!r.has_message()) {
        return Failure(common::ServiceBadMessageIdEr);
    }
    const std::int32_t id = store.nextId++;
    bd::Message& stored = store.messages[id];
    stored = r.message();
    stored.set_message_id(id);
    for (const bd::Message& addressee : r.message_user()) {
        // One row per user: a later addressee in the request with the same user is ignored.
        if (FindAddressee(store, id, addressee.message_user_user_id()) == nullptr) {
            store.messageUsers.push_back(AddresseeRow(addressee, id));
        }
    }
    // Each attachment is copied and given the new message id.
    for (bd::MessageDocument attachment : r.message_document()) {
        attachment.set_message_document_message_id(id);
        store.messageDocuments.push_back(attachment);
    }
    auto reply = Done<bd::InsertMessageReply>();
    reply.set_message_id(id);
    return Answer(reply);
}

Outcome UpdateMessage(DemoStore& store, const bd::UpdateMessageRequest& r, std::int32_t)
{
    const auto it = store.messages.find(r.message().message_id());
    // An unknown id becomes a NoSuchRow refusal, and a known one is merged.
    if (it != store.messages.end()) {
        it->second.MergeFrom(r.message());
    }
    return Change<bd::UpdateMessageReply>(it != store.messages.end());
}

bool AnsweredBy(const DemoStore& store, std::int32_t message, std::function<bool(const bd::Message&)> by)
{
    // True when any message answers message, meaning its parent is message, and by accepts it.
    return std::any_of(store.messages.begin(), store.messages.end(), [&](const auto& e) {
        return e.second.message_parent_id() == message && by(e.second);
    });
}

Outcome DeleteMessage(DemoStore& store, const bd::DeleteMessageRequest& r, std::int32_t)
{
    const std::int32_t id = r.message_id();
    // Like the real service: the author's id is part of the request.
    if (!r.has_message_user_id()) {
        return Failure(common::ServiceBadMessageUserIdEr);
    }
    // An unknown message and one written by another author are both refused as NoSuchRow.
    if (!store.messages.count(id) || store.messages[id].message_user_id() != r.message_user_id()) {
        return Change<bd::DeleteMessageReply>(false);
    }
    // Any reply blocks the delete, since the message is then part of a chain.
    if (AnsweredBy(store, id, [](const bd::Message&) { return true; })) {
        return Refusal<bd::DeleteMessageReply>(MessageInChain, "message is part of a chain");
    }
    // The message's addressee rows and attachments go with it.
    store.messages.erase(id);
    std::erase_if(store.messageUsers, [id](const auto& row) { return row.message_user_message_id() == id; });
    std::erase_if(store.messageDocuments, [id](const auto& a) { return a.message_document_message_id() == id; });
    return Change<bd::DeleteMessageReply>(true);
}

Outcome InsertMessageUser(DemoStore& store, const bd::InsertMessageUserRequest& r, std::int32_t)
{
    const bd::Message& source = r.message();
    const std::int32_t id = source.message_user_message_id();
    // The message must exist, and the user must not be addressed yet.
    if (!store.messages.count(id)) {
        return Failure(common::ServiceBadMessageUserMessageIdEr);
    }
    if (FindAddressee(store, id, source.message_user_user_id()) != nullptr) {
        return Refusal<bd::InsertMessageUserReply>(UniqueViolation, "user already addressed");
    }
    store.messageUsers.push_back(AddresseeRow(source, id));
    auto reply = Done<bd::InsertMessageUserReply>();
    *reply.mutable_message_user_message() = AddresseeView(store, store.messages[id], store.messageUsers.back());
    return Answer(reply);
}

Outcome UpdateMessageUser(DemoStore& store, const bd::UpdateMessageUserRequest& r, std::int32_t)
{
    const bd::Message& change = r.message();
    bd::Message* row = FindAddressee(store, change.message_user_message_id(), change.message_user_user_id());
    // Only the folder, properties and field change, and each only when the request sets it.
    if (row != nullptr) {
        if (change.has_message_user_message_folder_id()) {
            row->set_message_user_message_folder_id(change.message_user_message_folder_id());
        }
        if (change.has_message_user_properties()) {
            row->set_message_user_properties(change.message_user_properties());
        }
        if (change.has_message_user_field()) {
            row->set_message_user_field(change.message_user_field());
        }
    }
    return Change<bd::UpdateMessageUserReply>(row != nullptr);
}

Outcome DeleteMessageUser(DemoStore& store, const bd::DeleteMessageUserRequest& r, std::int32_t)
{
    const std::int32_t id = r.message_user_message_id();
    const std::int32_t user = r.message_user_user_id();
    if (FindAddressee(store, id, user) == nullptr) {
        return Change<bd::DeleteMessageUserReply>(false);
    }
    // A reply the addressee wrote still refers to his copy.
    if (AnsweredBy(store, id, [user](const bd::Message& m) { return m.message_user_id() == user; })) {
        return Refusal<bd::DeleteMessageUserReply>(ForeignKeyViolation, "message is referenced");
    }
    std::erase_if(store.messageUsers, [&](const auto& row) {
        return row.message_user_message_id() == id && row.message_user_user_id() == user;
    });
    return Change<bd::DeleteMessageUserReply>(true);
}

Outcome SelectMessageDocument(DemoStore& store, const bd::SelectMessageDocumentRequest& r, std::int32_t)
{
    bd::SelectMessageDocumentReply reply;
    reply.mutable_sql_diag_rec();
    for (const bd::MessageDocument& attachment : store.messageDocuments) {
        // Each id narrows only when set.
        if ((r.has_message_document_message_id() &&
             attachment.message_document_message_id() != r.message_document_message_id()) ||
            (r.has_message_document_document_id() &&
             attachment.message_document_document_id() != r.message_document_document_id())) {
            continue;
        }
        bd::MessageDocument& found = *reply.add_message_document();
        found = attachment;
        // The current document is filled in from the store, and when it is gone the attachment is
        // returned as stored.
        if (const auto d = store.documents.find(attachment.message_document_document_id()); d != store.documents.end()) {
            *found.mutable_message_document_document() = d->second;
        }
    }
    return Answer(reply);
}

bool IsAttachment(const bd::MessageDocument& a, std::int32_t message, std::int32_t document)
{
    return a.message_document_message_id() == message && a.message_document_document_id() == document;
}

Outcome InsertMessageDocument(DemoStore& store, const bd::InsertMessageDocumentRequest& r, std::int32_t)
{
    const bd::MessageDocument& attachment = r.message_document();
    const std::int32_t message = attachment.message_document_message_id();
    const std::int32_t document = attachment.message_document_document_id();
    // Both ends must exist, and each missing end has its own failure code.
    if (!store.messages.count(message)) {
        return Failure(common::ServiceBadMessageDocumentMessageIdEr);
    }
    if (!store.documents.count(document)) {
        return Failure(common::ServiceBadMessageDocumentDocumentIdEr);
    }
    if (std::any_of(store.messageDocuments.begin(), store.messageDocuments.end(),
                    [&](const auto& a) { return IsAttachment(a, message, document); })) {
        return Refusal<bd::InsertMessageDocumentReply>(UniqueViolation, "document already attached");
    }
    store.messageDocuments.push_back(attachment);
    // The store keeps ids only, and SelectMessageDocument fills in the document that is current
    // when it reads.
    store.messageDocuments.back().clear_message_document_document();
    return Change<bd::InsertMessageDocumentReply>(true);
}

Outcome DeleteMessageDocument(DemoStore& store, const bd::DeleteMessageDocumentRequest& r, std::int32_t)
{
    // Zero removed becomes a NoSuchRow refusal.
    const auto removed = std::erase_if(store.messageDocuments, [&](const auto& a) {
        return IsAttachment(a, r.message_document_message_id(), r.message_document_document_id());
    });
    return Change<bd::DeleteMessageDocumentReply>(removed > 0);
}

}  // namespace

template <class Body, class Method>
void ContentService::serve(std::int32_t majorOpcode, Method method)
{
    // The session user id goes to the handler, and refusalForm is read each time a request is
    // served, so changing it between requests takes effect.
    ServeInSession<Body>(m_server, majorOpcode, [this, method](const Body& body, std::int32_t sessionUserId) {
        return InForm(method(m_store, body, sessionUserId), m_store.refusalForm);
    });
}

// One handler per opcode. Attachments have no update here, while web pages and message addressees
// do.
ContentService::ContentService(TestServer& server, DemoStore& store) : m_server(server), m_store(store)
{
    serve<bd::SelectDocumentRequest>(common::SelectDocument, &SelectDocument);
    serve<bd::InsertDocumentRequest>(common::InsertDocument, &InsertDocument);
    serve<bd::UpdateDocumentRequest>(common::UpdateDocument, &UpdateDocument);
    serve<bd::DeleteDocumentRequest>(common::DeleteDocument, &DeleteDocument);
    serve<bd::SelectDocumentWebpageRequest>(common::SelectDocumentWebpage, &SelectDocumentWebpage);
    serve<bd::InsertDocumentWebpageRequest>(common::InsertDocumentWebpage, &InsertDocumentWebpage);
    serve<bd::UpdateDocumentWebpageRequest>(common::UpdateDocumentWebpage, &UpdateDocumentWebpage);
    serve<bd::DeleteDocumentWebpageRequest>(common::DeleteDocumentWebpage, &DeleteDocumentWebpage);
    serve<bd::SelectFolderRequest>(common::SelectFolder, &SelectFolder);
    serve<bd::InsertFolderRequest>(common::InsertFolder, &InsertFolder);
    serve<bd::UpdateFolderRequest>(common::UpdateFolder, &UpdateFolder);
    serve<bd::DeleteFolderRequest>(common::DeleteFolder, &DeleteFolder);
    serve<bd::SelectDocumentKeyRequest>(common::SelectDocumentKey, &SelectDocumentKey);
    serve<bd::InsertDocumentKeyRequest>(common::InsertDocumentKey, &InsertDocumentKey);
    serve<bd::UpdateDocumentKeyRequest>(common::UpdateDocumentKey, &UpdateDocumentKey);
    serve<bd::DeleteDocumentKeyRequest>(common::DeleteDocumentKey, &DeleteDocumentKey);
    serve<bd::SelectFolderKeyRequest>(common::SelectFolderKey, &SelectFolderKey);
    serve<bd::InsertFolderKeyRequest>(common::InsertFolderKey, &InsertFolderKey);
    serve<bd::UpdateFolderKeyRequest>(common::UpdateFolderKey, &UpdateFolderKey);
    serve<bd::DeleteFolderKeyRequest>(common::DeleteFolderKey, &DeleteFolderKey);
    serve<bd::SelectMessageFolderRequest>(common::SelectMessageFolder, &SelectMessageFolder);
    serve<bd::InsertMessageFolderRequest>(common::InsertMessageFolder, &InsertMessageFolder);
    serve<bd::UpdateMessageFolderRequest>(common::UpdateMessageFolder, &UpdateMessageFolder);
    serve<bd::DeleteMessageFolderRequest>(common::DeleteMessageFolder, &DeleteMessageFolder);
    serve<bd::SelectMessageRequest>(common::SelectMessage, &SelectMessage);
    serve<bd::InsertMessageRequest>(common::InsertMessage, &InsertMessage);
    serve<bd::UpdateMessageRequest>(common::UpdateMessage, &UpdateMessage);
    serve<bd::DeleteMessageRequest>(common::DeleteMessage, &DeleteMessage);
    serve<bd::SelectMessageUserRequest>(common::SelectMessageUser, &SelectMessageUser);
    serve<bd::InsertMessageUserRequest>(common::InsertMessageUser, &InsertMessageUser);
    serve<bd::UpdateMessageUserRequest>(common::UpdateMessageUser, &UpdateMessageUser);
    serve<bd::DeleteMessageUserRequest>(common::DeleteMessageUser, &DeleteMessageUser);
    serve<bd::SelectMessageDocumentRequest>(common::SelectMessageDocument, &SelectMessageDocument);
    serve<bd::InsertMessageDocumentRequest>(common::InsertMessageDocument, &InsertMessageDocument);
    serve<bd::DeleteMessageDocumentRequest>(common::DeleteMessageDocument, &DeleteMessageDocument);
}

}  // namespace testserver
