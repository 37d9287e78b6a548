#pragma once

namespace fuzzsupport {

// Resets the spell checker onto a dictionary of one word in in-memory files,
// so that a fresh checker costs next to nothing and no file is left behind.
void ResetToSmallDictionary();

}  // namespace fuzzsupport
