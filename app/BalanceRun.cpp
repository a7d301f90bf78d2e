// The balance run: simulated players in the real game scene, headless, 10 seeds for each of three
// strategies (careless, typical, thorough), each run to death of thirst, a dry tank with no fuel
// within 2 km on foot, or 200 km. Also the walk to a drivable car at the start, what the roadside
// gives per km, and what the run costs for 20, 80 and 320 km. Every run is a child process of its
// own, several at a time. Writes docs/balance.md and the chart docs/balance.png.
#include "app/balance/ChildRuns.h"
#include "app/balance/StrategyChart.h"

#include "content/scenes/WorldPopulation.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using balance::End;
using balance::RunResult;
using balance::Strategy;

// Takes its list by value because it sorts it; the caller's order stays as it was. An odd count
// gives the middle value, an even one the mean of the two in the middle: for 10 runs, indices 4
// and 5 after sorting. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// "62 (41 to 118)"
template <class F>
std::string spread(const std::vector<RunResult>& runs, F of, const char* format = "{:.0f}") {
    // Needs at least one run, since the lowest and highest are dereferenced. The format is used
    // three times over, so "{:.1f}" becomes "{:.1f} ({:.1f} to {:.1f})"; as that string is put
    // together at run time, fmt has to be told so with fmt::runtime.
    std::vector<double> v;
    for (const RunResult& r : runs) v.push_back(of(r));
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return fmt::format(fmt::runtime(std::string(format) + " (" + format + " to " + format + ")"), median(v), *lo, *hi);
}

std::string ends(const std::vector<RunResult>& runs) {
    // The map sorts by the name of the cause, so the list reads in the same order for every
    // strategy, whichever cause is the most frequent. A cause that no run had is left out rather
    // than shown with 0.
    std::map<std::string, int> n;
    for (const RunResult& r : runs) ++n[balance::endName(r.end)];
    std::string out;
    for (const auto& [cause, count] : n) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", cause, count);
    return out;
}

std::string strategyTable(const std::vector<std::vector<RunResult>>& byStrategy) {
    std::string t = "| strategy | km reached | ends | fuel found (l) | fuel burnt (l) | found / burnt | water found | water drunk | stops | hours played |\n"
                    "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
    // One row a strategy, in the order of the outer list. Each inner list must hold a run, as its
    // first one names the row. The found / burnt column takes the ratio run by run before the
    // median, and a run that burnt nothing counts as 0 instead of dividing by zero.
    for (const std::vector<RunResult>& runs : byStrategy)
        t += fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} | {} | {} |\n", balance::strategyName(runs.front().strategy),
                         spread(runs, [](const RunResult& r) { return r.km; }, "{:.1f}"), ends(runs),
                         spread(runs, [](const RunResult& r) { return r.litresFound; }),
                         spread(runs, [](const RunResult& r) { return r.litresBurnt; }),
                         spread(runs, [](const RunResult& r) { return r.litresBurnt > 0 ? r.litresFound / r.litresBurnt : 0.0; }, "{:.2f}"),
                         spread(runs, [](const RunResult& r) { return r.waterFound; }),
                         spread(runs, [](const RunResult& r) { return r.waterDrunk; }),
                         spread(runs, [](const RunResult& r) { return static_cast<double>(r.stops); }),
                         spread(runs, [](const RunResult& r) { return r.gameSeconds / 3600.0; }, "{:.1f}"));
    return t;
}

std::string seedTable(const std::vector<std::vector<RunResult>>& byStrategy) {
    // The header and its alignment rule grow side by side, two columns for each strategy, so they
    // always agree: three strategies make 1 + 6 = 7 columns.
    std::string t = "| seed |", rule = "|---:|";
    for (const std::vector<RunResult>& runs : byStrategy) {
        t += fmt::format(" {} km | ends |", balance::strategyName(runs.front().strategy));
        rule += "---:|---|";
    }
    t += "\n" + rule + "\n";
    // Joins the strategies by position, not by seed: row i prints the seed of the first strategy
    // and takes runs[i] from each. The lists must therefore be equally long and sorted by seed,
    // which main() sees to before it calls this.
    for (std::size_t i = 0; i < byStrategy.front().size(); ++i) {
        t += fmt::format("| {} |", byStrategy.front()[i].seed);
        for (const std::vector<RunResult>& runs : byStrategy) t += fmt::format(" {:.1f} | {} |", runs[i].km, balance::endName(runs[i].end));
        t += "\n";
    }
    return t;
}

