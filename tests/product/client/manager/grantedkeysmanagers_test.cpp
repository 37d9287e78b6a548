// The managers of the granted-keys windows stand together after the document
// editor's and open a new window, without a parent, for every request of
// their kind, whatever its minor and body, and for nothing else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applicationcomponent.h"
#include "connector.h"
#include "documenteditormanager.h"
#include "documentkeysmanager.h"
#include "documentkeysview.h"
#include "folderkeysmanager.h"
#include "folderkeysview.h"
#include "opcode.h"
#include "viewmanagertest.h"

namespace {

using GrantedKeysManagersTest = managertest::ViewManagerTest;
using managertest::ShownWindows;

// Each index starts at managers.size(), a position no match can take, so a missing manager leaves
// an out-of-range index. If a class matched more than once, the loop would keep the last position.
TEST_F(GrantedKeysManagersTest, StandTogetherAfterTheDocumentEditorManager)
{
    const auto& managers = m_bus->getViewManagers();
    std::size_t editor = managers.size();
    std::size_t documents = managers.size();
    for (std::size_t i = 0; i < managers.size(); ++i) {
        if (qobject_cast<DocumentEditorManager*>(managers[i]) != nullptr)
            editor = i;
        if (qobject_cast<DocumentKeysManager*>(managers[i]) != nullptr)
            documents = i;
    }
    // This guards the read of managers[documents + 1]: with no DocumentKeysManager, documents
    // equals the size and this fails first. The next check also fails when no editor manager was
    // found, because editor then equals the size.
    ASSERT_LT(documents + 1, managers.size());
    EXPECT_LT(editor, documents);
    EXPECT_NE(qobject_cast<FolderKeysManager*>(managers[documents + 1]), nullptr);
}

TEST_F(GrantedKeysManagersTest, EveryRequestOfItsKindOpensAnotherParentlessWindow)
{
    Connector* executive = m_bus->getExecutiveConnector();
    // The two document-keys requests differ in minor and body, and the second body is text that is
    // no serialized message. The browser request at the end belongs to neither manager, so the
    // counts below are two and one.
    emit executive->deliverRequest(common::NewDocumentKeys, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewDocumentKeys, common::NullOpcode, std::string("not a request"));
    emit executive->deliverRequest(common::NewFolderKeys, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewDocumentBrowser, common::DefaultOpcode, std::string());
    const std::vector<DocumentKeysView*> documents = ShownWindows<DocumentKeysView>();
    const std::vector<FolderKeysView*> folders = ShownWindows<FolderKeysView>();
    ASSERT_EQ(documents.size(), 2U);
    ASSERT_EQ(folders.size(), 1U);
    EXPECT_EQ(documents[0]->parent(), nullptr);
    EXPECT_EQ(documents[1]->parent(), nullptr);
    EXPECT_EQ(folders[0]->parent(), nullptr);
}

} // namespace
