// The shipped enemy content: paths, the formation, enemy, group and level templates. Every file
// loads with the real components, every path reads cleanly, the paths keep to the play area,
// and the groups fly in and settle on their spots when they run.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/enemy_move.h"
#include "game/enemies/flight/move_to_start.h"
#include "game/enemies/flight/path_resource.h"
#include "game/enemies/combat/spawner.h"
#include "game/flow/wave_spawner.h"
#include "harness.h"
#include "platform/storage/content_log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/entity.h"

using namespace sf;
using namespace sf::game;

namespace {

const std::string kContent = std::string(SF_SOURCE_DIR) + "/content";

// The play area seen by the play camera at z = 0, and the ship's row.
constexpr float kEdgeX = 2.74f, kTop = 6.0f, kBottom = -3.75f;
constexpr float kShipY = -2.25f;
// Entry flights keep a ship's height above the ship's row.
constexpr float kLowestEntryY = kShipY + 1.0f;
// Half an enemy sprite: a centre this far inside an edge keeps the whole sprite on screen.
constexpr float kHalfSprite = 0.35f;

class LogCapture {
public:
    LogCapture() { setContentLog([this](std::string_view l) { lines.emplace_back(l); }); }
    ~LogCapture() { setContentLog({}); }
    std::vector<std::string> lines;
};

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// The largest turn, in degrees, between two successive legs of a polyline.
float sharpestTurn(const std::vector<Vec2>& p) {
    float worst = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vec2 a = p[i] - p[i - 1], b = p[i + 1] - p[i];
        float la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
        if (la <= 0 || lb <= 0) return 180;  // a repeated point stalls the flight
        float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
        worst = std::max(worst, std::acos(c) * 180 / float(M_PI));
    }
    return worst;
}

std::vector<Vec2> xy(const std::vector<Vec3>& v) {
    std::vector<Vec2> out;
    for (const Vec3& p : v) out.push_back(p.xy());
    return out;
}

std::vector<TextResource> folder(test::Harness& h, const std::string& name) {
    return h.world().content()->resources().loadFolder(name);
}

