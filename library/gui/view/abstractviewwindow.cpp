/*
 * Builds the frame the client's windows share. The constructor makes five menus in the menu bar, a
 * hidden standard tool bar, the status bar and a Mode object whose enter and leave signals reach
 * overridable slots. The mode calls forward to that object, and the static helpers build actions
 * through one routine, with makeAction drawing text, tips and a shared icon from the catalogue.
 * Geometry is restored and saved under the class name, and placeOnScreen fits the window to its
 * screen and cascades it off other visible view windows.
 */
#include "abstractviewwindow.h"

#include <string_view>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include "linguist.h"
#include "prompter.h"
#include "settings.h"
#include "textdialog.h"
#include "utils.h"
#include "windowplacement.h"

// Members are initialised in declaration order, so each menu exists before the menu bar's addMenu
// keeps the title action that shows it; the bar lists File, Edit, View, Tools, Help in that order.
AbstractViewWindow::AbstractViewWindow(QWidget* parent)
    : AbstractMainWindow(parent)
    // The menus and the tool bar are the window's children so that they go
    // with it; the menu bar and the tool-bar area show them.
    , m_fileMenu(new QMenu(Linguist::tr("File"), this))
    , m_editMenu(new QMenu(Linguist::tr("Edit"), this))
    , m_viewMenu(new QMenu(Linguist::tr("View"), this))
    , m_toolsMenu(new QMenu(Linguist::tr("Tools"), this))
    , m_helpMenu(new QMenu(Linguist::tr("Help"), this))
    , m_standardToolBar(new QToolBar(Linguist::tr("StandardToolbar"), this))
    , m_statusBar(statusBar())
    , m_fileMenuAction(menuBar()->addMenu(m_fileMenu))
    , m_editMenuAction(menuBar()->addMenu(m_editMenu))
    , m_viewMenuAction(menuBar()->addMenu(m_viewMenu))
    , m_toolsMenuAction(menuBar()->addMenu(m_toolsMenu))
    , m_helpMenuAction(menuBar()->addMenu(m_helpMenu))
    , m_mode(new Mode(this))
{
    // The tool bar stays hidden and in no tool-bar area until initializeStandardToolBar adds it at
    // the top and shows it.
    m_standardToolBar->hide();
    setMinimumSize(800, 600);
    // Closing deletes the window, which is why the bus code checks with a QPointer that the window
    // still exists after each delivery.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_mode, &Mode::enterMode, this, &AbstractViewWindow::enterMode);
    connect(m_mode, &Mode::leaveMode, this, &AbstractViewWindow::leaveMode);
    // F10 opens the menu bar, as on every desktop; the toolkit leaves it to
    // the window.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("MenuBarKey"));
    connect(menuKey, &QShortcut::activated, this, &AbstractViewWindow::openMenuBar);
}

// Activates the first title that has a menu and is visible and enabled, skipping hidden or
// disabled ones; when none qualifies nothing happens.
void AbstractViewWindow::openMenuBar()
{
    for (QAction* title : menuBar()->actions()) {
        if (title->menu() != nullptr && title->isVisible() && title->isEnabled()) {
            menuBar()->setActiveAction(title);
            return;
        }
    }
}

AbstractViewWindow::~AbstractViewWindow() = default;

void AbstractViewWindow::initializeStandardToolBar()
{
    m_standardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    addToolBar(Qt::TopToolBarArea, m_standardToolBar);
    m_standardToolBar->show();
}

void AbstractViewWindow::setWindowCaption(const QString& title, const QString& server,
                                          const QString& user)
{
    // With title T, server S and user U: no server gives "T"; S and U give "T [U @ S]"; S without
    // a user gives "T [S]", or an empty caption when T is empty too.
    if (server.isEmpty())
        setWindowTitle(title);
    else if (!user.isEmpty())
        setWindowTitle(QStringLiteral("%1 [%2 @ %3]").arg(title, user, server));
    else if (title.isEmpty())
        setWindowTitle(QString());
    else
        setWindowTitle(QStringLiteral("%1 [%2]").arg(title, server));
}

