// The criterion editors and the criteria table the search dialogs read:
// which predicates and which value field each subject offers, what the
// setters accept, and what a row carries after the user edits it.

#include <string>
#include <vector>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/time_formatters.hpp>
#include <boost/date_time/posix_time/time_parsers.hpp>

#include "clock.h"
#include "documentsearcheditor.h"
#include "messagesearcheditor.h"
#include "searchresults.h"
#include "searchtableviews.h"

namespace {

// Collects the warnings logged while it lives.
class WarningLog {
public:
    // s_current is one static pointer, so only one WarningLog collects at a time. The previous
    // handler is kept so that it can be restored when the log is destroyed.
    WarningLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        // The previous handler is put back before s_current is cleared.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    std::vector<std::string> lines;

private:
    // Only warnings are recorded; every other message type is dropped and never passed on to the
    // previous handler.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && s_current != nullptr)
            s_current->lines.push_back(message.toStdString());
    }
    static inline WarningLog* s_current = nullptr;
    QtMessageHandler m_previous;
};

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// These are the expected predicate lists: four for text subjects, one for content subjects and six
// for date subjects.
const QStringList TextPredicates{"Equal", "Not equal", "Like", "Not like"};
const QStringList ContentPredicate{"Contains"};
const QStringList DatePredicates{"Equal", "Not equal", "Less than", "Greater than", "Less than or equal",
                                 "Greater than or equal"};

// message chooses between the message and the document editor; textShown is true when the subject
// edits a line of text and false when it uses the date field.
struct SubjectCase {
    bool message;
    int subject;
    const char* subjectText;
    QStringList predicates;
    bool textShown;
};

// Gives gtest a readable parameter in failure output, such as "message 3".
void PrintTo(const SubjectCase& c, std::ostream* out)
{
    *out << (c.message ? "message " : "document ") << c.subject;
}

class SubjectTest : public ::testing::TestWithParam<SubjectCase> {};

// Editors made with the other subject first, so that every case is a change.
TEST_P(SubjectTest, OffersThePredicatesAndTheValueFieldOfItsSubject)
{
    const SubjectCase& c = GetParam();
    std::unique_ptr<AbstractSearchEditor> editor;
    if (c.message)
        editor = std::make_unique<MessageSearchEditor>(nullptr);
    else
        editor = std::make_unique<DocumentSearchEditor>(nullptr);
    editor->show();
    auto* subject = editor->findChild<QComboBox*>("subject");
    auto* predicate = editor->findChild<QComboBox*>("predicate");
    // The editor first moves to another subject (1 when the target is 0, otherwise 0) and to that
    // subject's last predicate, so both the subject change and the reset to predicate 0 can be
    // seen.
    editor->setSubject(c.subject == 0 ? 1 : 0);
    predicate->setCurrentIndex(predicate->count() - 1);

    editor->setSubject(c.subject);

    EXPECT_EQ(subject->currentText(), QString::fromLatin1(c.subjectText));
    EXPECT_EQ(Items(predicate), c.predicates);
    EXPECT_EQ(editor->getPredicate(), 0) << "a new subject starts at its first predicate";
    // isVisible holds only for a shown widget, which is why the editor is shown before these
    // checks.
    EXPECT_EQ(editor->findChild<QLineEdit*>("text")->isVisible(), c.textShown);
    EXPECT_EQ(editor->findChild<QDateEdit*>("date")->isVisible(), !c.textShown);
    EXPECT_EQ(editor->mode()->getMode(), c.subject);
}

INSTANTIATE_TEST_SUITE_P(
    Subjects, SubjectTest,
    ::testing::Values(SubjectCase{false, 0, "Document name", TextPredicates, true},
                      SubjectCase{false, 1, "Document content", ContentPredicate, true},
                      SubjectCase{false, 2, "Document creation date", DatePredicates, false},
                      SubjectCase{false, 3, "Document modification date", DatePredicates, false},
                      SubjectCase{true, 0, "Message from", TextPredicates, true},
                      SubjectCase{true, 1, "Message subject", TextPredicates, true},
                      SubjectCase{true, 2, "Message content", ContentPredicate, true},
                      SubjectCase{true, 3, "Message creation date", DatePredicates, false},
                      SubjectCase{true, 4, "Message modification date", DatePredicates, false}));

