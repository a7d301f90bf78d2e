#pragma once
// Shared by the fuzz harnesses: a scratch folder in memory (/dev/shm) for the files a harness
// writes, and seed inputs written into an empty corpus folder before a run starts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// This process's scratch folder, made on first use and removed at exit.
const std::string& scratch();
// Empties the scratch folder.
void clearScratch();
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string readFile(const std::string& path);

// Called from LLVMFuzzerInitialize: when the run names a corpus folder that is empty, the
// seeds are written into it first, so a short run starts from real files.
void seedCorpus(int argc, char** argv, const std::vector<std::string>& seeds);

// Stops the run with a message: libFuzzer reports it as a crash with the input.
[[noreturn]] void fail(const std::string& what);

} // namespace fuzz
