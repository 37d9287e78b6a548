/*
 * Builds the window shared by the granted-keys views. The constructor makes the actions, and the
 * derived constructor then hands over its pane through initialize, which wires the View toggles
 * and column fitting to it and makes the first reading. Every reading runs through refresh: it
 * clears the pane, lets readKeys fill it, fits the columns, makes the rows read-only, and shows
 * the unread label only when reading failed.
 */
#include "grantedkeysview.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

#include "keyspanetreewidget.h"
#include "messagedispatcher.h"
#include "settings.h"
#include "utils.h"

namespace {

// A View action: its text shared, its tips the window's own.
QAction* MakeViewAction(QObject* parent, const char* textContext, const char* tipContext, const char* key,
                        const QString& icon, QMenu* menu)
{
    // The text comes from textContext and only the two tips from tipContext, under key plus a
    // suffix: for key ViewDays in FolderKeysView, the tips are ViewDaysStatusTip and
    // ViewDaysToolTip.
    QAction* action = AbstractViewWindow::makeAction(parent, textContext, key, icon, menu);
    action->setStatusTip(utils::CatalogueText(tipContext, QByteArray(key) + "StatusTip"));
    action->setToolTip(utils::CatalogueText(tipContext, QByteArray(key) + "ToolTip"));
    return action;
}

} // namespace

// The actions read the texts parameter, not m_texts, because m_texts is declared after them and is
// not yet set while they are made.
GrantedKeysView::GrantedKeysView(const Texts& texts, QWidget* parent)
    : AbstractViewWindow(parent)
    , m_openAction(makeAction(this, texts.context, texts.openKey, QStringLiteral(":icons/32x32/keyhole.png"),
                              m_fileMenu))
    , m_refreshAction(MakeViewAction(this, "Linguist", texts.context, "Refresh",
                                     QStringLiteral(":icons/32x32/refresh.png"), m_viewMenu))
    , m_viewMonthsAction(MakeViewAction(this, texts.viewContext, texts.context, "ViewMonths",
                                        QStringLiteral(":icons/32x32/calendar.png"), m_viewMenu))
    , m_viewDaysAction(MakeViewAction(this, texts.viewContext, texts.context, "ViewDays",
                                      QStringLiteral(":icons/32x32/calendar_7.png"), m_viewMenu))
    , m_viewPermissionsAction(MakeViewAction(this, texts.viewContext, texts.context, "ViewPermissions",
                                             QStringLiteral(":icons/32x32/checkbox.png"), m_viewMenu))
    , m_aboutAction(addAboutAction())
    , m_texts(texts)
    , m_unreadLabel(new QLabel(this))
{
    m_openAction->setShortcuts(QKeySequence::Open);
    m_refreshAction->setShortcuts(QKeySequence::Refresh);
    m_unreadLabel->setObjectName(QStringLiteral("KeysUnreadLabel"));
    m_unreadLabel->setText(utils::CatalogueText(texts.context, "KeysCouldNotBeRead"));
    // Hidden until a reading fails; this hidden state is what keysUnread reports.
    m_unreadLabel->hide();
}

GrantedKeysView::~GrantedKeysView()
{
    Settings settings;
    // Pairs with the restore in initialize, which uses the same Settings::ClassName.
    settings.saveWidgetGeometrySettings(this, Settings::ClassName);
}

void GrantedKeysView::initialize(KeysPaneTreeWidget* pane)
{
    // Set first, because connectSignals and refresh below both reach the pane through m_pane,
    // which is null until here.
    m_pane = pane;
    Settings settings;
    settings.restoreWidgetGeometrySettings(this, Settings::ClassName, QSize(640, 480), QPoint(64, 48));
    placeOnScreen();
    setWindowCaption(utils::CatalogueText(m_texts.context, m_texts.title),
                     QString::fromStdString(MessageDispatcher::getServerName()), QString());
    setWindowIcon(QIcon(QString::fromLatin1(m_texts.windowIcon)));
    setCentralWidget(m_pane);
    m_pane->setFocus(Qt::OtherFocusReason);
    m_statusBar->addWidget(m_unreadLabel, 1);

    initializeFileMenu();
    initializeEditMenu();
    initializeViewMenu();
    initializeToolsMenu();
    initializeStandardToolBar();
    connectSignals();
    // Runs last, so the first reading finds the toggles and the column fit already connected.
    refresh();
}

