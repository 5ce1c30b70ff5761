// Reference counting and the autorelease pool.
#include <gtest/gtest.h>

#include "engine/ref.h"

using namespace eng;

namespace {

// Number of Counted objects alive, moved by their constructor and destructor alone.
int g_alive = 0;

struct Counted : Ref {
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
    Ref* dropOnDeath = nullptr;  // autoreleased while the pool drains
};

struct Chained : Counted {
    ~Chained() override {
        if (dropOnDeath) dropOnDeath->autorelease();
    }
};

}  // namespace

TEST(RefTest, RetainReleaseAndThePool) {
    AutoreleasePool& pool = AutoreleasePool::current();
    // Leftovers must die before the counter is zeroed, or their destructors would push it below
    // the number made here.
    pool.drain();
    g_alive = 0;

    Counted* kept = make<Counted>();
    Counted* dropped = make<Counted>();
    kept->retain();
    EXPECT_TRUE(pool.contains(kept));
    EXPECT_EQ(g_alive, 2);
    pool.drain();
    // The retain took kept from 1 to 2 and the drain back to 1; dropped had only the pool's
    // reference and died.
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(kept->refCount(), 1);
    EXPECT_FALSE(pool.contains(dropped));
    kept->release();
    EXPECT_EQ(g_alive, 0);
}

TEST(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    AutoreleasePool& pool = AutoreleasePool::current();
    pool.drain();
    g_alive = 0;
    Counted* late = new Counted();
    Chained* first = make<Chained>();
    // late comes from a plain new, so it enters the pool only when first's destructor runs, in the
    // middle of the drain.
    first->dropOnDeath = late;
    pool.drain();
    EXPECT_EQ(g_alive, 1);
    EXPECT_TRUE(pool.contains(late));
    pool.drain();
    EXPECT_EQ(g_alive, 0);
}
