/*
 * Checks how the renderers of a world are grouped into batches of instances that can be drawn
 * together. A scene of boxes that share a few materials is gathered, and the tests compare batch
 * counts, order and per-instance data. They then disable, recolour or retexture single boxes and
 * gather again. A replaced global operator new counts allocations, which lets one test show that
 * repeated gathering of an unchanged scene allocates nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"

// Every allocation of this test program is counted, so a test can see a step allocate nothing.
namespace {
std::atomic<long> allocations{0};
}
// Replaces the global operator for the whole program. The standard array form calls this one, so
// arrays are counted too. malloc(0) may return null, which would look like a failure, so a size of
// zero asks for one byte.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc(), so both delete forms must hand it to
// free().
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

// Keeps the materials and renderers in creation order, so a test can change box i or material m
// directly. The renderer pointers belong to the world and are valid only while it keeps those
// objects.
struct Scene {
    World world;
    std::vector<MaterialPtr> materials;
    std::vector<MeshRenderer*> renderers;

    // `count` boxes spread over `materialCount` shared materials, in a row along x.
    Scene(int count, int materialCount) {
        for (int m = 0; m < materialCount; ++m) {
            auto material = std::make_shared<Material>();
            material->setColor(Color(m / 10.0f, 0, 0, 1));
            // Odd materials are checkered and even ones plain. Every material has its own colour
            // and second colour, so any grouping of the plain ones shows that those differences
            // were ignored.
            material->setMainTexture(m % 2 ? TextureKind::Checker : TextureKind::None);
            material->setSecondColor(Color(0, m / 10.0f, 0, 1));
            materials.push_back(material);
        }
        for (int i = 0; i < count; ++i) {
            GameObject& object = world.createObject("box" + std::to_string(i));
            object.transform().setPosition({static_cast<float>(i), 0, 0});
            auto& renderer = object.addComponent<MeshRenderer>();
            // Box i takes material i % materialCount. With 300 boxes and 8 materials, 300 = 8 * 37
            // + 4, so materials 0 to 3 get 38 boxes and 4 to 7 get 37.
            renderer.sharedMaterial = materials[static_cast<size_t>(i % materialCount)];
            renderers.push_back(&renderer);
        }
    }
    int instanceCount() {
        int total = 0;
        for (auto& batch : gatherDrawList(world)) total += static_cast<int>(batch.instances.size());
        return total;
    }
};

TEST(DrawList, BoxesSharingATextureLookAreOneBatchWhateverTheirColour) {
    // Materials 0, 2, 4, 6 are plain colours: one batch. 1, 3, 5, 7 differ in their pattern's
    // second colour: a batch each.
    Scene scene(300, 8);
    auto batches = gatherDrawList(scene.world);
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].texture, TextureKind::None);
    EXPECT_EQ(batches[0].instances.size(), 38u + 38u + 37u + 37u);
    // Box 1 is checkered and goes to another batch, so the second plain instance is box 2, with
    // material 2.
    EXPECT_EQ(batches[0].instances[1].color, scene.materials[2]->color());
    EXPECT_EQ(batches[0].instances[1].model.at(0, 3), 2.0f) << "box 2 sits at x = 2";
    for (size_t b = 1; b < batches.size(); ++b) {
        // Batches come in the order in which their first box was met, so batches 1 to 4 hold
        // materials 1, 3, 5 and 7.
        size_t m = 2 * b - 1;
        EXPECT_EQ(batches[b].texture, TextureKind::Checker);
        EXPECT_EQ(batches[b].secondColor, scene.materials[m]->secondColor());
        EXPECT_EQ(batches[b].instances.size(), m < 4 ? 38u : 37u);
        EXPECT_EQ(batches[b].instances[0].color, scene.materials[m]->color());
    }
}

TEST(DrawList, ASteadySceneIsGatheredWithoutAllocating) {
    Scene scene(300, 8);
    DrawList list;
    list.gather(scene.world);  // the batches grow to size
    // Read after the first gather, so only the three repeats count. They must reuse the storage
    // that gather grew.
    const long before = allocations.load();
    for (int frame = 0; frame < 3; ++frame) list.gather(scene.world);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(list.instanceCount(), 300u);
    EXPECT_EQ(list.batches().size(), 5u);

    // A renderer made later is in the next gather.
    scene.world.createObject("late").addComponent<MeshRenderer>();
    list.gather(scene.world);
    EXPECT_EQ(list.instanceCount(), 301u);
}

TEST(DrawList, SwitchedOffObjectsAndDisabledRenderersAreLeftOut) {
    Scene scene(10, 2);
    EXPECT_EQ(scene.instanceCount(), 10);
    scene.renderers[1]->setEnabled(false);
    scene.renderers[2]->gameObject().setActive(false);
    // A renderer under a switched-off parent is off too.
    GameObject& parent = scene.world.createObject("parent");
    scene.renderers[3]->transform().setParent(&parent.transform());
    parent.setActive(false);
    // Ten boxes less the disabled one, the inactive one and the one under the inactive parent. The
    // parent has no renderer and adds nothing.
    EXPECT_EQ(scene.instanceCount(), 7);

    scene.renderers[1]->setEnabled(true);
    parent.setActive(true);
    // Box 3 is back because its own active state never changed, only its parent's. Box 2 is still
    // off.
    EXPECT_EQ(scene.instanceCount(), 9);
}

TEST(DrawList, PerObjectColourKeepsTheBatchButATextureOffsetSplitsIt) {
    Scene scene(6, 2);  // material 1 is textured
    // The colour is set on the renderer and travels with the instance, so box 1 stays in the
    // textured batch with boxes 3 and 5.
    scene.renderers[1]->setColor(Color(0, 1, 0, 1));
    scene.renderers[0]->setColor(Color(0, 0, 1, 1));
    auto batches = gatherDrawList(scene.world);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].instances[0].color, Color(0, 1, 0, 1));

    // material() gives box 3 its own copy, so the offset moves only that box into a new batch.
    // Boxes 1 and 5 still share the old one.
    scene.renderers[3]->material().setMainTextureOffset({0, 0.33f});
    batches = gatherDrawList(scene.world);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].textureOffset, Vector2(0, 0.33f));
    EXPECT_EQ(batches[2].instances.size(), 1u);

    // An untextured material's offset changes nothing drawn, so it does not split its batch.
    scene.renderers[2]->material().setMainTextureOffset({0.5f, 0});
    EXPECT_EQ(gatherDrawList(scene.world).size(), 3u);
}

TEST(DrawList, CustomMeshesAreDrawnOnlyWhenWellFormed) {
    World world;
    auto& renderer = world.createObject("custom").addComponent<MeshRenderer>();
    renderer.mesh = MeshKind::Custom;
    renderer.customVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        std::vector<int> indices;
        bool drawn;
    };
    // Besides one good triangle, these are an empty list, a count that is not a multiple of three,
    // an index past the three vertices and a negative index.
    const Case cases[] = {{{0, 1, 2}, true}, {{}, false}, {{0, 1}, false}, {{0, 1, 3}, false}, {{0, -1, 2}, false}};
    for (const Case& c : cases) {
        renderer.customIndices = c.indices;
        EXPECT_EQ(gatherDrawList(world).size(), c.drawn ? 1u : 0u) << ::testing::PrintToString(c.indices);
    }
}

}  // namespace
}  // namespace engine
