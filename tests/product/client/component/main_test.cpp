// The real program, started headless: it builds its bus, runs its loop and
// ends with exit code 1 on SIGINT or SIGTERM, logging one critical line from
// the loop rather than from inside the signal.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Whether the process has a handler for the signal yet (SigCgt in its
// status), so the test neither races start-up nor waits a fixed time.
bool Catches(qint64 pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (sig - 1)) & 1ULL) != 0;
        }
    }
    return false;
}

struct SignalCase {
    int sig;
    const char* line;
};

class ClientProcess : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ClientProcess, StartsHeadlessAndEndsWithExitCodeOneOnTheSignal) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral(TESSARIN_CLIENT_BINARY), {});
    ASSERT_TRUE(client.waitForStarted(30000));

    QDeadlineTimer deadline(30000);
    while (!Catches(client.processId(), GetParam().sig) && !deadline.hasExpired() &&
           client.state() == QProcess::Running) {
        QThread::msleep(5);
    }
    ASSERT_TRUE(Catches(client.processId(), GetParam().sig));
    ::kill(static_cast<pid_t>(client.processId()), GetParam().sig);

    ASSERT_TRUE(client.waitForFinished(60000));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 1);
    const QString errors = QString::fromUtf8(client.readAllStandardError());
    EXPECT_EQ(errors.count(QString::fromLatin1(GetParam().line)), 1) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("uncaught exception"))) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, ClientProcess,
                         ::testing::Values(SignalCase{SIGTERM, "Tessarin Client received SIGTERM signal!"},
                                           SignalCase{SIGINT, "Tessarin Client received SIGINT signal!"}),
                         [](const ::testing::TestParamInfo<SignalCase>& signal) {
                             return signal.param.sig == SIGINT ? "Sigint" : "Sigterm";
                         });

std::string FileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.good())
        return {};
    std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return {};
    return bytes;
}

// Where the program was built is nobody's business: no source file name, log
// line or debugging record names the build machine's folders. Under the
// sanitizers the client itself cannot show it (their descriptors of global
// variables keep each file name as given); a program built with the same
// options but without them always does.
TEST(ClientBinary, NamesNoFolderOfTheBuild) {
    std::vector<const char*> binaries{TESSARIN_BUILD_PATH_PROBE};
#ifndef TESSARIN_SANITIZED_BUILD
    binaries.push_back(TESSARIN_CLIENT_BINARY);
#endif
    for (const char* binary : binaries) {
        const std::string bytes = FileBytes(binary);
        ASSERT_GT(bytes.size(), 0u) << binary;
        // The probe does hold its own name, from the top of the tree.
        if (std::string(binary) == TESSARIN_BUILD_PATH_PROBE) {
            EXPECT_NE(bytes.find("tests/product/client/component/buildpathprobe.cpp"), std::string::npos);
        }
        for (const std::string& folder :
             {std::string(TESSARIN_SOURCE_DIR) + "/", std::string(TESSARIN_BINARY_DIR) + "/"}) {
            EXPECT_EQ(bytes.find(folder), std::string::npos) << binary << " names " << folder;
        }
    }
}

}  // namespace
