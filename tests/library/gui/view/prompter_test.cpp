/*
 * Tests for utils::Prompter, through which the program shows its dialogs, message boxes and input
 * prompts and opens web addresses. While a utils::ScriptedPrompter lives, Prompter::instance()
 * returns it, even for the static helpers such as question and warning. It answers from queues the
 * test fills (printAnswers, buttons, texts, fileNames, onWizard, browserOpens) and appends every
 * call to `calls` with its kind, title, text and icon. Without one, the toolkit prompter runs real
 * Qt dialogs. Those tests answer from inside the modal loop with a zero-interval timer that finds
 * the visible dialog, reads it and closes it.
 */
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QFontMetrics>
#include <QScreen>
#include <QGuiApplication>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <gtest/gtest.h>

#include "prompter.h"

namespace {

// Short-circuits, so the size is read only for a file that opened and starts with the PDF
// signature; over 100 bytes rules out a file holding just a header.
bool IsPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-" && file.size() > 100;
}

// A document with a selection, as an editor holds it when the user prints.
class PrintTest : public ::testing::Test {
protected:
    // The cursor starts at position 0 and EndOfWord with KeepAnchor selects "The", so
    // hasSelection() is true when a test sets the PrintSelection option from it.
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        m_editor.setPlainText(QStringLiteral("The first line.\nThe second line."));
        QTextCursor cursor(m_editor.document());
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        m_editor.setTextCursor(cursor);
    }
    // The file lies in the fixture's temporary folder, so each test starts with no PDF from an
    // earlier run.
    QString pdf(const char* name) const { return m_directory.filePath(QLatin1String(name)); }

    QTemporaryDir m_directory;
    QTextEdit m_editor;
    // A member, so the scripted prompter is Prompter::instance() for the whole test; declared
    // last, it is built after the editor and removed before it.
    utils::ScriptedPrompter m_prompter;
};

TEST_F(PrintTest, PrintDialogAnsweredPrintsIntoThePdfFile)
{
    // One answer per exec, taken in order: the output file, then whether to print only the
    // selection.
    m_prompter.printAnswers = {{pdf("all.pdf"), false}, {pdf("selection.pdf"), true}};
    for (const char* name : {"all.pdf", "selection.pdf"}) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QStringLiteral("Print Dialog"));
        dialog.setOption(QAbstractPrintDialog::PrintSelection, m_editor.textCursor().hasSelection());
        // Accepted means the prompter set the printer to write the named file, so the editor's
        // print lands in it.
        ASSERT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Accepted);
        m_editor.print(&printer);
        EXPECT_TRUE(IsPdf(pdf(name))) << name;
    }
    ASSERT_EQ(m_prompter.calls.size(), 2u);
    EXPECT_EQ(m_prompter.calls[0].kind, utils::ScriptedPrompter::Kind::Print);
    EXPECT_EQ(m_prompter.calls[0].title, QStringLiteral("Print Dialog"));
    // Both dialogs offer the selection, and the first answer declines it, yet the first call
    // records "selection"; the text therefore tracks the offered option, and it is empty in the
    // next test, which does not set it.
    EXPECT_EQ(m_prompter.calls[0].text, QStringLiteral("selection"));
}

TEST_F(PrintTest, PrintDialogCancelledLeavesThePrinterAlone)
{
    // An empty file name answers as a cancelling user.
    m_prompter.printAnswers = {{QString(), false}};
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancelling must not give the printer an output file, or a later print would still go to one.
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    EXPECT_TRUE(m_prompter.calls.at(0).text.isEmpty());
    // With no answer left the user cancels as well.
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Rejected);
}

TEST_F(PrintTest, PreviewPaintsOntoThePrinterOnlyWhenTheUserPrints)
{
    // The first answer prints to preview.pdf; the empty second one cancels the second preview.
    m_prompter.printAnswers = {{pdf("preview.pdf"), false}, {QString(), false}};
    int painted = 0;
    for (const int expected : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog dialog(&printer);
        // Counts paints across both runs; the test expects one, so the cancelled preview never
        // asks the editor to paint.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* onto) {
            ++painted;
            m_editor.print(onto);
        });
        EXPECT_EQ(utils::Prompter::instance().exec(dialog), expected);
    }
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(IsPdf(pdf("preview.pdf")));
    ASSERT_EQ(m_prompter.calls.size(), 2u);
    // The second call is the cancelled preview, still recorded with its own kind.
    EXPECT_EQ(m_prompter.calls[1].kind, utils::ScriptedPrompter::Kind::PrintPreview);
}

