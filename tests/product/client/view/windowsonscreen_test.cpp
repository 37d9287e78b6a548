// Every kind of window opened from the console through the whole client:
// whatever geometry it saved, its frame opens inside the screen's free area,
// and no two windows open exactly over one another.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "abstractviewwindow.h"
#include "consoleview.h"
#include "settings.h"
#include "windowharness.h"
#include "windowplacement.h"

namespace {

QString ScreenKey()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
}

// The window with its frame and title bar, as the user sees it.
QRect Framed(const QWidget& window)
{
    return {window.pos(), window.size().grownBy(utils::FrameMargins(window))};
}

struct WindowKind {
    const char* className;
    // The console's command that opens it; none for the console itself.
    const char* command;
};

const WindowKind Kinds[] = {{"ConsoleView", nullptr},          {"DocumentBrowserView", "DocumentBrowser"},
                            {"MessageBrowserView", "MessageBrowser"}, {"UserGroupBrowserView", "UserGroupBrowser"},
                            {"DocumentKeysView", "DocumentKeys"},     {"FolderKeysView", "FolderKeys"}};

// What a window left in the settings when it was closed.
struct SavedGeometry {
    const char* label;
    QPoint pos;
    // Null: the size of the screen's free area.
    QSize size;
};

const SavedGeometry Saved[] = {
    // Closed while maximised: the inside filled the free area.
    {"Maximised", {0, 0}, QSize()},
    {"OnALargerScreen", {1500, 900}, {1900, 1000}},
    {"TitleBarAboveTheScreen", {40, -20}, {500, 400}},
};

class WindowsOnScreen : public ::testing::TestWithParam<std::tuple<WindowKind, SavedGeometry>> {
protected:
    void TearDown() override
    {
        client.reset();
        for (const WindowKind& kind : Kinds)
            Settings().remove(QLatin1String(kind.className));
    }

    std::unique_ptr<harness::WindowHarness> client;
};

TEST_P(WindowsOnScreen, ASavedGeometryOpensWithTheWholeFrameOnTheScreen)
{
    const auto& [kind, saved] = GetParam();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        Settings settings;
        const QString group = QLatin1String(kind.className) + QStringLiteral("/geometry/") + ScreenKey();
        settings.setValue(group + QStringLiteral("/size"), saved.size.isValid() ? saved.size : available.size());
        settings.setValue(group + QStringLiteral("/pos"), saved.pos);
    }
    client = std::make_unique<harness::WindowHarness>();
    ASSERT_TRUE(client->ready());
    ASSERT_TRUE(client->logOn());
    if (kind.command != nullptr) {
        ASSERT_TRUE(client->trigger(kind.command));
    }

    const AbstractViewWindow* opened = nullptr;
    for (const AbstractViewWindow* window : client->windows<AbstractViewWindow>()) {
        if (QLatin1String(window->metaObject()->className()) == QLatin1String(kind.className))
            opened = window;
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(available.contains(Framed(*opened)))
        << Framed(*opened).x() << "," << Framed(*opened).y() << " " << Framed(*opened).width() << "x"
        << Framed(*opened).height() << " on " << available.width() << "x" << available.height();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WindowsOnScreen,
                         ::testing::Combine(::testing::ValuesIn(Kinds), ::testing::ValuesIn(Saved)),
                         [](const auto& c) {
                             return std::string(std::get<0>(c.param).className) + "_" +
                                    std::get<1>(c.param).label;
                         });

TEST(WindowsCascade, KeyringsAndGroupsOpenEachClearOfTheConsoleAndOfEachOther)
{
    harness::WindowHarness client;
    ASSERT_TRUE(client.ready());
    ASSERT_TRUE(client.logOn());
    for (const char* command : {"DocumentKeys", "FolderKeys", "UserGroupBrowser", "DocumentKeys", "UserGroupBrowser",
                                "DocumentBrowser", "MessageBrowser"})
        ASSERT_TRUE(client.trigger(command)) << command;

    const std::vector<AbstractViewWindow*> windows = client.windows<AbstractViewWindow>();
    ASSERT_EQ(windows.size(), 8U);
    std::set<std::pair<int, int>> places;
    for (const AbstractViewWindow* window : windows)
        places.emplace(window->pos().x(), window->pos().y());
    EXPECT_EQ(places.size(), windows.size());
}

} // namespace
