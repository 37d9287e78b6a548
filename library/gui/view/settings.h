#pragma once

#include <QList>
#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QString>

class QWidget;

// The machine's and the desktop's settings: picture directories, window
// geometry per screen size and the home page. Every instance reads and
// writes the same native store of the application.
class Settings : public QSettings {
    Q_OBJECT

public:
    enum GroupName : int { ClassName = 0, ObjectName = 1 };

    Settings();

    // The process-wide store of the text editor and the document editor
    // options, made on first use (after start-up has named the application)
    // and kept until exit. Stack instances read and write the same store.
    static Settings* instance();

    QList<QString> getPictureDirectories();
    void setPictureDirectories(const QList<QString>& directories);
    void addPictureDirectory(const QString& directory);
    QString getHomePictureDirectory() const;
    QList<QString> getPictureSearchPaths();
    QString getHomePageUrl() const;

    void saveWidgetGeometrySettings(QWidget* widget, Settings::GroupName name);
    void restoreWidgetGeometrySettings(QWidget* widget, Settings::GroupName name, const QSize& size,
                                       const QPoint& position);

    // The geometry every window starts with when nothing is stored for the
    // screen it is on. It fits the windows' minimum size of 800 by 600.
    static QSize DefaultWindowSize();
    static QPoint DefaultWindowPosition();

private:
    // Enters the groups of the widget's geometry on its current screen size;
    // false, entering nothing, when the widget has no group name.
    bool beginGeometryGroup(const QWidget* widget, Settings::GroupName name);
    void endGeometryGroup();
};
