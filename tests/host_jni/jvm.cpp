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
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    if (length <= 0) return length;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    std::lock_guard lock(output_mutex);
    output += text;
    return length;
}

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jvmtiEnv* ti = nullptr;
};

Jvm make_jvm() {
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
    jvmtiCapabilities wanted{};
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
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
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

jclass stand_in_class(JNIEnv* e) {
    jclass cls = e->FindClass("com/games/apps/main/MainPanelActivity");
    check(e, "finding MainPanelActivity");
    return cls;
}

}  // namespace

JavaVM* vm() {
    return jvm().vm;
}

JNIEnv* env() {
    return jvm().env;
}

std::string take_jvm_output() {
    std::lock_guard lock(output_mutex);
    return std::exchange(output, std::string());
}

int local_refs() {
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
    e->PushLocalFrame(4);
    check(e, "making a local frame");
    jclass cls = stand_in_class(e);
    jmethodID configure = e->GetStaticMethodID(cls, "configure", "(ZLjava/lang/String;Z)V");
    check(e, "finding configure");
    jstring name = e->NewStringUTF(throwing.c_str());
    check(e, "making a string");
    e->CallStaticVoidMethod(cls, configure, static_cast<jboolean>(signed_in), name,
                            static_cast<jboolean>(with_ctx));
    check(e, "configure");
    e->PopLocalFrame(nullptr);
}

std::vector<std::string> StandIn::take_calls() {
    JNIEnv* e = env();
    e->PushLocalFrame(4);
    check(e, "making a local frame");
    jclass cls = stand_in_class(e);
    jmethodID take = e->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    check(e, "finding takeCalls");
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(cls, take));
    check(e, "takeCalls");
    std::u16string units(static_cast<std::size_t>(e->GetStringLength(text)), u'\0');
    e->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                       reinterpret_cast<jchar*>(units.data()));
    check(e, "reading the calls");
    e->PopLocalFrame(nullptr);
    std::istringstream lines{utf8_of(units)};
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    return calls;
}

}  // namespace brimwell::jni_testing
