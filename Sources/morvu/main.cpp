#include "morvu/Frame/Root.h"

int main(int argc, char** argv) { return morvu::Morvu::main(argc, argv); }
