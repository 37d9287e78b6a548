#pragma once

#include <QString>

class QComboBox;
class QToolButton;

// The built-in icon catalogue that editor windows insert into the text, and
// the helpers that fill the icon tool bar's boxes and selection button.
// Documents store the catalogue's resource paths, so its layout is fixed.
namespace content::icons {

enum class Size : int { Px18 = 0, Px24 = 1, Px36 = 2, Px48 = 3 };

enum class Group : int {
    Action = 0,
    Alert,
    Audiovisual,
    Communication,
    Content,
    Device,
    Editor,
    File,
    Hardware,
    Image,
    Maps,
    Navigation,
    Notification,
    Places,
    Social,
    Toggle
};

inline constexpr int GroupCount = 16;
inline constexpr int SizeCount = 4;

inline const QString PrefixAction = QStringLiteral(":/content/icons/default/");
inline const QString SuffixAction = QStringLiteral("/svg/production/");
inline const QString DirSeparator = QStringLiteral("/");

// The text key of a group, also its English text; empty outside the table.
QString GroupKey(Group group);
// The group's directory: its key in lower case.
QString GroupDirectory(Group group);
// "18px", "24px", "36px" or "48px"; empty outside the table.
QString SizeName(Size size);
// Whether the catalogue holds the group in that size.
bool IsValid(Group group, Size size);
// The directory that lists the icons of a valid pair, ending in a separator.
QString IconDirectory(Group group, Size size);
// The menu text of an icon file: without "ic_" and the last nine characters,
// underscores read as spaces.
QString DisplayName(const QString& fileName);

void InitIconGroupComboBox(QComboBox* comboBox);
void InitIconSizeComboBox(QComboBox* comboBox, Group group);
void InitIconSelectionToolButton(QToolButton* toolButton, Group group, Size size);

// Builds the selection button's menu for a group directory and a size name;
// the button keeps the menu and its first action as the default. The other
// icons join the menu when it is first shown.
class CInitIconSelectionToolButton {
public:
    explicit CInitIconSelectionToolButton(QToolButton* toolButton) : m_toolButton(toolButton) {}
    void operator()(const QString& groupDirectory, const QString& sizeName) const;

private:
    QToolButton* m_toolButton;
};

} // namespace content::icons
