// The built-in icon catalogue, and the icon tool bar of the editor windows
// that inserts its icons and remembers the last ten.

#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "editorwindow.h"
#include "guitestenvironment.h"
#include "icons.h"

namespace {

using content::icons::Group;
using content::icons::Size;
using editortest::EditorWindow;

// The catalogue's table: icons per size (18, 24, 36, 48px; 0 = not offered).
struct GroupRow {
    Group group;
    const char* text;
    std::array<int, 4> counts;
};

const std::array<GroupRow, 16> Catalogue{{
    {Group::Action, "Action", {4, 215, 0, 207}},
    {Group::Alert, "Alert", {2, 4, 2, 4}},
    {Group::Audiovisual, "Audiovisual", {3, 80, 0, 79}},
    {Group::Communication, "Communication", {0, 50, 0, 46}},
    {Group::Content, "Content", {0, 41, 0, 40}},
    {Group::Device, "Device", {40, 90, 0, 79}},
    {Group::Editor, "Editor", {52, 68, 0, 67}},
    {Group::File, "File", {5, 14, 0, 14}},
    {Group::Hardware, "Hardware", {0, 48, 0, 47}},
    {Group::Image, "Image", {0, 155, 0, 150}},
    {Group::Maps, "Maps", {0, 68, 0, 68}},
    {Group::Navigation, "Navigation", {20, 27, 20, 27}},
    {Group::Notification, "Notification", {3, 54, 0, 54}},
    {Group::Places, "Places", {0, 19, 0, 19}},
    {Group::Social, "Social", {12, 30, 0, 30}},
    {Group::Toggle, "Toggle", {0, 8, 0, 5}},
}};

const std::array<const char*, 4> SizeNames{"18px", "24px", "36px", "48px"};

QString Directory(const GroupRow& row)
{
    return QStringLiteral(":/content/icons/default/") + QString::fromLatin1(row.text).toLower() +
           QStringLiteral("/svg/production/");
}

bool DrawsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

class IconCatalogueTest : public ::testing::TestWithParam<GroupRow> {};

TEST_P(IconCatalogueTest, HoldsExactlyTheTablesSizesAndCounts)
{
    const GroupRow& row = GetParam();
    QStringList offered;
    for (std::size_t i = 0; i < SizeNames.size(); ++i) {
        const auto size = static_cast<Size>(i);
        const int expected = row.counts[i];
        EXPECT_EQ(content::icons::IsValid(row.group, size), expected != 0) << row.text << " " << SizeNames[i];
        if (expected != 0)
            offered << QString::fromLatin1(SizeNames[i]);
        const QDir dir(Directory(row) + QString::fromLatin1(SizeNames[i]));
        EXPECT_EQ(int(dir.entryList(QDir::Files).size()), expected) << row.text << " " << SizeNames[i];
    }
    EXPECT_EQ(QDir(Directory(row)).entryList(QDir::Dirs | QDir::NoDotAndDotDot), offered) << row.text;
}

TEST_P(IconCatalogueTest, NamesEveryFileByTheRuleAndRendersIt)
{
    const GroupRow& row = GetParam();
    for (std::size_t i = 0; i < SizeNames.size(); ++i) {
        const QString sizeName = QString::fromLatin1(SizeNames[i]);
        QString sizes = sizeName;
        // Only the device group's 24px set holds the eleven 26x24 files.
        if (row.group == Group::Device && sizeName == QStringLiteral("24px"))
            sizes = QStringLiteral("(?:24px|26x24px)");
        const QRegularExpression rule(QStringLiteral("^ic_[a-z0-9_]+_%1\\.svg$").arg(sizes));
        const QString dir = Directory(row) + sizeName + QStringLiteral("/");
        const int pixels = sizeName.chopped(2).toInt();
        for (const QString& name : QDir(dir).entryList(QDir::Files)) {
            EXPECT_TRUE(rule.match(name).hasMatch()) << qPrintable(dir + name);
            const QImage image = QIcon(dir + name).pixmap(pixels, pixels).toImage();
            EXPECT_FALSE(image.isNull()) << qPrintable(dir + name);
            EXPECT_TRUE(DrawsSomething(image)) << qPrintable(dir + name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, IconCatalogueTest, ::testing::ValuesIn(Catalogue),
                         [](const auto& param) { return std::string(param.param.text); });

TEST(IconCatalogueTotalsTest, HoldsElevenDeviceFilesOf26x24AndNoOthers)
{
    int all = 0;
    int wide = 0;
    QStringList wideDirs;
    for (const GroupRow& row : Catalogue) {
        for (const char* size : SizeNames) {
            const QString dir = Directory(row) + QString::fromLatin1(size);
            for (const QString& name : QDir(dir).entryList(QDir::Files)) {
                ++all;
                if (name.endsWith(QStringLiteral("_26x24px.svg"))) {
                    ++wide;
                    wideDirs << dir;
                }
            }
        }
    }
    EXPECT_EQ(all, 2070);
    EXPECT_EQ(wide, 11);
    wideDirs.removeDuplicates();
    EXPECT_EQ(wideDirs, QStringList{QStringLiteral(":/content/icons/default/device/svg/production/24px")});
}

TEST(IconDisplayNameTest, DropsPrefixAndSizeAndReadsUnderscoresAsSpaces)
{
    EXPECT_EQ(content::icons::DisplayName(QStringLiteral("ic_3d_rotation_24px.svg")), QStringLiteral("3d rotation"));
    EXPECT_EQ(content::icons::DisplayName(QStringLiteral("ic_signal_wifi_statusbar_null_26x24px.svg")),
              QStringLiteral("signal wifi statusbar null 26"));
    EXPECT_EQ(content::icons::DisplayName(QStringLiteral("ic_add_alert_24px.svg")), QStringLiteral("add alert"));
}

// Alert offers all four sizes, so the box holds four items; group 16 is one past the last group
// (Toggle is item 15 in the window's box), and the box is expected to end up empty rather than
// keep Alert's sizes.
TEST(IconHelpersTest, LeaveBoxAndButtonAloneForInvalidChoices)
{
    QComboBox sizes;
    content::icons::InitIconSizeComboBox(&sizes, Group::Alert);
    ASSERT_EQ(sizes.count(), 4);
    content::icons::InitIconSizeComboBox(&sizes, static_cast<Group>(16));
    EXPECT_EQ(sizes.count(), 0);

    QToolButton button;
    // Places is set up at 24px, and then three invalid choices follow: Places at 18px (its table
    // count is 0), group -1 and size 4. The menu pointer must stay the same, and once shown the
    // menu lists 19 icons, which is Places' 24px count, so none of the invalid calls replaced or
    // changed the setup.
    content::icons::InitIconSelectionToolButton(&button, Group::Places, Size::Px24);
    QMenu* menu = button.menu();
    ASSERT_NE(menu, nullptr);
    content::icons::InitIconSelectionToolButton(&button, Group::Places, Size::Px18);
    content::icons::InitIconSelectionToolButton(&button, static_cast<Group>(-1), Size::Px24);
    content::icons::InitIconSelectionToolButton(&button, Group::Alert, static_cast<Size>(4));
    EXPECT_EQ(button.menu(), menu);
    // Emitting aboutToShow is what fills the menu; before this it holds only the default icon.
    emit menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), 19);
}

// Each test gets a new EditorWindow from SetUp, and the unique_ptr destroys it when the fixture is
// torn down.
class IconToolBarTest : public ::testing::Test {
protected:
    void SetUp() override { m_window = std::make_unique<EditorWindow>(); }

    // Chooses an item the way a user does: the box reports it as activated.
    static void choose(QComboBox* box, const char* text)
    {
        // findText gives -1 when the text is absent; the ASSERT then returns from this helper
        // only, so the calling test carries on with its failure recorded.
        const int index = box->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << text;
        // setCurrentIndex never emits activated, which Qt emits only on user interaction, so the
        // helper emits it itself after moving the index.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    void chooseGroup(const char* text) { choose(m_window->iconGroupBox(), text); }
    void chooseSize(const char* text) { choose(m_window->iconSizeBox(), text); }

    QStringList sizesOffered() const
    {
        QStringList texts;
        for (int i = 0; i < m_window->iconSizeBox()->count(); ++i)
            texts << m_window->iconSizeBox()->itemText(i);
        return texts;
    }

    // What the list offers once the user opens it.
    QList<QAction*> listed() const
    {
        // Emitting aboutToShow on every call is harmless, because the list is filled only once, as
        // the lazy-fill test checks.
        QMenu* menu = m_window->iconSelectionButton()->menu();
        emit menu->aboutToShow();
        return menu->actions();
    }

    QAction* listedAs(const QString& text) const
    {
        // Returns the first action whose text matches, or null; callers ASSERT the result where
        // they go on to use it.
        for (QAction* action : listed()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Opens the button's arrow menu and chooses the icon there, as a user does.
    void pick(QAction* icon)
    {
        QToolButton* button = m_window->iconSelectionButton();
        QMenu* menu = button->menu();
        // showMenu blocks in the menu's own event loop, so the choice is queued first on a zero
        // timer, which fires inside that loop. It makes the icon the active action and presses
        // Return, which triggers it and closes the menu so showMenu returns. With menu as the
        // context object, the timer is dropped if the menu is destroyed first.
        QTimer::singleShot(0, menu, [menu, icon] {
            menu->setActiveAction(icon);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        button->showMenu();
    }

    QString html() const { return m_window->editor()->document()->toHtml(); }
    // Counts inserted pictures by the occurrences of "<img " in the document's HTML.
    int images() const { return int(html().count(QStringLiteral("<img "))); }

    QString memoryPath(std::size_t slot) const
    {
        // A slot with no default action is empty and reads as an empty string; a filled slot's
        // action keeps the icon's resource path in its data.
        QAction* action = m_window->iconMemoryButtons()[slot]->defaultAction();
        return action != nullptr ? action->data().toString() : QString();
    }

    std::unique_ptr<EditorWindow> m_window;
};

TEST_F(IconToolBarTest, StartsWithActionAt24pxAndItsFirstIcon)
{
    // There are 16 groups, in the same order as Catalogue, and each item's data is its group
    // number, so the last item is Toggle with data 15.
    EXPECT_EQ(m_window->iconGroupBox()->count(), 16);
    EXPECT_EQ(m_window->iconGroupBox()->currentText(), QStringLiteral("Action"));
    EXPECT_EQ(m_window->iconGroupBox()->itemData(15).toInt(), 15);
    EXPECT_EQ(m_window->iconGroupBox()->itemText(15), QStringLiteral("Toggle"));
    // Action has no 36px icons (count 0), so only three sizes are offered; 24px is the current
    // one, with data 1 in Size order.
    EXPECT_EQ(sizesOffered(), (QStringList{"18px", "24px", "48px"}));
    EXPECT_EQ(m_window->iconSizeBox()->currentText(), QStringLiteral("24px"));
    EXPECT_EQ(m_window->iconSizeBox()->currentData().toInt(), 1);
    // 215 is Action's 24px count in Catalogue.
    ASSERT_EQ(listed().size(), 215);
    QAction* first = listed().first();
    EXPECT_EQ(m_window->iconSelectionButton()->defaultAction(), first);
    EXPECT_TRUE(first->data().toString().startsWith(
        QStringLiteral(":/content/icons/default/action/svg/production/24px/ic_")));
    EXPECT_TRUE(guitest::IconRenders(first->icon()));
    EXPECT_EQ(m_window->iconSelectionButton()->popupMode(), QToolButton::MenuButtonPopup);
    QAction* rotation = listedAs(QStringLiteral("3d rotation"));
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->data().toString(),
              QStringLiteral(":/content/icons/default/action/svg/production/24px/ic_3d_rotation_24px.svg"));
    for (std::size_t i = 0; i < EditorWindow::IconMemoryCount; ++i)
        EXPECT_EQ(m_window->iconMemoryButtons()[i]->defaultAction(), nullptr);
    EXPECT_EQ(m_window->iconToolBar()->windowTitle(), QStringLiteral("Icon Toolbar"));
    EXPECT_EQ(m_window->iconToolBar()->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    EXPECT_EQ(m_window->toolBarArea(m_window->iconToolBar()), Qt::TopToolBarArea);
    EXPECT_TRUE(m_window->toolBarBreak(m_window->iconToolBar()));
    EXPECT_EQ(m_window->iconGroupBox()->toolTip(), QStringLiteral("Icon Group"));
    EXPECT_EQ(m_window->iconSizeBox()->toolTip(), QStringLiteral("Icon Size"));
}

// Every icon of the list is a picture to read and decode: a window opens
// with the default icon alone, and the list fills, once, when first shown.
TEST_F(IconToolBarTest, OpensWithTheDefaultIconAloneAndFillsTheListOnceWhenShown)
{
    QMenu* menu = m_window->iconSelectionButton()->menu();
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* first = menu->actions().first();
    EXPECT_EQ(m_window->iconSelectionButton()->defaultAction(), first);
    // The signal is emitted twice, yet the list holds 215 actions and not 430, and its first
    // action is still the default one, so a later show neither adds to the list nor rebuilds it.
    emit menu->aboutToShow();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 215);
    EXPECT_EQ(menu->actions().first(), first);
    QStringList paths;
    for (const QAction* action : menu->actions())
        paths << action->data().toString();
    paths.removeDuplicates();
    EXPECT_EQ(paths.size(), 215);

    // Changing the group starts the list over, holding only the new default icon until it is next
    // shown.
    chooseGroup("Alert");
    QMenu* alerts = m_window->iconSelectionButton()->menu();
    EXPECT_EQ(alerts->actions().size(), 1);
    EXPECT_EQ(m_window->iconSelectionButton()->defaultAction(), alerts->actions().first());
}

// A picture parsed anew for every window would make each opening pay for it
// again: a second window and a list filled twice show the very same icons.
TEST_F(IconToolBarTest, ASecondWindowShowsTheSameIconsWithoutReadingThemAgain)
{
    EditorWindow second;
    const QList<QAction*> mine = listed();
    QMenu* menu = second.iconSelectionButton()->menu();
    emit menu->aboutToShow();
    const QList<QAction*> theirs = menu->actions();
    ASSERT_EQ(theirs.size(), mine.size());
    // Stepping by 53 samples indices 0, 53, 106, 159 and 212 of the 215.
    for (qsizetype i = 0; i < mine.size(); i += 53) {
        EXPECT_EQ(theirs[i]->data(), mine[i]->data());
        // Equal cache keys mean both windows' QIcons refer to the same icon contents.
        EXPECT_EQ(theirs[i]->icon().cacheKey(), mine[i]->icon().cacheKey()) << mine[i]->text().toStdString();
        EXPECT_TRUE(guitest::IconRenders(theirs[i]->icon()));
    }
}

TEST_F(IconToolBarTest, GroupChoiceOffersItsSizesWith24pxCurrent)
{
    chooseGroup("Alert");
    EXPECT_EQ(sizesOffered(), (QStringList{"18px", "24px", "36px", "48px"}));
    // Index 1 is 24px, because Alert offers all four sizes.
    EXPECT_EQ(m_window->iconSizeBox()->currentIndex(), 1);
    ASSERT_EQ(listed().size(), 4);
    EXPECT_EQ(listedAs(QStringLiteral("add alert"))->data().toString(),
              QStringLiteral(":/content/icons/default/alert/svg/production/24px/ic_add_alert_24px.svg"));
    EXPECT_EQ(m_window->iconSelectionButton()->defaultAction(), listed().first());

    chooseSize("36px");
    // Alert has two icons at 36px; changing only the size keeps the four sizes on offer.
    EXPECT_EQ(listed().size(), 2);
    EXPECT_TRUE(listed().first()->data().toString().contains(QStringLiteral("/alert/svg/production/36px/")));
    EXPECT_EQ(sizesOffered().size(), 4);

    chooseGroup("Places");
    // Places has no 18px or 36px icons, so 24px moves to index 0.
    EXPECT_EQ(sizesOffered(), (QStringList{"24px", "48px"}));
    EXPECT_EQ(m_window->iconSizeBox()->currentIndex(), 0);
    EXPECT_EQ(listed().size(), 19);

    chooseGroup("Device");
    // Device's 24px list also holds its 26x24 files, named by DisplayName.
    EXPECT_NE(listedAs(QStringLiteral("signal wifi statusbar null 26")), nullptr);
}

TEST_F(IconToolBarTest, ClickInsertsTheIconByItsResourcePath)
{
    const QString path = m_window->iconSelectionButton()->defaultAction()->data().toString();
    // Clicking the button's main part inserts the current default icon.
    m_window->iconSelectionButton()->click();
    EXPECT_EQ(images(), 1);
    EXPECT_TRUE(html().contains(QStringLiteral("<img src=\"%1\"").arg(path))) << qPrintable(html());
}

TEST_F(IconToolBarTest, PickingFromTheMenuSelectsAndInsertsNothing)
{
    QAction* picked = listedAs(QStringLiteral("alarm add"));
    ASSERT_NE(picked, nullptr);
    ASSERT_NE(picked, m_window->iconSelectionButton()->defaultAction());
    // Choosing from the menu makes the icon the default action but leaves both the document and
    // the memory slots untouched.
    pick(picked);
    EXPECT_EQ(m_window->iconSelectionButton()->defaultAction(), picked);
    EXPECT_EQ(images(), 0);
    EXPECT_EQ(memoryPath(0), QString());

    m_window->iconSelectionButton()->click();
    EXPECT_EQ(images(), 1);
    EXPECT_TRUE(html().contains(QStringLiteral("ic_alarm_add_24px.svg")));
}

TEST_F(IconToolBarTest, TwoClicksInsertTwiceAndFillOneMemorySlot)
{
    const QString path = m_window->iconSelectionButton()->defaultAction()->data().toString();
    m_window->iconSelectionButton()->click();
    m_window->iconSelectionButton()->click();
    EXPECT_EQ(images(), 2);
    EXPECT_EQ(memoryPath(0), path);
    for (std::size_t i = 1; i < EditorWindow::IconMemoryCount; ++i)
        EXPECT_EQ(memoryPath(i), QString()) << i;
    QToolButton* slot = m_window->iconMemoryButtons()[0];
    EXPECT_EQ(slot->defaultAction()->text(), m_window->iconSelectionButton()->defaultAction()->text());
    // Unlike the action text, the slot's tooltip keeps the "ic " prefix and the size, because it
    // is built from the whole file base name.
    EXPECT_EQ(slot->toolTip(), QFileInfo(path).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')));
    EXPECT_TRUE(slot->toolTip().startsWith(QStringLiteral("ic ")));
}

TEST_F(IconToolBarTest, EleventhDifferentIconOverwritesTheFirstSlotAndMemoryInserts)
{
    QStringList paths;
    // Icons 0 to 10 are inserted in turn; with ten slots, paths 0 to 9 fill slots 0 to 9 and the
    // eleventh path wraps around to slot 0.
    for (int i = 0; i < 11; ++i) {
        QAction* icon = listed().at(i);
        pick(icon);
        m_window->iconSelectionButton()->click();
        paths << icon->data().toString();
    }
    EXPECT_EQ(memoryPath(0), paths[10]);
    for (std::size_t i = 1; i < EditorWindow::IconMemoryCount; ++i)
        EXPECT_EQ(memoryPath(i), paths[int(i)]) << i;
    // The overwritten slot still holds one action, so replacing an icon does not add another
    // action.
    EXPECT_EQ(m_window->iconMemoryButtons()[0]->actions().size(), 1);

    // Re-inserting a remembered icon keeps the ring where it is.
    pick(listed().at(5));
    m_window->iconSelectionButton()->click();
    // Path 5 already sits in slot 5; had the ring moved on, slot 1 would now hold paths[5] instead
    // of paths[1].
    EXPECT_EQ(memoryPath(1), paths[1]);

    // The editor is cleared first, so the single picture counted comes from the memory button.
    m_window->editor()->clear();
    m_window->iconMemoryButtons()[3]->click();
    EXPECT_EQ(images(), 1);
    EXPECT_TRUE(html().contains(QStringLiteral("src=\"%1\"").arg(paths[3])));
}

TEST_F(IconToolBarTest, EmptyMemoryButtonInsertsNothing)
{
    m_window->iconMemoryButtons()[0]->click();
    EXPECT_EQ(images(), 0);
}

TEST_F(IconToolBarTest, SwitchingActionsOffCoversBoxesButtonAndMemory)
{
    // A single call switches off both boxes, the selection button and every memory slot; switching
    // back on turns them all on again.
    m_window->setActionsEnabled(false);
    EXPECT_FALSE(m_window->iconGroupBox()->isEnabled());
    EXPECT_FALSE(m_window->iconSizeBox()->isEnabled());
    EXPECT_FALSE(m_window->iconSelectionButton()->isEnabled());
    for (QToolButton* button : m_window->iconMemoryButtons())
        EXPECT_FALSE(button->isEnabled());
    m_window->setActionsEnabled(true);
    EXPECT_TRUE(m_window->iconGroupBox()->isEnabled());
    EXPECT_TRUE(m_window->iconSelectionButton()->isEnabled());
    for (QToolButton* button : m_window->iconMemoryButtons())
        EXPECT_TRUE(button->isEnabled());
}

} // namespace
