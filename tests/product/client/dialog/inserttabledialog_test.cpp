// The table dialog as the editor's Table command runs it: the user shapes a
// table, and on OK the editor builds it from what the dialog holds.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include "inserttabledialog.h"
#include "prompter.h"

namespace {

// Tests the Insert Table dialog on its own and as the editor's Table command uses it. The dialog
// exposes its spin boxes, alignment combo box and column-width list through getters. Widths reads
// the width texts in list order, and EditWidth and EnterWidth edit one width through the list's
// spin-box editor. InsertTable runs the dialog through utils::Prompter and, if it is accepted,
// builds a QTextTable from those widgets. The command tests install a utils::ScriptedPrompter
// whose onDialog sets the widgets, clicks a button and returns the dialog's result.
QStringList Widths(const InsertTableDialog& dialog)
{
    QStringList widths;
    const QListWidget* list = dialog.getColumnsListWidget();
    for (int row = 0; row < list->count(); ++row)
        widths << list->item(row)->text();
    return widths;
}

// What the editor's Table command does with the dialog: run it through the
// seam and, once accepted, build the table the dialog describes.
void InsertTable(QTextEdit& editor)
{
    InsertTableDialog dialog(&editor);
    // Cancel returns here before the cursor is touched, so the document stays unchanged.
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;
    QTextTableFormat format;
    QList<QTextLength> widths;
    // Each width becomes a fixed length in list order; text that is not a number converts to 0.
    for (const QString& width : Widths(dialog))
        widths << QTextLength(QTextLength::FixedLength, width.toInt());
    format.setColumnWidthConstraints(widths);
    // Indexed by the combo box position, in the order Left, Right, Centered, Justified that the
    // dialog lists; index 2 gives AlignHCenter.
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    format.setAlignment(alignments[dialog.getAlignmentComboBox()->currentIndex()]);
    format.setCellPadding(dialog.getCellPaddingSpinBox()->value());
    format.setCellSpacing(dialog.getCellSpacingSpinBox()->value());
    editor.textCursor().insertTable(dialog.getRowsSpinBox()->value(), dialog.getColumnsSpinBox()->value(), format);
}

QPushButton* Button(const InsertTableDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// Opens the width editor of one row, as a double click would.
QSpinBox* EditWidth(InsertTableDialog& dialog, int row)
{
    QListWidget* list = dialog.getColumnsListWidget();
    // Making the row current before editItem mirrors what a double click does.
    list->setCurrentRow(row);
    list->editItem(list->item(row));
    // The spin box opened for the row is a child of the list, so findChild locates it.
    return list->findChild<QSpinBox*>();
}

void EnterWidth(InsertTableDialog& dialog, int row, int width)
{
    QSpinBox* editor = EditWidth(dialog, row);
    ASSERT_NE(editor, nullptr);
    editor->setValue(width);
    QTest::keyClick(editor, Qt::Key_Return);
    // Deletes the closed editor now, so the next EditWidth finds the new spin box rather than the
    // old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class InsertTableDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog.show();
        // The dialog must be exposed before key clicks and item editors behave as they would for a
        // user.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }

    InsertTableDialog m_dialog{nullptr};
};

TEST_F(InsertTableDialogTest, OpensWithTheCatalogueTextsAndTheFourAlignments)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Insert Table"));
    EXPECT_EQ(Button(m_dialog, "ok")->text(), QStringLiteral("OK"));
    EXPECT_EQ(Button(m_dialog, "cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(m_dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Column widths"));
    const QComboBox* alignment = m_dialog.getAlignmentComboBox();
    ASSERT_EQ(alignment->count(), 4);
    EXPECT_EQ(alignment->itemText(0), QStringLiteral("Left"));
    EXPECT_EQ(alignment->itemText(1), QStringLiteral("Right"));
    EXPECT_EQ(alignment->itemText(2), QStringLiteral("Centered"));
    EXPECT_EQ(alignment->itemText(3), QStringLiteral("Justified"));
}

TEST_F(InsertTableDialogTest, OkAtOnceGivesOneCellOfWidthHundred)
{
    // Defaults on OK: 1 × 1, one width of 100, padding 1, spacing 1, alignment Left.
    QTest::mouseClick(Button(m_dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.getRowsSpinBox()->value(), 1);
    EXPECT_EQ(m_dialog.getColumnsSpinBox()->value(), 1);
    EXPECT_EQ(Widths(m_dialog), QStringList{QStringLiteral("100")});
    EXPECT_EQ(m_dialog.getCellPaddingSpinBox()->value(), 1);
    EXPECT_EQ(m_dialog.getCellSpacingSpinBox()->value(), 1);
    EXPECT_EQ(m_dialog.getAlignmentComboBox()->currentIndex(), 0);
}

TEST_F(InsertTableDialogTest, ColumnsKeepTheWidthsAlreadyEntered)
{
    m_dialog.getColumnsSpinBox()->setValue(4);
    EXPECT_EQ(Widths(m_dialog), (QStringList{"100", "100", "100", "100"}));
    EnterWidth(m_dialog, 0, 40);
    EnterWidth(m_dialog, 1, 250);
    EnterWidth(m_dialog, 3, 75);
    ASSERT_EQ(Widths(m_dialog), (QStringList{"40", "250", "100", "75"}));

    // Shrinking drops widths from the end. Growing again appends 100 rather than bringing back the
    // dropped 75.
    m_dialog.getColumnsSpinBox()->setValue(2);
    EXPECT_EQ(Widths(m_dialog), (QStringList{"40", "250"}));
    m_dialog.getColumnsSpinBox()->setValue(3);
    EXPECT_EQ(Widths(m_dialog), (QStringList{"40", "250", "100"}));
    // A new column's width is editable like the first.
    EnterWidth(m_dialog, 2, 60);
    EXPECT_EQ(Widths(m_dialog), (QStringList{"40", "250", "60"}));
}

// entered is the value typed into the editor; kept is the width text the list must show after
// Return.
struct WidthCase {
    int entered;
    const char* kept;
};

// Makes gtest print only the entered value for each case.
void PrintTo(const WidthCase& width, std::ostream* out)
{
    *out << width.entered;
}

class ColumnWidthBoundsTest : public InsertTableDialogTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ColumnWidthBoundsTest, WidthStaysWithinTwentyAndAThousand)
{
    QSpinBox* editor = EditWidth(m_dialog, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->value(), 100);  // the editor starts from the width shown
    EXPECT_EQ(editor->minimum(), 20);
    EXPECT_EQ(editor->maximum(), 1000);
    editor->setValue(GetParam().entered);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Widths(m_dialog), QStringList{QLatin1String(GetParam().kept)});
}

