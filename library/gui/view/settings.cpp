/*
 * Reads and writes the application's settings in its native user-scope store. The settings are a
 * list of picture directories kept as an indexed array, a home page picked by index, and each
 * widget's window size and position. The geometry is kept under a group made of the widget's class
 * or object name and the size of its screen's available area. The geometry methods enter three
 * nested groups through beginGeometryGroup and must leave all three through endGeometryGroup
 * before any other key is read or written.
 */
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "linguist.h"

namespace {

const char* const PictureDirectoriesKey = "MachineSettings/PictureDirectories";
const char* const PictureDirectoryKey = "PictureDirectory";

QString GroupOf(const QWidget* widget, Settings::GroupName name)
{
    switch (name) {
    case Settings::ClassName:
        // The class name is always set, while an object name may be empty, and an empty group
        // turns the geometry calls into no-ops.
        return QLatin1String(widget->metaObject()->className());
    case Settings::ObjectName:
        return widget->objectName();
    }
    // Reached only for a value outside the enum: the empty group makes beginGeometryGroup refuse.
    return {};
}

QString ScreenKey(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    // A screen with an available area of 1920 by 1040 gives "1920x1040", so each resolution keeps
    // its own geometry; with no screen, the null rectangle gives "0x0".
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    return QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
}

} // namespace

Settings::Settings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                QCoreApplication::applicationName())
{
}

Settings* Settings::instance()
{
    return ACE_Singleton<Settings, ACE_Null_Mutex>::instance();
}

QList<QString> Settings::getPictureDirectories()
{
    QList<QString> directories;
    // The stored array size, 0 when nothing was ever written, bounds the loop.
    const int count = beginReadArray(PictureDirectoriesKey);
    for (int i = 0; i < count; ++i) {
        setArrayIndex(i);
        directories.append(value(PictureDirectoryKey).toString());
    }
    endArray();
    return directories;
}

void Settings::setPictureDirectories(const QList<QString>& directories)
{
    // Removing the group first drops entries beyond the new count.
    remove(PictureDirectoriesKey);
    beginWriteArray(PictureDirectoriesKey);
    for (int i = 0; i < directories.size(); ++i) {
        setArrayIndex(i);
        setValue(PictureDirectoryKey, directories.at(i));
    }
    endArray();
}

void Settings::addPictureDirectory(const QString& directory)
{
    QList<QString> directories = getPictureDirectories();
    // Paths are compared exactly, so "/a" and "/a/" are both kept.
    if (directories.contains(directory))
        return;
    directories.append(directory);
    setPictureDirectories(directories);
}

QString Settings::getHomePictureDirectory() const
{
    // The folder name is translated, so the home picture directory differs by language; the result
    // is a null string unless it exists as a directory.
    const QString path = QDir::homePath() + QLatin1Char('/') + Linguist::tr("Pictures");
    const QFileInfo info(path);
    return info.exists() && info.isDir() ? path : QString();
}

QList<QString> Settings::getPictureSearchPaths()
{
    // The home directory comes first, then the configured ones in their stored order.
    QList<QString> paths;
    const QString home = getHomePictureDirectory();
    if (!home.isEmpty())
        paths.append(home);
    paths.append(getPictureDirectories());
    return paths;
}

QString Settings::getHomePageUrl() const
{
    // Index 0 gives the custom address, or the first choice when that is empty; index 1 and any
    // unknown index fall to the first choice.
    const int index = value("WebBrowser/Options/HomePageUrlIndex", 0).toInt();
    const QString custom = value("WebBrowser/Options/HomePageCustomUrl").toString();
    switch (index) {
    case 0:
        return custom.isEmpty() ? Linguist::tr("HomePageChoice1Url") : custom;
    case 2:
        return Linguist::tr("HomePageChoice2Url");
    case 3:
        return Linguist::tr("HomePageChoice3Url");
    case 4:
        return Linguist::tr("HomePageChoice4Url");
    case 5:
        return Linguist::tr("HomePageChoice5Url");
    default:
        return Linguist::tr("HomePageChoice1Url");
    }
}

bool Settings::beginGeometryGroup(const QWidget* widget, Settings::GroupName name)
{
    const QString group = GroupOf(widget, name);
    if (group.isEmpty())
        return false;
    // For example "MainWindow/geometry/1920x1040", holding "size" and "pos".
    beginGroup(group);
    beginGroup(QStringLiteral("geometry"));
    beginGroup(ScreenKey(widget));
    return true;
}

void Settings::endGeometryGroup()
{
    endGroup();
    endGroup();
    endGroup();
}

void Settings::saveWidgetGeometrySettings(QWidget* widget, Settings::GroupName name)
{
    if (!beginGeometryGroup(widget, name))
        return;
    setValue("size", widget->size());
    setValue("pos", widget->pos());
    endGeometryGroup();
}

void Settings::restoreWidgetGeometrySettings(QWidget* widget, Settings::GroupName name,
                                             const QSize& size, const QPoint& position)
{
    if (!beginGeometryGroup(widget, name))
        return;
    const QSize storedSize = value("size", size).toSize();
    const QPoint storedPosition = value("pos", position).toPoint();
    // The groups are left before the widget is touched, so the store is back at its top level.
    endGeometryGroup();
    // An invalid size leaves the widget's size alone; the position is always applied, falling back
    // to the given default.
    if (storedSize.isValid())
        widget->resize(storedSize);
    widget->move(storedPosition);
}

QSize Settings::DefaultWindowSize()
{
    return {800, 600};
}

QPoint Settings::DefaultWindowPosition()
{
    return {64, 48};
}
