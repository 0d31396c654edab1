package org.libsdl.app;

/** Stand-in for SDL's HID device manager; only its name is needed here. */
public class HIDDeviceManager {}
