/*
 * Adds deleted-document history to the store, timed against the current clock so the ages hold on
 * any run. Revision clones the welcome document and sets the id, folder, text and a system period.
 * Revisions of one document share an id, and their periods abut.
 */
#include "demorestore.h"

#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "clock.h"
#include "dbtimestamp.h"
#include "democontent.h"
#include "demostore.h"

namespace testserver {

namespace {

namespace bd = brel::data;

// Turns the moment that many hours before now into the database's timestamp text; HoursAgo(22) is
// now minus 22 hours.
std::string HoursAgo(int hours)
{
    return DbTimestamp(utils::Clock::universalTime() - boost::posix_time::hours(hours)).toDbString();
}

// One revision of a deleted document, built on a demo document so that it
// carries every field a real one does.
bd::Document Revision(const DemoStore& store, std::int32_t id, std::int32_t folder, const char* name,
                      const char* body, const std::string& from, const std::string& to)
{
    // Needs AddDemoContent to have stored the welcome document, since at() throws otherwise.
    bd::Document revision = store.documents.at(DemoWelcomeDocumentId);
    revision.set_document_id(id);
    revision.set_document_folder_id(folder);
    revision.set_document_name(name);
    revision.set_document_body(body);
    revision.set_document_modification_date(from);
    revision.mutable_sys_period()->set_from(from);
    revision.mutable_sys_period()->set_to(to);
    return revision;
}

}  // namespace

void AddDemoRestore(DemoStore& store)
{
    // Each Budget revision closes where the next opens: 72 to 48, 48 to 30, then 30 to 22 hours
    // ago, the last ending at the deletion.
    const std::string deleted = HoursAgo(22);
    store.deletedDocuments.push_back(Revision(store, DeletedBudgetDocumentId, DemoProjectsFolderId, "Budget",
                                              "<p>First draft.</p>", HoursAgo(72), HoursAgo(48)));
    store.deletedDocuments.push_back(Revision(store, DeletedBudgetDocumentId, DemoProjectsFolderId, "Budget",
                                              "<p>Second draft.</p>", HoursAgo(48), HoursAgo(30)));
    store.deletedDocuments.push_back(Revision(store, DeletedBudgetDocumentId, DemoProjectsFolderId, "Budget",
                                              "<p>Final figures.</p>", HoursAgo(30), deleted));
    store.deletedDocuments.push_back(Revision(store, DeletedOrphanDocumentId, GoneFolderId, "Archive notes",
                                              "<p>Kept for the record.</p>", HoursAgo(100), HoursAgo(20)));
    store.deletedDocuments.push_back(Revision(store, DeletedHomeDocumentId, DemoHomeFolderId, "Shopping list",
                                              "<p>Milk, bread.</p>", HoursAgo(50), HoursAgo(18)));
}

}  // namespace testserver
