/*
 * Starts one JVM inside the process, on first use, and gives access to it through JNI and JVMTI.
 * Output is gathered along two paths: a native print hook appends the JVM's own text to a
 * mutex-guarded string, while a Java class holds what Java code prints, and reading the output
 * drains both. Calls into the host activity run inside a JNI local frame, so the references they
 * create are released with it and do not add to later local reference counts. Failures on the Java
 * side are cleared and rethrown as std::runtime_error.
 */
#include "jvm.h"

#include <jvmti.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace brimwell::jni_testing {
namespace {

std::mutex output_mutex;
std::string output;

// The JVM's printing goes here instead of to stdout and stderr.
jint JNICALL keep_output(FILE*, const char* format, va_list args) {
    // Measuring the length consumes a va_list, so that pass uses a copy and leaves args intact for
    // the pass that writes.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    if (length <= 0) return length;
    // The extra byte is for the terminating zero that vsnprintf writes; the later resize drops it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    std::lock_guard lock(output_mutex);
    output += text;
    return length;
}

// Calls a static method of brimwell.testing.JvmOutput, which keeps what Java code prints.
jstring call_output_method(JNIEnv* e, const char* name, const char* signature) {
    jclass cls = e->FindClass("brimwell/testing/JvmOutput");
    jmethodID method = cls != nullptr ? e->GetStaticMethodID(cls, name, signature) : nullptr;
    jstring text = nullptr;
    if (method != nullptr) {
        // Index 2 is the return type only when the parameter list is empty: "()V" gives 'V',
        // "()Ljava/lang/String;" gives 'L'.
        if (signature[2] == 'V') {
            e->CallStaticVoidMethod(cls, method);
        } else {
            text = static_cast<jstring>(e->CallStaticObjectMethod(cls, method));
        }
    }
    // A pending exception has to be cleared before the environment can be used for ordinary calls
    // again.
    if (e->ExceptionCheck() || method == nullptr) {
        e->ExceptionClear();
        throw std::runtime_error(std::string("JvmOutput.") + name + " failed in the JVM");
    }
    // Dropped by hand because no local frame surrounds this call. The returned string is a local
    // reference too, which the caller must delete.
    if (cls != nullptr) e->DeleteLocalRef(cls);
    return text;
}

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jvmtiEnv* ti = nullptr;
};

Jvm make_jvm() {
    // The options hold bare pointers, so this string must stay alive and unchanged until
    // JNI_CreateJavaVM returns.
    std::string class_path = std::string("-Djava.class.path=") + BRIMWELL_JNI_CLASSES;
    JavaVMOption options[3] = {};
    options[0].optionString = class_path.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&keep_output);
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = 3;
    init.options = options;
    // An option the JVM does not know makes creation fail instead of being skipped silently.
    init.ignoreUnrecognized = JNI_FALSE;
    Jvm jvm;
    void* env = nullptr;
    if (const jint rc = JNI_CreateJavaVM(&jvm.vm, &env, &init); rc != JNI_OK) {
        throw std::runtime_error("cannot create the JVM (error " + std::to_string(rc) + ")");
    }
    jvm.env = static_cast<JNIEnv*>(env);
    void* ti = nullptr;
    if (jvm.vm->GetEnv(&ti, JVMTI_VERSION_1_2) != JNI_OK) {
        throw std::runtime_error("the JVM offers no JVMTI environment");
    }
    jvm.ti = static_cast<jvmtiEnv*>(ti);
    call_output_method(jvm.env, "capture", "()V");
    jvmtiCapabilities wanted{};
    // FollowReferences, which counts the local references, requires this capability.
    wanted.can_tag_objects = 1;
    if (jvm.ti->AddCapabilities(&wanted) != JVMTI_ERROR_NONE) {
        throw std::runtime_error("JVMTI cannot follow references (can_tag_objects)");
    }
    return jvm;
}

Jvm& jvm() {
    static Jvm made = make_jvm();
    return made;
}

// Ends a failed step of the tests' own JNI calls with the Java exception's text.
void check(JNIEnv* e, const char* step) {
    if (!e->ExceptionCheck()) return;
    e->ExceptionClear();
    throw std::runtime_error(std::string("stand-in: ") + step + " failed in the JVM");
}

