#pragma once
// Vardun as a program: sets up the keyboard lock, the dialogs the storage error box uses
// and the storage engine, runs the repair on standard input and output, and ends.

namespace restore {

[[noreturn]] void VardunMain();

}  // namespace restore