TEST(SearchEditorTest, StartsAtTheFirstSubjectWithAnEmptyTextAndTodayHidden)
{
    // Pins the clock, so the date field's default and its maximum are both 2026-04-10.
    const utils::Clock::Pin now(boost::posix_time::time_from_string("2026-04-10 12:00:00"));
    DocumentSearchEditor editor(nullptr);
    editor.show();

    EXPECT_EQ(editor.findChild<QComboBox*>("subject")->currentText(), "Document name");
    EXPECT_EQ(editor.findChild<QComboBox*>("predicate")->currentText(), "Equal");
    EXPECT_TRUE(editor.findChild<QLineEdit*>("text")->isVisible());
    EXPECT_EQ(editor.getText(), "");
    auto* date = editor.findChild<QDateEdit*>("date");
    EXPECT_FALSE(date->isVisible());
    EXPECT_EQ(date->date(), QDate(2026, 4, 10));
    EXPECT_EQ(date->maximumDate(), QDate(2026, 4, 10)) << "no day after the day the editor was made";
    EXPECT_EQ(date->displayFormat(), "yyyy-MM-dd");
}

struct SetterCase {
    bool message;
    const char* call;  // "subject", "predicate" or "date"
    int subjectBefore;
    int value;
    int subjectAfter;
    int predicateAfter;
    const char* warning;  // "" when none
};

void PrintTo(const SetterCase& c, std::ostream* out)
{
    *out << (c.message ? "message " : "document ") << c.call << ' ' << c.value << " on subject " << c.subjectBefore;
}

class SetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterTest, AcceptsOnlyWhatTheCurrentSubjectOffers)
{
    const SetterCase& c = GetParam();
    std::unique_ptr<AbstractSearchEditor> editor;
    if (c.message)
        editor = std::make_unique<MessageSearchEditor>(nullptr);
    else
        editor = std::make_unique<DocumentSearchEditor>(nullptr);
    // A subjectBefore of -1 clears the subject box so that no subject is selected.
    if (c.subjectBefore < 0)
        editor->findChild<QComboBox*>("subject")->setCurrentIndex(-1);
    else
        editor->setSubject(c.subjectBefore);
    // The log starts only after setup, so it holds just the warnings from the call under test.
    WarningLog log;

    if (std::string(c.call) == "subject")
        editor->setSubject(c.value);
    else
        editor->setPredicate(c.value);

    EXPECT_EQ(editor->getSubject(), c.subjectAfter);
    EXPECT_EQ(editor->getPredicate(), c.predicateAfter);
    const std::vector<std::string> expected =
        std::string(c.warning).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning};
    EXPECT_EQ(log.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SetterTest,
    ::testing::Values(
        SetterCase{false, "subject", 0, 3, 3, 0, ""},
        SetterCase{false, "subject", 0, 4, 0, 0, "DocumentSearchEditor::setSubject(4): invalid index"},
        SetterCase{false, "subject", 2, -1, 2, 0, "DocumentSearchEditor::setSubject(-1): invalid index"},
        SetterCase{true, "subject", 0, 4, 4, 0, ""},
        SetterCase{true, "subject", 0, 5, 0, 0, "MessageSearchEditor::setSubject(5): invalid index"},
        SetterCase{false, "predicate", 0, 3, 0, 3, ""},
        SetterCase{false, "predicate", 0, 4, 0, 0, ""},
        SetterCase{false, "predicate", 1, 2, 1, 0, ""},
        SetterCase{false, "predicate", 2, 5, 2, 5, ""},
        SetterCase{false, "predicate", 3, 6, 3, 0, ""},
        SetterCase{false, "predicate", -1, 1, -1, 0, "AbstractSearchEditor::setPredicate(1): invalid index"},
        SetterCase{true, "predicate", 1, 3, 1, 3, ""},
        SetterCase{true, "predicate", 2, 1, 2, 0, ""},
        SetterCase{true, "predicate", 4, 5, 4, 5, ""},
        SetterCase{true, "predicate", -1, 2, -1, 0, "MessageSearchEditor::setPredicate(2): invalid index"}));

