// Frame and load costs of the game logic, measured against the recording
// fake with the game's own content (drawing cost on SDL is not included).
#include <benchmark/benchmark.h>

#include <memory>

#include "map/map.h"
#include "platform/fake/fake.h"
#include "play/play.h"
#include "play/screen.h"
#include "shell/game.h"

namespace {

std::unique_ptr<Game> gameOnMap(int32_t mapNumber) {
    fakeReset();
    fakeSetContentRoot(TOLLAVINE_SOURCE_DIR);
    auto game = std::make_unique<Game>();
    loadAllImages(game->images);
    loadEventTable(game->events);
    resetSaveForNewGame(game->data.save);
    loadGame(game->data.save, game->player);
    game->player.mapNumber = mapNumber;
    changeMap(*game, 1);
    return game;
}

// Entering a map: the grid filled, the file read and resolved, objects placed.
void BM_ChangeMap(benchmark::State& state) {
    auto game = gameOnMap(1);
    for (auto _ : state) {
        changeMap(*game, 0);
        benchmark::DoNotOptimize(game->map.cells[14][6]);
    }
}
BENCHMARK(BM_ChangeMap);

// One frame of the play rules: swimmer, bubbles, objects, exits, touches.
void BM_UpdatePlay(benchmark::State& state) {
    auto game = gameOnMap(1);
    int32_t result = 0;
    for (auto _ : state) {
        result += updatePlay(*game);
        if (game->player.oxygen < 100) game->player.oxygen = 460;
    }
    benchmark::DoNotOptimize(result);
}
BENCHMARK(BM_UpdatePlay);

// One play screen's draw calls (recorded by the fake, then dropped).
void BM_DrawPlayScreen(benchmark::State& state) {
    auto game = gameOnMap(1);
    for (auto _ : state) {
        drawPlayScreen(*game);
        fakeClearCalls();
    }
}
BENCHMARK(BM_DrawPlayScreen);

// Reading the event table, as every return to the title does.
void BM_LoadEventTable(benchmark::State& state) {
    auto game = gameOnMap(1);
    for (auto _ : state) benchmark::DoNotOptimize(loadEventTable(game->events));
}
BENCHMARK(BM_LoadEventTable);

}  // namespace

BENCHMARK_MAIN();
