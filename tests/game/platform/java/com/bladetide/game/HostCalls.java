package com.bladetide.game;

import java.util.ArrayList;
import java.util.List;

// What the stand-ins of the host classes were asked, in order, for the test to read back.
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    public static synchronized void record(String call) { calls.add(call); }

    // The calls so far, one string each ("Class.method(arg|arg)"), and a fresh start.
    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    // The host grants rewards from a thread of its own, as an ad service's callback does.
    public static void rewardFromThread(int times) throws InterruptedException {
        Thread t = new Thread(() -> {
            for (int i = 0; i < times; ++i) QelAds.giveRewards();
        });
        t.start();
        t.join();
    }

    // The host grants a reward on the calling thread.
    public static void rewardHere() { QelAds.giveRewards(); }
}