TEST(SearchEditorTest, KeepsItsDateWhenGivenAnInvalidOneOrOneAfterToday)
{
    const utils::Clock::Pin now(boost::posix_time::time_from_string("2026-04-10 12:00:00"));
    DocumentSearchEditor editor(nullptr);
    editor.setDate(QDate(2025, 1, 2));
    WarningLog log;

    // An invalid date is refused with a warning, while a date after the pinned day is clamped to
    // 2026-04-10.
    editor.setDate(QDate());
    EXPECT_EQ(editor.getDate(), QDate(2025, 1, 2));
    EXPECT_EQ(log.lines, std::vector<std::string>{"AbstractSearchEditor::setDate(): invalid date"});

    editor.setDate(QDate(2026, 5, 1));
    EXPECT_EQ(editor.getDate(), QDate(2026, 4, 10));
}

TEST(SearchEditorTest, CommitsTextOnlyWhenEditingFinishesAndTrimmed)
{
    DocumentSearchEditor editor(nullptr);
    editor.show();
    int commits = 0;
    QObject::connect(&editor, &AbstractSearchEditor::commitData, [&](QWidget*) { ++commits; });
    auto* text = editor.findChild<QLineEdit*>("text");
    text->setFocus();

    // Typing alone commits nothing; Return commits once, and the text is then read back trimmed,
    // so "  report  " becomes "report".
    QTest::keyClicks(text, "  report  ");
    EXPECT_EQ(commits, 0);
    QTest::keyClick(text, Qt::Key_Return);

    EXPECT_EQ(commits, 1);
    EXPECT_EQ(editor.getText(), "report");
}

class CriteriaTableTest : public ::testing::Test {
protected:
    void SetUp() override { m_table.show(); }

    QStandardItemModel* model() { return m_table.getStandardItemModel(); }
    DocumentSearchEditor* editor(int row)
    {
        // The editor is the index widget of column 0; qobject_cast gives null if the row has none.
        return qobject_cast<DocumentSearchEditor*>(m_table.indexWidget(model()->index(row, 0)));
    }
    // Types into a row's text field and finishes with Return, as a user does.
    void type(int row, const QString& text)
    {
        auto* field = editor(row)->findChild<QLineEdit*>("text");
        field->setFocus();
        // The field is cleared before typing, so the new text replaces the old text.
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void clickHeader(Qt::Orientation orientation, int section)
    {
        QHeaderView* header = orientation == Qt::Horizontal ? m_table.horizontalHeader() : m_table.verticalHeader();
        // Clicks the middle of the section in viewport coordinates: a column section in the
        // horizontal header, a row section in the vertical one.
        const int middle = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        const QPoint at = orientation == Qt::Horizontal ? QPoint(middle, header->height() / 2)
                                                        : QPoint(header->width() / 2, middle);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList texts()
    {
        QStringList all;
        for (const common::SearchCriterion& row : search::ReadCriteria(*model()))
            all << row.text;
        return all;
    }

    DocumentSearchTableView m_table{nullptr};
};

TEST_F(CriteriaTableTest, StartsWithOneRowWithoutDataAndColouredHeaders)
{
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), "+");
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "Add search criteria");
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::green));
    EXPECT_EQ(model()->headerData(0, Qt::Vertical).toString(), "-");
    EXPECT_EQ(model()->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(), "Delete search criteria");
    EXPECT_EQ(model()->headerData(0, Qt::Vertical, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    ASSERT_NE(editor(0), nullptr);

    const std::vector<common::SearchCriterion> rows = search::ReadCriteria(*model());
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].subject, 0);
    EXPECT_EQ(rows[0].predicate, 0);
    EXPECT_EQ(rows[0].text, "");
    EXPECT_FALSE(rows[0].date.isValid());
    // Even with no subject role stored on the row, ReadCriteria reports subject 0, predicate 0, an
    // empty text and an invalid date.
    EXPECT_FALSE(model()->index(0, 0).data(SearchTableView::CriterionSubjectRole).isValid());
}

