/*
 * Checks that the record types registered with Qt's meta-type system can be found by their
 * qualified names and carried in a QVariant. Each test registers the types first, then looks up
 * names, stores a record and changes the original, or reads a variant as a record type it does not
 * hold.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include "recordmetatypes.h"

namespace {

TEST(RecordMetaTypes, ElevenRecordsAreKnownByTheirQualifiedNames)
{
    brel::data::RegisterRecordMetaTypes();
    for (const char* name :
         {"brel::data::Document", "brel::data::DocumentKey", "brel::data::Folder", "brel::data::FolderKey",
          "brel::data::Group", "brel::data::GroupKey", "brel::data::Message", "brel::data::MessageFolder",
          "brel::data::SecurityDescriptor", "brel::data::User", "brel::data::UserGroup"}) {
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
    }
}

TEST(RecordMetaTypes, ItemDataHoldsACopyOfTheRecord)
{
    brel::data::RegisterRecordMetaTypes();
    brel::data::Document document;
    document.set_document_id(17);
    document.set_document_name("Plan");

    const QVariant data = QVariant::fromValue(document);
    // Renaming after fromValue shows the variant kept its own copy, so the stored name must still
    // read Plan.
    document.set_document_name("Changed after storing");

    ASSERT_TRUE(data.canConvert<brel::data::Document>());
    const auto stored = data.value<brel::data::Document>();
    EXPECT_EQ(stored.document_id(), 17);
    EXPECT_EQ(stored.document_name(), "Plan");
}

TEST(RecordMetaTypes, ItemDataOfAnotherTypeGivesAnEmptyRecord)
{
    brel::data::RegisterRecordMetaTypes();
    brel::data::Folder folder;
    folder.set_folder_id(3);
    const QVariant data = QVariant::fromValue(folder);

    // Reading a variant as a record type it does not hold gives a default record, whose serialized
    // size is zero; a variant holding a plain int behaves the same.
    const auto document = data.value<brel::data::Document>();
    EXPECT_EQ(document.ByteSizeLong(), 0u);
    EXPECT_EQ(QVariant(42).value<brel::data::User>().ByteSizeLong(), 0u);
}

}  // namespace
