// The HTTP client against a real HTTPS service on loopback: what the service receives, what a
// reply comes to, and every safety rule (trusted certificates only, plain http to loopback
// only, no redirects, bounded bodies and times), with the frame loop never held up.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ad_service_fixture.h"

namespace brimwell::net {
namespace {

using testing::AdReply;
using testing::AdServiceProcess;

// Polls as a frame loop would until the response is done (at most `limit` of wall time).
bool poll_until_done(HttpClient& client, const HttpResponse& r,
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!r.done && std::chrono::steady_clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r.done;
}

class HttpClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { service_ = new AdServiceProcess(); }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    void SetUp() override {
        service().clear_replies();
        service().clear_requests();
    }
    static AdServiceProcess& service() { return *service_; }
    static HttpClient::Options trusting() {
        HttpClient::Options o;
        o.ca_file = service_->ca_file();
        return o;
    }

    static inline AdServiceProcess* service_ = nullptr;
};

TEST_F(HttpClientTest, FormPostSendsEveryFieldEscapedAndInOrder) {
    service().reply("/sdk/banner.aspx", AdReply::text("6#3#4"));
    HttpClient client(trusting());
    const HttpClient::Fields fields = {
        {"id", "a b&c=d+e%f"},      {"AppId", "1104"},
        {"appver", "0.1.0"},        {"osver", "Linux 6.1.0-18-amd64 #1 SMP"},
        {"model", "Stand/Top?x=1"}, {"appname", "Brimwell"},
        {"language", ""},           {"émoji", "日本語 ünï"},
    };
    const auto r = client.post_form(service().url() + "/sdk/banner.aspx", fields);
    ASSERT_TRUE(poll_until_done(client, *r));
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "6#3#4");
    EXPECT_EQ(r->error, "");

    const auto got = service().requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].server, "trusted");
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/sdk/banner.aspx");
    EXPECT_EQ(got[0].content_type, "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].fields, fields);
    // Every reserved character travels escaped: no bare "&", "=", "+" or space in the form.
    EXPECT_EQ(got[0].body.find(' '), std::string::npos);
    EXPECT_EQ(got[0].body.rfind("id=a%20b%26c%3Dd%2Be%25f&AppId=1104&", 0), 0u) << got[0].body;
}

TEST_F(HttpClientTest, GetFetchesTheBody) {
    service().reply("/android/jsads1.aspx", AdReply::text("<script>ok</script>"));
    HttpClient client(trusting());
    const auto r = client.get(service().url() + "/android/jsads1.aspx?x=1");
    ASSERT_TRUE(poll_until_done(client, *r));
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->body, "<script>ok</script>");
    const auto got = service().requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].path, "/android/jsads1.aspx");
    EXPECT_EQ(got[0].query, "x=1");
    EXPECT_EQ(client.pending(), 0u);
}

// Only a 2xx answer is a success, and a failed request keeps no body; a redirect is an answer
// like any other, never followed.
TEST_F(HttpClientTest, StatusDecidesSuccessAndRedirectsAreNotFollowed) {
    const struct {
        AdReply reply;
        bool ok;
        const char* body;
    } cases[] = {
        {AdReply::text("3"), true, "3"},
        {AdReply::text("").status_code(204), true, ""},
        {AdReply::text("Server Error").status_code(500), false, ""},
        {AdReply::text("<html>Not Found</html>").status_code(404), false, ""},
        {AdReply::text("moved").status_code(302).redirect_to("/sdk/other.aspx"), false, ""},
        {AdReply::text("moved").status_code(301).redirect_to("https://example.com/"), false, ""},
    };
    HttpClient client(trusting());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.status);
        service().clear_requests();
        service().reply("/sdk/inter.aspx", c.reply);
        service().reply("/sdk/other.aspx", AdReply::text("followed"));
        const auto r = client.post_form(service().url() + "/sdk/inter.aspx", {{"id", "1"}});
        ASSERT_TRUE(poll_until_done(client, *r));
        EXPECT_EQ(r->ok, c.ok);
        EXPECT_EQ(r->status, c.reply.status);
        EXPECT_EQ(r->body, c.body);
        EXPECT_EQ(r->error.empty(), c.ok) << r->error;
        EXPECT_EQ(service().requests().size(), 1u) << "a redirect was followed";
    }
}