TEST_F(CriteriaTableTest, PlusAppendsAFreshRowAndMinusDeletesExactlyItsRow)
{
    type(0, "a");
    for (int i = 1; i < 4; ++i) {
        clickHeader(Qt::Horizontal, 0);
        // The added rows get the texts "b", "c" and "d".
        type(i, QString(QChar(u'a' + i)));
    }
    ASSERT_EQ(texts(), QStringList({"a", "b", "c", "d"}));

    // Clicking the "-" of row 1 deletes the row holding "b".
    clickHeader(Qt::Vertical, 1);

    EXPECT_EQ(texts(), QStringList({"a", "c", "d"}));
    EXPECT_EQ(editor(1)->getText(), "c") << "the rows below move up with their editors";
    clickHeader(Qt::Horizontal, 0);
    ASSERT_EQ(model()->rowCount(), 4);
    EXPECT_EQ(editor(3)->getText(), "") << "a new row shows its editor's defaults";
    EXPECT_EQ(editor(3)->getSubject(), 0);
    // A new row shows its editor's defaults but stores no text role yet.
    EXPECT_FALSE(model()->index(3, 0).data(SearchTableView::CriterionTextRole).isValid());
}

TEST_F(CriteriaTableTest, DeletingTheOnlyRowLeavesNoCriteria)
{
    clickHeader(Qt::Vertical, 0);

    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(search::ReadCriteria(*model()).empty());
}

TEST_F(CriteriaTableTest, ASubjectChangeWritesTheNewSubjectFirstPredicateAndTheKeptValues)
{
    // A separate table is built after the clock is pinned, so that the row's date defaults to the
    // pinned day.
    const utils::Clock::Pin now(boost::posix_time::time_from_string("2026-04-10 12:00:00"));
    DocumentSearchTableView table(nullptr);
    table.show();
    auto* row = qobject_cast<DocumentSearchEditor*>(table.indexWidget(table.getStandardItemModel()->index(0, 0)));
    auto* field = row->findChild<QLineEdit*>("text");
    field->setFocus();
    QTest::keyClicks(field, " kept ");
    QTest::keyClick(field, Qt::Key_Return);
    // Predicate 3 is set before the subject change, so the expected reset to 0 can be seen.
    row->setPredicate(3);

    // Changing the box directly, as a user does, writes the whole row: subject 2, predicate 0, the
    // trimmed text and the editor's date.
    row->findChild<QComboBox*>("subject")->setCurrentIndex(2);

    const std::vector<common::SearchCriterion> rows = search::ReadCriteria(*table.getStandardItemModel());
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].subject, 2);
    EXPECT_EQ(rows[0].predicate, 0);
    EXPECT_EQ(rows[0].text, "kept");
    EXPECT_EQ(rows[0].date, QDate(2026, 4, 10));
    EXPECT_EQ(field->text(), "kept") << "the row handed back shows the trimmed text";
}

TEST_F(CriteriaTableTest, ADateChangeReachesTheRowAndStaysInTheEditor)
{
    editor(0)->setSubject(3);
    editor(0)->setDate(QDate(2024, 5, 1));

    const std::vector<common::SearchCriterion> rows = search::ReadCriteria(*model());
    EXPECT_EQ(rows[0].date, QDate(2024, 5, 1));
    EXPECT_EQ(editor(0)->getDate(), QDate(2024, 5, 1));
}

TEST_F(CriteriaTableTest, RowDataWithARoleMissingLeavesTheEditorAlone)
{
    // The row's text role is cleared and then only its subject role is written; the editor is
    // expected to keep subject 2 rather than take the 1.
    editor(0)->setSubject(2);
    model()->setData(model()->index(0, 0), QVariant(), SearchTableView::CriterionTextRole);
    model()->setData(model()->index(0, 0), 1, SearchTableView::CriterionSubjectRole);

    EXPECT_EQ(editor(0)->getSubject(), 2);
}

} // namespace
