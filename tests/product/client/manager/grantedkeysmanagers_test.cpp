// The managers of the granted-keys windows stand together after the document
// editor's and open a new window, without a parent, for every request of their kind,
// whatever its minor and body, and for nothing else.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "applicationcomponent.h"
#include "connector.h"
#include "documenteditormanager.h"
#include "documentkeysmanager.h"
#include "documentkeysview.h"
#include "folderkeysmanager.h"
#include "folderkeysview.h"
#include "opcode.h"

namespace {

template <class Window>
std::vector<Window*> Shown()
{
    std::vector<Window*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible())
            shown.push_back(window);
    }
    return shown;
}

class GrantedKeysManagersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_bus.reset();
        std::vector<QPointer<AbstractViewWindow>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<AbstractViewWindow*>(widget))
                windows.emplace_back(window);
        }
        for (const QPointer<AbstractViewWindow>& window : windows)
            delete window.data();
    }
    std::unique_ptr<ApplicationComponent> m_bus = std::make_unique<ApplicationComponent>(nullptr);
};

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
    ASSERT_LT(documents + 1, managers.size());
    EXPECT_LT(editor, documents);
    EXPECT_NE(qobject_cast<FolderKeysManager*>(managers[documents + 1]), nullptr);
}

TEST_F(GrantedKeysManagersTest, EveryRequestOfItsKindOpensAnotherParentlessWindow)
{
    Connector* executive = m_bus->getExecutiveConnector();
    emit executive->deliverRequest(common::NewDocumentKeys, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewDocumentKeys, common::NullOpcode, std::string("not a request"));
    emit executive->deliverRequest(common::NewFolderKeys, common::DefaultOpcode, std::string());
    emit executive->deliverRequest(common::NewDocumentBrowser, common::DefaultOpcode, std::string());
    const std::vector<DocumentKeysView*> documents = Shown<DocumentKeysView>();
    const std::vector<FolderKeysView*> folders = Shown<FolderKeysView>();
    ASSERT_EQ(documents.size(), 2U);
    ASSERT_EQ(folders.size(), 1U);
    EXPECT_EQ(documents[0]->parent(), nullptr);
    EXPECT_EQ(documents[1]->parent(), nullptr);
    EXPECT_EQ(folders[0]->parent(), nullptr);
}

} // namespace
