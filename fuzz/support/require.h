#pragma once

namespace fuzzsupport {

// Ends the run as a finding when condition is false, after saying on the
// standard error which check failed: libFuzzer keeps the input, and the
// report says what it broke.
void Require(bool condition, const char* what);

}  // namespace fuzzsupport
