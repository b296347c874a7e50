// The JNI host on a real JVM run with -Xcheck:jni: the five calls reach the stand-in host
// activity with their arguments; every way a call can fail throws HostError and leaves no
// exception and no reference behind; ten thousand calls keep the local references where they
// were; and the host keeps to the thread it was made on.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "jni_host_fixture.h"
#include "jvm.h"
#include "platform/host/host_bridge.h"
#include "platform/host/jni_host.h"
#include "platform/log/log.h"

namespace brimwell::jni_testing {
namespace {

using Calls = std::vector<std::string>;

// The game's five calls by the host method's name, with the arguments the game passes.
void call_bridge(const std::string& method) {
    if (method == "isLogin") HostBridge::isLogin();
    if (method == "onSignInButtonClicked") HostBridge::onSignInButtonClicked();
    if (method == "onShowLeaderboardsRequested") HostBridge::onShowLeaderboardsRequested();
    if (method == "submitScoreOnGBoard") HostBridge::submitScoreOnGBoard(7, "Best Score");
    if (method == "hideSplashView") HostBridge::hideSplashView();
}

const std::vector<std::string> kMethods = {"isLogin", "onSignInButtonClicked",
                                           "onShowLeaderboardsRequested", "submitScoreOnGBoard",
                                           "hideSplashView"};

const char* signature_of(const std::string& method) {
    if (method == "isLogin") return "()Z";
    if (method == "submitScoreOnGBoard") return "(ILjava/lang/String;)V";
    return "()V";
}

std::string arguments_of(const std::string& method) {
    return method == "submitScoreOnGBoard" ? "7, Best Score" : "";
}

TEST_F(JniHostTest, TheFiveCallsReachTheActivityWithTheirArguments) {
    EXPECT_FALSE(HostBridge::isLogin());
    StandIn::configure(true);
    EXPECT_TRUE(HostBridge::isLogin());
    HostBridge::onSignInButtonClicked();
    HostBridge::onShowLeaderboardsRequested();
    HostBridge::submitScoreOnGBoard(42, "Best Score");
    // Texts reach Java as the same characters, beyond the first plane too; a byte that is no
    // UTF-8 arrives as the replacement character rather than as a broken string.
    HostBridge::submitScoreOnGBoard(std::numeric_limits<std::int32_t>::min(), "Bäst 🍬");
    HostBridge::submitScoreOnGBoard(std::numeric_limits<std::int32_t>::max(),
                                    "a\xff"
                                    "b");
    HostBridge::submitScoreOnGBoard(0, "");
    HostBridge::hideSplashView();
    EXPECT_EQ(
        StandIn::take_calls(),
        (Calls{"isLogin()", "onSignInButtonClicked()", "onShowLeaderboardsRequested()",
               "submitScoreOnGBoard(42, Best Score)", "submitScoreOnGBoard(-2147483648, Bäst 🍬)",
               "submitScoreOnGBoard(2147483647, a\uFFFDb)", "submitScoreOnGBoard(0, )",
               "hideSplashView()"}));
}

// How a call can fail in the JVM, each tried with every one of the five methods.
struct Failure {
    const char* name;
    const char* class_name;  // the class the host looks up
    bool with_ctx;           // the stand-in's "ctx" holds an activity
    bool throws;             // the stand-in's method throws
    std::function<std::string(const std::string& method)> message;
};

TEST_F(JniHostTest, EveryFailedCallThrowsHostErrorAndLeavesNothingBehind) {
    const std::vector<Failure> failures = {
        {"class missing", "com/games/apps/main/NoSuchActivity", true, false,
         [](const std::string&) {
             return "no class com.games.apps.main.NoSuchActivity: "
                    "java.lang.NoClassDefFoundError";
         }},
        {"ctx missing", "com/games/apps/main/NoCtxActivity", true, false,
         [](const std::string&) {
             return "no static field ctx of type com.games.apps.main.NoCtxActivity: "
                    "java.lang.NoSuchFieldError";
         }},
        {"ctx of another type", "com/games/apps/main/ObjectCtxActivity", true, false,
         [](const std::string&) {
             return "no static field ctx of type com.games.apps.main.ObjectCtxActivity: "
                    "java.lang.NoSuchFieldError";
         }},
        {"ctx null", "com/games/apps/main/MainPanelActivity", false, false,
         [](const std::string&) { return "com.games.apps.main.MainPanelActivity.ctx is null"; }},
        {"method throwing", "com/games/apps/main/MainPanelActivity", true, true,
         [](const std::string& method) {
             return "it threw java.lang.IllegalStateException: " + method + " told to throw";
         }},
        {"wrong signature", "com/games/apps/main/WrongSignatureActivity", true, false,
         [](const std::string& method) {
             return "no method " + method + signature_of(method) + ": java.lang.NoSuchMethodError";
         }},
    };
    for (const Failure& failure : failures) {
        for (const std::string& method : kMethods) {
            SCOPED_TRACE(std::string(failure.name) + ", " + method);
            StandIn::configure(true, failure.throws ? method : "", failure.with_ctx);
            JniHost host(vm(), JniHostConfig{failure.class_name});
            host::install(&host);
            const int refs = local_refs();
            bool went_on = false;
            try {
                call_bridge(method);
                went_on = true;
                ADD_FAILURE() << "the call did not fail";
            } catch (const HostError& e) {
                const std::string expected =
                    "host: " + method + " failed: " + failure.message(method);
                EXPECT_NE(std::string(e.what()).find(expected), std::string::npos)
                    << e.what() << "\nexpected: " << expected;
            }
            EXPECT_FALSE(went_on);
            EXPECT_FALSE(env->ExceptionCheck());
            EXPECT_EQ(local_refs(), refs);
            // Only a thrown method was reached; its exception's trace went into the log.
            if (failure.throws) {
                EXPECT_EQ(StandIn::take_calls(), Calls{method + "(" + arguments_of(method) + ")"});
                const std::string logged = log::last_line();
                EXPECT_NE(logged.find("host: " + method + ": java.lang.IllegalStateException: " +
                                      method + " told to throw"),
                          std::string::npos)
                    << logged;
                EXPECT_NE(logged.find("at com.games.apps.main.MainPanelActivity." + method),
                          std::string::npos)
                    << logged;
            } else {
                EXPECT_EQ(StandIn::take_calls(), Calls{});
            }
            host::install(jni_host.get());
        }
    }
    // The host works again as soon as the activity does.
    StandIn::configure(true);
    EXPECT_TRUE(HostBridge::isLogin());
}

TEST_F(JniHostTest, CallsThatNoActivityMethodTakesFailBeforeTheJvm) {
    const std::vector<std::pair<std::string, std::vector<HostValue>>> wrong = {
        {"quit", {}},
        {"isLogin", {true}},
        {"hideSplashView", {std::string("now")}},
        {"submitScoreOnGBoard", {std::int32_t{3}}},
        {"submitScoreOnGBoard", {std::string("Best Score"), std::int32_t{3}}},
        {"submitScoreOnGBoard", {true, std::string("Best Score")}},
    };
    for (const auto& [method, args] : wrong) {
        SCOPED_TRACE(method + " with " + std::to_string(args.size()) + " argument(s)");
        EXPECT_THROW(jni_host->call(method, args), HostError);
    }
    EXPECT_EQ(StandIn::take_calls(), Calls{});
    EXPECT_THROW(JniHost(nullptr), HostError);
}

TEST_F(JniHostTest, TenThousandCallsLeaveTheLocalReferencesWhereTheyStarted) {
    // Every fourth call fails (the class missing), and so does every hideSplashView that
    // reaches the activity (it throws), so the failure paths are counted as well. Inside a
    // frame of 16 of the test's own, a single reference left behind per call would also make
    // -Xcheck:jni warn within the first fifty calls (it allows a frame 32 more).
    JniHost missing(vm(), JniHostConfig{"com/games/apps/main/NoSuchActivity"});
    StandIn::configure(true, "hideSplashView");
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    const int before = local_refs();
    int reached = 0, failed = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string& method = kMethods[i % 5];
        try {
            if (i % 4 == 3) {
                missing.call(method, method == "submitScoreOnGBoard"
                                         ? std::vector<HostValue>{i, std::string("Best Score")}
                                         : std::vector<HostValue>{});
            } else {
                ++reached;
                call_bridge(method);
            }
        } catch (const HostError&) {
            ++failed;
        }
    }
    EXPECT_EQ(local_refs(), before);
    EXPECT_FALSE(env->ExceptionCheck());
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(StandIn::take_calls().size(), static_cast<std::size_t>(reached));
    EXPECT_EQ(failed, 2500 + 1500);  // the missing class's calls, and every hideSplashView reached
}

TEST_F(JniHostTest, TheChecksSeeAReferenceLeftBehindAndWhatJavaPrints) {
    // The count and the checker the other tests rely on notice a leak when there is one. The
    // checker allows a frame 32 references past what it was made for.
    const int before = local_refs();
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    for (int i = 0; i < 49; ++i)
        env->NewStringUTF("left behind");
    EXPECT_EQ(local_refs(), before + 49);
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(local_refs(), before);
    const std::string output = take_jvm_output();
    EXPECT_TRUE(has_warning(output)) << output;
    EXPECT_NE(output.find("exceeds capacity"), std::string::npos) << output;

    // A Java exception described by the JVM prints through System.err, which is kept too.
    jclass error = env->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(error, nullptr);
    env->ThrowNew(error, "a warning from Java");
    env->ExceptionDescribe();
    env->ExceptionClear();
    env->DeleteLocalRef(error);
    const std::string described = take_jvm_output();
    EXPECT_NE(described.find("java.lang.IllegalStateException: a warning from Java"),
              std::string::npos)
        << described;
}

TEST_F(JniHostTest, TheHostKeepsToItsThreadAndAttachesOneTheJvmDoesNotKnow) {
    std::string error;
    std::thread([&] {
        try {
            HostBridge::isLogin();
        } catch (const HostError& e) {
            error = e.what();
        }
    }).join();
    EXPECT_EQ(error, "host: isLogin called off the game's main thread");

    // A game thread the JVM has not seen: the host attaches it once and detaches it when it
    // goes; calls in between need no more.
    jint before = JNI_OK, during = JNI_ERR, after = JNI_OK;
    bool answer = false;
    std::thread([&] {
        void* thread_env = nullptr;
        before = vm()->GetEnv(&thread_env, JNI_VERSION_1_6);
        {
            JniHost own(vm());
            answer = std::get<bool>(own.call("isLogin", {}));
            own.call("hideSplashView", {});
            during = vm()->GetEnv(&thread_env, JNI_VERSION_1_6);
        }
        after = vm()->GetEnv(&thread_env, JNI_VERSION_1_6);
    }).join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(during, JNI_OK);
    EXPECT_EQ(after, JNI_EDETACHED);
    EXPECT_FALSE(answer);
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "hideSplashView()"}));
}

}  // namespace
}  // namespace brimwell::jni_testing
