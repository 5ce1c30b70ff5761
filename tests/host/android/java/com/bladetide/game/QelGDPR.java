package com.bladetide.game;

public final class QelGDPR {
    public static boolean consent;

    public static void ShowAskGDRP() { HostCalls.record("QelGDPR.ShowAskGDRP()"); }

    public static boolean GDRPEnable() {
        HostCalls.record("QelGDPR.GDRPEnable()");
        return consent;
    }
}
