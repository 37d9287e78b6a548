#include "prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace utils {

namespace {

Prompter* g_installed = nullptr;

template <typename T>
T TakeFront(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

Prompter::~Prompter() = default;

QMessageBox::StandardButton Prompter::message(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<QString> Prompter::getText(QWidget* parent, const QString& title,
                                         const QString& label, QLineEdit::EchoMode echo,
                                         const QString& text)
{
    bool ok = false;
    const QString value = QInputDialog::getText(parent, title, label, echo, text, &ok);
    return ok ? std::optional<QString>(value) : std::nullopt;
}

std::optional<QString> Prompter::getItem(QWidget* parent, const QString& title,
                                         const QString& label, const QStringList& items,
                                         int current, bool editable)
{
    bool ok = false;
    const QString value = QInputDialog::getItem(parent, title, label, items, current, editable, &ok);
    return ok ? std::optional<QString>(value) : std::nullopt;
}

std::optional<int> Prompter::getInt(QWidget* parent, const QString& title, const QString& label,
                                    int value, int minimum, int maximum, int step)
{
    bool ok = false;
    const int result = QInputDialog::getInt(parent, title, label, value, minimum, maximum, step, &ok);
    return ok ? std::optional<int>(result) : std::nullopt;
}

QString Prompter::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString Prompter::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString Prompter::getExistingDirectory(QWidget* parent, const QString& caption,
                                       const QString& directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

int Prompter::exec(QDialog& dialog)
{
    return dialog.exec();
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

QMessageBox::StandardButton ScriptedPrompter::message(QWidget*, QMessageBox::Icon icon,
                                                      const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons,
                                                      QMessageBox::StandardButton)
{
    calls.push_back({Kind::Message, icon, title, text});
    // Closing a box without a button answers Escape's button; Cancel stands for it.
    return TakeFront(buttons, QMessageBox::Cancel);
}

std::optional<QString> ScriptedPrompter::getText(QWidget*, const QString& title,
                                                 const QString& label, QLineEdit::EchoMode,
                                                 const QString&)
{
    calls.push_back({Kind::Text, QMessageBox::NoIcon, title, label});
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

QString ScriptedPrompter::getSaveFileName(QWidget*, const QString& caption, const QString&,
                                          const QString& filter)
{
    calls.push_back({Kind::SaveFile, QMessageBox::NoIcon, caption, filter});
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
    const int result = onDialog ? onDialog(dialog) : QDialog::Rejected;
    dialog.setResult(result);
    return result;
}

} // namespace utils
