package brimwell.testing;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * Keeps what Java code prints to System.out and System.err, so that the JNI host's tests can
 * look for warnings in it beside what the JVM itself prints.
 */
public final class JvmOutput {
    private static final ByteArrayOutputStream kept = new ByteArrayOutputStream();

    private JvmOutput() {}

    /** From now on System.out and System.err print into the kept text. */
    public static void capture() {
        PrintStream into = new PrintStream(kept, true, StandardCharsets.UTF_8);
        System.setOut(into);
        System.setErr(into);
    }

    /** The text printed since the last call, and forgets it. */
    public static String take() {
        synchronized (kept) {
            String text = kept.toString(StandardCharsets.UTF_8);
            kept.reset();
            return text;
        }
    }
}