// The calls' text as UTF-8, from the JVM's UTF-16 (the stand-in records whole characters).
std::string utf8_of(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A surrogate pair becomes one code point, and ++i consumes its second half: D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate in last place has no
        // partner and is encoded by itself as three bytes.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte carries the high bits and each following byte six more: U+00E9 becomes
            // C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A static method of the stand-in, looked up in a local frame of its own that goes with it.
struct StandInMethod {
    StandInMethod(JNIEnv* e, const char* name, const char* signature) : env(e) {
        if (e->PushLocalFrame(4) != 0) {
            e->ExceptionClear();
            throw std::runtime_error("stand-in: no room for a local frame");
        }
        try {
            cls = e->FindClass("com/games/apps/main/MainPanelActivity");
            check(e, "finding MainPanelActivity");
            id = e->GetStaticMethodID(cls, name, signature);
            check(e, name);
        } catch (...) {
            // The destructor does not run when a constructor throws, so the frame is popped here.
            e->PopLocalFrame(nullptr);
            throw;
        }
    }
    ~StandInMethod() { env->PopLocalFrame(nullptr); }
    // A copy would pop the same frame a second time.
    StandInMethod(const StandInMethod&) = delete;
    StandInMethod& operator=(const StandInMethod&) = delete;

    JNIEnv* env;
    jclass cls = nullptr;
    jmethodID id = nullptr;
};

}  // namespace

JavaVM* vm() {
    return jvm().vm;
}

JNIEnv* env() {
    return jvm().env;
}

std::string take_jvm_output() {
    JNIEnv* e = env();
    std::string printed;
    if (jstring text = call_output_method(e, "take", "()Ljava/lang/String;"); text != nullptr) {
        if (const char* chars = e->GetStringUTFChars(text, nullptr); chars != nullptr) {
            printed = chars;
            e->ReleaseStringUTFChars(text, chars);
        }
        // GetStringUTFChars can fail with an exception pending; it is dropped, and the Java part
        // of the result stays empty.
        e->ExceptionClear();
        e->DeleteLocalRef(text);
    }
    // Locked only after the Java calls: keep_output takes the same mutex, and printing during
    // those calls would otherwise deadlock. The JVM's text comes first in the result, whatever the
    // order of printing.
    std::lock_guard lock(output_mutex);
    return std::exchange(output, std::string()) + printed;
}

int local_refs() {
    // Static so that the lambda can reach it without a capture, since only a captureless lambda
    // converts to the C callback pointer. It restarts from zero on each call.
    static int counted = 0;
    counted = 0;
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind,
                                           const jvmtiHeapReferenceInfo*, jlong, jlong, jlong,
                                           jlong*, jlong*, jint, void*) -> jint {
        if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++counted;
        // Roots are all that is counted: following objects further adds nothing.
        return 0;
    };
    if (jvm().ti->FollowReferences(0, nullptr, nullptr, &callbacks, nullptr) != JVMTI_ERROR_NONE) {
        throw std::runtime_error("JVMTI FollowReferences failed");
    }
    return counted;
}

void StandIn::configure(bool signed_in, const std::string& throwing, bool with_ctx) {
    JNIEnv* e = env();
    const StandInMethod configure(e, "configure", "(ZLjava/lang/String;Z)V");
    // The string belongs to the frame opened above and goes when configure leaves scope. An empty
    // name is passed as an empty Java string, not as null.
    jstring name = e->NewStringUTF(throwing.c_str());
    check(e, "making a string");
    e->CallStaticVoidMethod(configure.cls, configure.id, static_cast<jboolean>(signed_in), name,
                            static_cast<jboolean>(with_ctx));
    check(e, "configure");
}

std::vector<std::string> StandIn::take_calls() {
    JNIEnv* e = env();
    std::u16string units;
    {
        // The inner block ends the frame once the text has been copied into units, before any
        // parsing.
        const StandInMethod take(e, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(e->CallStaticObjectMethod(take.cls, take.id));
        check(e, "takeCalls");
        units.resize(static_cast<std::size_t>(e->GetStringLength(text)));
        // Read as UTF-16 because JNI's own UTF-8 form writes characters beyond U+FFFF as two
        // three-byte surrogates.
        e->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                           reinterpret_cast<jchar*>(units.data()));
        check(e, "reading the calls");
    }
    std::istringstream lines{utf8_of(units)};
    std::vector<std::string> calls;
    // One call per line: "a\nb\n" gives two entries, as a final newline adds no empty one, and
    // empty text gives an empty vector.
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    return calls;
}

}  // namespace brimwell::jni_testing
