package com.bladetide.game;

public final class BladeTideActivity {
    public static void InitializeAds() { HostCalls.record("BladeTideActivity.InitializeAds()"); }

    public static void OpenAppStore(String address) { HostCalls.record("BladeTideActivity.OpenAppStore(" + address + ")"); }

    public static void ShareIt(String text) {
        HostCalls.record("BladeTideActivity.ShareIt(" + text + ")");
        HostCalls.shared(text);
    }

    public static void RateIt() { HostCalls.record("BladeTideActivity.RateIt()"); }
}
