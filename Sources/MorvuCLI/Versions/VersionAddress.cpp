/*
 * Builds one version's service path from the stored app ID and version identifier.
 */
#include "MorvuCLI/Versions/VersionAddress.h"

#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu {

std::string VersionAddress::path() const { return VersionsPaths::version(appId, version.versionId); }

} // namespace morvu
