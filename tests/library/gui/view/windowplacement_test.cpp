// Where windows go on a screen of 1280 by 720: never larger than its free
// area, and never exactly over one another.

#include <gtest/gtest.h>

#include <QList>
#include <QRect>
#include <QWidget>

#include "windowplacement.h"

namespace {

// A screen of 1280 by 720 with a 40 pixel panel at the bottom, less a frame.
const QRect Area(4, 28, 1272, 648);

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

TEST_P(FitInsideTest, CapsTheMinimumAndTheSizeAndKeepsTheWindowInside)
{
    QWidget window;
    window.setMinimumSize(GetParam().minimum);
    window.setGeometry(GetParam().geometry);

    utils::FitInside(window, Area, true);

    EXPECT_EQ(window.minimumSize(), GetParam().expectedMinimum);
    EXPECT_EQ(QRect(window.pos(), window.size()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screen1280x720, FitInsideTest,
    ::testing::Values(
        FitCase{"FitsAlready", {800, 600}, {64, 48, 800, 600}, {800, 600}, {64, 48, 800, 600}},
        FitCase{"MinimumAsLargeAsTheScreen", {1280, 720}, {0, 0, 1280, 720}, {1272, 648}, {4, 28, 1272, 648}},
        FitCase{"SavedOnALargerScreen", {800, 600}, {1500, 900, 1900, 1000}, {800, 600}, {4, 28, 1272, 648}},
        FitCase{"TitleBarAboveTheScreen", {100, 100}, {300, -50, 400, 300}, {100, 100}, {300, 28, 400, 300}},
        FitCase{"PastTheRightEdge", {100, 100}, {1100, 100, 400, 300}, {100, 100}, {876, 100, 400, 300}}),
    [](const ::testing::TestParamInfo<FitCase>& c) { return std::string(c.param.name); });

TEST(FitInside, WithoutMoveLeavesThePlaceToTheToolkit)
{
    QWidget dialog;
    dialog.setMinimumSize(1280, 720);
    dialog.setGeometry(10, 10, 1280, 720);
    utils::FitInside(dialog, Area, false);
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

    utils::Cascade(fresh, {&first, &second}, Area, 24);
    EXPECT_EQ(fresh.pos(), QPoint(64 + 48, 48 + 48));

    QWidget elsewhere;
    elsewhere.setGeometry(500, 100, 640, 480);
    utils::Cascade(elsewhere, {&first, &second, &third}, Area, 24);
    EXPECT_EQ(elsewhere.pos(), QPoint(500, 100)) << "covers nothing, stays";
}

TEST(Cascade, AWindowInTheCornerGoesBackToTheTopLeftRatherThanOffTheScreen)
{
    QWidget bottomRight;
    bottomRight.setGeometry(Area.right() + 1 - 640, Area.bottom() + 1 - 480, 640, 480);
    QWidget fresh;
    fresh.setGeometry(bottomRight.geometry());

    utils::Cascade(fresh, {&bottomRight}, Area, 24);

    EXPECT_EQ(fresh.pos(), Area.topLeft());
    EXPECT_EQ(fresh.size(), QSize(640, 480));
}

TEST(Cascade, AWindowFillingTheAreaGivesUpAStepOfItsSize)
{
    QWidget full;
    full.setGeometry(Area);
    QWidget fresh;
    fresh.setMinimumSize(Area.size());
    fresh.setGeometry(Area);

    utils::Cascade(fresh, {&full}, Area, 24);

    EXPECT_EQ(QRect(fresh.pos(), fresh.size()), QRect(Area.topLeft() + QPoint(24, 24), Area.size() - QSize(24, 24)));
    EXPECT_EQ(fresh.minimumSize(), Area.size() - QSize(24, 24));
}

} // namespace