TEST(ScriptedPrompterTest, WebAddressesGoToTheBrowserAndAreRecorded)
{
    utils::ScriptedPrompter prompter;
    // A fresh prompter reports the browser as opened; setting browserOpens to false makes openUrl
    // fail, and both calls are still recorded, with the whole address, query included, as text.
    EXPECT_TRUE(utils::Prompter::instance().openUrl(QUrl(QStringLiteral("https://example.org/a?b=c"))));
    prompter.browserOpens = false;
    EXPECT_FALSE(utils::Prompter::instance().openUrl(QUrl(QStringLiteral("https://example.org/"))));
    ASSERT_EQ(prompter.calls.size(), 2u);
    EXPECT_EQ(prompter.calls[0].kind, utils::ScriptedPrompter::Kind::Url);
    EXPECT_EQ(prompter.calls[0].text, QStringLiteral("https://example.org/a?b=c"));
}

// Asks for a name the wizard cannot go on without.
class NamePage : public QWizardPage {
public:
    NamePage()
    {
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name"));
        (new QVBoxLayout(this))->addWidget(name);
        // The trailing "*" makes the field mandatory in QWizard, so Next stays disabled until the
        // line edit holds text; the field is read back by the bare name "name".
        registerField(QStringLiteral("name*"), name);
    }
};

class NameWizard : public QWizard {
public:
    NameWizard()
    {
        // addPage hands out ids from 0 upward here, which the callback's check for page 1 relies
        // on.
        firstId = addPage(new NamePage);
        lastId = addPage(new QWizardPage);
        setWindowTitle(QStringLiteral("Name Wizard"));
    }
    int firstId;
    int lastId;
};

TEST(ScriptedPrompterTest, AWizardStartsAtItsFirstPageAndIsWalkedByTheScript)
{
    utils::ScriptedPrompter prompter;
    NameWizard wizard;
    // Moves the wizard before exec, so the test sees whether exec starts again from the first
    // page.
    wizard.next();   // left over from an earlier run; the wizard starts afresh
    // -2 differs from the -1 that currentId() gives with no page shown, so the check also proves
    // the callback ran.
    int startedAt = -2;
    // Stands in for the user; exec returns what it returns. It accepts only if typing the name
    // unlocked Next and the click reached page 1.
    prompter.onWizard = [&startedAt](QWizard& w) {
        startedAt = w.currentId();
        EXPECT_FALSE(w.button(QWizard::NextButton)->isEnabled());
        w.currentPage()->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("Ann"));
        w.button(QWizard::NextButton)->click();
        return w.currentId() == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    EXPECT_EQ(utils::Prompter::instance().exec(wizard), QDialog::Accepted);
    EXPECT_EQ(startedAt, wizard.firstId);
    EXPECT_EQ(wizard.currentId(), wizard.lastId);
    EXPECT_EQ(wizard.field(QStringLiteral("name")).toString(), QStringLiteral("Ann"));
    // exec also leaves the answer in the wizard's own result().
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].kind, utils::ScriptedPrompter::Kind::Wizard);
    EXPECT_EQ(prompter.calls[0].title, QStringLiteral("Name Wizard"));

    // With no script for wizards, exec answers as a cancelling user.
    prompter.onWizard = nullptr;
    EXPECT_EQ(utils::Prompter::instance().exec(wizard), QDialog::Rejected);
}

// Marks the two shared button texts, so that a test sees whether a dialog
// took them from the catalogue or from the toolkit.
class MarkingTranslator : public QTranslator {
public:
    // Only the "Linguist" texts "Ok" and "Cancel" are marked; any other string returns empty,
    // leaving it untranslated.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "Linguist") == 0 && (qstrcmp(sourceText, "Ok") == 0 || qstrcmp(sourceText, "Cancel") == 0))
            return QStringLiteral("catalogue:") + QLatin1String(sourceText);
        return {};
    }
    // Reports the translator as holding entries though it loads no file.
    bool isEmpty() const override { return false; }
};

struct InputCase {
    const char* name;
    // Returns true only when the value read back equals the dialog's start value as the timer
    // changed it.
    std::function<bool()> ask;   // runs the toolkit's dialog; true when the answer read back
};

class ToolkitInputDialog : public ::testing::TestWithParam<InputCase> {};

