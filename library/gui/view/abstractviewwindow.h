#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "abstractmainwindow.h"
#include "mode.h"

class QAction;
class QIcon;
class QMenu;
class QStatusBar;
class QToolBar;

// The frame every window of the client shares: the five standard menus, the
// standard tool bar, the status bar, the window's modes, the caption, the
// About box, a minimum size and deletion on close. A derived window builds
// itself in the initialize steps and keeps its geometry with
// restoreGeometrySettings() and saveGeometrySettings().
class AbstractViewWindow : public AbstractMainWindow {
    Q_OBJECT

public:
    using AbstractMainWindow::addAction;

    explicit AbstractViewWindow(QWidget* parent = nullptr);
    ~AbstractViewWindow() override;

    void initializeStandardToolBar();
    void setWindowCaption(const QString& title, const QString& server, const QString& user);

    int getMode() const;
    std::string getModeName(int mode) const;
    void setMode(int mode);
    int registerMode(int parent, const std::string& name);
    int registerMode(const std::string& name, int parent);
    void registerProp(int mode, Mode::Condition condition, QObject* object,
                      const std::string& property, const QVariant& value);
    void registerTran(int source, int target);
    void registerEnabled(std::initializer_list<Mode::EnabledRow> table);

    static QAction* addAction(QObject* parent, const QString& text, const QString& statusTip);
    static QAction* addAction(QObject* parent, QMenu* menu, const QString& text,
                              const QString& statusTip);
    static QAction* addAction(QObject* parent, const QIcon& icon, const QString& text,
                              const QString& statusTip);
    static QAction* addAction(QObject* parent, QMenu* menu, const QIcon& icon, const QString& text,
                              const QString& statusTip);
    static QAction* addAction(QObject* parent, QMenu* menu, const QString& text,
                              const QString& shortcut, const QString& statusTip);
    static QAction* addAction(QObject* parent, QMenu* menu, const QIcon& icon, const QString& text,
                              const QString& shortcut, const QString& statusTip);

    // An action from a catalogue key family: the key's text in the context,
    // "<key>StatusTip" as status tip and "<key>ToolTip" as tool tip, each only
    // when the catalogue holds it. The action is named after the key, so that
    // tests find it; it is appended to the menu when one is given. Callers
    // mark the key with QT_TRANSLATE_NOOP, so that lupdate keeps it.
    static QAction* makeAction(QObject* parent, const char* context, const char* key,
                               const QString& iconPath = {}, QMenu* menu = nullptr,
                               const QString& shortcut = {});

    // The About entry every Help menu holds.
    QAction* addAboutAction();

    // When the whole session closes, every window with unsaved work is asked
    // what becomes of it before any window closes, so that a Cancel on any
    // of them leaves every window as it was.
    enum class UnsavedWork { None, Save, Discard, Cancel };
    // Asks the user, changing nothing; None when nothing is unsaved.
    virtual UnsavedWork askUnsavedWork() { return UnsavedWork::None; }
    // Carries the answer out, so that closing asks nothing more; false when
    // the work could not be saved and the window is to stay.
    virtual bool settleUnsavedWork(UnsavedWork) { return true; }

public slots:
    void helpAbout();
    // Opens the first menu of the menu bar, as F10 does.
    void openMenuBar();

protected slots:
    virtual void enterMode(int mode);
    virtual void leaveMode(int mode);

protected:
    // Size and position of this kind of window on the current screen size,
    // filed under the class name.
    void restoreGeometrySettings();
    void saveGeometrySettings();
    // Fits the window to its screen and keeps it from opening exactly over
    // another of the client's windows; after its geometry was restored.
    void placeOnScreen();
    // Says in the status bar that the text just shown was simplified to be
    // shown at all, when it was.
    void tellTextSimplified(bool simplified);

    // Sends the audit request of one completed export, print or copy, its
    // record already set, with the size cut to what the field holds.
    template <class Request>
    void sendAudit(common::Opcode majorOpcode, Request& request, unsigned int size)
    {
        request.set_size(static_cast<std::int32_t>(
            std::min<unsigned int>(size, static_cast<unsigned int>(std::numeric_limits<std::int32_t>::max()))));
        std::string serialized;
        if (!request.SerializeToString(&serialized))
            return;
        runAtBusEdge(majorOpcode, [&] { sendRequest(majorOpcode, common::DefaultOpcode, serialized); });
    }

    QMenu* m_fileMenu;
    QMenu* m_editMenu;
    QMenu* m_viewMenu;
    QMenu* m_toolsMenu;
    QMenu* m_helpMenu;
    QToolBar* m_standardToolBar;
    QStatusBar* m_statusBar;
    QAction* m_fileMenuAction;
    QAction* m_editMenuAction;
    QAction* m_viewMenuAction;
    QAction* m_toolsMenuAction;
    QAction* m_helpMenuAction;
    Mode* m_mode;
};
