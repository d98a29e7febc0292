#pragma once
// The update notice after the command, on the console.

namespace morvu::UpdateNotice {

// After the command: a newer release on standard error, when one was heard and is due. It never
// fails the command and never changes its exit code.
void show();

} // namespace morvu::UpdateNotice
