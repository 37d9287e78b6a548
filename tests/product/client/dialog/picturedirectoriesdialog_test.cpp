// The picture directories: the dialog's own editing of its list, and the
// console's command around it that fills the list from the settings, keeps
// the home "Pictures" directory out of what it stores, and renews the
// "pictures" search path however the dialog ended.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "picturedirectoriesdialog.h"
#include "prompter.h"
#include "settings.h"
#include "windowharness.h"

namespace {

using utils::ScriptedPrompter;

// Texts returns the entries in row order, so the tests below check order as well as content.
QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void Fill(QListWidget* list, const QStringList& texts)
{
    for (const QString& text : texts)
        list->addItem(text);
}

// Only message prompts with the warning icon are counted; directory and text prompts are not.
int Warnings(const ScriptedPrompter& prompter)
{
    int count = 0;
    for (const ScriptedPrompter::Call& call : prompter.calls)
        count += call.kind == ScriptedPrompter::Kind::Message && call.icon == QMessageBox::Warning ? 1 : 0;
    return count;
}

// ---- the dialog ---------------------------------------------------------

struct AddCase {
    const char* name;
    // A null QString stands for the chooser being cancelled, unlike an empty path.
    QString chosen;  // null: the chooser is cancelled
    QStringList expected;
};

class PictureDirectoriesAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(PictureDirectoriesAdd, ListsEachDirectoryOnceComparingCase)
{
    ScriptedPrompter prompter;
    PictureDirectoriesDialog dialog;
    Fill(dialog.getDirectoryListWidget(), {QStringLiteral("/srv/Pictures")});
    // One answer is queued for the directory chooser that the add button opens.
    prompter.fileNames.push_back(GetParam().chosen);
    dialog.findChild<QPushButton*>(QStringLiteral("add"))->click();
    // Exactly one prompt means an already-listed directory is dropped silently, with no warning
    // box.
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].kind, ScriptedPrompter::Kind::Directory);
    EXPECT_EQ(prompter.calls[0].title, QStringLiteral("Select Picture Directory"));
    EXPECT_EQ(Texts(dialog.getDirectoryListWidget()), GetParam().expected);
}

// The comparison is case-sensitive: "/srv/pictures" is added next to "/srv/Pictures", while the
// exact same name is not added twice.
INSTANTIATE_TEST_SUITE_P(
    Choices, PictureDirectoriesAdd,
    ::testing::Values(
        AddCase{"New", QStringLiteral("/srv/art"), {QStringLiteral("/srv/Pictures"), QStringLiteral("/srv/art")}},
        AddCase{"AlreadyListed", QStringLiteral("/srv/Pictures"), {QStringLiteral("/srv/Pictures")}},
        AddCase{"OtherLetterCase", QStringLiteral("/srv/pictures"),
                {QStringLiteral("/srv/Pictures"), QStringLiteral("/srv/pictures")}},
        AddCase{"Cancelled", QString(), {QStringLiteral("/srv/Pictures")}}),
    [](const ::testing::TestParamInfo<AddCase>& testInfo) { return std::string(testInfo.param.name); });

// Directories that exist, made for the run.
class PictureDirectoriesEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "three" is created but not listed, so it is an existing directory that renaming can move
        // to.
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("one")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("two")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("three")));
        Fill(list(), {path("one"), path("two")});
    }
    QString path(const char* name) const { return root.path() + QLatin1Char('/') + QLatin1String(name); }
    QListWidget* list() const { return dialog.getDirectoryListWidget(); }
    void select(int row) { list()->item(row)->setSelected(true); }
    void press(const char* button) { dialog.findChild<QPushButton*>(QLatin1String(button))->click(); }

    // root is declared before the dialog, so the directories exist before the dialog is built and
    // are removed only after it is destroyed.
    QTemporaryDir root;
    ScriptedPrompter prompter;
    PictureDirectoriesDialog dialog;
};

TEST_F(PictureDirectoriesEditing, RenamesToAnExistingDirectory)
{
    // Editing row 1 must replace that entry in place rather than append the new name.
    select(1);
    prompter.texts.push_back(path("three"));
    press("edit");
    EXPECT_EQ(Texts(list()), QStringList({path("one"), path("three")}));
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].title, QStringLiteral("Edit Directory Name"));
    EXPECT_EQ(prompter.calls[0].text, QStringLiteral("Edit the name of the picture directory:"));
}

