// The tests' JVM: one for the test process, made with -Xcheck:jni on the stand-in host
// activities compiled by the build. Everything the JVM prints (the checker's warnings among
// it), and everything Java code prints, is kept for the tests to read, local references are counted
// through JVMTI, and the stand-in "com.games.apps.main.MainPanelActivity" is told what to do and
// asked what it got.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace brimwell::jni_testing {

// The JVM, made on the first call (on the calling thread, which it attaches); throws
// std::runtime_error when it cannot be made.
JavaVM* vm();
// The JNI environment of the thread that made the JVM.
JNIEnv* env();

// What the JVM printed since the last call, and forgets it: its own output (the checker's
// among it) and what Java code printed to System.out and System.err.
std::string take_jvm_output();

// The JNI local references alive in the JVM now, on every thread, as JVMTI finds them among
// the heap's roots.
int local_refs();

// The stand-in host activity.
struct StandIn {
    // What it does from now on (and it forgets the calls so far): isLogin's answer, the one
    // method that throws (empty: none), and whether "ctx" holds an activity.
    static void configure(bool signed_in, const std::string& throwing = "", bool with_ctx = true);
    // The calls it got since the last look, each as "method(arguments)".
    static std::vector<std::string> take_calls();
};

}  // namespace brimwell::jni_testing
