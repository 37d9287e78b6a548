#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "prompter.h"

namespace {

TEST(ScriptedPrompterTest, AnswersFromItsQueuesAndRecordsTheQuestions)
{
    utils::ScriptedPrompter prompter;
    prompter.buttons = {QMessageBox::Yes};
    prompter.texts = {QStringLiteral("typed")};
    prompter.fileNames = {QStringLiteral("/tmp/out.pdf")};
    EXPECT_EQ(utils::Prompter::question(nullptr, "Title", "Sure?"), QMessageBox::Yes);
    EXPECT_EQ(utils::Prompter::instance().getText(nullptr, "T", "L", QLineEdit::Normal, {}),
              std::optional<QString>("typed"));
    EXPECT_EQ(utils::Prompter::instance().getSaveFileName(nullptr, "Save", {}, "*.pdf"),
              QStringLiteral("/tmp/out.pdf"));
    ASSERT_EQ(prompter.calls.size(), 3u);
    EXPECT_EQ(prompter.calls[0].icon, QMessageBox::Question);
    EXPECT_EQ(prompter.calls[0].text, QStringLiteral("Sure?"));
}

TEST(ScriptedPrompterTest, EmptyQueuesAnswerLikeACancellingUser)
{
    utils::ScriptedPrompter prompter;
    EXPECT_EQ(utils::Prompter::warning(nullptr, "W", "text"), QMessageBox::Cancel);
    EXPECT_FALSE(utils::Prompter::instance().getText(nullptr, "T", "L", QLineEdit::Normal, {}));
    EXPECT_FALSE(utils::Prompter::instance().getInt(nullptr, "T", "L", 0, 0, 9, 1));
    EXPECT_TRUE(utils::Prompter::instance().getOpenFileName(nullptr, "Open", {}, {}).isNull());
    QDialog dialog;
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Rejected);
}

TEST(ScriptedPrompterTest, RemovingItRestoresThePreviousPrompter)
{
    utils::Prompter* before = &utils::Prompter::instance();
    {
        utils::ScriptedPrompter outer;
        {
            utils::ScriptedPrompter inner;
            EXPECT_EQ(&utils::Prompter::instance(), &inner);
        }
        EXPECT_EQ(&utils::Prompter::instance(), &outer);
    }
    EXPECT_EQ(&utils::Prompter::instance(), before);
}

TEST(ToolkitPrompter, RunsTheDialogModally)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Accepted);
}

} // namespace