void AbstractViewWindow::helpAbout()
{
    // Without the main licence no box is shown at all; the icon licence is optional and, when
    // readable, follows after a blank line.
    QFile licence(QStringLiteral(":resources/license.txt"));
    if (!licence.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString text = QString::fromUtf8(licence.readAll());
    // The icon catalogue's licence asks for its full text to travel with it.
    QFile iconLicence(QStringLiteral(":resources/material-design-icons-LICENSE.txt"));
    if (iconLicence.open(QIODevice::ReadOnly | QIODevice::Text))
        text += QStringLiteral("\n\n") + QString::fromUtf8(iconLicence.readAll());
    // The menu entry's text names the box, without the entry's mnemonic.
    TextDialog dialog(this, utils::WithoutMnemonic(Linguist::tr("AboutBREL")), Linguist::tr("BrelCopyrightNotice"),
                      text);
    utils::Prompter::instance().exec(dialog);
}

QAction* AbstractViewWindow::addAboutAction()
{
    // No icon and no shortcut; the entry lands at the end of the Help menu, with its texts from
    // the "Linguist" context.
    QAction* about = makeAction(this, "Linguist", "AboutBREL", {}, m_helpMenu);
    connect(about, &QAction::triggered, this, &AbstractViewWindow::helpAbout);
    return about;
}

int AbstractViewWindow::getMode() const
{
    // The mode calls only forward to the Mode object built in the constructor; the window keeps no
    // mode state of its own.
    return m_mode->getMode();
}

std::string AbstractViewWindow::getModeName(int mode) const
{
    return m_mode->getModeName(mode);
}

void AbstractViewWindow::setMode(int mode)
{
    m_mode->setMode(mode);
}

int AbstractViewWindow::registerMode(int parent, const std::string& name)
{
    return m_mode->registerMode(parent, name);
}

int AbstractViewWindow::registerMode(const std::string& name, int parent)
{
    return m_mode->registerMode(name, parent);
}

void AbstractViewWindow::registerProp(int mode, Mode::Condition condition, QObject* object,
                                      const std::string& property, const QVariant& value)
{
    m_mode->registerProp(mode, condition, object, property, value);
}

void AbstractViewWindow::registerTran(int source, int target)
{
    m_mode->registerTran(source, target);
}

void AbstractViewWindow::registerEnabled(std::initializer_list<Mode::EnabledRow> table)
{
    m_mode->registerEnabled(table);
}

// Empty here; the constructor connects Mode's enterMode and leaveMode signals to these, so a
// derived window reacts to mode changes by overriding them.
void AbstractViewWindow::enterMode(int)
{
}

void AbstractViewWindow::leaveMode(int)
{
}

void AbstractViewWindow::restoreGeometrySettings()
{
    Settings settings;
    // Read under the class name, falling back to the default size and position; placeOnScreen runs
    // afterwards so that it works on the restored geometry.
    settings.restoreWidgetGeometrySettings(this, Settings::ClassName, Settings::DefaultWindowSize(),
                                           Settings::DefaultWindowPosition());
    placeOnScreen();
}

void AbstractViewWindow::tellTextSimplified(bool simplified)
{
    // False leaves the status bar as it is; an earlier message is not cleared.
    if (simplified)
        m_statusBar->showMessage(Linguist::tr("TextSimplified"));
}

void AbstractViewWindow::placeOnScreen()
{
    // The window is first fitted into the screen's available area, counting its frame, then
    // cascaded against the other visible windows of the client.
    const QRect available = utils::AvailableArea(*this);
    const QMargins frame = utils::FrameMargins(*this);
    utils::FitInside(*this, available, frame, true);
    QList<const QWidget*> others;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        // Dialogs and other top-level widgets that are not view windows are left out, as is this
        // window itself.
        if (widget != this && widget->isVisible() && qobject_cast<const AbstractViewWindow*>(widget) != nullptr)
            others.append(widget);
    }
    utils::Cascade(*this, others, available, frame, utils::TitleBarHeight(*this));
}