// The expected texts show the toolkit prompter labels its input dialogs' buttons from the
// "Linguist" catalogue texts, not from Qt's own.
TEST_P(ToolkitInputDialog, ShowsTheCatalogueButtonTextsAndReturnsTheAnswer)
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QStringList buttonTexts;
    // Answers as soon as the dialog shows, from inside its modal loop.
    QTimer answer;
    answer.setInterval(0);
    // Until a visible QInputDialog exists the scan finds nothing and the timer fires again; it
    // stops before accepting, so no later tick touches the closed dialog.
    QObject::connect(&answer, &QTimer::timeout, [&buttonTexts, &answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible())
                continue;
            for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                buttonTexts.append(button->text());
            // Changes the value (+1 or "!") so the caller's check proves the answer comes from the
            // dialog, not from the start value.
            if (dialog->inputMode() == QInputDialog::IntInput)
                dialog->setIntValue(dialog->intValue() + 1);
            else
                dialog->setTextValue(dialog->textValue() + QStringLiteral("!"));
            answer.stop();
            dialog->accept();
        }
    });
    answer.start();
    EXPECT_TRUE(GetParam().ask());
    QCoreApplication::removeTranslator(&translator);
    // Sorted so the comparison does not depend on the order of the buttons in the dialog.
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, (QStringList{QStringLiteral("catalogue:Cancel"), QStringLiteral("catalogue:Ok")}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToolkitInputDialog, ::testing::Values(
    InputCase{"Text", [] {
        // The dialog opens with "typed"; the timer appends "!", giving "typed!".
        return utils::Prompter::instance().getText(nullptr, "T", "L", QLineEdit::Normal, "typed")
               == std::optional<QString>("typed!");
    }},
    InputCase{"Item", [] {
        // Index 1 starts at "b" and the box is editable, so the text value becomes "b!".
        return utils::Prompter::instance().getItem(nullptr, "T", "L", {"a", "b"}, 1, true)
               == std::optional<QString>("b!");
    }},
    InputCase{"Int", [] {
        // Starts at 20 within 20..9999 with step 1; the timer's +1 gives 21, still in range.
        return utils::Prompter::instance().getInt(nullptr, "T", "L", 20, 20, 9999, 1) == std::optional<int>(21);
    }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScriptedPrompterTest, AnswersFromItsQueuesAndRecordsTheQuestions)
{
    utils::ScriptedPrompter prompter;
    // Each queue answers its own kind of call: question takes buttons, getText takes texts,
    // getSaveFileName takes fileNames.
    prompter.buttons = {QMessageBox::Yes};
    prompter.texts = {QStringLiteral("typed")};
    prompter.fileNames = {QStringLiteral("/tmp/out.pdf")};
    EXPECT_EQ(utils::Prompter::question(nullptr, "Title", "Sure?"), QMessageBox::Yes);
    EXPECT_EQ(utils::Prompter::instance().getText(nullptr, "T", "L", QLineEdit::Normal, {}),
              std::optional<QString>("typed"));
    EXPECT_EQ(utils::Prompter::instance().getSaveFileName(nullptr, "Save", {}, "*.pdf"),
              QStringLiteral("/tmp/out.pdf"));
    ASSERT_EQ(prompter.calls.size(), 3u);
    // The static question helper records the Question icon along with its text.
    EXPECT_EQ(prompter.calls[0].icon, QMessageBox::Question);
    EXPECT_EQ(prompter.calls[0].text, QStringLiteral("Sure?"));
}

TEST(ScriptedPrompterTest, EmptyQueuesAnswerLikeACancellingUser)
{
    utils::ScriptedPrompter prompter;
    // With every queue empty each kind answers as cancelling: Cancel, no text, no number, a null
    // file name and Rejected.
    EXPECT_EQ(utils::Prompter::warning(nullptr, "W", "text"), QMessageBox::Cancel);
    EXPECT_FALSE(utils::Prompter::instance().getText(nullptr, "T", "L", QLineEdit::Normal, {}));
    EXPECT_FALSE(utils::Prompter::instance().getInt(nullptr, "T", "L", 0, 0, 9, 1));
    EXPECT_TRUE(utils::Prompter::instance().getOpenFileName(nullptr, "Open", {}, {}).isNull());
    QDialog dialog;
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Rejected);
}

// Each ScriptedPrompter installs itself when built and puts back the one it replaced when
// destroyed, so nested ones unwind in reverse order.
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

TEST(ToolkitPrompter, TextDialogIsWideEnoughForItsWholeTitle)
{
    const QString title = QStringLiteral("Rename Folder of a Rather Long Name Indeed");
    int width = 0;
    int titleWidth = 0;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible())
                continue;
            width = dialog->width();
            // Measured with the font Qt uses for title bars; the test expects the dialog to be
            // over 100 pixels wider than the title.
            titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
            answer.stop();
            dialog->reject();
        }
    });
    answer.start();
    // Rejected, so getText returns no value.
    EXPECT_FALSE(utils::Prompter::instance().getText(nullptr, title, "New folder name:", QLineEdit::Normal, "x"));
    EXPECT_GT(width, titleWidth + 100) << "title " << titleWidth << " in a dialog of " << width;
}

