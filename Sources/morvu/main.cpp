#include "MorvuCLI/Assets/VideoProbe.h"
#include "morvu/Frame/Root.h"

int main(int argc, char** argv) {
    // The tool's own video probes run in processes of this program, which answer here and do nothing else.
    if (auto status = morvu::VideoProbe::answer(argc, argv)) return *status;
    morvu::VideoProbe::probeIn("/proc/self/exe");
    return morvu::Morvu::main(argc, argv);
}
