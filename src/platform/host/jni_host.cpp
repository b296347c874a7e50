/*
 * Runs one of a fixed set of Java methods on the host activity and turns a failure into a
 * HostError. The constructor settles which thread owns the JNI environment; call() checks name,
 * argument kinds and thread before it touches the JVM, then opens a local frame, resolves what it
 * needs and makes the call. Few JNI functions may run while a Java exception is pending, so each
 * lookup is checked at once, and take_exception clears the exception before the helpers that
 * describe it make JNI calls of their own.
 */
#include "platform/host/jni_host.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/log/log.h"

namespace brimwell {
namespace {

// The kinds of argument a host method takes, in HostValue's order of alternatives.
enum class Arg { Int = 2, Text = 3 };

// One callable method. The signature and args must agree, since call() checks the values against
// args alone and then passes them to the JVM untyped: (ILjava/lang/String;)V needs Int, then Text.
struct MethodSpec {
    std::string_view name;
    const char* signature;
    std::vector<Arg> args;
    bool gives_boolean;
    std::string_view takes;  // what the arguments are, for the error on a wrong call
};

// Built on first use and kept from then on, so call() can hold a pointer into it. Names must stay
// string literals: call() hands name.data() to JNI, which reads up to a terminating NUL that a
// string_view alone does not promise.
const std::array<MethodSpec, 5>& methods() {
    static const std::array<MethodSpec, 5> table{{
        {"isLogin", "()Z", {}, true, "no arguments"},
        {"onSignInButtonClicked", "()V", {}, false, "no arguments"},
        {"onShowLeaderboardsRequested", "()V", {}, false, "no arguments"},
        {"submitScoreOnGBoard",
         "(ILjava/lang/String;)V",
         {Arg::Int, Arg::Text},
         false,
         "a 32-bit score and a leaderboard name"},
        {"hideSplashView", "()V", {}, false, "no arguments"},
    }};
    return table;
}

// Room for the references one call makes: the class, the activity, an argument, and those
// that describing a Java exception needs.
constexpr jint kFrameCapacity = 16;

// The local frame of one call: every local reference made inside it is released when it goes.
class LocalFrame {
  public:
    explicit LocalFrame(JNIEnv* env) : env_(env) {}
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

  private:
    JNIEnv* env_;
};

// One local reference, released when it goes (before its frame is popped).
class LocalRef {
  public:
    explicit LocalRef(JNIEnv* env, jobject ref = nullptr) : env_(env), ref_(ref) {}
    ~LocalRef() { reset(nullptr); }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    // Takes over `ref` and deletes the one held before, so it must not be given the reference it
    // already holds.
    void reset(jobject ref) {
        if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
        ref_ = ref;
    }
    jobject get() const { return ref_; }

  private:
    JNIEnv* env_;
    jobject ref_;
};

// A Java string's text as UTF-8 (the JVM's "modified" UTF-8 differs only for NUL and
// characters beyond the first plane, which these texts do not hold). Empty on any failure,
// which is cleared.
std::string text_of(JNIEnv* env, jstring s) {
    if (s == nullptr) return "";
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        return "";
    }
    std::string text(chars);
    env->ReleaseStringUTFChars(s, chars);
    return text;
}

// Calls `target.toString()`; empty when that fails (the failure is cleared).
std::string to_string_of(JNIEnv* env, jobject target) {
    LocalRef cls(env, env->FindClass("java/lang/Object"));
    if (env->ExceptionCheck() || cls.get() == nullptr) {
        env->ExceptionClear();
        return "";
    }
    // Looked up on Object, yet CallObjectMethod dispatches virtually, so an override in the
    // target's own class runs.
    jmethodID to_string =
        env->GetMethodID(static_cast<jclass>(cls.get()), "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck() || to_string == nullptr) {
        env->ExceptionClear();
        return "";
    }
    LocalRef text(env, env->CallObjectMethod(target, to_string));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "";
    }
    return text_of(env, static_cast<jstring>(text.get()));
}

