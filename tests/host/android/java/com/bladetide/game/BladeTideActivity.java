package com.bladetide.game;

public final class BladeTideActivity {
    public static void InitializeAds() { HostCalls.record("BladeTideActivity.InitializeAds()"); }

    public static void OpenAppStore(String address) { HostCalls.record("BladeTideActivity.OpenAppStore(" + address + ")"); }

    public static void ShareIt(String text) {
        HostCalls.record("BladeTideActivity.ShareIt(" + text + ")");
        HostCalls.shared(text);
    }

    public static void RateIt() { HostCalls.record("BladeTideActivity.RateIt()"); }

    public static void Vibrate(String pattern) { HostCalls.record("BladeTideActivity.Vibrate(" + pattern + ")"); }

    public static void SaveFailed(String line) { HostCalls.record("BladeTideActivity.SaveFailed(" + line + ")"); }

    // The game's: start it in a view of that many pixels, then drive it frame by frame.
    public static native boolean nativeStart(String contentRoot, String dataDir, int width, int height, boolean gl,
                                             String language);
    public static native void nativeSafeArea(int top, int bottom);
    public static native void nativeFrame(float dt);
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeBack();
}
