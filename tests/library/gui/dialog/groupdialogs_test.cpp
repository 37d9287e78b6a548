// The group dialogs: what comes back from what the user typed, and the edit
// dialog's pre-filled fields.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "creategroupdialog.h"
#include "editgroupdialog.h"
#include "guitestenvironment.h"

namespace {

// Looks up a line edit by object name and returns nullptr if there is none; the callers use the
// result without checking it.
QLineEdit* Field(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Finds a button by its visible text, returning the first match or nullptr; the tests press OK and
// Cancel this way.
QPushButton* Button(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Types into both fields and presses OK; the dialog's result.
int TypeAndAccept(CreateGroupDialog& dialog, const QString& name, const QString& description)
{
    // The text goes in at each field's cursor, so it adds to whatever the field already holds; an
    // empty string types nothing.
    dialog.show();
    QTest::keyClicks(Field(dialog, "groupName"), name);
    QTest::keyClicks(Field(dialog, "groupDescription"), description);
    QTest::mouseClick(Button(dialog, QStringLiteral("OK")), Qt::LeftButton);
    return dialog.result();
}

// One typed case: a label naming the test, the text typed into each field, and what the two
// getters must return.
struct TypedCase {
    const char* label;
    const char* name;
    const char* description;
    const char* expectedName;
    const char* expectedDescription;
};

class TypedGroup : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedGroup, ComesBackTrimmedAtBothEndsOnly)
{
    const TypedCase& c = GetParam();
    CreateGroupDialog dialog;
    ASSERT_EQ(TypeAndAccept(dialog, QString::fromUtf8(c.name), QString::fromUtf8(c.description)),
              QDialog::Accepted);
    EXPECT_EQ(dialog.getGroupName(), QString::fromUtf8(c.expectedName));
    EXPECT_EQ(dialog.getGroupDescription(), QString::fromUtf8(c.expectedDescription));
}

// Blanks are cut from both ends only: ' Red  Team ' keeps its double inner blank, a field of
// blanks comes back empty, and OK accepts even empty fields.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TypedGroup,
    ::testing::Values(TypedCase{"Plain", "Staff", "All staff", "Staff", "All staff"},
                      TypedCase{"OuterBlanks", "  Staff  ", "   All staff ", "Staff", "All staff"},
                      TypedCase{"InnerBlanksKept", " Red  Team ", "a  b", "Red  Team", "a  b"},
                      TypedCase{"BlanksOnly", "     ", "   ", "", ""},
                      TypedCase{"BothEmpty", "", "", "", ""}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(CreateGroupDialog, CancelRejects)
{
    CreateGroupDialog dialog;
    dialog.show();
    QTest::keyClicks(Field(dialog, "groupName"), QStringLiteral("Staff"));
    QTest::mouseClick(Button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(CreateGroupDialog, ShowsItsTitleLabelsAndIcon)
{
    CreateGroupDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Group"));
    EXPECT_TRUE(guitest::IconRenders(dialog.windowIcon()));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Group name:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Group description:")));
}

TEST(EditGroupDialog, ShowsTheGivenValuesAndReturnsThemTrimmed)
{
    EditGroupDialog dialog;
    dialog.setGroupName(QStringLiteral("  Board "));
    dialog.setGroupDescription(QStringLiteral("The directors\t"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Group"));
    EXPECT_TRUE(guitest::IconRenders(dialog.windowIcon()));
    // The fields show the set values exactly as given; trimming happens only on the way out, where
    // the trailing tab is cut as well.
    EXPECT_EQ(Field(dialog, "groupName")->text(), QStringLiteral("  Board "));
    EXPECT_EQ(Field(dialog, "groupDescription")->text(), QStringLiteral("The directors\t"));

    // Passed where a CreateGroupDialog reference is expected; typing nothing leaves the pre-filled
    // text as the only input.
    ASSERT_EQ(TypeAndAccept(dialog, QString(), QString()), QDialog::Accepted);
    EXPECT_EQ(dialog.getGroupName(), QStringLiteral("Board"));
    EXPECT_EQ(dialog.getGroupDescription(), QStringLiteral("The directors"));
}

TEST(EditGroupDialog, TypedTextIsAddedToTheGivenValue)
{
    EditGroupDialog dialog;
    dialog.setGroupName(QStringLiteral("Board"));
    // Moves the cursor to the end without selecting, so ' 2 ' is appended: 'Board 2 ' trims to
    // 'Board 2'.
    Field(dialog, "groupName")->end(false);
    ASSERT_EQ(TypeAndAccept(dialog, QStringLiteral(" 2 "), QStringLiteral("new")), QDialog::Accepted);
    EXPECT_EQ(dialog.getGroupName(), QStringLiteral("Board 2"));
    EXPECT_EQ(dialog.getGroupDescription(), QStringLiteral("new"));
}

}  // namespace
