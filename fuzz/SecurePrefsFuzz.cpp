// The tamper-resistant store with its key file: the first byte of the input tells how many of
// the next bytes are the key file, the rest is the store's file. Whatever they hold, opening
// never crashes, and what the store saves afterwards verifies when it opens again.
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "platform/secure_prefs/SecurePrefs.h"

#include <algorithm>

namespace {

std::string validPair() {
    fuzz::clearScratch();
    {
        platform::SecurePrefs prefs(fuzz::scratch());
        prefs.setBool("Achievement_1_j_car", true);
        prefs.setBool("Achievement_2_v_car", true);
        prefs.save();
    }
    const std::string key = fuzz::readFile(fuzz::scratch() + "/secure_prefs.key");
    const std::string db = fuzz::readFile(fuzz::scratch() + "/secure_prefs.db");
    fuzz::clearScratch();
    return std::string(1, static_cast<char>(key.size())) + key + db;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::Log::setStderrEnabled(false);
    fuzz::seedCorpus(*argc, *argv, {validPair()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clearScratch();
    const std::string folder = fuzz::scratch();
    if (size > 0) {
        const std::size_t keySize = std::min<std::size_t>(data[0], size - 1);
        fuzz::writeFile(folder + "/secure_prefs.key", data + 1, keySize);
        fuzz::writeFile(folder + "/secure_prefs.db", data + 1 + keySize, size - 1 - keySize);
    }
    {
        platform::SecurePrefs prefs(folder);
        prefs.hasKey("Achievement_1_j_car");
        prefs.setBool("Achievement_3_n_car", true);
        // A store of a newer version is only read: it saves nothing.
        if (!prefs.save()) return 0;
    }
    platform::SecurePrefs again(folder);
    if (!again.hasKey("Achievement_3_n_car")) fuzz::fail("a saved entry did not verify after a reopen");
    return 0;
}
