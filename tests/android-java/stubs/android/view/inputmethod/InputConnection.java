package android.view.inputmethod;

/** Compile-time stand-in for android.view.inputmethod.InputConnection. */
public interface InputConnection {}
