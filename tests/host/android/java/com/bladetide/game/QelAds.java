package com.bladetide.game;

public final class QelAds {
    public static boolean ready;
    public static boolean showable;

    public static boolean showRewardedAd() {
        HostCalls.record("QelAds.showRewardedAd()");
        return showable;
    }

    public static boolean readyRewardedAd() {
        HostCalls.record("QelAds.readyRewardedAd()");
        return ready;
    }

    public static void loadRewardedAd() { HostCalls.record("QelAds.loadRewardedAd()"); }

    // The game's: the user has earned the reward of the video now closing.
    public static native void giveRewards();
}
