#pragma once
// How the process ends on a signal. SIGINT, SIGTERM and SIGHUP (Ctrl-C, a kill, a closed
// terminal) still end it as the signal does, so a shell sees the usual status (130, 143, 129);
// first the temporary file of every write in progress is removed and the terminal's line is left
// clean. SIGXFSZ is ignored: a write past the file-size limit then fails with EFBIG like any
// failed write, instead of killing the tool without a word.

namespace morvu::Signals {

// Sets this up, once, at start-up. A signal the process was started with ignored (SIGHUP under
// nohup, SIGINT in a shell's background job) stays ignored.
void install();

} // namespace morvu::Signals