std::string startTable(const std::vector<RunResult>& runs) {
    std::string t = "| seed | walk to a drivable car (m) | nearest engine (m) | nearest wheel (m) | nearest canister (m) | nearest water (m) |\n"
                    "|---:|---:|---:|---:|---:|---:|\n";
    // A distance above 1e8 m stands for a kind that was not there at all, and is printed as "none"
    // instead of a figure.
    auto m = [](double d) { return d > 1e8 ? std::string("none") : fmt::format("{:.0f}", d); };
    std::vector<double> walks;
    for (const RunResult& r : runs) {
        t += fmt::format("| {} | {:.0f} | {} | {} | {} | {} |\n", r.seed, r.walkToCar, m(r.nearestEngine), m(r.nearestWheel), m(r.nearestCan),
                         m(r.nearestWater));
        walks.push_back(r.walkToCar);
    }
    t += fmt::format("\nMedian walk to a drivable car: {:.0f} m.\n", median(walks));
    return t;
}

// Each goal of the pacing with the figure this run measured for it.
std::string goalTable(const std::vector<std::vector<RunResult>>& byStrategy, const RunResult& roadside, double wall) {
    // Expects byStrategy in the order careless, typical, thorough, with at least one run in each.
    // Every row works out its own verdict from the unrounded values, so a figure printed as 30.0
    // can still be a "yes" for a limit of under 30.
    std::string t = "| goal | measured | met |\n|---|---|---|\n";
    auto row = [&](const std::string& goal, const std::string& figure, bool met) {
        t += fmt::format("| {} | {} | {} |\n", goal, figure, met ? "yes" : "no");
    };
    auto values = [](const std::vector<RunResult>& runs, auto of) {
        std::vector<double> v;
        for (const RunResult& r : runs) v.push_back(of(r));
        return v;
    };
    const auto km = [](const RunResult& r) { return r.km; };
    const std::vector<double> careless = values(byStrategy[0], km), typical = values(byStrategy[1], km),
                              thorough = values(byStrategy[2], km);
    const auto [cLo, cHi] = std::minmax_element(careless.begin(), careless.end());
    // One run with another end is enough to fail the goal, however short it was. The distance is
    // likewise judged by the longest run, not by the median.
    bool carelessEnds = true;
    for (const RunResult& r : byStrategy[0]) carelessEnds = carelessEnds && (r.end == End::Fuel || r.end == End::Thirst);
    row("careless ends within its first tank (under 30 km) from fuel or thirst",
        fmt::format("{:.1f} to {:.1f} km; {}", *cLo, *cHi, ends(byStrategy[0])), *cHi < 30.0 && carelessEnds);
    const auto [tLo, tHi] = std::minmax_element(typical.begin(), typical.end());
    row("typical reaches 40 to 150 km", fmt::format("{:.1f} to {:.1f} km", *tLo, *tHi), *tLo >= 40.0 && *tHi <= 150.0);
    const double tMid = median(typical);
    row("typical median 60 to 100 km", fmt::format("{:.1f} km", tMid), tMid >= 60.0 && tMid <= 100.0);
    // The small tolerance counts a run that stopped a rounding error short of 200 km as a full
    // one.
    const int full = static_cast<int>(std::count_if(thorough.begin(), thorough.end(), [](double k) { return k >= 200.0 - 1e-6; }));
    // Both sides are scaled to compare whole numbers, so the share of 8 in 10 holds for other seed
    // counts too: of 5 seeds 4 are needed (40 against 40), of 12 seeds 10 (100 against 96, where 9
    // would give 90).
    row("thorough reaches 200 km in at least 8 of 10 seeds", fmt::format("{} of {}", full, thorough.size()),
        full * 10 >= 8 * static_cast<int>(thorough.size()));
    // Two figures are shown but the median alone decides. They differ because the total gives more
    // weight to runs that burn more: 10 l found for 10 burnt and 60 for 30 have a median ratio of
    // 1.5, but 70 / 40 = 1.75 together.
    double found = 0.0, burnt = 0.0;
    for (const RunResult& r : byStrategy[1]) {
        found += r.litresFound;
        burnt += r.litresBurnt;
    }
    const double ratio = median(values(byStrategy[1], [](const RunResult& r) { return r.litresBurnt > 0 ? r.litresFound / r.litresBurnt : 0.0; }));
    row("typical finds 1.0 to 1.6 times the fuel it burns",
        fmt::format("median of the runs {:.2f}; all runs together {:.2f}", ratio, burnt > 0 ? found / burnt : 0.0), ratio >= 1.0 && ratio <= 1.6);
    // The careless player drinks nothing: its clock at death is the walk a player who never drinks has.
    const double minutes = median(values(byStrategy[0], [](const RunResult& r) { return r.gameSeconds / 60.0; }));
    row("a player who never drinks dies within 17 minutes", fmt::format("{:.1f} minutes", minutes), minutes <= 17.0);
    // These goals must hold for each seed, so each is judged by its worst one: the smallest
    // distance for what must not lie too near, the largest for the water that must be close. The
    // start values are chosen so that the first run replaces them.
    double engine = 1e9, wheel = 1e9, can = 1e9, water = 0.0;
    for (const RunResult& r : byStrategy[0]) {
        engine = std::min(engine, r.nearestEngine);
        wheel = std::min(wheel, r.nearestWheel);
        can = std::min(can, r.nearestCan);
        water = std::max(water, r.nearestWater);
    }
    row("the nearest engine at least 120 m from the start", fmt::format("{:.0f} m", engine), engine >= 120.0);
    row("the nearest wheel and canister at least 60 m", fmt::format("{:.0f} m and {:.0f} m", wheel, can), wheel >= 60.0 && can >= 60.0);
    row("a bottle of water within 30 m", fmt::format("{:.0f} m", water), water <= 30.0);
    const double walk = median(values(byStrategy[0], [](const RunResult& r) { return r.walkToCar; }));
    row("walk to a drivable car, median 150 to 400 m", fmt::format("{:.0f} m", walk), walk >= 150.0 && walk <= 400.0);
    // Both counts come from the same run over the same distance, so comparing them directly gives
    // the same verdict as comparing the two figures per km.
    row("car parts at the verge no more common than items",
        fmt::format("{:.2f} against {:.2f} a km", roadside.carParts / roadside.km, roadside.items / roadside.km), roadside.carParts <= roadside.items);
    row("the whole table under 2 minutes", fmt::format("{:.0f} s", wall), wall < 120.0);
    return t;
}