// The exception's stack trace as Throwable.printStackTrace writes it; empty when that fails.
std::string stack_trace_of(JNIEnv* env, jthrowable exception) {
    // Tells whether the step just made threw, and clears it, so that the early returns below leave
    // nothing pending.
    auto failed = [env] {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        return true;
    };
    LocalRef sw_class(env, env->FindClass("java/io/StringWriter"));
    if (failed() || sw_class.get() == nullptr) return "";
    const auto sw_cls = static_cast<jclass>(sw_class.get());
    jmethodID sw_new = env->GetMethodID(sw_cls, "<init>", "()V");
    if (failed()) return "";
    LocalRef writer(env, env->NewObject(sw_cls, sw_new));
    if (failed() || writer.get() == nullptr) return "";
    LocalRef pw_class(env, env->FindClass("java/io/PrintWriter"));
    if (failed() || pw_class.get() == nullptr) return "";
    const auto pw_cls = static_cast<jclass>(pw_class.get());
    jmethodID pw_new = env->GetMethodID(pw_cls, "<init>", "(Ljava/io/Writer;)V");
    if (failed()) return "";
    LocalRef printer(env, env->NewObject(pw_cls, pw_new, writer.get()));
    if (failed() || printer.get() == nullptr) return "";
    LocalRef throwable_class(env, env->GetObjectClass(exception));
    if (failed() || throwable_class.get() == nullptr) return "";
    jmethodID print = env->GetMethodID(static_cast<jclass>(throwable_class.get()),
                                       "printStackTrace", "(Ljava/io/PrintWriter;)V");
    if (failed()) return "";
    env->CallVoidMethod(exception, print, printer.get());
    if (failed()) return "";
    jmethodID flush = env->GetMethodID(pw_cls, "flush", "()V");
    if (failed()) return "";
    env->CallVoidMethod(printer.get(), flush);
    if (failed()) return "";
    return to_string_of(env, writer.get());
}

// Takes the pending Java exception off the thread (so the JVM is left with none), writes its
// stack trace into the log, and gives its one-line form ("java.lang.X: message").
std::string take_exception(JNIEnv* env, std::string_view method) {
    LocalRef exception(env, env->ExceptionOccurred());
    // Must come before the describing helpers, whose JNI calls are not allowed with an exception
    // pending. The local reference keeps the throwable alive after the clear.
    env->ExceptionClear();
    if (exception.get() == nullptr) return "no Java exception";
    const auto thrown = static_cast<jthrowable>(exception.get());
    std::string line = to_string_of(env, thrown);
    if (line.empty()) line = "a Java exception that could not be described";
    std::string trace = stack_trace_of(env, thrown);
    // log::write turns line breaks into spaces and cuts long messages, so a trace of many lines
    // still makes one log line.
    log::write("host: " + std::string(method) + ": " + (trace.empty() ? line : trace));
    return line;
}

