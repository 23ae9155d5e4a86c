// Cost of one physics step on level-sized worlds: ours (driver fixedUpdates, sync, Bullet step,
// write-back, contact events) against the same world built directly with Bullet.
//   Track:  600 static boxes, 24 racer bodies, 3 of them driving (velocity set every step).
//   Debris: the same plus 600 loose boxes falling into a pile on a floor.
// Each iteration builds a fresh world (untimed), settles it, then times kTimedSteps steps; the
// "step" counter is the time of one step.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr int kStaticBoxes = 600;  // 3 lanes x 200 sections of 4 x 1 x 4
constexpr int kRacers = 24;
constexpr int kDrivers = 3;
constexpr int kDebris = 600;  // 10 x 6 x 10 boxes of 0.5
constexpr int kSettleSteps = 30;
constexpr int kTimedSteps = 150;
constexpr float kStep = 0.02f;
constexpr float kDriveSpeed = 6.0f;

Vector3 sectionPosition(int i) { return {(i % 3 - 1) * 4.0f, -0.5f, (i / 3) * 4.0f}; }
Vector3 racerPosition(int i) { return {(i % 3 - 1) * 4.0f, 0.5f, 10.0f + (i / 3) * 6.0f}; }
Vector3 debrisPosition(int i) { return {30 + (i % 10) * 0.6f, 1.0f + (i / 100) * 0.6f, 10 + ((i / 10) % 10) * 0.6f}; }
// Drivers turn round every 250 steps so they stay on the track however long the run.
float driveDirection(int step) { return (step / 250) % 2 == 0 ? 1.0f : -1.0f; }

struct Driver : Component {
    int step = 0;
    Rigidbody* body = nullptr;
    void fixedUpdate() override { body->setVelocity({0, 0, kDriveSpeed * driveDirection(step++)}); }
};

GameObject& makeBox(World& world, Vector3 position, Vector3 size) {
    GameObject& o = world.createObject("Box");
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

void buildOurs(World& world, bool debris) {
    for (int i = 0; i < kStaticBoxes; ++i) makeBox(world, sectionPosition(i), {4, 1, 4});
    for (int i = 0; i < kRacers; ++i) {
        GameObject& racer = makeBox(world, racerPosition(i), {1, 1, 2});
        racer.setTag("Player");
        Rigidbody& rb = racer.addComponent<Rigidbody>();
        rb.setConstraints(RigidbodyConstraints::FreezeRotation);
        if (i < kDrivers) racer.addComponent<Driver>().body = &rb;
    }
    if (!debris) return;
    makeBox(world, {32.7f, -0.5f, 12.7f}, {20, 1, 20});
    for (int i = 0; i < kDebris; ++i) makeBox(world, debrisPosition(i), {0.5f, 0.5f, 0.5f}).addComponent<Rigidbody>();
}

// "awake": bodies not asleep after the last step; both worlds should show about the same.
void oursStep(benchmark::State& state, bool debris) {
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        auto physics = std::make_unique<PhysicsSystem>(*world);
        buildOurs(*world, debris);
        for (int i = 0; i < kSettleSteps; ++i) world->runFrame(kStep);
        state.ResumeTiming();
        for (int i = 0; i < kTimedSteps; ++i) world->runFrame(kStep);
        state.PauseTiming();
        awake = 0;
        for (Rigidbody* rb : world->findObjectsOfType<Rigidbody>()) awake += rb->isSleeping() ? 0 : 1;
        physics.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["step"] =
        benchmark::Counter(kTimedSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["awake"] = awake;
}

// Our bodies keep their default angular drag, which scales the spin by (1 - drag * step) before
// each step. Bullet's damping scales it by (1 - damping) ^ step inside the step; this value gives
// the same factor, so both piles lose spin alike and fall asleep alike.
float bulletAngularDamping() {
    const float perStep = 1 - Rigidbody().angularDrag() * kStep;
    return 1 - std::pow(perStep, 1 / kStep);
}

// The same world straight on Bullet, set up the way a plain Bullet program would.
struct BulletLevel {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> drivers;
    const float angularDamping = bulletAngularDamping();

    btCollisionShape* box(Vector3 size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        return shapes.back().get();
    }
    void addStatic(Vector3 p, Vector3 size) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(box(size));
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    btRigidBody* addBody(Vector3 p, Vector3 size, float mass) {
        btCollisionShape* shape = box(size);
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        auto body = std::make_unique<btRigidBody>(info);
        btRigidBody* raw = body.get();
        // The same sleeping thresholds and damping as ours, so both worlds simulate the same thing.
        raw->setSleepingThresholds(0.05f, 0.05f);
        raw->setDamping(0, angularDamping);
        world.addRigidBody(raw);
        objects.push_back(std::move(body));
        return raw;
    }
    explicit BulletLevel(bool debris) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (int i = 0; i < kStaticBoxes; ++i) addStatic(sectionPosition(i), {4, 1, 4});
        for (int i = 0; i < kRacers; ++i) {
            btRigidBody* racer = addBody(racerPosition(i), {1, 1, 2}, 1);
            racer->setAngularFactor(btVector3(0, 0, 0));
            if (i < kDrivers) drivers.push_back(racer);
        }
        if (!debris) return;
        addStatic({32.7f, -0.5f, 12.7f}, {20, 1, 20});
        for (int i = 0; i < kDebris; ++i) addBody(debrisPosition(i), {0.5f, 0.5f, 0.5f}, 1);
    }
    ~BulletLevel() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    int awakeBodies() const {
        int awake = 0;
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            const btRigidBody* body = btRigidBody::upcast(world.getCollisionObjectArray()[i]);
            if (body && body->getActivationState() != ISLAND_SLEEPING) ++awake;
        }
        return awake;
    }
    void step(int stepIndex) {
        for (btRigidBody* d : drivers) {
            d->setLinearVelocity(btVector3(0, 0, kDriveSpeed * driveDirection(stepIndex)));
            d->activate();
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

void bulletStep(benchmark::State& state, bool debris) {
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<BulletLevel>(debris);
        int s = 0;
        for (; s < kSettleSteps; ++s) level->step(s);
        state.ResumeTiming();
        for (int i = 0; i < kTimedSteps; ++i) level->step(s++);
        state.PauseTiming();
        awake = level->awakeBodies();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["step"] =
        benchmark::Counter(kTimedSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["awake"] = awake;
}

void BM_TrackOurs(benchmark::State& s) { oursStep(s, false); }
void BM_TrackBullet(benchmark::State& s) { bulletStep(s, false); }
void BM_DebrisOurs(benchmark::State& s) { oursStep(s, true); }
void BM_DebrisBullet(benchmark::State& s) { bulletStep(s, true); }

BENCHMARK(BM_TrackBullet)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackOurs)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebrisBullet)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebrisOurs)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