// Template paths below a folder of content/templates, without extension.
std::vector<std::string> templatesIn(const std::string& sub) {
    std::vector<std::string> out;
    const auto root = std::filesystem::path(kContent) / "templates";
    for (auto& f : std::filesystem::directory_iterator(root / sub))
        if (f.path().extension() == ".json")
            out.push_back((std::filesystem::path(sub) / f.path().stem()).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// An inactive copy of a template, which these tests only read: nothing in it runs, and it is
// destroyed when the test is done with it.
class Built {
public:
    Built(World& w, const std::string& path) {
        InstantiateOptions inactive;
        inactive.active = false;
        root_ = w.instantiate(path, inactive);
    }
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;
    ~Built() { root_->world().destroy(root_); }
    Entity* operator->() const { return root_; }
    Entity& operator*() const { return *root_; }

private:
    Entity* root_;
};

std::vector<Vec2> formationSpots(test::Harness& h) {
    Built f{h.world(), "formation/formation"};
    std::vector<Vec2> spots;
    for (Entity* s : f->children()) spots.push_back(s->localPosition().xy());
    return spots;
}

struct Kinds {
    int e1 = 0, e2 = 0, e3 = 0, e4 = 0;
};

// Kinds by name, tested in the order the attack scheduler tests them.
Kinds kindsOf(const Entity& group) {
    Kinds k;
    for (Entity* c : group.children()) {
        const std::string& n = c->name;
        if (contains(n, "e1")) ++k.e1;
        else if (contains(n, "e3")) ++k.e3;
        else if (contains(n, "e4")) ++k.e4;
        else if (contains(n, "e2")) ++k.e2;
    }
    return k;
}

// Each file is read and checked the way the content check reads every template: fields,
// references, nested templates and the assets they name. (The scenes need components of the
// services library, which this test program does not link.)
TEST(EnemyContent, EveryEnemyTemplateLoads) {
    test::Harness h{kContent};
    size_t n = 0;
    for (const char* sub : {"enemies", "enemies/flights", "enemies/fx", "formation", "groups", "groups/attack",
                            "groups/invaders", "levels"}) {
        for (const std::string& path : templatesIn(sub)) {
            SCOPED_TRACE(path);
            try {
                h.world().content()->templateDesc(path);
                ++n;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    EXPECT_GE(n, 30u);
}

TEST(EnemyContent, PathResourcesReadCleanly) {
    test::Harness h{kContent};
    struct Folder {
        const char* name;
        size_t atLeast;
    };
    for (const Folder& f : {Folder{"paths", 16}, Folder{"XMLVectorResource/Classic", 6},
                            Folder{"XMLVectorResource/Relative", 6}, Folder{"SpecialAttack", 3}}) {
        SCOPED_TRACE(f.name);
        const auto docs = folder(h, f.name);
        EXPECT_GE(docs.size(), f.atLeast);
        for (const TextResource& doc : docs) {
            SCOPED_TRACE(doc.name.str());
            EXPECT_TRUE(doc.text.str().starts_with("<?xml ")) << "the declaration must be the first node";
            LogCapture log;
            std::vector<Vec3> a, b;
            // Each document through every reading that may meet it, on both sides of the screen.
            for (float x : {-1.0f, 1.0f}) {
                EXPECT_TRUE(readEntryPath(doc, x, Vec2{0, 4}, a));
                EXPECT_TRUE(readDivePath(doc, x, a));
                EXPECT_TRUE(readBonusPath(doc, x, a, b));
            }
            EXPECT_TRUE(readBossPath(doc, a));
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
            std::vector<Vec3> points;
            readBonusPath(doc, 1, points, b);
            EXPECT_GE(points.size(), 5u);
        }
    }
}

TEST(EnemyContent, EntryPathsComeInAndEndBelowTheFormation) {
    test::Harness h{kContent};
    const std::vector<Vec2> spots = formationSpots(h);
    float lowestSpot = kTop;
    for (Vec2 s : spots) lowestSpot = std::min(lowestSpot, s.y);
    for (const TextResource& doc : folder(h, "paths")) {
        SCOPED_TRACE(doc.name.str());
        std::vector<Vec3> v;
        ASSERT_TRUE(readEntryPath(doc, 1, std::nullopt, v));
        const std::vector<Vec2> p = xy(v);
        // Past the first point, where a flight from the side comes in, the whole sprite stays on screen.
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2 q = p[i];
            if (i > 0) {
                EXPECT_LE(std::fabs(q.x), kEdgeX - kHalfSprite) << "leaves sideways at " << q.x << "," << q.y;
            }
            EXPECT_GE(q.y, kLowestEntryY) << "comes down to the ship's row at " << q.x << "," << q.y;
        }
        // Drawn for the right half: in from the top or from the right-hand side.
        EXPECT_TRUE(p.front().y >= 5 || p.front().x >= 2) << p.front().x << "," << p.front().y;
        // The reading appends the spot: the last point lies under the formation, near the middle.
        EXPECT_LT(p.back().y, lowestSpot);
        EXPECT_GT(p.back().y, 0.8f);
        EXPECT_LE(std::fabs(p.back().x), 1.0f);
        EXPECT_LE(sharpestTurn(p), 100) << "a kink";
        float worst = 0;
        for (Vec2 s : spots) {
            std::vector<Vec2> withSpot = p;
            withSpot.push_back(s);
            worst = std::max(worst, sharpestTurn(withSpot));
        }
        EXPECT_LE(worst, 100) << "a kink onto a formation spot";
    }
}

TEST(EnemyContent, DivePathsSwoopDownFromTheFormation) {
    test::Harness h{kContent};
    const std::vector<Vec2> spots = formationSpots(h);
    for (const TextResource& doc : folder(h, "XMLVectorResource/Classic")) {
        SCOPED_TRACE(doc.name.str());
        std::vector<Vec3> v;
        ASSERT_TRUE(readDivePath(doc, 0, v));
        v.pop_back();  // the reader's own end point below the screen
        const std::vector<Vec2> p = xy(v);
        // World points for a diver of the left half: from under the formation down past the ship.
        EXPECT_LT(p.front().x, 0);
        EXPECT_GT(p.front().y, 1.5f);
        float lowest = kTop;
        for (Vec2 q : p) {
            EXPECT_LE(std::fabs(q.x), kEdgeX - kHalfSprite) << q.x << "," << q.y;
            lowest = std::min(lowest, q.y);
        }
        EXPECT_LE(lowest, kShipY + 0.3f) << "never reaches the ship's area";
        EXPECT_LE(sharpestTurn(p), 100) << "a kink";
    }
    for (const TextResource& doc : folder(h, "XMLVectorResource/Relative")) {
        SCOPED_TRACE(doc.name.str());
        std::vector<Vec3> v;
        ASSERT_TRUE(readDivePath(doc, 0, v));
        v.pop_back();
        std::vector<Vec2> p = xy(v);
        // Offsets from the diver: they start close by and fall the height of the screen.
        EXPECT_LE(std::hypot(p.front().x, p.front().y), 1.2f);
        EXPECT_LE(p.back().y, -5.5f);
        for (Vec2 s : spots) {
            const float side = s.x > 0.25f ? -1.0f : 1.0f;  // the reader mirrors divers right of 0.25
            for (Vec2 q : p) EXPECT_LE(std::fabs(s.x + side * q.x), kEdgeX - kHalfSprite) << "from spot " << s.x;
        }
        p.insert(p.begin(), Vec2{0, 0});
        EXPECT_LE(sharpestTurn(p), 110) << "a kink";
    }
}

TEST(EnemyContent, BonusPathsCrossTheScreenAndLeave) {
    test::Harness h{kContent};
    const auto docs = folder(h, "SpecialAttack");
    EXPECT_LE(docs.size(), 4u);
    for (const TextResource& doc : docs) {
        SCOPED_TRACE(doc.name.str());
        std::vector<Vec3> v, w;
        ASSERT_TRUE(readBonusPath(doc, 1, v, w));
        const std::vector<Vec2> p = xy(v);
        EXPECT_GE(p.front().x, 2) << "drawn for a flyer released off the right edge";
        for (Vec2 q : p) EXPECT_GE(q.y, kLowestEntryY) << q.x << "," << q.y;
        const Vec2 end = p.back();
        EXPECT_TRUE(std::fabs(end.x) > kEdgeX || end.y > kTop || end.y < kBottom) << "ends on screen";
        EXPECT_LE(sharpestTurn(p), 100) << "a kink";
    }
}

TEST(EnemyContent, FormationSwaysWithinTheScreen) {
    test::Harness h{kContent};
    Entity* f = h.world().instantiate("formation/formation", Vec3{}, Quat{}, nullptr);
    ASSERT_EQ(h.world().findWithTag("initFormation"), f);
    ASSERT_EQ(f->childCount(), 40u);
    const std::vector<Vec2> spots = formationSpots(h);
    for (size_t i = 0; i < spots.size(); ++i)
        for (size_t j = i + 1; j < spots.size(); ++j)
            EXPECT_GE(std::hypot(spots[i].x - spots[j].x, spots[i].y - spots[j].y), 0.5f)
                << "spots " << i << " and " << j << " overlap";
    float lo = 0, hi = 0, firstLo = 1e9f, firstHi = -1e9f;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        h.frames(1);
        for (Entity* s : f->children()) {
            lo = std::min(lo, s->position().x);
            hi = std::max(hi, s->position().x);
        }
        firstLo = std::min(firstLo, f->child(0)->position().x);
        firstHi = std::max(firstHi, f->child(0)->position().x);
    }
    EXPECT_GE(lo, -(kEdgeX - kHalfSprite));
    EXPECT_LE(hi, kEdgeX - kHalfSprite);
    EXPECT_GE(firstHi - firstLo, 0.4f) << "the formation stands still";
}

TEST(EnemyContent, AttackGroupsSuitTheScheduler) {
    test::Harness h{kContent};
    const auto groups = templatesIn("groups/attack");
    ASSERT_FALSE(groups.empty());
    for (const std::string& path : groups) {
        SCOPED_TRACE(path);
        Built g{h.world(), path};
        EXPECT_NE(g->getComponent<AttackEnabled>(), nullptr);
        EXPECT_LE(g->childCount(), 40u) << "more enemies than formation spots";
        const Kinds k = kindsOf(*g);
        EXPECT_GE(k.e4, 1);
        EXPECT_GE(k.e3, 2 * k.e1) << "each e1 takes two e3 as its side wings";
        for (Entity* c : g->children()) {
            // An empty place keeps the child index, and so the formation spot, of the enemies
            // after it, when a formation comes in two groups.
            if (c->name == "slot" && c->components().empty()) continue;
            auto* m = c->getComponent<MoveToStart>();
            ASSERT_NE(m, nullptr) << c->name;
            EXPECT_EQ(m->_mStates, MoveToStart::mState::diveIn);
            EXPECT_TRUE(m->dive && m->catmull);
            ASSERT_FALSE(m->xmlRawFile.empty());
            EXPECT_TRUE(m->xmlRawFile.front().name.str().starts_with("paths/"));
            const Vec3 at = c->localPosition();
            EXPECT_TRUE(std::fabs(at.x) >= kEdgeX + kHalfSprite || at.y >= kTop + kHalfSprite)
                << c->name << " waits on screen at " << at.x << "," << at.y;
        }
    }
}

struct LevelFacts {
    size_t waves = 0;
    int e1 = 0;
    float fastestEntry = 0;
};

// What a level releases: each wave's group, its one spawner and the templates it places.
LevelFacts factsOf(test::Harness& h, const std::string& level, std::set<Spawner::mState>& patterns) {
    LevelFacts facts;
    Built root{h.world(), level};
    auto* seq = root->getComponent<waveSpawner>();
    EXPECT_NE(seq, nullptr);
    if (!seq) return facts;
    EXPECT_FALSE(seq->spawnPoints.empty()) << "logs 0 spawnpoints ref";
    facts.waves = seq->waves.size();
    for (const Wave& w : seq->waves) {
        SCOPED_TRACE(w.enemy.name);
        EXPECT_TRUE(w.name.has_value());
        EXPECT_GE(w.count, 1);
        EXPECT_GT(w.rate, 0);
        Built g{h.world(), w.enemy.name};
        EXPECT_NE(g->getComponent<enemyMove>(), nullptr);
        std::vector<Spawner*> spawners;
        for (Entity* c : g->children())
            if (auto* s = c->getComponent<Spawner>()) spawners.push_back(s);
        // The sequencer counts a wave as cleared whenever no enemy is left: the group's one
        // spawner must release on its first frame, and a spawner chained behind it would be cut
        // short by the next wave.
        EXPECT_EQ(spawners.size(), 1u);
        if (spawners.empty()) continue;
        Spawner& s = *spawners.front();
        EXPECT_TRUE(s.entity().activeSelf());
        EXPECT_EQ(s.initWait, 0);
        if (s._mStates == Spawner::mState::spawner_type_m1 || s._mStates == Spawner::mState::spawn_quick_bonus) {
            EXPECT_EQ(s.delay, 0) << "the first release waits delay x 2..3 s";
        }
        EXPECT_EQ(g->child(g->childCount() - 1), &s.entity()) << "the last spawner removes the group";
        patterns.insert(s._mStates);
        for (const TemplateRef& t : s._enemies) {
            Built e{h.world(), t.name};
            const Kinds k = e->getComponent<MoveToStart>() ? Kinds{} : kindsOf(*e);
            // Every pattern releases each template `count` times.
            facts.e1 += (k.e1 + (contains(e->name, "e1") ? 1 : 0)) * s.count;
            std::vector<MoveToStart*> movers;
            e->getComponentsInChildren(movers, true);
            for (MoveToStart* m : movers) facts.fastestEntry = std::max(facts.fastestEntry, m->speed);
        }
    }
    return facts;
}

TEST(EnemyContent, LevelsRiseInDifficultyAndUseEveryReleasePattern) {
    test::Harness h{kContent};
    std::set<Spawner::mState> patterns;
    LevelFacts before;
    for (int n = 0; n < 10; ++n) {
        const std::string level = fmt::format("levels/level_{:02d}", n);
        SCOPED_TRACE(level);
        ASSERT_TRUE(h.world().content()->hasTemplate(level));
        const LevelFacts f = factsOf(h, level, patterns);
        EXPECT_GE(f.waves, 2u);
        EXPECT_GE(f.waves, before.waves) << "fewer waves than the level before";
        EXPECT_GE(f.e1, before.e1) << "fewer e1 than the level before";
        EXPECT_GE(f.fastestEntry, before.fastestEntry) << "slower entries than the level before";
        before = f;
    }
    EXPECT_GT(before.fastestEntry, 1.0f);
    EXPECT_EQ(patterns.size(), 5u) << "not every release pattern is used";
}

// Runs every wave group on its own until its enemies have settled, watching each enemy: once on
// screen it must stay within the sides and above the ship's row, and in the end it sits on a spot
// of its own.
TEST(EnemyContent, GroupsFlyInAndSettleOnTheirSpots) {
    test::Harness h{kContent};
    World& w = h.world();
    const auto groups = templatesIn("groups");
    ASSERT_FALSE(groups.empty());
    for (const std::string& path : groups) {
        SCOPED_TRACE(path);
        Entity* g = w.instantiate(path, Vec3{}, Quat{}, nullptr);
        std::map<const Entity*, bool> entered;
        std::vector<Entity*> enemies;
        bool settled = false;
        int frame = 0;
        for (; frame < 60 * 35 && !settled; ++frame) {
            h.frames(1);
            enemies.clear();
            w.findAllWithTag("invaders", enemies);
            settled = frame > 60 && !enemies.empty();
            for (Entity* e : enemies) {
                const Vec3 p = e->position();
                bool& in = entered[e];
                in = in || (std::fabs(p.x) < kEdgeX - kHalfSprite && p.y < kTop - kHalfSprite);
                if (in) {
                    EXPECT_LE(std::fabs(p.x), kEdgeX) << e->name << " leaves sideways at frame " << frame;
                    EXPECT_GE(p.y, kLowestEntryY) << e->name << " dives to the ship's row at frame " << frame;
                }
                auto* m = e->getComponent<MoveToStart>();
                ASSERT_NE(m, nullptr);
                if (!m->originalPos) {  // looked up at the enemy's first frame
                    settled = false;
                    continue;
                }
                const Vec3 spot = m->originalPos->position();
                settled = settled && m->waitTime <= 0 && m->letMove &&
                          std::hypot(p.x - spot.x, p.y - spot.y) < 0.4f;
            }
        }
        EXPECT_TRUE(settled) << "not settled after " << frame / 60 << " s";
        // Formations sway and invader blocks march: still all on screen a while later.
        for (int more = 0; more < 60 * 8; ++more) {
            h.frames(1);
            for (Entity* e : enemies)
                EXPECT_LE(std::fabs(e->position().x), kEdgeX - kHalfSprite) << e->name << " marches off the screen";
        }
        std::set<const Entity*> spotsTaken;
        for (Entity* e : enemies) {
            const Entity* spot = e->getComponent<MoveToStart>()->originalPos.get();
            EXPECT_NE(spot, nullptr) << e->name << " has no formation spot";
            EXPECT_TRUE(spotsTaken.insert(spot).second) << "two enemies share a spot";
        }
        w.destroy(g);
        h.frames(2);
        ASSERT_EQ(w.findWithTag("invaders"), nullptr);
    }
}

}  // namespace
