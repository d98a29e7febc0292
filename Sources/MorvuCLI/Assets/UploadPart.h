#pragma once
#include "MorvuCLI/Service/UploadPart.h" // IWYU pragma: export
