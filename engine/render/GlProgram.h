#pragma once
// A linked GL shader program with cached uniform locations. The sources carry no version line:
// it is added here for the context in use ("300 es" or "330 core").
#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (logged with the compiler's message) when it does not compile or link.
    bool build(const char* name, const std::string& vertex, const std::string& fragment, bool gles);
    void use() const;
    int uniform(const char* name);
    unsigned id() const { return program_; }
    // The context it was made in is gone: forgets the program without deleting it.
    void forget();

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

} // namespace engine