TEST_F(PictureDirectoriesEditing, AMissingDirectoryIsNamedInAWarningAndNotTaken)
{
    select(0);
    // The name holds angle brackets, and the warning's informative text must show it unchanged.
    const QString missing = path("missing<b>");
    prompter.texts.push_back(missing);
    QString title;
    QString text;
    QString informative;
    // Any dialog that is not a message box is rejected, so only the warning's texts are recorded.
    prompter.onDialog = [&](QDialog& shown) {
        auto* box = qobject_cast<QMessageBox*>(&shown);
        if (box == nullptr)
            return static_cast<int>(QDialog::Rejected);
        title = box->windowTitle();
        text = box->text();
        informative = box->informativeText();
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        return static_cast<int>(QMessageBox::Ok);
    };
    press("edit");
    EXPECT_EQ(title, QStringLiteral("Warning"));
    EXPECT_EQ(text, QStringLiteral("You have entered the name of a directory that does not currently exist."));
    EXPECT_EQ(informative, missing);
    EXPECT_EQ(Texts(list()), QStringList({path("one"), path("two")}));
}

TEST_F(PictureDirectoriesEditing, ANameAlreadyListedIsRefused)
{
    select(0);
    // "two" is already listed, so renaming "one" to it must raise one warning and leave both
    // entries as they were.
    prompter.texts.push_back(path("two"));
    press("edit");
    EXPECT_EQ(Warnings(prompter), 1);
    EXPECT_EQ(prompter.calls.back().text, QStringLiteral("This directory is already in the list."));
    EXPECT_EQ(Texts(list()), QStringList({path("one"), path("two")}));
}

struct IdleEditCase {
    const char* name;
    std::optional<QString> typed;  // no value: cancelled
};

class PictureDirectoriesIdleEdit : public PictureDirectoriesEditing,
                                   public ::testing::WithParamInterface<IdleEditCase> {};

TEST_P(PictureDirectoriesIdleEdit, ChangesNothing)
{
    select(0);
    // A missing value is queued as a cancelled prompt, a null QString becomes the selected entry's
    // own path, and an empty string is queued as it is.
    prompter.texts.push_back(GetParam().typed ? std::optional<QString>(GetParam().typed->isNull()
                                                                           ? path("one")
                                                                           : *GetParam().typed)
                                              : std::nullopt);
    press("edit");
    EXPECT_EQ(Texts(list()), QStringList({path("one"), path("two")}));
    EXPECT_EQ(Warnings(prompter), 0);
}

// A null text stands for the entry's own name, typed again.
INSTANTIATE_TEST_SUITE_P(Answers, PictureDirectoriesIdleEdit,
                         ::testing::Values(IdleEditCase{"Cancelled", std::nullopt},
                                           IdleEditCase{"Emptied", QStringLiteral("")},
                                           IdleEditCase{"Unchanged", QString()}),
                         [](const ::testing::TestParamInfo<IdleEditCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(PictureDirectoriesEditing, EditAndRemoveWantExactlyOneSelectedEntry)
{
    // With nothing selected, and then with both entries selected, edit and remove must neither
    // prompt nor change the list.
    press("edit");
    press("remove");
    list()->selectAll();
    press("edit");
    press("remove");
    EXPECT_TRUE(prompter.calls.empty());
    EXPECT_EQ(Texts(list()), QStringList({path("one"), path("two")}));

    list()->clearSelection();
    select(0);
    // Removing a single selected entry asks for no confirmation.
    press("remove");
    EXPECT_EQ(Texts(list()), QStringList({path("two")}));
    EXPECT_TRUE(prompter.calls.empty());
}

// ---- the console's command ---------------------------------------------

// The whole client logged on, with a home directory of the test's own.
class PictureDirectoriesCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // HOME points at the test's own directory for the run, so the home Pictures directory is
        // one the test creates; TearDown restores the old value.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        Settings().setPictureDirectories({QStringLiteral("/srv/one"), QStringLiteral("/srv/two")});
        // The stale search path shows whether the command renews it, even when the dialog is
        // cancelled.
        QDir::setSearchPaths(QStringLiteral("pictures"), {QStringLiteral("/stale")});
    }
    void TearDown() override { qputenv("HOME", m_oldHome); }

    QString homePictures() const { return home.path() + QStringLiteral("/Pictures"); }

    QTemporaryDir home;
    harness::WindowHarness client;

private:
    QByteArray m_oldHome;
};

