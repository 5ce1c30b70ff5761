package com.bladetide.game;

import java.lang.ref.WeakReference;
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

    // The last text shared, held weakly: once the game has dropped its reference to the string it
    // made, nothing keeps it alive.
    private static WeakReference<String> lastShared = new WeakReference<>(null);

    static void shared(String text) { lastShared = new WeakReference<>(text); }

    public static boolean lastSharedCollected() throws InterruptedException {
        for (int i = 0; i < 20 && lastShared.get() != null; ++i) {
            System.gc();
            Thread.sleep(5);
        }
        return lastShared.get() == null;
    }

    // The host grants a reward on the calling thread.
    public static void rewardHere() { QelAds.giveRewards(); }
}
