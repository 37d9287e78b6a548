#include "prompter.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QWizard>

#include "linguist.h"
#include "utils.h"
#include "windowplacement.h"

namespace utils {

namespace {

Prompter* g_installed = nullptr;

template <typename T>
T TakeFront(std::deque<T>& queue, T fallback)
{
    // The answer goes through the fallback, not a new local: GCC's optimiser
    // otherwise takes an optional QString moved into a fresh object for one
    // that may be read before it is set.
    if (!queue.empty()) {
        fallback = std::move(queue.front());
        queue.pop_front();
    }
    return fallback;
}

// An input dialog whose buttons read as the catalogue says, not as the
// toolkit's own texts do.
QInputDialog* NewInputDialog(QWidget* parent, const QString& title, const QString& label)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setOkButtonText(Linguist::tr("Ok"));
    dialog->setCancelButtonText(Linguist::tr("Cancel"));
    // Wide enough for the whole title beside the title bar's icon and
    // buttons: left to its contents the dialog cuts it short.
    // The dialog takes its size from its layout, so the label asks for it.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int titleBar = TitleBarHeight(*dialog);
    if (auto* labelWidget = dialog->findChild<QLabel*>())
        labelWidget->setMinimumWidth(metrics.horizontalAdvance(title) + 6 * titleBar);
    return dialog;
}

// Runs the dialog and reads the answer when it was accepted. The dialog is
// on the heap: its parent may close and delete it while it runs.
template <typename Read>
auto RunInputDialog(QInputDialog* dialog, Read read) -> std::optional<decltype(read(*dialog))>
{
    const QPointer<QInputDialog> guard(dialog);
    const int result = dialog->exec();
    if (guard.isNull())
        return std::nullopt;
    std::optional<decltype(read(*dialog))> value;
    if (result == QDialog::Accepted)
        value = read(*dialog);
    delete dialog;
    return value;
}

void PrintIntoPdf(QPrinter& printer, const ScriptedPrompter::PrintAnswer& answer)
{
    printer.setOutputFileName(answer.pdfFile);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPrintRange(answer.selectionOnly ? QPrinter::Selection : QPrinter::AllPages);
}

QString TitleOrDefault(const QWidget* parent, const QString& title)
{
    return title.isEmpty() ? BoxTitle(parent) : title;
}

QMessageBox::StandardButton RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                   const QString& text, Qt::TextFormat format,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, TitleOrDefault(parent, title), QString(), buttons, parent);
    // The format first: the toolkit would otherwise guess it from the text.
    box.setTextFormat(format);
    box.setText(text);
    box.setDefaultButton(defaultButton);
    // What a box says (an address, a file name, a code) may be needed
    // elsewhere: it can be selected and copied.
    box.setTextInteractionFlags(box.textInteractionFlags() | Qt::TextSelectableByMouse);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QDialogButtonBox::ButtonRole RoleOf(QPushButton* button)
{
    const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
    return box != nullptr ? box->buttonRole(button) : QDialogButtonBox::InvalidRole;
}

bool Rejects(QPushButton* button)
{
    const QDialogButtonBox::ButtonRole role = RoleOf(button);
    return role == QDialogButtonBox::RejectRole
        || (role == QDialogButtonBox::InvalidRole && button->text() == Linguist::tr("Cancel"));
}

bool Accepts(QPushButton* button)
{
    const QDialogButtonBox::ButtonRole role = RoleOf(button);
    return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole
        || (role == QDialogButtonBox::InvalidRole && button->text() == Linguist::tr("Ok"));
}

// Enter accepts a dialog wherever the focus is and never throws away what
// was typed into it. A button made the default before it was put into its
// dialog is not the dialog's default: the first button that took the focus
// (Cancel, after a few Tabs) would become it for good. So the accepting
// button is made the default again here, and a rejecting button never
// takes the default with the focus (Space and Escape still press it).
void KeepEnterOnAccept(QDialog& dialog)
{
    // A message box holds no input, and its caller names its default.
    if (qobject_cast<QMessageBox*>(&dialog) != nullptr)
        return;
    QPushButton* chosen = nullptr;
    QPushButton* accepting = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->window() != &dialog)
            continue;
        if (Rejects(button)) {
            button->setAutoDefault(false);
            button->setDefault(false);
            continue;
        }
        if (chosen == nullptr && button->isDefault())
            chosen = button;
        if (accepting == nullptr && Accepts(button))
            accepting = button;
    }
    QPushButton* main = chosen != nullptr ? chosen : accepting;
    if (main == nullptr)
        return;
    main->setDefault(false);
    main->setDefault(true);
}

} // namespace

