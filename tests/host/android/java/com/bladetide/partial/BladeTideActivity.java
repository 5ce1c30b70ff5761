package com.bladetide.partial;

// A host activity that only knows the rate dialog; there is no QelFireBase class at all.
public final class BladeTideActivity {
    public static void RateIt() { com.bladetide.game.HostCalls.record("partial.BladeTideActivity.RateIt()"); }
}
