#pragma once

#include "creategroupdialog.h"

// The group dialog for a group that exists: filled with its name and
// description beforehand.
class EditGroupDialog : public CreateGroupDialog {
    Q_OBJECT

public:
    explicit EditGroupDialog(QWidget* parent = nullptr);

    // Shown as given; the getters trim what comes back.
    void setGroupName(const QString& name);
    void setGroupDescription(const QString& description);
};
