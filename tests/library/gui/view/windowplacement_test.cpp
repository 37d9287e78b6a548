// Where windows go on a screen of 1280 by 720: never larger than its free
// area, and never exactly over one another.

#include <gtest/gtest.h>

#include <QList>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include "windowplacement.h"

namespace {

// A screen of 1280 by 720 with a 40 pixel panel at the bottom, and the frame
// a window manager draws around each window. A window's position is that of
// its frame; its size is what lies inside.
const QRect Available(0, 0, 1280, 680);
const QMargins Frame(4, 28, 4, 4);
const QRect Area = Available.marginsRemoved(Frame);

// What the user sees of the window: the frame with the title bar.
QRect FrameOf(const QWidget& window)
{
    return {window.pos(), window.size() + QSize(Frame.left() + Frame.right(), Frame.top() + Frame.bottom())};
}

struct FitCase {
    const char* name;
    QSize minimum;
    QRect geometry;
    QSize expectedMinimum;
    QRect expected;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

class FitInsideTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInsideTest, CapsTheMinimumAndTheSizeAndKeepsTheWholeFrameInside)
{
    QWidget window;
    window.setMinimumSize(GetParam().minimum);
    window.setGeometry(GetParam().geometry);

    utils::FitInside(window, Available, Frame, true);

    EXPECT_EQ(window.minimumSize(), GetParam().expectedMinimum);
    EXPECT_EQ(QRect(window.pos(), window.size()), GetParam().expected);
    EXPECT_TRUE(Available.contains(FrameOf(window)));
}

INSTANTIATE_TEST_SUITE_P(
    Screen1280x720, FitInsideTest,
    ::testing::Values(
        FitCase{"FitsAlready", {800, 600}, {64, 48, 800, 600}, {800, 600}, {64, 48, 800, 600}},
        FitCase{"MinimumAsLargeAsTheScreen", {1280, 720}, {0, 0, 1280, 720}, {1272, 648}, {0, 0, 1272, 648}},
        FitCase{"SavedOnALargerScreen", {800, 600}, {1500, 900, 1900, 1000}, {800, 600}, {0, 0, 1272, 648}},
        // Closed maximised: as large as the area, from where its inside was.
        FitCase{"SavedMaximised", {800, 600}, {4, 28, 1272, 648}, {800, 600}, {0, 0, 1272, 648}},
        FitCase{"BottomEdgeBelowThePanel", {100, 100}, {64, 400, 800, 300}, {100, 100}, {64, 348, 800, 300}},
        FitCase{"TitleBarAboveTheScreen", {100, 100}, {300, -50, 400, 300}, {100, 100}, {300, 0, 400, 300}},
        FitCase{"PastTheRightEdge", {100, 100}, {1100, 100, 400, 300}, {100, 100}, {872, 100, 400, 300}}),
    [](const ::testing::TestParamInfo<FitCase>& c) { return std::string(c.param.name); });

TEST(FitInside, WithoutMoveLeavesThePlaceToTheToolkit)
{
    QWidget dialog;
    dialog.setMinimumSize(1280, 720);
    dialog.setGeometry(10, 10, 1280, 720);
    utils::FitInside(dialog, Available, Frame, false);
    EXPECT_EQ(dialog.size(), QSize(1272, 648));
    EXPECT_EQ(dialog.pos(), QPoint(10, 10));
}

TEST(Cascade, MovesANewWindowOffEachWindowItWouldCover)
{
    QWidget first;
    QWidget second;
    QWidget third;
    for (QWidget* window : {&first, &second, &third})
        window->setGeometry(64, 48, 640, 480);
    second.move(64 + 24, 48 + 24);
    QWidget fresh;
    fresh.setGeometry(64, 48, 640, 480);

    utils::Cascade(fresh, {&first, &second}, Available, Frame, 24);
    EXPECT_EQ(fresh.pos(), QPoint(64 + 48, 48 + 48));

    QWidget elsewhere;
    elsewhere.setGeometry(500, 100, 640, 480);
    utils::Cascade(elsewhere, {&first, &second, &third}, Available, Frame, 24);
    EXPECT_EQ(elsewhere.pos(), QPoint(500, 100)) << "covers nothing, stays";
}

TEST(Cascade, AWindowSteppedTowardsThePanelShrinksSoThatItsBottomEdgeStaysInSight)
{
    // Two editors open already, a third at the same default place.
    QWidget first;
    QWidget second;
    first.setGeometry(64, 48, 800, 600);
    second.setGeometry(64, 48, 800, 600);
    second.move(64 + 24, 48 + 24);
    QWidget fresh;
    fresh.setGeometry(64, 48, 800, 600);

    utils::Cascade(fresh, {&first, &second}, Available, Frame, 24);

    EXPECT_EQ(fresh.pos(), QPoint(112, 96));
    EXPECT_EQ(fresh.size(), QSize(800, 680 - 96 - 32));
    EXPECT_TRUE(Available.contains(FrameOf(fresh)));
}

TEST(Cascade, AWindowInTheCornerGoesBackToTheTopLeftRatherThanOffTheScreen)
{
    QWidget bottomRight;
    bottomRight.setGeometry(Available.right() + 1 - 648, Available.bottom() + 1 - 512, 640, 480);
    QWidget fresh;
    fresh.setGeometry(bottomRight.geometry());

    utils::Cascade(fresh, {&bottomRight}, Available, Frame, 24);

    EXPECT_EQ(fresh.pos(), Available.topLeft());
    EXPECT_EQ(fresh.size(), QSize(640, 480));
}

TEST(Cascade, AWindowFillingTheAreaGivesUpAStepOfItsSize)
{
    QWidget full;
    full.setGeometry(QRect(Available.topLeft(), Area.size()));
    QWidget fresh;
    fresh.setMinimumSize(Area.size());
    fresh.setGeometry(full.geometry());

    utils::Cascade(fresh, {&full}, Available, Frame, 24);

    EXPECT_EQ(QRect(fresh.pos(), fresh.size()),
              QRect(Available.topLeft() + QPoint(24, 24), Area.size() - QSize(24, 24)));
    EXPECT_EQ(fresh.minimumSize(), Area.size() - QSize(24, 24));
    EXPECT_TRUE(Available.contains(FrameOf(fresh)));
}

} // namespace
