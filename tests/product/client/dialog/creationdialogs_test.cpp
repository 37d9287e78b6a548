// The folder and document creation dialogs collect two trimmed lines and
// leave every check to their caller.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "createdocumentdialog.h"
#include "createfolderdialog.h"

namespace {

// What a dialog's two getters return.
struct Answer {
    QString name;
    QString description;
};

struct CreationCase {
    const char* name;
    // Builds the dialog under test; read casts it back to the class make built and calls that
    // class's getters.
    std::function<std::unique_ptr<QDialog>()> make;
    std::function<Answer(const QDialog&)> read;
    const char* title;
    const char* firstLabel;
};

void PrintTo(const CreationCase& c, std::ostream* out)
{
    *out << c.name;
}

class CreationDialog : public ::testing::TestWithParam<CreationCase> {};

TEST_P(CreationDialog, TrimsWhatIsTypedAndIsRefusedByCancelAndEscape)
{
    const std::unique_ptr<QDialog> dialog = GetParam().make();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(GetParam().title));
    // Only a lower bound on the width is required.
    EXPECT_GE(dialog->minimumWidth(), 480);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Name"));
    auto* description = dialog->findChild<QLineEdit*>(QStringLiteral("Description"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(description, nullptr);
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // The first label names the item and is the name field's buddy.
    EXPECT_EQ(labels[0]->text(), QString::fromUtf8(GetParam().firstLabel));
    EXPECT_EQ(labels[0]->buddy(), name);

    // Blanks around the name, which the getter must strip.
    QTest::keyClicks(name, QStringLiteral("  Budget 2026 \t"));
    // A description of blanks only.
    QTest::keyClicks(description, QStringLiteral("   "));
    // exec() blocks in its own event loop, so the click is queued to run once that loop starts.
    // Using the dialog as the timer's context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, dialog.get(), [&dialog] {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Ok")), Qt::LeftButton);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    const Answer answer = GetParam().read(*dialog);
    // The name comes back trimmed, and the blank description comes back as a null QString.
    EXPECT_EQ(answer.name, QStringLiteral("Budget 2026"));
    EXPECT_EQ(answer.description, QString());

    // The same dialog runs again; Cancel, and then Escape, each end exec with Rejected.
    QTimer::singleShot(0, dialog.get(), [&dialog] {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    QTimer::singleShot(0, dialog.get(), [&dialog] { QTest::keyClick(dialog.get(), Qt::Key_Escape); });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
}

TEST_P(CreationDialog, OffersOkOnlyWhileTheNameHoldsMoreThanBlanks)
{
    const std::unique_ptr<QDialog> dialog = GetParam().make();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Name"));
    auto* description = dialog->findChild<QLineEdit*>(QStringLiteral("Description"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("Ok"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled()) << "empty at the start";
    struct Typed {
        QString name;
        bool okEnabled;
    };
    // U+00A0 counts as a blank like tab and space, while one letter between blanks is enough.
    // setText fires the same change as typing, so the Ok state follows each value.
    for (const Typed& typed : {Typed{QStringLiteral("   "), false}, Typed{QStringLiteral("\t \u00a0"), false},
                               Typed{QStringLiteral(" x "), true}, Typed{QString(), false},
                               Typed{QStringLiteral("Budget"), true}}) {
        name->setText(typed.name);
        EXPECT_EQ(ok->isEnabled(), typed.okEnabled) << typed.name.toStdString();
    }

    // Enter with a blank name leaves the dialog open and what was typed in place.
    name->setText(QStringLiteral("  "));
    description->setText(QStringLiteral("Quarterly figures"));
    // Shown without exec, so closing is seen through isVisible and result.
    dialog->show();
    // Return with a name of blanks only is not accepted.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(description->text(), QStringLiteral("Quarterly figures"));
    // The name becomes "  Q3", which holds more than blanks, so Return now accepts and hides the
    // dialog.
    QTest::keyClicks(name, QStringLiteral("Q3"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CreationDialog,
    ::testing::Values(
        CreationCase{"Folder", [] { return std::make_unique<CreateFolderDialog>(nullptr); },
                     [](const QDialog& d) {
                         // The cast holds because this case's make builds a CreateFolderDialog.
                         const auto& f = static_cast<const CreateFolderDialog&>(d);
                         return Answer{f.getFolderName(), f.getFolderDescription()};
                     },
                     "Create Folder", "Folder name:"},
        CreationCase{"Document", [] { return std::make_unique<CreateDocumentDialog>(nullptr); },
                     [](const QDialog& d) {
                         // The cast holds because this case's make builds a CreateDocumentDialog.
                         const auto& f = static_cast<const CreateDocumentDialog&>(d);
                         return Answer{f.getDocumentName(), f.getDocumentDescription()};
                     },
                     "Create Document", "Document name:"}),
    [](const ::testing::TestParamInfo<CreationCase>& c) { return std::string(c.param.name); });

} // namespace
