// Any bytes as a particle description: the property list, the base64/gzip embedded texture (with
// its bounded inflate), then a system built from it stepped and drawn for a while.
// Nothing may crash, read out of bounds or take unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/particles.h"
#include "engine/ref.h"
#include "engine/renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Renderer renderer(eng::makeNullBackend());
    std::string text(reinterpret_cast<const char*>(data), size);
    // No directory: texture names go through the search paths, which find nothing here.
    if (eng::ParticleSystem* s = eng::ParticleSystem::createFromString(text, "/nonexistent")) {
        eng::Node* parent = eng::Node::create();
        parent->setScale(0.5f);
        parent->setRotation(30);
        parent->addChild(s);
        s->setAutoRemoveOnFinish(true);
        for (int i = 0; i < 40; ++i) {
            s->update(i == 20 ? 2.0f : 1.f / 30);
            if (i == 25) s->stop();
            if (s->parent()) parent->visit(renderer, eng::Affine());
            renderer.render(750, 1334, eng::Affine(), eng::Color4F());
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
