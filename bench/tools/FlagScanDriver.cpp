// Runs the flag-key scan over one folder, as `release check` and `kit flags check` do, and prints
// how many keys it found, so a benchmark can time the whole scan in its own process.
//
//   morvu_flag_scan <folder>
#include <cstdio>

#include "MorvuCLI/Kit/FlagScan.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvu_flag_scan <folder>\n");
        return 2;
    }
    std::printf("%zu\n", morvu::FlagScan::reads(argv[1]).size());
    return 0;
}
