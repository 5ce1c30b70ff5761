package com.bladetide.partial;

// A host whose ad service is broken: showing throws, and there is no readiness query at all.
public final class QelAds {
    public static boolean showRewardedAd() { throw new IllegalStateException("no ad service"); }

    public static void loadRewardedAd() { com.bladetide.game.HostCalls.record("partial.QelAds.loadRewardedAd()"); }
}