void AbstractViewWindow::saveGeometrySettings()
{
    Settings settings;
    settings.saveWidgetGeometrySettings(this, Settings::ClassName);
}

namespace {

QAction* NewAction(QObject* parent, QMenu* menu, const QIcon* icon, const QString& text,
                   const QString* shortcut, const QString& statusTip)
{
    // A null icon or shortcut pointer means none, and an empty status tip is not set, so each
    // overload passes only what it has. The action belongs to parent; the menu, when given, only
    // lists it.
    auto* action = new QAction(text, parent);
    if (icon != nullptr)
        action->setIcon(*icon);
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    if (shortcut != nullptr)
        action->setShortcut(QKeySequence(*shortcut, QKeySequence::NativeText));
    if (menu != nullptr)
        menu->addAction(action);
    return action;
}

} // namespace

QAction* AbstractViewWindow::addAction(QObject* parent, const QString& text,
                                       const QString& statusTip)
{
    // Each overload forwards to NewAction, passing null for whichever of menu, icon and shortcut
    // it does not take.
    return NewAction(parent, nullptr, nullptr, text, nullptr, statusTip);
}

QAction* AbstractViewWindow::addAction(QObject* parent, QMenu* menu, const QString& text,
                                       const QString& statusTip)
{
    return NewAction(parent, menu, nullptr, text, nullptr, statusTip);
}

QAction* AbstractViewWindow::addAction(QObject* parent, const QIcon& icon, const QString& text,
                                       const QString& statusTip)
{
    return NewAction(parent, nullptr, &icon, text, nullptr, statusTip);
}

QAction* AbstractViewWindow::addAction(QObject* parent, QMenu* menu, const QIcon& icon,
                                       const QString& text, const QString& statusTip)
{
    return NewAction(parent, menu, &icon, text, nullptr, statusTip);
}

QAction* AbstractViewWindow::addAction(QObject* parent, QMenu* menu, const QString& text,
                                       const QString& shortcut, const QString& statusTip)
{
    return NewAction(parent, menu, nullptr, text, &shortcut, statusTip);
}

QAction* AbstractViewWindow::addAction(QObject* parent, QMenu* menu, const QIcon& icon,
                                       const QString& text, const QString& shortcut,
                                       const QString& statusTip)
{
    return NewAction(parent, menu, &icon, text, &shortcut, statusTip);
}

QAction* AbstractViewWindow::makeAction(QObject* parent, const char* context, const char* key,
                                        const QString& iconPath, QMenu* menu,
                                        const QString& shortcut)
{
    // Every window of a kind makes the same actions: one icon per picture
    // spares each window reading every picture again.
    const QByteArray path = iconPath.toUtf8();
    // The UTF-8 bytes in path back the string_view, so path has to live until SharedIcon has been
    // called; an empty path gives an action without an icon.
    const QIcon* icon = iconPath.isEmpty() ? nullptr
                                           : &utils::SharedIcon(std::string_view(
                                                 path.constData(), static_cast<std::size_t>(path.size())));
    // For key "AboutBREL" the text comes from that key, the status tip from "AboutBRELStatusTip"
    // and, below, the tool tip from "AboutBRELToolTip"; the object name becomes "AboutBREL".
    QAction* action = NewAction(parent, menu, icon,
                                QCoreApplication::translate(context, key),
                                shortcut.isEmpty() ? nullptr : &shortcut,
                                utils::CatalogueText(context, QByteArray(key) + "StatusTip"));
    action->setObjectName(QLatin1String(key));
    const QString toolTip = utils::CatalogueText(context, QByteArray(key) + "ToolTip");
    // An empty tool tip is left unset, so Qt's default tool tip, taken from the action's text,
    // stays.
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    return action;
}
