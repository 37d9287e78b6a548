#pragma once

#include <array>

#include "opcode.h"

namespace harness {
class WindowHarness;
}

// What the window targets share: the logged-on client they drive from run to
// run, set back to the same start before each run, and the checks that every
// step must pass.
namespace windowscript {

// The minor operations the windows and managers tell apart, in the order the
// handler target's input picks them.
inline constexpr std::array MinorOpcodes = {
    common::DefaultOpcode,         common::NullOpcode,          common::SaveDocumentAndClose,
    common::CopyDocument,          common::DisplayDocumentRevision, common::BrowseDocumentKeys,
    common::BrowseFolderKeys,      common::MoveDocument,        common::MoveFolder,
    common::OpenDocumentKeyAction, common::OpenDocumentKeyring, common::OpenDocumentAction,
    common::OpenFolderKey,         common::OpenFolderKeyring,   common::OpenFolder,
    common::OpenGroupKey,          common::OpenUser,            common::RedescribeDocument,
    common::RedescribeFolder,      common::RenameDocument,      common::RenameFolder,
    common::RestoreDocument,       common::SelectDocumentRevisions,
};

// Stops the run with the reason when the condition does not hold.
void Require(bool condition, const char* reason);

// The demo store and the session user's record as at log-on, the prompter's
// queues empty, every window but the console gone; logs on again when a
// reply of the last run ended the session.
void StartRun(harness::WindowHarness& client);

// The windows open and shown, the console included.
int OpenWindowCount();

// The client of the process, made on first use: the offscreen application,
// the zone table, a one-word dictionary and the harness, which is deleted
// with its console and server when the process ends while Qt's globals are
// still there (a window destroyed after them crashes).
harness::WindowHarness& Client();

// Every window but the console deleted, not closed: an editor with unsaved
// text would ask. A run ends with it too, so that the process never leaves
// windows for the application's own end, when Qt's globals may be gone.
void CloseWindows();

// Delivers what the step left posted: deferred deletes and queued calls.
void Settle();

// The state in which a user can take the next step: no modal dialog or
// wizard left open, no wait cursor left set, every window enabled, the
// console still there.
void RequireReadyForTheNextStep(harness::WindowHarness& client);

}  // namespace windowscript
