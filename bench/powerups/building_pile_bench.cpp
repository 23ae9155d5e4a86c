// Cost of one physics step while a whole fracturable building falls into a pile: ours (the
// largest building template, every piece broken at once, so its floors' trigger volumes and the
// pieces' contact events are in it) against the same boxes on the same lot built directly with
// Bullet. Each iteration builds a fresh world (untimed), breaks the building, then times
// kTimedSteps steps of the fall; the "step" counter is the time of one step.
//
//   bench/physics/step_ratio.py <build>/bench/powerups/building_pile_bench
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>

#include "app/brannock/component_libraries.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_loader.h"
#include "game/powerups/fracturable_building.h"
#include "game/powerups/fracture_controoler.h"

namespace {

using namespace engine;

constexpr const char* kBuilding = "templates/buildings/tower_large.json";
constexpr int kTimedSteps = 150;
constexpr float kStep = 0.02f;

struct Box {
    Vector3 position, size;
};

// Our world: the building from its template, its first frame run, then every piece broken.
struct OurPile {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsSystem> physics = std::make_unique<PhysicsSystem>(*world);
    std::vector<Box> pieces;
    Box lot;
    OurPile() {
        app::registerAllComponents();
        GameObject& building = SceneLoader(*world).instantiateTemplate(kBuilding);
        world->runFrame(kStep);
        for (auto* piece : world->findObjectsOfType<game::FractureControoler>()) {
            pieces.push_back({piece->transform().position(), piece->transform().lossyScale()});
            piece->OnFractureObject();
        }
        Transform* lotTransform = building.transform().find("Lot");
        lot = {lotTransform->position(), lotTransform->lossyScale()};
    }
    ~OurPile() {
        physics.reset();
        world.reset();
    }
    void step() { world->runFrame(kStep); }
};

// The same boxes straight on Bullet, with our sleeping thresholds and the damping that matches
// our default angular drag (see bench/physics/physics_step_bench.cpp).
struct BulletPile {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    btCollisionShape* box(Vector3 size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        return shapes.back().get();
    }
    BulletPile(const std::vector<Box>& pieces, const Box& lot) {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(box(lot.size));
        ground->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(lot.position.x, lot.position.y, lot.position.z)));
        world.addCollisionObject(ground.get());
        objects.push_back(std::move(ground));
        const float angularDamping = 1 - std::pow(1 - Rigidbody().angularDrag() * kStep, 1 / kStep);
        for (const Box& p : pieces) {
            btCollisionShape* shape = box(p.size);
            btVector3 inertia;
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(0.05f, 0.05f);
            body->setDamping(0, angularDamping);
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
    }
    ~BulletPile() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }
};

void setCounters(benchmark::State& state, size_t pieces) {
    state.counters["step"] =
        benchmark::Counter(kTimedSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_BuildingPileOurs(benchmark::State& state) {
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pile = std::make_unique<OurPile>();
        pieces = pile->pieces.size();
        state.ResumeTiming();
        for (int i = 0; i < kTimedSteps; ++i) pile->step();
        state.PauseTiming();
        pile.reset();
        state.ResumeTiming();
    }
    setCounters(state, pieces);
}

void BM_BuildingPileBullet(benchmark::State& state) {
    OurPile layout;  // only for the boxes and the lot
    const std::vector<Box> pieces = layout.pieces;
    const Box lot = layout.lot;
    for (auto _ : state) {
        state.PauseTiming();
        auto pile = std::make_unique<BulletPile>(pieces, lot);
        state.ResumeTiming();
        for (int i = 0; i < kTimedSteps; ++i) pile->step();
        state.PauseTiming();
        pile.reset();
        state.ResumeTiming();
    }
    setCounters(state, pieces.size());
}

BENCHMARK(BM_BuildingPileBullet)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildingPileOurs)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