// UTF-8 to the JVM's UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string utf16_of(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes, four bytes
    // giving at most two.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        // The lead byte fixes the length and gives the top bits: for C3 A9, 0xC3 & 0x1F is 3, and
        // (3 << 6) | 0x29 below makes U+00E9. Stray continuation bytes, 0xC0, 0xC1 and bytes from
        // 0xF5 up match no branch, so length stays 0.
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        // Checked first, so that the loop does not read past the end of a cut-off sequence.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                      (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) {
            valid = false;
        }
        if (!valid) {
            // Only one byte is skipped, so decoding resumes at the next: E2 82 41 gives U+FFFD
            // twice and then 'A'.
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // A surrogate pair carries 20 bits, ten in each half: U+1F600 leaves 0xF600, which
            // splits into 0x3D and 0x200 and gives D83D DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

std::string dotted(std::string name) {
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

}  // namespace

JniHost::JniHost(JavaVM* vm, JniHostConfig config)
    : vm_(vm), thread_(std::this_thread::get_id()), config_(std::move(config)) {
    if (vm_ == nullptr) throw HostError("host: no JVM to reach the host activity through");
    void* env = nullptr;
    const jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
    // A thread that is attached already is used as it is, and attached_here_ stays false so that
    // the destructor leaves it attached.
    if (got == JNI_EDETACHED) {
#ifdef __ANDROID__
        // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the two
        // forms.
        JNIEnv* attached = nullptr;
        const jint rc = vm_->AttachCurrentThread(&attached, nullptr);
        env = attached;
#else
        const jint rc = vm_->AttachCurrentThread(&env, nullptr);
#endif
        if (rc != JNI_OK || env == nullptr) {
            throw HostError("host: cannot attach the game's thread to the JVM (error " +
                            std::to_string(rc) + ")");
        }
        attached_here_ = true;
    } else if (got != JNI_OK || env == nullptr) {
        throw HostError("host: the JVM offers no JNI 1.6 environment (error " +
                        std::to_string(got) + ")");
    }
    env_ = static_cast<JNIEnv*>(env);
}

JniHost::~JniHost() {
    // A thread can detach only itself: the host attached its own thread, so only there.
    if (attached_here_ && std::this_thread::get_id() == thread_) vm_->DetachCurrentThread();
}

HostValue JniHost::call(std::string_view method, const std::vector<HostValue>& args) {
    const MethodSpec* spec = nullptr;
    for (const MethodSpec& m : methods())
        if (m.name == method) spec = &m;
    if (spec == nullptr) throw HostError("host: no method \"" + std::string(method) + "\"");
    // A wrong count keeps the loop from starting, so spec->args[i] stays in range. Arg's numbers
    // are compared with the variant's index, so reordering HostValue's alternatives means changing
    // Arg too.
    bool kinds_match = args.size() == spec->args.size();
    for (std::size_t i = 0; kinds_match && i < args.size(); ++i)
        kinds_match = args[i].index() == static_cast<std::size_t>(spec->args[i]);
    if (!kinds_match) throw HostError(std::string(method) + " takes " + std::string(spec->takes));
    // env_ belongs to the thread that built the host, and a JNIEnv may not be used from another.
    if (std::this_thread::get_id() != thread_) {
        throw HostError("host: " + std::string(method) + " called off the game's main thread");
    }

    JNIEnv* env = env_;
    const std::string failed = "host: " + std::string(method) + " failed: ";
    // On failure no frame was pushed, so the throw must come before the LocalFrame that would pop
    // one. The deepest use is eleven references: class, activity, text argument, exception, five
    // in stack_trace_of and two in to_string_of.
    if (env->PushLocalFrame(kFrameCapacity) != 0) {
        throw HostError(failed + "no room for its references: " + take_exception(env, method));
    }
    // Released in the reverse order: the activity, then the class, then the frame with the
    // call's arguments.
    LocalFrame frame(env);
    LocalRef cls(env, env->FindClass(config_.class_name.c_str()));
    if (env->ExceptionCheck() || cls.get() == nullptr) {
        // The whole message is built before the throw unwinds, so take_exception still works
        // inside the frame and the frame is popped with nothing pending.
        throw HostError(failed + "no class " + dotted(config_.class_name) + ": " +
                        take_exception(env, method));
    }
    const auto activity_class = static_cast<jclass>(cls.get());
    // A field descriptor, Lcom/games/apps/main/MainPanelActivity; for the default class. The
    // lookup matches the declared type exactly, so a ctx declared as a base class is not found.
    const std::string ctx_type = "L" + config_.class_name + ";";
    jfieldID ctx = env->GetStaticFieldID(activity_class, "ctx", ctx_type.c_str());
    if (env->ExceptionCheck() || ctx == nullptr) {
        throw HostError(failed + "no static field ctx of type " + dotted(config_.class_name) +
                        ": " + take_exception(env, method));
    }
    LocalRef activity(env, env->GetStaticObjectField(activity_class, ctx));
    if (env->ExceptionCheck()) {
        throw HostError(failed + "cannot read ctx: " + take_exception(env, method));
    }
    if (activity.get() == nullptr) {
        throw HostError(failed + dotted(config_.class_name) + ".ctx is null");
    }
    jmethodID target = env->GetMethodID(activity_class, spec->name.data(), spec->signature);
    if (env->ExceptionCheck() || target == nullptr) {
        throw HostError(failed + "no method " + std::string(method) + spec->signature + ": " +
                        take_exception(env, method));
    }

    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const auto* n = std::get_if<std::int32_t>(&args[i])) {
            values[i].i = *n;
        } else if (const auto* s = std::get_if<std::string>(&args[i])) {
            const std::u16string text = utf16_of(*s);
            // NewString takes a length, so a NUL inside the text does not cut it short. The
            // reference is left to the frame, as it must live until the call below is over.
            values[i].l = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                         static_cast<jsize>(text.size()));
            if (env->ExceptionCheck() || values[i].l == nullptr) {
                throw HostError(failed +
                                "cannot make its text argument: " + take_exception(env, method));
            }
        }
    }

    HostValue result;
    if (spec->gives_boolean) {
        result = env->CallBooleanMethodA(activity.get(), target, values.data()) == JNI_TRUE;
    } else {
        env->CallVoidMethodA(activity.get(), target, values.data());
    }
    // Checked before the result is returned, as the value from a call that threw means nothing.
    if (env->ExceptionCheck()) {
        throw HostError(failed + "it threw " + take_exception(env, method));
    }
    return result;
}

}  // namespace brimwell
