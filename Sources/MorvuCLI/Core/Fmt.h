#pragma once
// fmt, compiled from its headers into the few files that format with it, so that the tool never
// calls into libfmt.so and the linker (--as-needed) leaves it out: it was one more library for the
// dynamic loader to open and resolve at every start, and it kept libstdc++.so loaded too. Include
// this, never <fmt/format.h> itself, so that every user compiles fmt the same way.
#define FMT_HEADER_ONLY
#include <fmt/format.h>
