// The loopback test server as a program: serves the demo accounts on
// 127.0.0.1 until it is interrupted.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "accountservice.h"
#include "contentservice.h"
#include "demokeys.h"
#include "demomessages.h"
#include "demosearch.h"
#include "demostore.h"
#include "recoveryservice.h"
#include "groupservice.h"
#include "testserver.h"
#include "userservice.h"

namespace {

// Stop writes this flag and main's loop reads it. volatile std::sig_atomic_t is the type a signal
// handler may portably write.
volatile std::sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Stays 0 when --port is absent, and is passed to start() in that form.
    unsigned long port = 0;
    for (int i = 1; i < argc; ++i) {
        // Each --port takes the next argument, and a later --port overrides an earlier one.
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtoul(argv[++i], &end, 10);
            // strtoul must consume the whole text and the value must fit in 16 bits. For example,
            // "80x" or "70000" ends the program with status 2.
            if (*end != '\0' || port > 65535) {
                std::fprintf(stderr, "tessarin-test-server: bad port '%s'\n", argv[i]);
                return 2;
            }
        } else {
            // Any other argument, or a --port with nothing after it, prints the usage line and
            // exits with 2.
            std::fprintf(stderr, "usage: tessarin-test-server [--port N]\n");
            return 2;
        }
    }

    testserver::TestServer server;
    testserver::DemoStore store = testserver::DemoStore::WithDemoData();
    // The extra demo content is added to the store before any service is bound to it.
    testserver::AddDemoSearch(store);
    testserver::AddDemoConversation(store);
    testserver::AddDemoAddressedDraft(store);
    testserver::AccountService accounts(server, store, testserver::DefaultKeyDirectory());
    // Without readable key files, the server exits with 1 before it listens.
    if (!accounts.ready()) {
        std::fprintf(stderr, "tessarin-test-server: cannot read the key files in %s\n",
                     testserver::DefaultKeyDirectory().c_str());
        return 1;
    }
    testserver::ContentService content(server, store);
    testserver::RecoveryService recovery(server, store, testserver::DefaultKeyDirectory());
    testserver::UserService users(server, store);
    testserver::GroupService groups(server, store);
    // The printed port is the one start() returns, which may differ from the one asked for, and 0
    // means nothing is listening.
    const std::uint16_t bound = server.start(static_cast<std::uint16_t>(port));
    if (bound == 0) {
        std::fprintf(stderr, "tessarin-test-server: cannot listen on 127.0.0.1:%lu\n", port);
        return 1;
    }
    std::printf("tessarin-test-server listening on 127.0.0.1:%u\n", bound);
    std::printf("demo user name: %s  password: %s  passcode of the demo keys: %s\n", testserver::DemoUserName,
                testserver::DemoPassword, testserver::DemoKeyPasscode);
    std::printf("multi-factor user name: %s  password: %s  code: %s\n", testserver::MultiFactorUserName,
                testserver::MultiFactorPassword, testserver::MultiFactorCode);
    std::printf("forgotten name or password: e-mail %s@tessarin.invalid or %s@tessarin.invalid  "
                "user-name reset code: %s  password reset code: %s\n",
                testserver::DemoUserName, testserver::MultiFactorUserName, testserver::UserNameResetCode,
                testserver::PasswordResetCode);
    std::printf("codes: demo multi-factor %s  e-mail change %s  enable multi-factor %s  disable multi-factor %s\n",
                testserver::DemoMultiFactorCode, testserver::EmailAddressResetCode, testserver::EnableMultiFactorCode,
                testserver::DisableMultiFactorCode);
    std::fflush(stdout);

    // pause() returns after each handled signal. The loop then checks g_stop again, so only SIGINT
    // or SIGTERM lead on to server.stop().
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    while (g_stop == 0) {
        ::pause();
    }
    server.stop();
    return 0;
}
