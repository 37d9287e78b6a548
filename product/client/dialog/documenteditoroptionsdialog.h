#pragma once

#include <array>

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QRadioButton;

// Chooses how the document editor window arranges its three tool bars and
// two dock widgets when it opens: shown or not, in which area, and whether a
// tool bar starts a new row. The choices are stored only on Save; the window
// reads the same keys with the same defaults when it lays itself out.
class DocumentEditorOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // The controls of one tool bar or dock widget; a control the item does
    // not have is null (the revision history has no display check, no dock
    // widget has a break check).
    struct Controls {
        QCheckBox* display = nullptr;
        QRadioButton* left = nullptr;
        QRadioButton* right = nullptr;
        QRadioButton* top = nullptr;
        QRadioButton* bottom = nullptr;
        QCheckBox* toolBarBreak = nullptr;
    };

    // Standard, formatting and icon tool bars, URL attachments and revision
    // history dock widgets.
    static constexpr std::size_t ItemCount = 5;

    explicit DocumentEditorOptionsDialog(QWidget* parent);

    const Controls& getControls(std::size_t item) const { return m_controls.at(item); }
    QDialogButtonBox* getButtonBox() const { return m_buttonBox; }

    QGridLayout* getLayout();

public slots:
    void accepted();
    void rejected();
    void clicked(QAbstractButton* button);

private:
    void initDisplayOptions();
    void initAreaOptions();
    void initBreakOptions();
    void saveDisplayOptions();
    void saveAreaOptions();
    void saveBreakOptions();
    void reset();

    std::array<Controls, ItemCount> m_controls;
    QDialogButtonBox* m_buttonBox;
};