// A body up to the limit is kept; one byte more is a failure, whether the service announces
// its length or not.
TEST_F(HttpClientTest, BodyOverTheLimitFails) {
    constexpr std::size_t kLimit = 64 * 1024;
    const struct {
        std::size_t size;
        bool no_length;
        bool ok;
    } cases[] = {
        {kLimit, false, true},     {kLimit, true, true},        {kLimit + 1, false, false},
        {kLimit + 1, true, false}, {1024 * 1024, false, false}, {1024 * 1024, true, false},
    };
    HttpClient client(trusting());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.no_length ? " without length" : ""));
        service().reply("/sdk/reward.aspx", AdReply().sized(c.size, !c.no_length));
        const auto r = client.post_form(service().url() + "/sdk/reward.aspx", {{"id", "1"}});
        ASSERT_TRUE(poll_until_done(client, *r));
        EXPECT_EQ(r->ok, c.ok) << r->error;
        EXPECT_EQ(r->body.size(), c.ok ? c.size : 0u);
        if (!c.ok) {
            EXPECT_NE(r->error.find("larger than 65536"), std::string::npos) << r->error;
        }
    }
}

TEST_F(HttpClientTest, SilentServiceTimesOut) {
    service().reply("/sdk/banner.aspx", AdReply().never_answered());
    HttpClient::Options o = trusting();
    o.total_timeout_ms = 300;
    HttpClient client(o);
    const auto r = client.post_form(service().url() + "/sdk/banner.aspx", {{"id", "1"}});
    ASSERT_TRUE(poll_until_done(client, *r));
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->status, 0);
    EXPECT_NE(r->error.find("imed out"), std::string::npos) << r->error;
    EXPECT_EQ(client.pending(), 0u);
}

// The three configuration posts go out in one frame; each answer reaches its own request,
// whatever order they come back in.
TEST_F(HttpClientTest, ConcurrentRequestsEachGetTheirOwnAnswer) {
    service().reply("/sdk/banner.aspx", AdReply::text("banner").delayed(1.0));
    service().reply("/sdk/inter.aspx", AdReply::text("inter").delayed(0.5));
    service().reply("/sdk/reward.aspx", AdReply::text("reward"));
    HttpClient client(trusting());
    const auto banner = client.post_form(service().url() + "/sdk/banner.aspx", {{"k", "b"}});
    const auto inter = client.post_form(service().url() + "/sdk/inter.aspx", {{"k", "i"}});
    const auto reward = client.post_form(service().url() + "/sdk/reward.aspx", {{"k", "r"}});
    EXPECT_EQ(client.pending(), 3u);
    std::string order;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (order.size() < 3 && std::chrono::steady_clock::now() < end) {
        client.poll();
        for (const auto& [r, letter] : {std::pair{banner, 'b'}, {inter, 'i'}, {reward, 'r'}}) {
            if (r->done && order.find(letter) == std::string::npos) order += letter;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(order, "rib");
    EXPECT_EQ(banner->body, "banner");
    EXPECT_EQ(inter->body, "inter");
    EXPECT_EQ(reward->body, "reward");
    EXPECT_EQ(client.pending(), 0u);
}

// A listener whose queue is full takes no more connections: the connection time-out ends the
// request long before the whole request's would.
TEST_F(HttpClientTest, ConnectionThatIsNeverMadeTimesOut) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    // Connections nobody accepts, until the queue holds no more.
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HttpClient::Options o = trusting();
    o.connect_timeout_ms = 300;
    o.total_timeout_ms = 20'000;
    HttpClient client(o);
    const auto r =
        client.get("https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/sdk/banner.aspx");
    const bool done = poll_until_done(client, *r, std::chrono::seconds(10));
    for (const int f : fillers)
        close(f);
    close(listener);
    ASSERT_TRUE(done) << "only the whole request's time-out would have ended it";
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error.find("onnect"), std::string::npos) << r->error;
}

// A frame polls and goes on: while the service holds its answer, every poll returns with the
// request still pending, and the answer arrives in a later poll.
TEST_F(HttpClientTest, PollNeverWaitsForAPendingRequest) {
    service().reply("/sdk/banner.aspx", AdReply::text("6").delayed(1.0));
    HttpClient client(trusting());
    const auto r = client.post_form(service().url() + "/sdk/banner.aspx", {{"id", "1"}});
    int polls_while_held = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Until the service has taken the request, and then for some more frames while it holds it.
    while (std::chrono::steady_clock::now() < end &&
           (service().requests().empty() || polls_while_held < 20)) {
        client.poll();
        ASSERT_FALSE(r->done) << "the answer came before the service gave it";
        EXPECT_EQ(client.pending(), 1u);
        if (!service().requests().empty()) ++polls_while_held;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(polls_while_held, 20);
    ASSERT_TRUE(poll_until_done(client, *r));
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->body, "6");
}

