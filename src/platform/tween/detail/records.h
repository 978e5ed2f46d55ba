#pragma once
// Inside the tween driver: the pooled records and the functions that play them. Not for users.
#include <climits>
#include <memory>
#include <vector>

#include "platform/tween/tweens.h"

namespace sf {

enum class TweenKind : uint8_t {
    Empty,  // sequence intervals and callbacks
    Position, Rotation, Scale, Anchor, Float, FloatRef, Count,
    PunchPosition, PunchScale, Shake, Path, Sequence,
};

inline constexpr uint32_t kNoIndex = UINT32_MAX;

// Buffers of path and shake tweens, pooled apart from the records so they keep their capacity.
struct TweenPathData {
    std::vector<Vec3> points;  // the given path points, or the shake's offsets
    TweenPath path;
    PathType type = PathType::CatmullRom;
    PathMode mode = PathMode::Full3D;
    int resolution = 10;
    bool lookAt = false;
    float lookAhead = 0.01f;
    Vec3 forward{0, 0, 1}, up{0, 1, 0};
    Vec2 planeAxis{1, 0};  // unit, from forward or up
    Axis lockPosition = Axis::None, lockRotation = Axis::None;
    Callback<void(int)> onWaypoint;
};

// Fields read by every update come first, so that a frame touches few cache lines per tween.
struct TweenRecord {
    enum class State : uint8_t { Free, Live, Killed };
    uint32_t gen = 1;
    State state = State::Free;
    TweenKind kind = TweenKind::Empty;
    Space space = Space::World;
    Axis axes = Axis::All;
    RotateMode rotateMode = RotateMode::Fast;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool speedBased = false, relative = false, realTime = false, snapping = false, paused = false;
    bool captured = false;   // start values taken
    bool passBegun = false;
    bool finished = false;   // played to the end (kept alive only inside a sequence)
    TweenTarget target, link;
    int loops = 1;
    int pass = 0;
    float passTime = 0;
    float delayLeft = 0;
    float duration = 0;  // one pass; a speed until a speed-based tween starts
    float timeScale = 1;
    Vec3 from, to;       // for punches `to` is the punch
    uint32_t data = kNoIndex;  // TweenPathData slot
    uint32_t parent = kNoIndex;
    int nextWaypoint = 0;
    Callback<void()> onUpdate;

    // Less often needed.
    float delay = 0;
    int swings = 1;      // punches
    float elasticity = 1;
    int shown = INT_MIN;     // last number a counter wrote
    float* ref = nullptr;
    Callback<float()> get;
    Callback<void(float)> set;
    Callback<void()> onComplete, onStepComplete;

    // Sequences: children form a list; `step` >= 0 places a child on the main line, -1 at `at`.
    uint32_t firstChild = kNoIndex, lastChild = kNoIndex, next = kNoIndex;
    int step = -1;
    float at = 0;
    int stepCount = 0, currentStep = 0;
    float passEnd = 0;  // sequence time at which the last element of this pass ended
};

struct Tweens::Impl {
    explicit Impl(TweenBinding& b, int reserve);

    // Pool.
    static constexpr uint32_t kChunkBits = 8, kChunk = 1u << kChunkBits;
    TweenRecord& rec(uint32_t i) { return chunks[i >> kChunkBits][i & (kChunk - 1)]; }
    const TweenRecord& rec(uint32_t i) const { return chunks[i >> kChunkBits][i & (kChunk - 1)]; }
    TweenRecord* find(TweenId id);
    const TweenRecord* find(TweenId id) const;
    bool live(uint32_t i, uint32_t gen) const { return rec(i).gen == gen && rec(i).state == TweenRecord::State::Live; }
    uint32_t make(TweenKind kind, TweenTarget target, float duration);
    uint32_t makeData();
    TweenPathData& data(uint32_t i) { return *pathData[i]; }
    void grow();
    void collect();  // frees killed records; never while callbacks may run (busy > 0)

    // Playing (tweens.cpp, values.cpp, path_tween.cpp, sequence.cpp).
    float advance(uint32_t i, float dt);  // time left over once it finished, else < 0
    float playLeaf(uint32_t i, float t);
    float playSequence(uint32_t i, float t);
    float playSequencePass(uint32_t i, float t);
    float timeToEnd(uint32_t child);  // sequence time until a child ends; starts it if due
    bool playMainLine(uint32_t i, float sliceStart, float slice);
    void rewind(uint32_t i);
    void begin(TweenRecord& r);  // takes start values, resolves speed-based durations
    bool apply(uint32_t i, float u, bool events);  // writes the value at pass time u; false if killed
    bool applyPath(uint32_t i, float u, bool events);
    void orient(TweenRecord& r, TweenPathData& d, Vec3 heading);
    void writePosition(const TweenRecord& r, Space space, Axis axes, Vec3 v);
    bool backward(const TweenRecord& r) const { return r.loopType == LoopType::Yoyo && (r.pass & 1); }

    // Ending.
    void complete(uint32_t i);  // jumps to the end state and runs onComplete
    void kill(uint32_t i, bool complete);
    void markKilled(uint32_t i);
    bool gone(const TweenRecord& r) const;  // its object (or linked owner) no longer exists
    bool adopt(uint32_t seq, TweenId child, int placement, float at);

    TweenBinding& binding;
    std::vector<std::unique_ptr<TweenRecord[]>> chunks;
    std::vector<uint32_t> freeRecords;
    std::vector<uint32_t> active;  // live and killed-but-not-freed records, in creation order
    std::vector<std::unique_ptr<TweenPathData>> pathData;
    std::vector<uint32_t> freeData;
    int busy = 0;
    int killed = 0;  // records marked since the last collect
};

}  // namespace sf
