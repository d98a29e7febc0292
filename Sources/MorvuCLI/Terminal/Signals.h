#pragma once
// How the process ends on a signal. SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl-C, a kill, a closed
// terminal, Ctrl-\) still end it as the signal does, so a shell sees the usual status (130, 143,
// 129, 131; SIGQUIT without a core file); first the temporary file of every write in progress and
// every temporary folder are removed, and the terminal's line is left clean when the terminal
// takes the bytes within a moment (output stopped with Ctrl-S never keeps the process alive).
// SIGXFSZ is ignored: a write past the file-size limit then fails with EFBIG like any failed
// write, instead of killing the tool without a word.

namespace morvu::Signals {

// Sets this up, once, at start-up. A signal the process was started with ignored (SIGHUP under
// nohup, SIGINT in a shell's background job) stays ignored.
void install();

} // namespace morvu::Signals
