/*
 * Tests AbstractViewWindow through SampleWindow, a subclass that builds its actions, an About
 * entry, a tool bar and a two-mode enable table, restores geometry in its constructor and saves it
 * in its destructor. It also records replies, errors and ownership from its overridden handlers.
 * The geometry tests share the "SampleWindow" settings group, which their fixture clears around
 * each test, and key saved geometry by the primary screen's available size. The reply tests call
 * receiveReply directly, or connect deliverRequest to a lambda that delivers the reply
 * synchronously, so ownership is judged while the send is still under way. The closing tests cover
 * the static addAction helpers, the About dialog through a scripted prompter, and TextDialog.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include "abstractviewwindow.h"
#include "guitestenvironment.h"
#include "prompter.h"
#include "rewrittenrequest.h"
#include "settings.h"
#include "windowplacement.h"
#include "textdialog.h"

namespace {

// The screen's free area less the window's frame: what the window itself may
// take.
QRect UsableArea(const QWidget& widget)
{
    const QRect available = utils::AvailableArea(widget);
    // An invalid available area yields an empty rect, so the size expectations bound to an empty
    // size rather than to a garbage one.
    return available.isValid() ? available.marginsRemoved(utils::FrameMargins(widget)) : QRect();
}

// A window the way every window of the client is built: its actions from
// catalogue keys, an About entry, a tool bar, a mode table and its geometry
// kept across openings.
class SampleWindow : public AbstractViewWindow {
    Q_OBJECT

public:
    // A minimum, when given, replaces the frame's own before the geometry
    // is restored: the headless screen is no larger than the frame's.
    explicit SampleWindow(QWidget* parent = nullptr, QSize minimum = {})
        : AbstractViewWindow(parent)
    {
        if (minimum.isValid())
            setMinimumSize(minimum);
        // Text, tips and shortcut come from the catalogue keys;
        // ActionsTakeTheirKeyFamilyFromTheCatalogue checks what they resolve to.
        m_save = makeAction(this, "Linguist", "Save", QStringLiteral(":icons/32x32/floppy_disk.png"),
                            m_fileMenu, QStringLiteral("Ctrl+S"));
        m_close = makeAction(this, "Linguist", "Close", {}, m_fileMenu);
        addAboutAction();
        initializeStandardToolBar();
        m_standardToolBar->addAction(m_save);
        m_modeIdle = registerMode("idle", -1);
        m_modeEditing = registerMode("editing", -1);
        // Each row names a mode, the actions it enables and the actions it disables: idle enables
        // close and disables save, and editing enables both.
        registerEnabled({{m_modeIdle, {m_close}, {m_save}}, {m_modeEditing, {m_save, m_close}, {}}});
        // Applying the idle row here is why save starts disabled.
        setMode(m_modeIdle);
        // Restoring comes last, so the saved or default size is clamped against the final minimum
        // size.
        restoreGeometrySettings();
    }
    // Saving on destruction is what the geometry tests rely on when a window's scope ends.
    ~SampleWindow() override { saveGeometrySettings(); }

    // Exposes the protected sendRequest, which emits deliverRequest.
    void send(common::Opcode major, common::Opcode minor, const std::string& request)
    {
        sendRequest(major, minor, request);
    }

    QAction* m_save;
    QAction* m_close;
    int m_modeIdle;
    int m_modeEditing;
    // One entry per processReply call, kept in step with own.
    std::vector<std::string> replies;
    std::vector<std::string> errors;
    std::vector<bool> own;

protected:
    void processReply(const common::Opcode major, const common::Opcode minor,
                      const std::string& request, const std::string& reply) override
    {
        replies.push_back(reply);
        // isOwnReply is asked inside receiveReply, so it sees whatever request is pending at that
        // moment.
        own.push_back(isOwnReply(major, minor, request));
    }
    void processError(const common::Opcode, const common::Opcode, const std::string&,
                      const common::Ercode majorErcode, const common::Ercode minorErcode,
                      const std::string&) override
    {
        // Recorded as "major,minor" so the tests compare the codes as plain strings.
        errors.push_back(std::to_string(majorErcode) + "," + std::to_string(minorErcode));
    }
};

QString ScreenKey()
{
    // Gives the same key the window files its geometry under, e.g. an available area of 1024 by
    // 768 gives "1024x768".
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
}

class WindowTest : public ::testing::Test {
protected:
    // Clearing both before and after keeps saved geometry from leaking into or out of any test.
    void SetUp() override { Settings().remove(QStringLiteral("SampleWindow")); }
    void TearDown() override { Settings().remove(QStringLiteral("SampleWindow")); }
};

TEST_F(WindowTest, MenusStandInTheirOrderWithCatalogueTitles)
{
    SampleWindow window;
    QStringList titles;
    for (QAction* entry : window.menuBar()->actions())
        titles << entry->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Help"}));
    auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("StandardToolBar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->windowTitle(), QStringLiteral("Standard"));
    EXPECT_EQ(window.toolBarArea(toolBar), Qt::TopToolBarArea);
    EXPECT_NE(window.statusBar(), nullptr);
}

TEST_F(WindowTest, ActionsTakeTheirKeyFamilyFromTheCatalogue)
{
    SampleWindow window;
    EXPECT_EQ(window.m_save->text(), QStringLiteral("&Save"));
    EXPECT_EQ(window.m_save->statusTip(), QStringLiteral("Save your changes."));
    EXPECT_EQ(window.m_save->toolTip(),
              QStringLiteral("Save Changes<p><small>Save your changes.</small></p>"));
    EXPECT_TRUE(guitest::IconRenders(window.m_save->icon()));
    // A second window's action shows the same picture without reading it again.
    SampleWindow other;
    // An equal cache key shows both actions share one loaded icon.
    EXPECT_EQ(other.m_save->icon().cacheKey(), window.m_save->icon().cacheKey());
    EXPECT_TRUE(window.m_close->icon().isNull());
    EXPECT_EQ(window.m_save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(window.m_close->statusTip(), QStringLiteral("Close this window."));
    auto* about = window.findChild<QAction*>(QStringLiteral("AboutBREL"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("&About Tessarin..."));
    // Index 4 is the Help menu, in the order checked above.
    EXPECT_TRUE(window.menuBar()->actions().at(4)->menu()->actions().contains(about));
}

TEST_F(WindowTest, ModeTableDrivesTheActions)
{
    SampleWindow window;
    EXPECT_FALSE(window.m_save->isEnabled());
    EXPECT_TRUE(window.m_close->isEnabled());
    window.setMode(window.m_modeEditing);
    EXPECT_TRUE(window.m_save->isEnabled());
    EXPECT_EQ(window.getMode(), window.m_modeEditing);
    EXPECT_EQ(window.getModeName(window.m_modeEditing), "editing");
}

TEST_F(WindowTest, CannotBeMadeSmallerThan800By600UnlessTheScreenIs)
{
    SampleWindow window;
    window.resize(300, 200);
    // boundedTo takes the smaller of each dimension: on a usable area of 640 by 480 the window
    // stays 640 by 480 instead of 800 by 600.
    EXPECT_EQ(window.size(), QSize(800, 600).boundedTo(UsableArea(window).size()));
}

TEST_F(WindowTest, DefaultGeometryFitsTheMinimumSizeAndTheScreen)
{
    SampleWindow window;
    EXPECT_GE(Settings::DefaultWindowSize().width(), window.minimumWidth());
    EXPECT_GE(Settings::DefaultWindowSize().height(), window.minimumHeight());
    // The headless screen is no larger than the default: the window takes
    // what the screen leaves, and all of it is in sight.
    const QRect area = UsableArea(window);
    // The frame is added back to check the whole window, decorations included, lies on screen.
    EXPECT_EQ(window.size(), Settings::DefaultWindowSize().boundedTo(area.size()));
    const QMargins frame = utils::FrameMargins(window);
    const QRect framed(window.pos(), window.size().grownBy(frame));
    EXPECT_TRUE(utils::AvailableArea(window).contains(framed))
        << window.pos().x() << "," << window.pos().y() << " in " << area.x() << "," << area.y();
}

TEST_F(WindowTest, GeometryIsSavedOnDeletionAndRestoredPerScreenSize)
{
    {
        // The small minimum lets 600 by 400 stand, which the default minimum of 800 by 600 would
        // otherwise raise.
        SampleWindow window(nullptr, QSize(200, 150));
        window.resize(600, 400);
        window.move(10, 40);
    }
    // The window's destructor has run at the end of the block above, which wrote these values.
    Settings settings;
    const QString group = QStringLiteral("SampleWindow/geometry/") + ScreenKey();
    EXPECT_EQ(settings.value(group + "/size").toSize(), QSize(600, 400));
    EXPECT_EQ(settings.value(group + "/pos").toPoint(), QPoint(10, 40));

    SampleWindow reopened(nullptr, QSize(200, 150));
    EXPECT_EQ(reopened.size(), QSize(600, 400));
    EXPECT_EQ(reopened.pos(), QPoint(10, 40));
}

TEST_F(WindowTest, GeometrySavedOnALargerScreenIsBroughtWhollyOntoThisOne)
{
    {
        Settings settings;
        const QString group = QStringLiteral("SampleWindow/geometry/") + ScreenKey();
        // A size and position beyond the headless screen; restoring shrinks the window to the
        // usable area and moves it to the area's top left.
        settings.setValue(group + "/size", QSize(1900, 1000));
        settings.setValue(group + "/pos", QPoint(1500, 900));
    }
    SampleWindow window(nullptr, QSize(200, 150));
    const QRect area = UsableArea(window);
    EXPECT_EQ(window.size(), area.size());
    EXPECT_EQ(window.pos(), utils::AvailableArea(window).topLeft());
}

TEST_F(WindowTest, GeometryOfAnotherScreenSizeIsNotUsed)
{
    {
        Settings settings;
        // A key for another screen size, which this screen's key does not match, so the window
        // falls back to the default size.
        settings.setValue(QStringLiteral("SampleWindow/geometry/1x1/size"), QSize(300, 200));
        settings.setValue(QStringLiteral("SampleWindow/geometry/1x1/pos"), QPoint(50, 60));
    }
    SampleWindow window(nullptr, QSize(200, 150));
    EXPECT_EQ(window.size(), Settings::DefaultWindowSize().boundedTo(UsableArea(window).size()));
    EXPECT_NE(window.pos(), QPoint(50, 60));
}

TEST_F(WindowTest, ClosingDeletesTheWindowOnceControlReturns)
{
    // QPointer becomes null once the window is deleted; close() only posts the deletion, which
    // sending DeferredDelete events carries out.
    QPointer<SampleWindow> window = new SampleWindow;
    window->show();
    window->resize(820, 610);
    window->close();
    ASSERT_FALSE(window.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The deleting destructor saved the size set just before closing.
    EXPECT_EQ(Settings().value(QStringLiteral("SampleWindow/geometry/") + ScreenKey() + "/size").toSize(),
              QSize(820, 610));
}

struct CaptionCase {
    const char* title;
    const char* server;
    const char* user;
    // The window title setWindowCaption is expected to produce.
    const char* caption;
};

class Caption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Caption, ReadsTitleUserAndServer)
{
    SampleWindow window;
    window.setWindowCaption(GetParam().title, GetParam().server, GetParam().user);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(GetParam().caption));
}

// A server brings the bracket, a user adds "user @"; without a server only the title remains, and
// an empty title with no user gives an empty caption.
INSTANTIATE_TEST_SUITE_P(Table, Caption, ::testing::Values(
    CaptionCase{"Console", "srv", "Ann", "Console [Ann @ srv]"},
    CaptionCase{"Console", "srv", "", "Console [srv]"},
    CaptionCase{"Console", "", "Ann", "Console"},
    CaptionCase{"", "srv", "", ""},
    CaptionCase{"", "srv", "Ann", " [Ann @ srv]"}));

TEST(WindowReplies, ErrorCodesChooseTheErrorPath)
{
    SampleWindow window;
    // A nonzero major or minor error code goes to processError; only a reply with both codes zero
    // reaches processReply.
    window.receiveReply(3, 1, "q", 0, 5, "r1");
    window.receiveReply(3, 1, "q", 7, 0, "r2");
    window.receiveReply(3, 1, "q", 0, 0, "r3");
    EXPECT_EQ(window.errors, (std::vector<std::string>{"0,5", "7,0"}));
    EXPECT_EQ(window.replies, (std::vector<std::string>{"r3"}));
}

TEST(WindowReplies, OnlyTheSenderCallsTheReplyItsOwn)
{
    SampleWindow sender;
    SampleWindow bystander;
    // The bus answers synchronously: every window gets the reply before the
    // sender's emit returns.
    QObject::connect(&sender, &AbstractMainWindow::deliverRequest,
                     [&](common::Opcode major, common::Opcode minor, const std::string& request) {
                         sender.receiveReply(major, minor, request, 0, 0, "answer");
                         bystander.receiveReply(major, minor, request, 0, 0, "answer");
                     });
    // Emitting deliverRequest runs the lambda before send returns, so both windows get the reply
    // while the request is pending.
    sender.send(39, -7, "request");
    EXPECT_EQ(sender.own, (std::vector<bool>{true}));
    EXPECT_EQ(bystander.own, (std::vector<bool>{false}));
    // The same reply arriving later is no longer the sender's.
    sender.receiveReply(39, -7, "request", 0, 0, "late");
    EXPECT_EQ(sender.own, (std::vector<bool>{true, false}));
}

// A component on the way may change a request before it travels on, as the
// server component stamps a message update; the reply then names the changed
// request. Only the record the rewriting component keeps while the reply is
// delivered makes it the sender's, and only for the request it names.
struct RewriteCase {
    // Also used as the instantiated test's name suffix.
    const char* name;
    common::Opcode recordedMinor;  // the codes and original the record names
    const char* recordedOriginal;
    bool recordStands;  // whether the record still stands when the reply comes
    bool senderOwns;
};

class WindowRewrittenReplies : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(WindowRewrittenReplies, AreTheSendersOnlyWhileTheRewriteIsRecorded)
{
    const RewriteCase& c = GetParam();
    SampleWindow sender;
    SampleWindow bystander;
    const std::string original = c.recordedOriginal;
    const std::string stamped = "request, stamped";
    QObject::connect(&sender, &AbstractMainWindow::deliverRequest,
                     [&](common::Opcode major, common::Opcode, const std::string&) {
                         // The record lives only inside this delivery; reset() ends it before the
                         // replies for the Ended case.
                         std::optional<RewrittenRequest> record;
                         record.emplace(major, c.recordedMinor, original, stamped);
                         if (!c.recordStands)
                             record.reset();
                         // The reply names the stamped text rather than the request sent, so only
                         // a matching record can tie it back to the sender.
                         sender.receiveReply(major, -25, stamped, 0, 0, "answer");
                         bystander.receiveReply(major, -25, stamped, 0, 0, "answer");
                     });
    sender.send(65, -25, "request");
    EXPECT_EQ(sender.own, (std::vector<bool>{c.senderOwns}));
    EXPECT_EQ(bystander.own, (std::vector<bool>{false}));
    // Once the lambda has returned, the record must no longer link the request to its stamped
    // form.
    EXPECT_FALSE(RewrittenRequest::IsRewriteOf(65, -25, "request", stamped)) << "the record outlived its scope";
}

// Only the first case, where the record names the sent codes and text and still stands, makes the
// reply the sender's.
INSTANTIATE_TEST_SUITE_P(
    Records, WindowRewrittenReplies,
    ::testing::Values(RewriteCase{"OfTheRequestSent", -25, "request", true, true},
                      RewriteCase{"Ended", -25, "request", false, false},
                      RewriteCase{"OfAnotherRequest", -25, "another request", true, false},
                      RewriteCase{"UnderOtherCodes", 1, "request", true, false}),
    [](const auto& rewrite) { return std::string(rewrite.param.name); });

TEST(WindowActions, EmptyStatusTipLeavesItUnset)
{
    QMenu menu;
    QObject owner;
    // An empty tip leaves statusTip null, not an empty string.
    QAction* plain = AbstractViewWindow::addAction(&owner, &menu, QStringLiteral("Plain"), QString());
    QAction* tipped = AbstractViewWindow::addAction(&owner, &menu, QIcon(), QStringLiteral("Tipped"),
                                                    QStringLiteral("Ctrl+T"), QStringLiteral("Tip"));
    EXPECT_TRUE(plain->statusTip().isNull());
    EXPECT_EQ(tipped->statusTip(), QStringLiteral("Tip"));
    EXPECT_EQ(tipped->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_EQ(plain->parent(), &owner);
    EXPECT_EQ(menu.actions(), (QList<QAction*>{plain, tipped}));
    // This overload takes no menu, so the action is owned by owner but listed in no menu.
    QAction* loose = AbstractViewWindow::addAction(&owner, QStringLiteral("Loose"), QStringLiteral("x"));
    EXPECT_FALSE(menu.actions().contains(loose));
}

TEST(WindowAbout, ShowsTheLicenceUnderTheNotice)
{
    SampleWindow window;
    // The prompter passes the dialog to onDialog, which reads the body and header and returns
    // Accepted; calls records each prompt's title.
    utils::ScriptedPrompter prompter;
    QString body;
    QString header;
    prompter.onDialog = [&](QDialog& dialog) {
        body = dialog.findChild<QTextEdit*>()->toPlainText();
        header = dialog.findChild<QLabel*>()->text();
        return int(QDialog::Accepted);
    };
    // The About action is found by its object name, the same one the catalogue test checks.
    window.findChild<QAction*>(QStringLiteral("AboutBREL"))->trigger();
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].title, QStringLiteral("About Tessarin..."));
    EXPECT_TRUE(body.startsWith(QStringLiteral("TESSARIN CLIENT END-USER LICENSE AGREEMENT")));
    EXPECT_TRUE(body.contains(QStringLiteral("Adwaita")));
    EXPECT_TRUE(body.contains(QStringLiteral("material-design-icons version 3.0.1")));
    EXPECT_TRUE(body.contains(QStringLiteral("Apache License")));
    EXPECT_TRUE(body.contains(QStringLiteral("TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION")));
    EXPECT_TRUE(header.contains(QStringLiteral("See below for end-user license agreement.")));
}

TEST(TextDialogTest, ShowsMarkupInItsBodyLiterally)
{
    TextDialog dialog(nullptr, QStringLiteral("Title"), QStringLiteral("<b>Head</b>"),
                      QStringLiteral("<b>bold</b>"));
    auto* view = dialog.findChild<QTextEdit*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isReadOnly());
    // The body's markup is shown as literal text in a read-only view, not rendered.
    EXPECT_EQ(view->toPlainText(), QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(dialog.minimumSize(), QSize(640, 480));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Title"));
}

} // namespace

#include "abstractviewwindow_test.moc"