TEST_F(PictureDirectoriesCommand, TheHomeEntryCannotBeChosenAndIsNeverStored)
{
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    QStringList shown;
    // The flags start as ItemIsEnabled, so reading NoItemFlags later proves the command cleared
    // them.
    Qt::ItemFlags homeFlags = Qt::ItemIsEnabled;
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* pictures = dynamic_cast<PictureDirectoriesDialog*>(&dialog);
        if (pictures == nullptr)
            return static_cast<int>(QDialog::Rejected);
        QListWidget* list = pictures->getDirectoryListWidget();
        shown = Texts(list);
        homeFlags = list->item(0)->flags();
        // Neither a click nor select-all makes the home entry one to remove.
        list->selectAll();
        list->item(0)->setSelected(true);
        dialog.findChild<QPushButton*>(QStringLiteral("remove"))->click();
        // The same name in other letter case is a directory of its own.
        list->addItem(home.path() + QStringLiteral("/pictures"));
        list->addItem(homePictures());
        // Afterwards /srv/one and /srv/two are still stored, so the remove click removed nothing.
        dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        return dialog.result();
    };
    ASSERT_TRUE(client.trigger("PictureDirectories"));
    EXPECT_EQ(shown, QStringList({homePictures(), QStringLiteral("/srv/one"), QStringLiteral("/srv/two")}));
    EXPECT_EQ(homeFlags, Qt::NoItemFlags);
    // The exact home path added again is left out of what is stored, while the lowercase name is
    // kept.
    EXPECT_EQ(Settings().getPictureDirectories(),
              QList<QString>({QStringLiteral("/srv/one"), QStringLiteral("/srv/two"),
                              home.path() + QStringLiteral("/pictures")}));
    // The search path puts the home Pictures directory first, then the stored entries in order.
    EXPECT_EQ(QDir::searchPaths(QStringLiteral("pictures")),
              QStringList({homePictures(), QStringLiteral("/srv/one"), QStringLiteral("/srv/two"),
                           home.path() + QStringLiteral("/pictures")}));
}

TEST_F(PictureDirectoriesCommand, WithoutAHomePicturesDirectorySavingWritesEveryEntry)
{
    QStringList shown;
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* pictures = dynamic_cast<PictureDirectoriesDialog*>(&dialog);
        if (pictures == nullptr)
            return static_cast<int>(QDialog::Rejected);
        shown = Texts(pictures->getDirectoryListWidget());
        pictures->getDirectoryListWidget()->addItem(QStringLiteral("/srv/three"));
        // Returning Accepted without pressing OK still makes the command store the list, now
        // ending with "/srv/three".
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("PictureDirectories"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("/srv/one"), QStringLiteral("/srv/two")}));
    EXPECT_EQ(Settings().getPictureDirectories(),
              QList<QString>({QStringLiteral("/srv/one"), QStringLiteral("/srv/two"), QStringLiteral("/srv/three")}));
}

TEST_F(PictureDirectoriesCommand, CancelStoresNothingButRenewsTheSearchPath)
{
    client.prompter().onDialog = [&](QDialog& dialog) {
        auto* pictures = dynamic_cast<PictureDirectoriesDialog*>(&dialog);
        if (pictures == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // Deleting the item takes it out of the list widget, an edit that Cancel must not store.
        delete pictures->getDirectoryListWidget()->item(0);
        pictures->getDirectoryListWidget()->addItem(QStringLiteral("/srv/three"));
        dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        return dialog.result();
    };
    ASSERT_TRUE(client.trigger("PictureDirectories"));
    EXPECT_EQ(Settings().getPictureDirectories(),
              QList<QString>({QStringLiteral("/srv/one"), QStringLiteral("/srv/two")}));
    // With no home Pictures directory, the renewed search path is just the stored list, and
    // "/stale" is gone.
    EXPECT_EQ(QDir::searchPaths(QStringLiteral("pictures")),
              QStringList({QStringLiteral("/srv/one"), QStringLiteral("/srv/two")}));
}

}  // namespace
