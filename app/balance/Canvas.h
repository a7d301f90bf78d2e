#pragma once
// A small CPU painter for the balance run's chart: the quads of a 2D draw list, plain or with
// the UI font's coverage atlas, over a white page, saved as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class DrawList2D;
}

namespace balance {

class Canvas {
public:
    Canvas(int w, int h);
    void draw(const engine::DrawList2D& list);
    bool save(const std::string& path) const;

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

} // namespace balance
