#include "MorvuCLI/Core/ZipLibrary.h"

#include "MorvuCLI/Core/RuntimeLibrary.h"

namespace morvu::ZipLibrary {

namespace {

Calls load(std::string_view purpose) {
    RuntimeLibrary library("libzip.so.4", "libzip4", purpose);
    Calls c{};
    library.bind(c.open, "zip_open");
    library.bind(c.discard, "zip_discard");
    library.bind(c.close, "zip_close");
    library.bind(c.count, "zip_get_num_entries");
    library.bind(c.name, "zip_get_name");
    library.bind(c.statInit, "zip_stat_init");
    library.bind(c.stat, "zip_stat_index");
    library.bind(c.openEntry, "zip_fopen_index");
    library.bind(c.read, "zip_fread");
    library.bind(c.closeEntry, "zip_fclose");
    library.bind(c.dirAdd, "zip_dir_add");
    library.bind(c.sourceFile, "zip_source_file");
    library.bind(c.sourceFree, "zip_source_free");
    library.bind(c.fileAdd, "zip_file_add");
    return c;
}

} // namespace

const Calls& calls(std::string_view purpose) {
    // A failed load throws out of the initialisation, so the next caller tries again with its own
    // purpose.
    static const Calls loaded = load(purpose);
    return loaded;
}

} // namespace morvu::ZipLibrary
