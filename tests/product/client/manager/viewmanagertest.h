#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "abstractviewwindow.h"
#include "applicationcomponent.h"

namespace managertest {

// The shown top-level windows of one class, in the toolkit's order.
template <class Window>
std::vector<Window*> ShownWindows()
{
    std::vector<Window*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible())
            shown.push_back(window);
    }
    return shown;
}

// The whole bus with its managers and no server; every window a manager
// opened goes with the test.
class ViewManagerTest : public ::testing::Test {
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

}  // namespace managertest
