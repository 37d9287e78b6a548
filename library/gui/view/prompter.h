#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;
class QPrintDialog;
class QPrintPreviewDialog;
class QUrl;
class QWidget;
class QWizard;

namespace utils {

// The title of a box a window shows when nothing more telling names it: the
// window's own title, or the application's display name where there is no
// window or it has no title.
QString BoxTitle(const QWidget* parent);

// Every modal question a window asks goes through here: message boxes,
// input dialogs, file dialogs, printing, the desktop browser, wizards and the
// window's own modal dialogs. Tests install a replacement and answer without
// a user.
class Prompter {
public:
    virtual ~Prompter();

    // The text is shown as typed, never as markup: it may quote a name or a
    // description another user wrote. A box given no title carries
    // BoxTitle(parent).
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton);
    // The text is the catalogue's own markup (a list, a link) with nothing
    // another user wrote in it.
    virtual QMessageBox::StandardButton markupMessage(QWidget* parent, QMessageBox::Icon icon,
                                                      const QString& title, const QString& markup,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton);
    // No value when the user cancelled.
    virtual std::optional<QString> getText(QWidget* parent, const QString& title,
                                           const QString& label, QLineEdit::EchoMode echo,
                                           const QString& text);
    virtual std::optional<QString> getItem(QWidget* parent, const QString& title,
                                           const QString& label, const QStringList& items,
                                           int current, bool editable);
    virtual std::optional<int> getInt(QWidget* parent, const QString& title, const QString& label,
                                      int value, int minimum, int maximum, int step);
    // A null string when the user cancelled.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter);
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter);
    virtual QString getExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& directory);
    // Runs a modal dialog and gives its result code.
    virtual int exec(QDialog& dialog);
    virtual int exec(QWizard& wizard);
    // Accepted: the user chose to print, and the dialog's printer is set up.
    virtual int exec(QPrintDialog& dialog);
    // Accepted: the user printed from the preview, which has then painted its
    // pages onto the dialog's printer.
    virtual int exec(QPrintPreviewDialog& dialog);
    // Opens a web address in the desktop's browser; false when none opened.
    virtual bool openUrl(const QUrl& url);

    // The prompter in use; the toolkit's own dialogs unless one was installed.
    static Prompter& instance();
    // Installs a prompter (null: the toolkit's again) and returns the one it replaces.
    static Prompter* install(Prompter* prompter);

    // Shorthands for the common boxes, each with one OK button unless told.
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title,
                                                   const QString& text);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title,
                                               const QString& text);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title,
                                                const QString& text);
    static QMessageBox::StandardButton question(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};

// A prompter for tests: installed while it lives, it records every question
// and answers from queues filled beforehand (an empty queue answers as a
// user who cancels would).
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Message, Text, Item, Int, OpenFile, SaveFile, Directory, Dialog, Wizard, Print,
                      PrintPreview, Url };

    struct Call {
        Kind kind;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        // The window a message box stands over: a reply is told only in
        // the window that asked.
        QPointer<QWidget> parent = nullptr;
        // The button a message box would press on Enter.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // What a text input offered when it opened.
        QString value{};
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    // Recorded as a message: a test sees the same call whatever the format.
    QMessageBox::StandardButton markupMessage(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& title, const QString& markup,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) override;
    std::optional<QString> getText(QWidget* parent, const QString& title, const QString& label,
                                   QLineEdit::EchoMode echo, const QString& text) override;
    std::optional<QString> getItem(QWidget* parent, const QString& title, const QString& label,
                                   const QStringList& items, int current, bool editable) override;
    std::optional<int> getInt(QWidget* parent, const QString& title, const QString& label,
                              int value, int minimum, int maximum, int step) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                            const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                            const QString& filter) override;
    QString getExistingDirectory(QWidget* parent, const QString& caption,
                                 const QString& directory) override;
    int exec(QDialog& dialog) override;
    int exec(QWizard& wizard) override;
    int exec(QPrintDialog& dialog) override;
    int exec(QPrintPreviewDialog& dialog) override;
    bool openUrl(const QUrl& url) override;

    // How the user answers a print dialog or a print preview: print into
    // this PDF file (a null name cancels), all pages or only the selection.
    struct PrintAnswer {
        QString pdfFile;
        bool selectionOnly = false;
    };

    std::deque<QMessageBox::StandardButton> buttons;
    std::deque<std::optional<QString>> texts;
    std::deque<std::optional<int>> numbers;
    std::deque<QString> fileNames;
    // Answers each modal dialog: may fill it in, and gives its result code.
    std::function<int(QDialog&)> onDialog;
    // Answers each wizard, shown at its first page: may fill in pages and
    // step on, and gives its result code.
    std::function<int(QWizard&)> onWizard;
    std::deque<PrintAnswer> printAnswers;
    // Whether the desktop has a browser that opens what it is given.
    bool browserOpens = true;
    // For a print dialog the text is "selection" when the dialog offered to
    // print only the selection; for a web address the text is the address.
    std::vector<Call> calls;
    // The message boxes among the calls, in order.
    std::vector<Call> messages() const;
    // Where each save dialog started, in order.
    std::vector<QString> saveDirectories;

private:
    Prompter* m_previous;
};

} // namespace utils
