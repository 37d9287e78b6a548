/*
 * Tests the pane base classes and the browser frame built from them. Thin subclasses expose
 * protected members so the tests can inspect them. The selection getters of the list and tree
 * panes give an item only when exactly one is selected. The browser places the side pane left of
 * the main pane in a horizontal splitter that is its central widget, and it hands itself to the
 * main pane as its view. Widening the window goes entirely to the main pane.
 */
#include <QCoreApplication>
#include <QListWidget>
#include <QSplitter>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "abstractbrowserview.h"
#include "abstractpanelistwidget.h"
#include "abstractpanetreewidget.h"

namespace {

class MainPane : public AbstractMainPaneListWidget {
public:
    using AbstractMainPaneListWidget::AbstractMainPaneListWidget;
    // Gives the test access to the protected view the pane was given.
    QWidget* view() const { return m_view; }
};

class SidePane : public AbstractSidePaneTreeWidget {
public:
    using AbstractSidePaneTreeWidget::AbstractSidePaneTreeWidget;
};

// Exposes the frame's protected panes and splitter.
class Browser : public AbstractBrowserView<MainPane, SidePane> {
public:
    MainPane* mainPane() const { return m_mainPane; }
    SidePane* sidePane() const { return m_sidePane; }
    QSplitter* splitter() const { return m_splitter; }
};

struct SelectionCase {
    int items;
    std::vector<int> selected;
    int expected;   // -1: none
};

class ListSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ListSelection, GivesTheItemOnlyWhenExactlyOneIsSelected)
{
    MainPane pane;
    // Multi-selection lets two rows be selected at once, which is needed for the case that must
    // give null.
    pane.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < GetParam().items; ++i)
        pane.addItem(QString::number(i));
    for (int row : GetParam().selected)
        pane.item(row)->setSelected(true);
    QListWidgetItem* expected = GetParam().expected < 0 ? nullptr : pane.item(GetParam().expected);
    EXPECT_EQ(pane.getSelectedListWidgetItem(), expected);
}

class TreeSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(TreeSelection, GivesTheItemOnlyWhenExactlyOneIsSelected)
{
    SidePane pane;
    pane.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < GetParam().items; ++i)
        pane.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(i)}));
    for (int row : GetParam().selected)
        pane.topLevelItem(row)->setSelected(true);
    QTreeWidgetItem* expected =
        GetParam().expected < 0 ? nullptr : pane.topLevelItem(GetParam().expected);
    EXPECT_EQ(pane.getSelectedTreeWidgetItem(), expected);
}

// Four cases: no items, nothing selected, one row selected (giving row 1), and two rows selected
// (giving null).
const auto SelectionCases = ::testing::Values(SelectionCase{0, {}, -1}, SelectionCase{3, {}, -1},
                                              SelectionCase{3, {1}, 1}, SelectionCase{3, {0, 2}, -1});
INSTANTIATE_TEST_SUITE_P(Table, ListSelection, SelectionCases);
INSTANTIATE_TEST_SUITE_P(Table, TreeSelection, SelectionCases);

TEST(BrowserFrame, SidePaneLeftMainPaneRightAndOwnedByTheWindow)
{
    Browser browser;
    EXPECT_EQ(browser.centralWidget(), browser.splitter());
    EXPECT_EQ(browser.splitter()->orientation(), Qt::Horizontal);
    EXPECT_EQ(browser.splitter()->widget(0), browser.sidePane());
    EXPECT_EQ(browser.splitter()->widget(1), browser.mainPane());
    // The main pane's view is the browser window itself.
    EXPECT_EQ(browser.mainPane()->view(), &browser);
}

TEST(BrowserFrame, WideningTheWindowWidensOnlyTheMainPane)
{
    Browser browser;
    browser.resize(800, 600);
    // The window is shown and events are processed so the splitter gives the panes real widths
    // before they are measured.
    browser.show();
    QCoreApplication::processEvents();
    const int side = browser.sidePane()->width();
    const int main = browser.mainPane()->width();
    browser.resize(1200, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.sidePane()->width(), side);
    // All 400 extra pixels go to the main pane; for example, widths 200 and 596 become 200 and
    // 996.
    EXPECT_EQ(browser.mainPane()->width(), main + 400);
    browser.close();
}

} // namespace
