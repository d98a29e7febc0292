#pragma once
// libzip's functions the tool calls, loaded by the first archive read or written: only builds
// upload reads one (an .ipa) and only a What's New upload writes one.
#include <string_view>

#include <zip.h>

namespace morvu::ZipLibrary {

struct Calls {
    decltype(&zip_open) open;
    decltype(&zip_discard) discard;
    decltype(&zip_close) close;
    // Reading
    decltype(&zip_get_num_entries) count;
    decltype(&zip_get_name) name;
    decltype(&zip_stat_init) statInit;
    decltype(&zip_stat_index) stat;
    decltype(&zip_fopen_index) openEntry;
    decltype(&zip_fread) read;
    decltype(&zip_fclose) closeEntry;
    // Writing
    decltype(&zip_dir_add) dirAdd;
    decltype(&zip_source_file) sourceFile;
    decltype(&zip_source_free) sourceFree;
    decltype(&zip_file_add) fileAdd;
};

// The calls, loading the library on the first use; `purpose` ("to read an .ipa") words the
// refusal when it can't be loaded (RuntimeLibrary's).
const Calls& calls(std::string_view purpose);

} // namespace morvu::ZipLibrary
