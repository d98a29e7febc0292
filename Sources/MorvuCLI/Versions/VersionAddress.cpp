#include "MorvuCLI/Versions/VersionAddress.h"

#include "MorvuCLI/Versions/ListingFetch.h"

namespace morvu {

std::string VersionAddress::path() const { return versionPath(appId, version); }

} // namespace morvu
