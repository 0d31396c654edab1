package android.view;

/** Compile-time stand-in for android.view.KeyEvent. */
public class KeyEvent {}