// The editor clamps to its range: 0 and 19 become 20, 5000 becomes 1000, and values inside the
// range are kept.
INSTANTIATE_TEST_SUITE_P(Widths, ColumnWidthBoundsTest,
                         ::testing::Values(WidthCase{0, "20"}, WidthCase{19, "20"}, WidthCase{20, "20"},
                                           WidthCase{999, "999"}, WidthCase{1000, "1000"},
                                           WidthCase{5000, "1000"}));

TEST_F(InsertTableDialogTest, TypedWidthIsTakenWhenEditingEnds)
{
    QSpinBox* editor = EditWidth(m_dialog, 0);
    ASSERT_NE(editor, nullptr);
    // Selecting first makes the typed digits replace the shown 100 instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("345"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Widths(m_dialog), QStringList{QStringLiteral("345")});
}

class RowsColumnsFloorTest : public InsertTableDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RowsColumnsFloorTest, NeverGoesBelowOne)
{
    // true tests the rows box, false the columns box.
    QSpinBox* box = GetParam() ? m_dialog.getRowsSpinBox() : m_dialog.getColumnsSpinBox();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->value(), 1);
    // setValue clamps below the minimum, so 0 and -5 both leave 1.
    box->setValue(0);
    EXPECT_EQ(box->value(), 1);
    box->setValue(-5);
    EXPECT_EQ(box->value(), 1);
    // Columns held at 1 keep exactly one width in the list.
    EXPECT_EQ(Widths(m_dialog).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(RowsAndColumns, RowsColumnsFloorTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& rows) {
                             return rows.param ? "Rows" : "Columns";
                         });

TEST(InsertTableCommand, CancelLeavesTheDocumentUntouched)
{
    QTextEdit editor;
    editor.setHtml(QStringLiteral("<p>Before <b>bold</b> after</p>"));
    const QString before = editor.toHtml();
    utils::ScriptedPrompter prompter;
    // The script sets a 3 × 2 shape before cancelling, so only the Rejected result can keep the
    // table out.
    prompter.onDialog = [](QDialog& dialog) {
        auto& table = dynamic_cast<InsertTableDialog&>(dialog);
        table.getRowsSpinBox()->setValue(3);
        table.getColumnsSpinBox()->setValue(2);
        QTest::mouseClick(Button(table, "cancel"), Qt::LeftButton);
        return table.result();
    };
    InsertTable(editor);
    EXPECT_EQ(editor.toHtml(), before);
    // No undo step shows that nothing was inserted and then removed.
    EXPECT_FALSE(editor.document()->isUndoAvailable());
}

TEST(InsertTableCommand, OkBuildsTheTableTheDialogDescribes)
{
    QTextEdit editor;
    utils::ScriptedPrompter prompter;
    prompter.onDialog = [](QDialog& dialog) {
        auto& table = dynamic_cast<InsertTableDialog&>(dialog);
        table.getAlignmentComboBox()->setCurrentIndex(2);
        table.getCellPaddingSpinBox()->setValue(4);
        table.getCellSpacingSpinBox()->setValue(0);
        table.getRowsSpinBox()->setValue(3);
        table.getColumnsSpinBox()->setValue(2);
        // Column 1's text is set directly to 240; column 0 keeps the default 100.
        table.getColumnsListWidget()->item(1)->setText(QStringLiteral("240"));
        QTest::mouseClick(Button(table, "ok"), Qt::LeftButton);
        return table.result();
    };
    InsertTable(editor);
    // An inserted table is a child frame of the root frame, so exactly one is expected.
    const QList<QTextFrame*> frames = editor.document()->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    const auto* table = qobject_cast<const QTextTable*>(frames.front());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 2);
    const QTextTableFormat format = table->format();
    EXPECT_EQ(format.alignment(), Qt::AlignHCenter);
    EXPECT_EQ(format.cellPadding(), 4);
    EXPECT_EQ(format.cellSpacing(), 0);
    ASSERT_EQ(format.columnWidthConstraints().size(), 2);
    EXPECT_EQ(format.columnWidthConstraints()[0].rawValue(), 100);
    EXPECT_EQ(format.columnWidthConstraints()[1].rawValue(), 240);
}

}  // namespace
