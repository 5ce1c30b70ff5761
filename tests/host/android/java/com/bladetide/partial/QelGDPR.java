package com.bladetide.partial;

// An older host: its consent query answers a number, so "()Z" is not found.
public final class QelGDPR {
    public static int GDRPEnable() { return 1; }
}
