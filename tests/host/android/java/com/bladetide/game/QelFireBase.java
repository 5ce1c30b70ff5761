package com.bladetide.game;

public final class QelFireBase {
    public static void send_event(String name, String value) {
        HostCalls.record("QelFireBase.send_event(" + name + "|" + value + ")");
    }
}