TEST(ToolkitPrompter, ADialogLargerThanTheScreenIsShownWithinIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    // Larger than the screen by 400 by 300; the test expects the frame, decorations included, to
    // fit the available area despite this minimum size.
    dialog.setMinimumSize(available.width() + 400, available.height() + 300);
    QSize shown;
    // With &dialog as context the call runs inside exec's modal loop, after the dialog shows.
    QTimer::singleShot(0, &dialog, [&dialog, &shown] {
        shown = dialog.frameGeometry().size();
        dialog.accept();
    });
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Accepted);
    EXPECT_LE(shown.width(), available.width());
    EXPECT_LE(shown.height(), available.height());
}

TEST(ToolkitPrompter, RunsTheDialogModally)
{
    QDialog dialog;
    // The accept arrives only through the event loop, so Accepted proves exec ran one and waited.
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Accepted);
}

// Enter in a dialog that holds typed input accepts it, wherever the user
// moved the focus before, and never presses Cancel: whether OK was made the
// default before it was put into the dialog, or not at all, or the buttons
// are a button box's.
struct EnterCase {
    const char* name;
    std::function<void(QDialog&, QLineEdit*&, QPushButton*&)> build;
    // Whether Enter is pressed with the focus on Cancel, or after one more Tab past it.
    bool leaveOnCancel;
};

// Lets gtest print a parameter by its name.
void PrintTo(const EnterCase& c, std::ostream* out)
{
    *out << c.name;
}

class EnterInADialog : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterInADialog, AcceptsAndNeverCancels)
{
    QDialog dialog;
    QLineEdit* input = nullptr;
    QPushButton* cancel = nullptr;
    GetParam().build(dialog, input, cancel);
    // Pressing Cancel rejects, so a Return that reached Cancel fails the expectation below.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QTimer::singleShot(0, &dialog, [&] {
        QApplication::setActiveWindow(&dialog);
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("typed"));
        // At most eight Tabs, so a Cancel that never takes focus cannot loop forever.
        for (int step = 0; step < 8 && QApplication::focusWidget() != cancel; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!GetParam().leaveOnCancel)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If Return closed nothing, done(-1) ends the loop so the test fails instead of hanging.
        if (dialog.isVisible())
            dialog.done(-1);
    });
    EXPECT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Accepted);
    EXPECT_EQ(input->text(), QStringLiteral("typed"));
}

void FreeButtons(QDialog& dialog, QLineEdit*& input, QPushButton*& cancel, bool defaultBeforeParent)
{
    // The same "Linguist" texts MarkingTranslator marks.
    auto* ok = new QPushButton(QCoreApplication::translate("Linguist", "Ok"));
    // Made default while the button has no dialog yet, one of the cases the test's comment names.
    if (defaultBeforeParent)
        ok->setDefault(true);
    cancel = new QPushButton(QCoreApplication::translate("Linguist", "Cancel"));
    input = new QLineEdit;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(input);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    // Only OK accepts; the test wires Cancel to reject itself.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EnterInADialog,
    ::testing::Values(
        EnterCase{"OkMadeDefaultBeforeItsDialog",
                  [](QDialog& d, QLineEdit*& i, QPushButton*& c) { FreeButtons(d, i, c, true); }, false},
        EnterCase{"OkMadeDefaultBeforeItsDialogFocusOnCancel",
                  [](QDialog& d, QLineEdit*& i, QPushButton*& c) { FreeButtons(d, i, c, true); }, true},
        EnterCase{"NoDefaultFocusOnCancel",
                  [](QDialog& d, QLineEdit*& i, QPushButton*& c) { FreeButtons(d, i, c, false); }, true},
        EnterCase{"ButtonBoxFocusOnCancel",
                  [](QDialog& d, QLineEdit*& i, QPushButton*& c) {
                      i = new QLineEdit;
                      auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
                      auto* layout = new QVBoxLayout(&d);
                      layout->addWidget(i);
                      layout->addWidget(box);
                      c = box->button(QDialogButtonBox::Cancel);
                      // The box's own Cancel is returned so the test can steer focus onto it.
                      QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
                  },
                  true}),
    [](const ::testing::TestParamInfo<EnterCase>& c) { return std::string(c.param.name); });