// How the roll's bands share a position, from the content's tables.
std::string bandNote() {
    // The item weight is added up from the content's rows on every run, so the percentages follow
    // a change of the tables. The 1.4 and 0.15 are written out here and do not: whoever changes
    // the roll has to change them in this text as well.
    const content::ItemTables& t = content::itemTables();
    int items = 0;
    for (const auto* rows : {&t.eat, &t.engines, &t.wheels})
        for (const content::ItemTableRow& r : *rows) items += r.chanse;
    const int sum = items + t.emptyShare;
    // A worked case: item rows weighing 60 and an empty share of 40 make S = 100. Rolls go up to
    // 140, so items take 60 % of S but 60 / 1.4 = 42.9 % of all rolls, and the car-part band from
    // 100 to 115 takes 15 / 140 = 10.7 %.
    return fmt::format(
        "Each drop spot draws over 1.4 times the weight sum S of the table: above 1.15 S it gives nothing, from S to "
        "1.15 S a car part (a door, hood or lid of a car far away, if the two picks find one), below S the table. The "
        "car-part band is thus a fixed {:.1f} % of every roll, which the content does not change; the content sets "
        "what shares the table band. The empty share is rows without copies inside S ({} of S = {}), so the items' "
        "weight ({}) is {:.1f} % of S and {:.1f} % of every roll, above the car-part band's {:.1f} %.\n",
        100.0 * 0.15 / 1.4, t.emptyShare, sum, items, 100.0 * items / sum, 100.0 * items / sum / 1.4, 100.0 * 0.15 / 1.4);
}

