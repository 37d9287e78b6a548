#include "icons.h"

#include <array>
#include <map>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "utils.h"

namespace content::icons {

namespace {

const std::array<const char*, GroupCount> GroupKeys{
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Action"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Alert"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Audiovisual"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Communication"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Content"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Device"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Editor"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "File"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Hardware"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Image"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Maps"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Navigation"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Notification"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Places"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Social"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "Toggle")};

const std::array<const char*, SizeCount> SizeKeys{
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "18px"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "24px"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "36px"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "48px")};

// The sizes each group exists in, bit n for size n.
constexpr int S18 = 1, S24 = 2, S36 = 4, S48 = 8;
constexpr std::array<int, GroupCount> GroupSizes{
    S18 | S24 | S48,       S18 | S24 | S36 | S48, S18 | S24 | S48, S24 | S48,
    S24 | S48,             S18 | S24 | S48,       S18 | S24 | S48, S18 | S24 | S48,
    S24 | S48,             S24 | S48,             S24 | S48,       S18 | S24 | S36 | S48,
    S18 | S24 | S48,       S24 | S48,             S18 | S24 | S48, S24 | S48};

bool InRange(Group group)
{
    return static_cast<int>(group) >= 0 && static_cast<int>(group) < GroupCount;
}

bool InRange(Size size)
{
    return static_cast<int>(size) >= 0 && static_cast<int>(size) < SizeCount;
}

QString Translate(const char* key)
{
    return QCoreApplication::translate("AbstractTextEditorView", key);
}

} // namespace

QString GroupKey(Group group)
{
    return InRange(group) ? QString::fromLatin1(GroupKeys[static_cast<std::size_t>(group)]) : QString();
}

QString GroupDirectory(Group group)
{
    return GroupKey(group).toLower();
}

QString SizeName(Size size)
{
    return InRange(size) ? QString::fromLatin1(SizeKeys[static_cast<std::size_t>(size)]) : QString();
}

bool IsValid(Group group, Size size)
{
    return InRange(group) && InRange(size) &&
           (GroupSizes[static_cast<std::size_t>(group)] & (1 << static_cast<int>(size))) != 0;
}

QString IconDirectory(Group group, Size size)
{
    return PrefixAction + GroupDirectory(group) + SuffixAction + SizeName(size) + DirSeparator;
}

QString DisplayName(const QString& fileName)
{
    return fileName.mid(3).chopped(9).replace(QLatin1Char('_'), QLatin1Char(' '));
}

void InitIconGroupComboBox(QComboBox* comboBox)
{
    for (int i = 0; i < GroupCount; ++i)
        comboBox->addItem(Translate(GroupKeys[static_cast<std::size_t>(i)]), i);
}

void InitIconSizeComboBox(QComboBox* comboBox, Group group)
{
    comboBox->clear();
    if (!InRange(group))
        return;
    for (int i = 0; i < SizeCount; ++i) {
        if (IsValid(group, static_cast<Size>(i)))
            comboBox->addItem(Translate(SizeKeys[static_cast<std::size_t>(i)]), i);
    }
    comboBox->setCurrentIndex(comboBox->findData(static_cast<int>(Size::Px24)));
}

void InitIconSelectionToolButton(QToolButton* toolButton, Group group, Size size)
{
    if (!IsValid(group, size))
        return;
    const CInitIconSelectionToolButton fill{toolButton};
    fill(GroupDirectory(group), SizeName(size));
}

namespace {

// The icons of a built-in folder, sorted by name. The catalogue is compiled
// in and never changes, yet every new editor window listed its folder
// again, a tenth of what the window costs besides its text: each folder is
// listed once (GUI thread only).
QStringList Entries(const QString& directory)
{
    static std::map<QString, QStringList> listed;
    const auto found = listed.find(directory);
    if (found != listed.end())
        return found->second;
    return listed.emplace(directory, QDir(directory).entryList()).first->second;
}

} // namespace

void CInitIconSelectionToolButton::operator()(const QString& groupDirectory,
                                              const QString& sizeName) const
{
    const QString directory = PrefixAction + groupDirectory + SuffixAction + sizeName + DirSeparator;
    const QStringList entries = Entries(directory);
    auto* menu = new QMenu;
    const auto add = [menu, directory](const QString& entry) {
        const QString path = directory + entry;
        // Every window offers the same pictures: an icon built per window
        // would parse its picture again each time a window opens.
        QAction* action = menu->addAction(utils::SharedIcon(path.toStdString()), DisplayName(entry));
        action->setData(path);
    };
    if (!entries.isEmpty()) {
        add(entries.first());
        // Building an icon reads and decodes its picture, up to 215 of them
        // a group: the rest wait until the user first opens the list, so a
        // window opens without reading pictures it may never show.
        QObject::connect(
            menu, &QMenu::aboutToShow, menu,
            [add, rest = entries.mid(1)] {
                for (const QString& entry : rest)
                    add(entry);
            },
            Qt::SingleShotConnection);
    }
    delete m_toolButton->menu();
    // The button does not own its menu: the menu goes with the button, unless
    // a later refill has deleted it first.
    QObject::connect(m_toolButton, &QObject::destroyed, [guard = QPointer<QMenu>(menu)] { delete guard.data(); });
    m_toolButton->setMenu(menu);
    if (!menu->actions().isEmpty())
        m_toolButton->setDefaultAction(menu->actions().first());
}

} // namespace content::icons