// Certificates: the private CA is trusted only when given, a certificate it did not sign never.
TEST_F(HttpClientTest, OnlyTrustedCertificatesAreAccepted) {
    service().reply("*", AdReply::text("3"));
    HttpClient trusted(trusting());
    HttpClient plain_store;  // the system's store alone
    const struct {
        HttpClient* client;
        std::string url;
        bool ok;
    } cases[] = {
        {&trusted, service().url() + "/sdk/banner.aspx", true},
        {&trusted, service().untrusted_url() + "/sdk/banner.aspx", false},
        {&plain_store, service().url() + "/sdk/banner.aspx", false},
        {&plain_store, service().untrusted_url() + "/sdk/banner.aspx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        service().clear_requests();
        const auto r = c.client->post_form(c.url, {{"id", "1"}});
        ASSERT_TRUE(poll_until_done(*c.client, *r));
        EXPECT_EQ(r->ok, c.ok) << r->error;
        EXPECT_EQ(r->status, c.ok ? 200 : 0);
        // A refused certificate ends the connection before a byte of the form is sent.
        EXPECT_EQ(service().requests().size(), c.ok ? 1u : 0u);
    }
}

// Addresses: https anywhere, plain http to loopback only, no other scheme; a refused address
// is done and failed at once, with nothing sent.
TEST_F(HttpClientTest, PlainHttpOnlyToLoopback) {
    service().reply("*", AdReply::text("4"));
    const std::string port = service().plain_url().substr(service().plain_url().rfind(':'));
    HttpClient client(trusting());
    const struct {
        std::string url;
        bool refused;
    } cases[] = {
        {"http://127.0.0.1" + port + "/sdk/banner.aspx", false},
        {"http://localhost" + port + "/sdk/banner.aspx", false},
        {"HTTP://127.0.0.1" + port + "/sdk/banner.aspx", false},
        {"http://example.com/sdk/banner.aspx", true},
        {"http://127.0.0.1.example.com" + port + "/sdk/banner.aspx", true},
        {"http://localhost.example.com" + port + "/", true},
        {"http://10.0.0.1" + port + "/", true},
        {"ftp://127.0.0.1" + port + "/", true},
        {"file:///etc/passwd", true},
        {"127.0.0.1" + port + "/sdk/banner.aspx", true},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        service().clear_requests();
        const auto r = client.post_form(c.url, {{"id", "1"}});
        if (c.refused) {
            EXPECT_TRUE(r->done);
            EXPECT_FALSE(r->ok);
            EXPECT_NE(r->error.find("refused"), std::string::npos) << r->error;
            EXPECT_EQ(client.pending(), 0u);
            continue;
        }
        ASSERT_TRUE(poll_until_done(client, *r));
        EXPECT_TRUE(r->ok) << r->error;
        EXPECT_EQ(r->body, "4");
        ASSERT_EQ(service().requests().size(), 1u);
        EXPECT_EQ(service().requests()[0].server, "plain");
    }
}

// A proxy set in the environment is not asked to reach this machine's loopback.
TEST_F(HttpClientTest, LoopbackBypassesTheEnvironmentsProxy) {
    service().reply("*", AdReply::text("3"));
    setenv("https_proxy", "http://127.0.0.1:9", 1);  // nothing listens there
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    HttpClient client(trusting());
    const auto secure = client.get(service().url() + "/android/jsads1.aspx");
    const auto plain = client.get(service().plain_url() + "/android/jsads1.aspx");
    const bool done = poll_until_done(client, *secure) && poll_until_done(client, *plain);
    unsetenv("https_proxy");
    unsetenv("http_proxy");
    ASSERT_TRUE(done);
    EXPECT_TRUE(secure->ok) << secure->error;
    EXPECT_TRUE(plain->ok) << plain->error;
}

// A client closed with requests in flight ends them, failed, for whoever still holds them.
TEST_F(HttpClientTest, ClosingTheClientEndsWhatIsPending) {
    service().reply("*", AdReply().never_answered());
    std::shared_ptr<const HttpResponse> r;
    {
        HttpClient client(trusting());
        r = client.get(service().url() + "/android/jsads1.aspx");
        client.poll();
        EXPECT_EQ(client.pending(), 1u);
    }
    EXPECT_TRUE(r->done);
    EXPECT_FALSE(r->ok);
    EXPECT_FALSE(r->error.empty());
}

}  // namespace
}  // namespace brimwell::net