// What the toolkit's box showed: its text, how it read it, and whether it
// painted. Taken from inside the box's own loop, which it then ends.
struct ShownBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool painted = false;
};

// Posts the reader before `ask` runs, so it fires inside the box's modal loop; with no modal box
// the result stays empty and not painted.
ShownBox ShowBox(const std::function<void()>& ask)
{
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // "qt_msgbox_label" is the object name Qt gives the box's text label.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown.text = label->text();
            shown.format = label->textFormat();
        }
        shown.title = box->windowTitle();
        // A non-null grab shows the box rendered its text.
        shown.painted = !box->grab().isNull();
        // Ending with Ok lets `ask` return, and gives the answer the caller checks.
        box->done(QMessageBox::Ok);
    });
    ask();
    return shown;
}

// A box that quotes a name another user chose (a group, a folder) shows the
// name as typed: read as markup, its picture would have the toolkit read
// /proc/self/pagemap, which yields hundreds of gigabytes.
TEST(ToolkitPrompter, AMessageShowsANameHoldingMarkupAsTyped)
{
    const QString text = QStringLiteral("The members of Sales <img src=\"/proc/self/pagemap\"> could not be loaded.");
    QMessageBox::StandardButton answer = QMessageBox::NoButton;

    const ShownBox shown = ShowBox([&] { answer = utils::Prompter::warning(nullptr, QStringLiteral("Warning"), text); });

    EXPECT_EQ(answer, QMessageBox::Ok);
    // Plain text keeps the img tag from being read as markup.
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.text, text);
    EXPECT_TRUE(shown.painted);
}

// The catalogue's own lists and links still show as such.
TEST(ToolkitPrompter, AMarkupMessageShowsTheCataloguesMarkup)
{
    const QString markup = QStringLiteral("Please verify:<ul><li>the network</li></ul>");

    const ShownBox shown = ShowBox([&] {
        utils::Prompter::instance().markupMessage(nullptr, QMessageBox::Warning, QStringLiteral("Warning"), markup,
                                                  QMessageBox::Ok, QMessageBox::Ok);
    });

    // Here rich text is expected, the opposite of warning's plain text.
    EXPECT_EQ(shown.format, Qt::RichText);
    EXPECT_EQ(shown.text, markup);
    EXPECT_TRUE(shown.painted);
}

// A box given no title carries its window's, or the application's display
// name where there is no window; never the program's file name.
TEST(ToolkitPrompter, ABoxWithoutATitleCarriesItsWindowsOrTheApplications)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Document Browser [127.0.0.1]"));
    auto* child = new QWidget(&window);
    struct Case {
        QWidget* parent;
        QString title;
    };
    // A child takes its top-level window's title; no parent gives the application's display name.
    for (const Case& c : {Case{child, QStringLiteral("Document Browser [127.0.0.1]")},
                          Case{nullptr, QStringLiteral("Tessarin Client")}}) {
        const ShownBox shown = ShowBox([&] { utils::Prompter::warning(c.parent, QString(), QStringLiteral("Gone.")); });
        EXPECT_EQ(shown.title, c.title);
        // The scripted prompter and BoxTitle must give the same title as the real box.
        utils::ScriptedPrompter scripted;
        utils::Prompter::warning(c.parent, QString(), QStringLiteral("Gone."));
        ASSERT_EQ(scripted.calls.size(), 1U);
        EXPECT_EQ(scripted.calls[0].title, c.title);
        EXPECT_EQ(utils::BoxTitle(c.parent), c.title);
    }
}

TEST(ScriptedPrompterTest, RecordsAMarkupMessageAsAMessage)
{
    utils::ScriptedPrompter prompter;
    prompter.buttons = {QMessageBox::Ok};

    // Called on the object, not through instance(), yet recorded like any message, with its icon
    // and markup as given.
    EXPECT_EQ(prompter.markupMessage(nullptr, QMessageBox::Warning, "Title", "<b>Sure</b>", QMessageBox::Ok,
                                     QMessageBox::Ok),
              QMessageBox::Ok);

    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].kind, utils::ScriptedPrompter::Kind::Message);
    EXPECT_EQ(prompter.calls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompter.calls[0].text, QStringLiteral("<b>Sure</b>"));
}

} // namespace
