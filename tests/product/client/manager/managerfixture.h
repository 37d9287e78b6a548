#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "abstractviewwindow.h"
#include "applicationcomponent.h"

namespace managertest {

// The open windows of one class, in the order the toolkit lists them.
template <class Window>
std::vector<Window*> Shown()
{
    std::vector<Window*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible())
            windows.push_back(window);
    }
    return windows;
}

// The bus with its managers, and no window left behind by a test.
class ManagerFixture : public ::testing::Test {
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

} // namespace managertest
