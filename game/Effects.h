#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/MoveResult.h"
#include "game/Layout.h"
#include "platform/Color.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vec2.h"

namespace tilewick {

class Art;

// The visual feedback of clearing lines: a pop per cleared cell (the block swells and fades under a
// white flash) and shards that fly out, spin and fall; for an all-clear, a burst of 64 larger shards
// from the board's centre. Everything hangs under one root "Effects" in the world layer, so it shakes
// with the board, above the board's sprites.
// Pops and shards are pooled: a finished one is deactivated and reused, never destroyed, and once the
// pools have grown to their working size nothing is allocated. Random variety comes from the
// platform's general random source. Main thread only.
class Effects {
public:
    static constexpr float PopTime = 0.23f;    // s
    static constexpr float ShardTime = 0.54f;  // s of flight after a clear shard's delay
    static constexpr int32_t ShardsPerCell = 2;
    static constexpr int32_t MaxShards = 44;  // active shards at which a clear adds no more
    static constexpr int32_t SortPop = 6;
    static constexpr int32_t SortFlash = 7;
    static constexpr int32_t SortShard = 8;

    // Makes the root "Effects" under parent (the world layer).
    explicit Effects(platform::SceneObject& parent);
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;

    // Takes the sprite set (kept by pointer) and the layout (copied), then Reset. Nothing plays before
    // the first Apply.
    void Apply(Art& art, const Layout& layout);
    // Cuts every running pop and shard short and returns them to the pools.
    void Reset();
    // A pop and shards for every cell the move cleared: two shards per cell (the cell's former colour,
    // then the placed piece's) for up to 22 cells, one from 23 on, never adding past MaxShards active.
    void PlayClear(const core::MoveResult& move);
    // The all-clear burst: 64 shards fanned round the board's centre, whatever is already flying.
    void PlayAllClear();
    // dt in seconds; once per frame.
    void Tick(float dt);

    size_t ActivePops() const { return _pops.size(); }
    size_t ActiveShards() const { return _shards.size(); }
    // Records ever made, active or free; the pools only grow.
    size_t PooledPops() const { return _popStore.size(); }
    size_t PooledShards() const { return _shardStore.size(); }

private:
    struct Pop {
        platform::SceneObject* Root = nullptr;  // "Pop", carries Block
        platform::SpriteRenderer* Block = nullptr;
        platform::SpriteRenderer* Flash = nullptr;  // on the child "Flash"
        float Time = 0.0f;                          // s since the pop started
    };
    struct Shard {
        platform::SceneObject* Root = nullptr;  // "Shard"
        platform::SpriteRenderer* Renderer = nullptr;
        platform::Vec2 Origin;     // px
        platform::Vec2 Direction;  // unit
        float Distance = 0.0f;     // px
        float Spin = 0.0f;         // degrees over the whole flight
        float Delay = 0.0f;        // s before the flight starts
        float Size = 0.0f;         // px, side at the start
        float Time = 0.0f;         // s since spawned, delay included
        float Life = 0.0f;         // s of flight after the delay
        platform::Color Color;     // alpha replaced while drawing
    };

    static constexpr int32_t BurstShards = 64;
    static constexpr float BurstLife = 0.9f;

    void SpawnPop(int32_t cell, int32_t color);
    Pop& NewPop();
    Shard& TakeShard();
    void Draw(Shard& shard) const;
    void Retire(Pop& pop);
    void Retire(Shard& shard);

    platform::SceneObject* _root;
    std::vector<Pop*> _pops;          // active
    std::vector<Pop*> _freePops;      // retired, top at the back
    std::vector<Shard*> _shards;      // active
    std::vector<Shard*> _freeShards;  // retired, top at the back
    std::vector<std::unique_ptr<Pop>> _popStore;
    std::vector<std::unique_ptr<Shard>> _shardStore;
    Art* _art = nullptr;
    Layout _layout;
};

}  // namespace tilewick
