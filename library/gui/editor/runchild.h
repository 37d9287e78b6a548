#pragma once

#include <optional>

#include <QPointer>

#include "prompter.h"

// Runs a dialog whose parent is a text widget. The host may close and delete
// the widget, and the dialog with it, while the dialog runs: a null result
// says so, and nothing of either may be touched afterwards.
// A caller that reads the dialog's answer does so in the reader, which runs
// only while the dialog still exists.
template <typename Dialog, typename Reader>
std::optional<int> RunChild(Dialog* dialog, Reader&& reader)
{
    const QPointer<Dialog> guard(dialog);
    const int result = utils::Prompter::instance().exec(*dialog);
    if (guard.isNull())
        return std::nullopt;
    reader(result, *dialog);
    delete dialog;
    return result;
}

template <typename Dialog>
std::optional<int> RunChild(Dialog* dialog)
{
    return RunChild(dialog, [](int, Dialog&) {});
}
