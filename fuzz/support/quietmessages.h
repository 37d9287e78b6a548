#pragma once

namespace fuzzsupport {

// Silences Qt's log lines, which a target makes many of and which say nothing
// a finding needs, but lets a fatal message through: that is a failed
// assert, and the report must show which.
void InstallQuietMessageHandler();

}  // namespace fuzzsupport
