/*
 * Declares the network settings dialog: a NetworkDialog whose window and layout setup are public
 * virtual slots.
 */
#pragma once

#include "networkdialog.h"

// The console's "Network settings..." dialog.
class NetworkSettingsDialog : public NetworkDialog {
    Q_OBJECT
public:
    explicit NetworkSettingsDialog(QWidget* parent = nullptr);
    ~NetworkSettingsDialog() override;

public slots:
    virtual void initialize();
    virtual void initializeWindow();
    virtual void initializeLayout();
};