QString BoxTitle(const QWidget* parent)
{
    // A box without a title would show the program's file name instead.
    const QWidget* window = parent != nullptr ? parent->window() : nullptr;
    if (window != nullptr && !window->windowTitle().isEmpty())
        return window->windowTitle();
    return QGuiApplication::applicationDisplayName();
}

Prompter::~Prompter() = default;

QMessageBox::StandardButton Prompter::message(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return RunBox(parent, icon, title, text, Qt::PlainText, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::markupMessage(QWidget* parent, QMessageBox::Icon icon,
                                                    const QString& title, const QString& markup,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return RunBox(parent, icon, title, markup, Qt::RichText, buttons, defaultButton);
}

std::optional<QString> Prompter::getText(QWidget* parent, const QString& title,
                                         const QString& label, QLineEdit::EchoMode echo,
                                         const QString& text)
{
    QInputDialog* dialog = NewInputDialog(parent, title, label);
    dialog->setTextEchoMode(echo);
    dialog->setTextValue(text);
    return RunInputDialog(dialog, [](const QInputDialog& d) { return d.textValue(); });
}

std::optional<QString> Prompter::getItem(QWidget* parent, const QString& title,
                                         const QString& label, const QStringList& items,
                                         int current, bool editable)
{
    QInputDialog* dialog = NewInputDialog(parent, title, label);
    dialog->setComboBoxItems(items);
    dialog->setTextValue(items.value(current));
    dialog->setComboBoxEditable(editable);
    return RunInputDialog(dialog, [](const QInputDialog& d) { return d.textValue(); });
}

std::optional<int> Prompter::getInt(QWidget* parent, const QString& title, const QString& label,
                                    int value, int minimum, int maximum, int step)
{
    QInputDialog* dialog = NewInputDialog(parent, title, label);
    dialog->setIntRange(minimum, maximum);
    dialog->setIntValue(value);
    dialog->setIntStep(step);
    return RunInputDialog(dialog, [](const QInputDialog& d) { return d.intValue(); });
}

QString Prompter::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString Prompter::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The file is named as it will be written, so that the dialog asks
    // about the right file before it is replaced.
    dialog.setDefaultSuffix(FilterSuffix(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString Prompter::getExistingDirectory(QWidget* parent, const QString& caption,
                                       const QString& directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

int Prompter::exec(QDialog& dialog)
{
    FitToScreen(dialog);
    KeepEnterOnAccept(dialog);
    return dialog.exec();
}

int Prompter::exec(QWizard& wizard)
{
    FitToScreen(wizard);
    return wizard.exec();
}

int Prompter::exec(QPrintDialog& dialog)
{
    return dialog.exec();
}

int Prompter::exec(QPrintPreviewDialog& dialog)
{
    return dialog.exec();
}

bool Prompter::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

Prompter& Prompter::instance()
{
    static Prompter toolkit;
    return g_installed != nullptr ? *g_installed : toolkit;
}

Prompter* Prompter::install(Prompter* prompter)
{
    Prompter* previous = g_installed;
    g_installed = prompter;
    return previous;
}

QMessageBox::StandardButton Prompter::information(QWidget* parent, const QString& title,
                                                  const QString& text)
{
    return instance().message(parent, QMessageBox::Information, title, text, QMessageBox::Ok,
                              QMessageBox::Ok);
}

QMessageBox::StandardButton Prompter::warning(QWidget* parent, const QString& title,
                                              const QString& text)
{
    return instance().message(parent, QMessageBox::Warning, title, text, QMessageBox::Ok,
                              QMessageBox::Ok);
}

QMessageBox::StandardButton Prompter::critical(QWidget* parent, const QString& title,
                                               const QString& text)
{
    return instance().message(parent, QMessageBox::Critical, title, text, QMessageBox::Ok,
                              QMessageBox::Ok);
}

QMessageBox::StandardButton Prompter::question(QWidget* parent, const QString& title,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return instance().message(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

ScriptedPrompter::ScriptedPrompter()
    : m_previous(Prompter::install(this))
{
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::install(m_previous);
}

std::vector<ScriptedPrompter::Call> ScriptedPrompter::messages() const
{
    std::vector<Call> found;
    for (const Call& call : calls) {
        if (call.kind == Kind::Message)
            found.push_back(call);
    }
    return found;
}

QMessageBox::StandardButton ScriptedPrompter::message(QWidget* parent, QMessageBox::Icon icon,
                                                      const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons,
                                                      QMessageBox::StandardButton defaultButton)
{
    calls.push_back({Kind::Message, icon, TitleOrDefault(parent, title), text, parent, defaultButton});
    // Closing a box without a button answers Escape's button; Cancel stands for it.
    return TakeFront(buttons, QMessageBox::Cancel);
}

QMessageBox::StandardButton ScriptedPrompter::markupMessage(QWidget* parent, QMessageBox::Icon icon,
                                                            const QString& title, const QString& markup,
                                                            QMessageBox::StandardButtons offered,
                                                            QMessageBox::StandardButton preferred)
{
    return message(parent, icon, title, markup, offered, preferred);
}

std::optional<QString> ScriptedPrompter::getText(QWidget* parent, const QString& title,
                                                 const QString& label, QLineEdit::EchoMode,
                                                 const QString& text)
{
    calls.push_back({Kind::Text, QMessageBox::NoIcon, title, label, parent, QMessageBox::NoButton, text});
    return TakeFront(texts, std::optional<QString>());
}

std::optional<QString> ScriptedPrompter::getItem(QWidget*, const QString& title,
                                                 const QString& label, const QStringList&, int,
                                                 bool)
{
    calls.push_back({Kind::Item, QMessageBox::NoIcon, title, label});
    return TakeFront(texts, std::optional<QString>());
}

std::optional<int> ScriptedPrompter::getInt(QWidget*, const QString& title, const QString& label,
                                            int, int, int, int)
{
    calls.push_back({Kind::Int, QMessageBox::NoIcon, title, label});
    return TakeFront(numbers, std::optional<int>());
}

QString ScriptedPrompter::getOpenFileName(QWidget*, const QString& caption, const QString&,
                                          const QString& filter)
{
    calls.push_back({Kind::OpenFile, QMessageBox::NoIcon, caption, filter});
    return TakeFront(fileNames, QString());
}

QString ScriptedPrompter::getSaveFileName(QWidget*, const QString& caption, const QString& directory,
                                          const QString& filter)
{
    calls.push_back({Kind::SaveFile, QMessageBox::NoIcon, caption, filter});
    saveDirectories.push_back(directory);
    return TakeFront(fileNames, QString());
}

QString ScriptedPrompter::getExistingDirectory(QWidget*, const QString& caption, const QString&)
{
    calls.push_back({Kind::Directory, QMessageBox::NoIcon, caption, {}});
    return TakeFront(fileNames, QString());
}

int ScriptedPrompter::exec(QDialog& dialog)
{
    calls.push_back({Kind::Dialog, QMessageBox::NoIcon, dialog.windowTitle(), {}});
    KeepEnterOnAccept(dialog);
    const int result = onDialog ? onDialog(dialog) : QDialog::Rejected;
    dialog.setResult(result);
    return result;
}

int ScriptedPrompter::exec(QWizard& wizard)
{
    calls.push_back({Kind::Wizard, QMessageBox::NoIcon, wizard.windowTitle(), {}});
    // Showing the wizard would start it at its first page.
    wizard.restart();
    const int result = onWizard ? onWizard(wizard) : QDialog::Rejected;
    wizard.setResult(result);
    return result;
}

int ScriptedPrompter::exec(QPrintDialog& dialog)
{
    const bool offersSelection = dialog.testOption(QAbstractPrintDialog::PrintSelection);
    calls.push_back({Kind::Print, QMessageBox::NoIcon, dialog.windowTitle(),
                     offersSelection ? QStringLiteral("selection") : QString()});
    const PrintAnswer answer = TakeFront(printAnswers, PrintAnswer{});
    const int result = answer.pdfFile.isNull() ? QDialog::Rejected : QDialog::Accepted;
    if (result == QDialog::Accepted)
        PrintIntoPdf(*dialog.printer(), answer);
    dialog.setResult(result);
    return result;
}

int ScriptedPrompter::exec(QPrintPreviewDialog& dialog)
{
    calls.push_back({Kind::PrintPreview, QMessageBox::NoIcon, dialog.windowTitle(), {}});
    const PrintAnswer answer = TakeFront(printAnswers, PrintAnswer{});
    const int result = answer.pdfFile.isNull() ? QDialog::Rejected : QDialog::Accepted;
    if (result == QDialog::Accepted) {
        // Printing from the preview paints the pages once more, onto the printer.
        PrintIntoPdf(*dialog.printer(), answer);
        emit dialog.paintRequested(dialog.printer());
    }
    dialog.setResult(result);
    return result;
}

bool ScriptedPrompter::openUrl(const QUrl& url)
{
    calls.push_back({Kind::Url, QMessageBox::NoIcon, {}, url.toString()});
    return browserOpens;
}

} // namespace utils