std::string roadsideTable(const RunResult& r) {
    std::string t = fmt::format("| found ({:.0f} km, seed {}, no stops) | total | per km |\n|---|---:|---:|\n", r.km, r.seed);
    // Every row is divided by the distance the run really covered, so r.km must not be 0. A count
    // of 32 over 320 km is shown as 0.10 per km.
    auto row = [&](const std::string& kind, double n) { t += fmt::format("| {} | {:.1f} | {:.2f} |\n", kind, n, n / r.km); };
    for (int i = 0; i < r.kinds; ++i) row(r.kindName[i], r.kindCount[i]);
    row("items, all kinds", r.items);
    row("car parts", r.carParts);
    row("fuel (litres)", r.roadsideLitres);
    row("cars", r.cars);
    t += fmt::format("\nLoot ad drops that gave nothing: {} of {}.\n", r.emptyRewardDrops, balance::kRewardDrops);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Roadside balance run"};
    int seeds = 10;
    double km = 200.0;
    int jobs = balance::usableCores();
    std::string outDir = "docs";
    // Zero and negative values are refused while parsing. The tables rely on it: they take the
    // first run of each strategy and the lowest and highest of its values, which an empty list
    // does not have.
    cli.add_option("--seeds", seeds, "Seeds for each strategy")->check(CLI::PositiveNumber);
    cli.add_option("--km", km, "Length of a run")->check(CLI::PositiveNumber);
    cli.add_option("--jobs", jobs, "Runs at a time")->check(CLI::PositiveNumber);
    cli.add_option("--out", outDir, "Folder for balance.md and balance.png");
    // The macro returns from main() by itself on a bad option or on --help, so no child is started
    // then.
    CLI11_PARSE(cli, argc, argv);

    const auto began = std::chrono::steady_clock::now();
    const Strategy strategies[] = {Strategy::Careless, Strategy::Typical, Strategy::Thorough};
    // All three lengths go into the cost table. The longest also supplies the roadside figures, as
    // the rates per km are steadier over more road.
    const double surveys[] = {20.0, 80.0, 320.0};
    std::vector<balance::RunOrder> orders;
    // The longest first, so the last child to start is a short one.
    for (double s : {surveys[2], surveys[1]}) orders.push_back({Strategy::Survey, 1, s});
    for (Strategy s : {Strategy::Thorough, Strategy::Typical, Strategy::Careless})
        for (int seed = 1; seed <= seeds; ++seed) orders.push_back({s, static_cast<std::uint64_t>(seed), km});
    // The shortest survey closes the queue that the two long ones opened.
    orders.push_back({Strategy::Survey, 1, surveys[0]});
    const std::vector<RunResult> results = balance::runInChildren(orders, jobs);
    // Measured over the child runs alone, before the report is put together. It is the figure
    // behind the two-minute goal, so that verdict depends on --jobs and on the machine.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    // The position in strategies is the index here, and goalTable() reads 0, 1 and 2 by that
    // order.
    std::vector<std::vector<RunResult>> byStrategy(std::size(strategies));
    std::map<double, RunResult> survey;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const RunResult& r = results[i];
        // One broken run gives up the whole report with exit code 2, before either file is
        // written, so an earlier report is not replaced by one with a gap.
        if (r.end == End::Broken) {
            std::fprintf(stderr, "the %s run with seed %llu broke\n", balance::strategyName(r.strategy), static_cast<unsigned long long>(r.seed));
            return 2;
        }
        // Keyed by the length that was ordered, not by the km the run reports. The lookups below
        // use the same constants, so the doubles match exactly; a reached distance a little off
        // 320 would miss, and operator[] would quietly add an empty result. It also relies on
        // results having the order of orders.
        if (r.strategy == Strategy::Survey) survey[orders[i].km] = r;
        else
            for (std::size_t s = 0; s < std::size(strategies); ++s)
                if (r.strategy == strategies[s]) byStrategy[s].push_back(r);
    }
    // Puts the same seed at the same index in each strategy, as seedTable() needs.
    for (std::vector<RunResult>& runs : byStrategy)
        std::sort(runs.begin(), runs.end(), [](const RunResult& a, const RunResult& b) { return a.seed < b.seed; });

    std::string costs = "| km, no stops | seconds | seconds per km |\n|---:|---:|---:|\n";
    for (double s : surveys) costs += fmt::format("| {:.0f} | {:.1f} | {:.3f} |\n", s, survey[s].wallSeconds, survey[s].wallSeconds / s);
    // Strategy runs only: the surveys have their own table above and would shift the median. The
    // number of runs in the closing sentence does include them, 3 * 10 + 3 = 33 with the default
    // seeds.
    std::vector<double> runWall;
    for (const auto& runs : byStrategy)
        for (const RunResult& r : runs) runWall.push_back(r.wallSeconds);

    // The placeholders are filled strictly in order, so a section moved in the text needs its
    // argument moved in the list below. The start table is made from the careless runs.
    std::string md = fmt::format(
        "# Balance run\n\n"
        "Made by `balance_run` (`build/ci/app/balance_run --out docs`): simulated players in the game scene, headless, "
        "{} seeds a strategy. Each searches the start on foot for an engine and a wheel (the first car stands without "
        "an engine and its right rear wheel, with 55 % of its fuel), fits them, and drives the first car down the lane "
        "at 90 km/h, the road relocating as in play. The careless player stops for nothing; the typical one at one loot "
        "point in three within 15 m of the lane (drawn with the seed: the road repeats every 300 m, so a count would "
        "stop at the same point of every repeat); the thorough one at every such point; the typical and thorough ones "
        "also take the loose food and cans within 30 m of the start, which the careless one leaves. A stop costs the walk to the point and back at "
        "walking speed plus 10 s. The player drinks or eats when a meter is below half and it has something, refuels "
        "when the tank is below a quarter and it carries a canister (at the filler's rate), and swaps in an engine with "
        "more torque or a bigger wheel when it finds one; the engine burns its own consumption at full load. A run ends "
        "at death of thirst, at a dry tank with no fuel found within 2 km on foot, or at {:.0f} km.\n\n"
        "## Goals\n\n{}\n## Strategies\n\nMedian (range) over the seeds.\n\n{}\n![km reached](balance.png)\n\n{}\n"
        "## The start\n\nThe walk from the player's start to a drivable car (on along the verge until an engine and a "
        "wheel are in sight, then each carried to the car), and the nearest of each kind when the world begins. The "
        "points near the start stay quiet until the road first relocates, so every seed finds the starter "
        "placement.\n\n{}\n"
        "## The roadside\n\n{}\n{}\n"
        "## What the run costs\n\nOne run of the length given, no stops, on this machine:\n\n{}\n"
        "The strategy runs took {:.1f} s each at the median (at most {:.1f} s); the whole table, {} runs {} at a time, "
        "took {:.0f} s.\n",
        seeds, km, goalTable(byStrategy, survey[surveys[2]], wall), strategyTable(byStrategy), seedTable(byStrategy), startTable(byStrategy[0]), roadsideTable(survey[surveys[2]]), bandNote(), costs, median(runWall),
        *std::max_element(runWall.begin(), runWall.end()), results.size(), jobs, wall);
    std::fputs(md.c_str(), stdout);
    std::filesystem::create_directories(outDir);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. If the chart then fails, the program returns 3 with balance.md already complete.
    std::ofstream(std::filesystem::path(outDir) / "balance.md") << md;
    if (!balance::writeStrategyChart(byStrategy, km, (std::filesystem::path(outDir) / "balance.png").string())) return 3;
    return 0;
}
