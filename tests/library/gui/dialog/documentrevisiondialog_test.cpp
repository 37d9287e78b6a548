// The document revision dialog: its title in the machine's local time, and a
// revision that can be read but not taken away.

#include <gtest/gtest.h>

#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "documentrevisiondialog.h"
#include "guitestenvironment.h"

namespace {

// Rich text whose plain-text rendering reads 'Spending plan', used to check that the view shows
// the document once the tags are gone.
const QString Body = QStringLiteral("<p>Spending <b>plan</b> <a href='https://example.invalid'>link</a></p>");

// Pins the machine's time zone for one test and puts the old one back.
class PinnedZone {
public:
    explicit PinnedZone(const char* zone)
    {
        // The old value is copied into a string before setenv runs, because setenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts the saved zone back, or removes TZ if none was saved, then calls tzset again so later
    // local-time conversions see the restored zone.
    ~PinnedZone()
    {
        if (m_old.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", m_old.c_str(), 1);
        ::tzset();
    }
    // Copying is deleted so the environment is restored by exactly one object.
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;

private:
    std::string m_old;
};

// Keeps the warnings the code under test writes to the message log.
class WarningLog {
public:
    // Installs keep as the handler and remembers the previous handler for the destructor; the
    // shared list is emptied so each log starts fresh.
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::keep)) { s_lines.clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    static const std::vector<std::string>& lines() { return s_lines; }

private:
    // Only warnings are kept; messages of every other type are dropped and are not passed to the
    // previous handler.
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            s_lines.push_back(text.toStdString());
    }
    QtMessageHandler m_previous;
    // Static because a Qt message handler is a plain function pointer, with no object to write
    // into.
    static inline std::vector<std::string> s_lines;
};

// One title case: a name for the generated test, a POSIX TZ value, the revision time as UTC text,
// and the window title expected from it.
struct TitleCase {
    const char* label;
    const char* zone;
    const char* time;
    const char* title;
};

class RevisionTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(RevisionTitle, ShowsTheRevisionInLocalTime)
{
    // The zone is pinned before the dialog is built, and because locals are destroyed in reverse
    // order it is restored only after the dialog is gone.
    const PinnedZone zone(GetParam().zone);
    WarningLog warnings;
    const DocumentRevisionDialog dialog(QStringLiteral("Budget"), QString::fromUtf8(GetParam().time), Body);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(GetParam().title));
    // A well-formed time must convert without logging any warning.
    EXPECT_TRUE(warnings.lines().empty());
}

// POSIX TZ strings invert the sign, so 'XST-2' is two hours ahead of UTC and 'XST+5' is five
// behind. So 12:30 becomes 14:30, 23:15 on the year's last day rolls into 01:15 of the next year,
// and 02:00 falls back to 21:00 the day before. The fractional seconds are dropped from the title.
INSTANTIATE_TEST_SUITE_P(
    Times, RevisionTitle,
    ::testing::Values(
        TitleCase{"TwoHoursAhead", "XST-2", "2024-05-01 12:30:00", "Document 'Budget' (revision 2024-05-01 14:30:00)"},
        TitleCase{"FractionIgnored", "XST-2", "2024-05-01 12:30:00.123456",
                  "Document 'Budget' (revision 2024-05-01 14:30:00)"},
        TitleCase{"AcrossMidnight", "XST-2", "2024-12-31 23:15:00", "Document 'Budget' (revision 2025-01-01 01:15:00)"},
        TitleCase{"Behind", "XST+5", "2024-05-01 02:00:00", "Document 'Budget' (revision 2024-04-30 21:00:00)"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(DocumentRevisionDialog, EmptyTimeWarnsAndLeavesTheTitleButShowsTheDocument)
{
    WarningLog warnings;
    const DocumentRevisionDialog dialog(QStringLiteral("Budget"), QString(), Body);
    // With no time the title stays empty and exactly one warning is logged, but the body is still
    // loaded into the view.
    EXPECT_EQ(dialog.windowTitle(), QString());
    EXPECT_EQ(warnings.lines(), (std::vector<std::string>{
                                    "DocumentRevisionDialog::DocumentRevisionDialog: not "
                                    "documentRevisionDateTimeUTC.isValid()"}));
    const auto* view = dialog.findChild<QTextEdit*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("Spending plan")));
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_TRUE(guitest::IconRenders(dialog.windowIcon()));
}

TEST(DocumentRevisionDialog, TextCannotBeSelectedOrCopied)
{
    DocumentRevisionDialog dialog(QStringLiteral("Budget"), QStringLiteral("2024-05-01 12:30:00"), Body);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTextEdit*>();
    ASSERT_NE(view, nullptr);
    // The clipboard is seeded so that finding 'before' at the end shows that none of the attempts
    // below copied anything.
    QApplication::clipboard()->setText(QStringLiteral("before"));

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // Mouse events go to the viewport, which is the widget that receives a QTextEdit's mouse
    // input; a drag across it and a double-click both try to select text.
    QWidget* area = view->viewport();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(area, QPoint(area->width() - 5, 40));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(area->width() - 5, 40));
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);

    EXPECT_FALSE(view->textCursor().hasSelection());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

// A revision written by another user that names a device or a kernel file as
// its picture or style sheet: reading /dev/zero would never end, and
// /proc/self/pagemap yields hundreds of gigabytes from a file of size 0.
class HostileRevisionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileRevisionTest, ShowsTheTextWithoutReadingTheDevice)
{
    DocumentRevisionDialog dialog(QStringLiteral("Budget"), QStringLiteral("2024-05-01 12:30:00"),
                                  QString::fromUtf8(GetParam()));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // grab forces the dialog to paint the document, image and style sheet references included, and
    // the result must be a real picture.
    EXPECT_FALSE(dialog.grab().isNull());
    const auto* view = dialog.findChild<QTextEdit*>();
    ASSERT_NE(view, nullptr);
    // The text after the named device must still be shown.
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("after")));
}

// Each device is named as an image by bare path and by file URL, and as a linked style sheet by
// bare path.
INSTANTIATE_TEST_SUITE_P(Names, HostileRevisionTest,
                         ::testing::Values("<p>before</p><img src=\"/dev/zero\"><p>after</p>",
                                           "<p>before</p><img src=\"file:///dev/zero\"><p>after</p>",
                                           "<html><head><link rel=\"stylesheet\" type=\"text/css\" "
                                           "href=\"/dev/zero\"></head><body>after</body></html>",
                                           "<p>before</p><img src=\"/proc/self/pagemap\"><p>after</p>",
                                           "<p>before</p><img src=\"file:///proc/self/pagemap\"><p>after</p>",
                                           "<html><head><link rel=\"stylesheet\" type=\"text/css\" "
                                           "href=\"/proc/self/pagemap\"></head><body>after</body></html>"));

TEST(DocumentRevisionDialog, CloseButtonCloses)
{
    DocumentRevisionDialog dialog(QStringLiteral("Budget"), QStringLiteral("2024-05-01 12:30:00"), Body);
    dialog.show();
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* close = box->button(QDialogButtonBox::Close);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // The Close button rejects the dialog and hides it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(DocumentRevisionDialog, WindowCloseButtonCloses)
{
    DocumentRevisionDialog dialog(QStringLiteral("Budget"), QStringLiteral("2024-05-01 12:30:00"), Body);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    // What the window manager's close button sends.
    QCloseEvent event;
    // sendEvent delivers the event synchronously, so visibility can be checked on the next line.
    QApplication::sendEvent(&dialog, &event);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
