/*
 * Lays out one horizontal row per strategy on a shared km axis and saves the picture through
 * Canvas. Each row stacks a bar from the lowest to the highest km, a dot for every run and a
 * marker at the median, with a line of medians beneath. All shapes and text are first collected in
 * one draw list in pixel coordinates with y growing upwards, and the canvas draws that list at the
 * end.
 */
#include "app/balance/StrategyChart.h"

#include "app/balance/Canvas.h"

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"

#include <algorithm>
#include <fmt/format.h>

namespace balance {

namespace {

// Takes the list by value, so sorting leaves the caller's order alone. An even count averages the
// two middle values: 10, 20, 30, 40 gives 25. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

} // namespace

bool writeStrategyChart(const std::vector<std::vector<RunResult>>& byStrategy, double maxKm, const std::string& path) {
    const int w = 1600, rowH = 170, top = 120, left = 250, right = 80, bottom = 90;
    const int h = top + rowH * static_cast<int>(byStrategy.size()) + bottom;
    const float plotW = static_cast<float>(w - left - right);
    // Clamped, so a run past maxKm sits on the right edge. With maxKm 100, 50 km lands at 250 +
    // 0.5 * 1270 = 885.
    auto xOf = [&](double km) { return static_cast<float>(left) + static_cast<float>(std::clamp(km / maxKm, 0.0, 1.0)) * plotW; };
    engine::Font& font = engine::Font::ui();
    engine::DrawList2D list;
    const glm::vec4 ink(0.15f, 0.15f, 0.18f, 1.0f), grid(0.85f, 0.86f, 0.88f, 1.0f), range(0.75f, 0.84f, 0.93f, 1.0f);
    const glm::vec4 dot(0.22f, 0.5f, 0.75f, 1.0f), mid(0.85f, 0.45f, 0.15f, 1.0f);
    // Read from the first strategy alone, so the heading holds only if every strategy ran the same
    // number of seeds.
    const std::size_t seeds = byStrategy.empty() ? 0 : byStrategy.front().size();
    font.draw(list, fmt::format("km reached, {} seeds a strategy (dots), range and median", seeds), {40.0f, static_cast<float>(h - 70)}, 36.0f, ink);
    const float plotTop = static_cast<float>(h - top), plotBottom = static_cast<float>(bottom);
    // The small slack keeps the last grid line when maxKm falls a hair short of a multiple of 25.
    for (double km = 0.0; km <= maxKm + 1e-6; km += 25.0) {
        const float x = xOf(km);
        list.rect({x - 1.0f, plotBottom}, {x + 1.0f, plotTop}, grid);
        const std::string label = fmt::format("{:.0f}", km);
        font.draw(list, label, {x - font.measure(label, 24.0f).x * 0.5f, plotBottom - 36.0f}, 24.0f, ink);
    }
    for (std::size_t s = 0; s < byStrategy.size(); ++s) {
        const std::vector<RunResult>& runs = byStrategy[s];
        // Leaves the row's space blank, as rows are placed by index. It also protects the
        // minmax_element results and runs.front() below, which need at least one run.
        if (runs.empty()) continue;
        // The row's lower edge. With three strategies h is 720 and plotTop 600, so the first row
        // spans 430 to 600.
        const float y = plotTop - static_cast<float>(rowH) * static_cast<float>(s + 1);
        const float cy = y + static_cast<float>(rowH) * 0.55f;
        std::vector<double> km, found, burnt, water, drunk;
        for (const RunResult& r : runs) {
            km.push_back(r.km);
            found.push_back(r.litresFound);
            burnt.push_back(r.litresBurnt);
            water.push_back(r.waterFound);
            drunk.push_back(r.waterDrunk);
        }
        const auto [lo, hi] = std::minmax_element(km.begin(), km.end());
        list.rect({xOf(*lo) - 4.0f, cy - 16.0f}, {xOf(*hi) + 4.0f, cy + 16.0f}, range, 8.0f);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Seeds that reached about the same km spread up and down, alternately.
            int same = 0;
            for (std::size_t j = 0; j < i; ++j) same += std::abs(xOf(km[j]) - xOf(km[i])) < 12.0f ? 1 : 0;
            // With 0, 1, 2, 3, 4 earlier dots closer than 12 pixels the offset is 0, +10, -10,
            // +20, -20.
            const float step = static_cast<float>((same + 1) / 2) * (same % 2 ? 10.0f : -10.0f);
            const float x = xOf(km[i]), yy = cy + step;
            list.rect({x - 5.0f, yy - 5.0f}, {x + 5.0f, yy + 5.0f}, dot, 5.0f);
        }
        const float m = xOf(median(km));
        list.rect({m - 3.0f, cy - 26.0f}, {m + 3.0f, cy + 26.0f}, mid);
        font.draw(list, strategyName(runs.front().strategy), {40.0f, cy - 10.0f}, 30.0f, ink);
        // Each figure is the median of its own list, so the five need not come from the same run.
        font.draw(list,
                  fmt::format("median {:.0f} km; fuel found {:.0f} l, burnt {:.0f} l; water found {:.0f}, drunk {:.0f}", median(km),
                              median(found), median(burnt), median(water), median(drunk)),
                  {static_cast<float>(left), y + 14.0f}, 22.0f, ink);
    }
    Canvas canvas(w, h);
    canvas.draw(list);
    return canvas.save(path);
}

} // namespace balance