void GrantedKeysView::initializeFileMenu()
{
    m_openAction->setIconVisibleInMenu(true);
}

void GrantedKeysView::initializeEditMenu()
{
    m_editMenuAction->setVisible(false);
}

void GrantedKeysView::initializeViewMenu()
{
    m_refreshAction->setIconVisibleInMenu(true);
    m_viewMenu->insertSeparator(m_viewMonthsAction);
    m_viewMenu->insertSeparator(m_viewPermissionsAction);
    for (QAction* view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction}) {
        view->setCheckable(true);
        view->setChecked(false);
        view->setIconVisibleInMenu(true);
    }
}

void GrantedKeysView::initializeToolsMenu()
{
    m_toolsMenuAction->setVisible(false);
}

void GrantedKeysView::initializeStandardToolBar()
{
    AbstractViewWindow::initializeStandardToolBar();
    m_standardToolBar->addAction(m_openAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_refreshAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_viewMonthsAction);
    m_standardToolBar->addAction(m_viewDaysAction);
    m_standardToolBar->addAction(m_viewPermissionsAction);
}

void GrantedKeysView::connectSignals()
{
    connect(m_refreshAction, &QAction::triggered, this, &GrantedKeysView::refresh);
    // QAction::triggered carries the new checked state, which these signals pass straight on to
    // the pane's slots.
    connect(m_viewMonthsAction, &QAction::triggered, this, &GrantedKeysView::viewMonthsToggled);
    connect(m_viewDaysAction, &QAction::triggered, this, &GrantedKeysView::viewDaysToggled);
    connect(m_viewPermissionsAction, &QAction::triggered, this, &GrantedKeysView::viewPermissionsToggled);
    connect(this, &GrantedKeysView::resizeColumnsToContents, m_pane, &KeysPaneTreeWidget::resizeColumnsToContents);
    connect(this, &GrantedKeysView::viewPermissionsToggled, m_pane, &KeysPaneTreeWidget::viewPermissionsToggled);
    connect(this, &GrantedKeysView::viewDaysToggled, m_pane, &KeysPaneTreeWidget::viewDaysToggled);
    connect(this, &GrantedKeysView::viewMonthsToggled, m_pane, &KeysPaneTreeWidget::viewMonthsToggled);
}

bool GrantedKeysView::keysUnread() const
{
    // Reads the explicit hide flag, so the answer holds even while the window itself is not shown.
    return !m_unreadLabel->isHidden();
}

void GrantedKeysView::refresh()
{
    runAtBusEdge(m_texts.listOpcode, [this] {
        // Unchecking sends no toggle: the new rows start collapsed anyway.
        for (QAction* view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction})
            view->setChecked(false);
        // Rows from the last reading are cleared first, so a failed reading leaves an empty list
        // under the notice rather than old keys.
        m_pane->clear();
        const bool read = readKeys();
        // The columns fit once for the whole list, not once per key.
        emit resizeColumnsToContents();
        // Runs after readKeys because it only reaches rows already in the pane.
        makeRowsReadOnly();
        m_unreadLabel->setHidden(read);
    });
}

void GrantedKeysView::makeRowsReadOnly()
{
    for (QTreeWidgetItemIterator it(m_pane); *it; ++it) {
        QTreeWidgetItem* row = *it;
        // The flags replace the item's whole set, dropping the checkable and editable ones, so no
        // box can be ticked. Key rows stay selectable; their child rows do not.
        row->setFlags(row->parent() == nullptr ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
    }
}

QTreeWidgetItem* GrantedKeysView::currentKeyRow() const
{
    QTreeWidgetItem* row = m_pane->currentItem();
    // Walks up from any child to its top-level key row; a null current item stays null.
    while (row != nullptr && row->parent() != nullptr)
        row = row->parent();
    return row;
}
