// The audio of one battle frame under fire: what the battle bench's frame asks of the sound manager (the
// shots of every gun kind, hits, a death, a coin, the bus hit) and the music's fade step, with the game
// booted and its clips loaded. Reports the time of the audio path alone, the clips it started and its
// heap allocations per frame (none: voices and clips are made at boot).
#include "BenchGame.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/audio/Audio.h"
#include "engine/util/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

int Started() {
    int n = 0;
    for (engine::ClipId clip = 0; clip < engine::Audio::ClipCount(); ++clip)
        n += engine::Audio::PlayedCount(clip);
    return n;
}

void BM_AudioBattleFrame(benchmark::State& state) {
    static bench::BattleUnderFire battle("audio", 120);
    SoundMgr& sound = SoundMgr::Instance();
    const std::uint64_t before = engine::AllocationCount();
    const int startedBefore = Started();
    long frames = 0;
    // The battle's own frames allocate nothing warm either; the count is the audio path's and theirs.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int gun = 1; gun <= 9; ++gun) SoundMgr::Play(Sounds::GunShot(gun));
        for (int hit = 0; hit < 4; ++hit) SoundMgr::Play(Sounds::ZombieHit);
        SoundMgr::Play(Sounds::ZombieDie);
        SoundMgr::Play(Sounds::Coin);
        SoundMgr::Play(Sounds::BusHit);
        sound.Update();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The frame's time moves on as in the game, so that the repeat rule lets the next frame's sounds in.
        battle.Step();
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(engine::AllocationCount() - before) / static_cast<double>(std::max(frames, 1L)));
    state.counters["clips/frame"] =
        static_cast<double>(Started() - startedBefore) / static_cast<double>(std::max(frames, 1L));
    state.counters["voices"] = engine::Audio::VoicesPlaying();
}
BENCHMARK(BM_AudioBattleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
