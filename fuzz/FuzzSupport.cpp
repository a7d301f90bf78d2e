/*
 * Gives the harnesses their file handling: one scratch folder per process, whole-file reads and
 * writes, corpus seeding, and a way to stop the run. The folder is made by the first call to
 * scratch(), which also registers its removal.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

const std::string& scratch() {
    // Never freed: the exit handler that removes the folder runs after static destructors.
    static const std::string* folder = [] {
        auto* name = new std::string((fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string()) +
                                     "/roadside-fuzz-XXXXXX");
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer.
        if (!mkdtemp(name->data())) fail("cannot make a scratch folder");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(scratch(), ec);
        });
        return name;
    }();
    return *folder;
}

void clearScratch() {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(scratch(), ec)) fs::remove_all(entry.path(), ec);
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void seedCorpus(int argc, char** argv, const std::vector<std::string>& seeds) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::error_code ec;
        // Options, single input files and folders that already hold something are passed over, so
        // an existing corpus is not touched.
        if (arg.empty() || arg[0] == '-' || !fs::is_directory(arg, ec) || !fs::is_empty(arg, ec)) continue;
        for (std::size_t n = 0; n < seeds.size(); ++n) {
            std::ofstream out(arg + "/seed-" + std::to_string(n), std::ios::binary);
            out << seeds[n];
        }
    }
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzz
