// Each JNI host test starts with the stand-in signed out and a JNI host behind the game's host
// calls, and ends by checking what every call must leave behind: no Java exception pending, as
// many local references as at the start, and nothing from -Xcheck:jni in the JVM's output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "jvm.h"
#include "platform/host/jni_host.h"
#include "platform/log/log.h"

namespace brimwell::jni_testing {

// True when the JVM's output holds a warning of any kind (the checker writes "WARNING").
inline bool has_warning(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("warning") != std::string::npos;
}

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        env = jni_testing::env();
        StandIn::configure(false);
        refs_at_start = local_refs();
        jni_host = std::make_unique<JniHost>(vm());
        host::install(jni_host.get());
    }
    void TearDown() override {
        host::install(nullptr);
        jni_host.reset();
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
        env->ExceptionClear();
        EXPECT_EQ(local_refs(), refs_at_start);
        const std::string output = take_jvm_output();
        EXPECT_FALSE(has_warning(output)) << output;
        log::set_echo(true);
    }

    JNIEnv* env = nullptr;
    int refs_at_start = 0;
    std::unique_ptr<JniHost> jni_host;
};

}  // namespace brimwell::jni_testing
