/*
 * Runs the example program as a separate process against a local server and judges it by its exit
 * status and the requests it sent. The helper starts the program and blocks until it ends, so the
 * server has to answer without help from the test's thread.
 */
#include "TestHttpServer.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{

// Gives the exit status of the program, or -1 if it could not be started or did not exit normally,
// for example because a signal killed it.
int runExample(std::vector<std::string> arguments, const std::string& password)
{
    arguments.insert(arguments.begin(), PLAUDEX_EXAMPLE_PATH);
    // The pointers refer to the strings held in arguments, so that vector must not change from
    // here until the program is started. The closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The password travels in the environment, not among the arguments, and stands ahead of the
    // inherited variables.
    std::vector<std::string> variables{"PLAUDEX_PASSWORD=" + password};
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(PlaudexExample, ScrobblesOneTrackAgainstALocalServer)
{
    TestHttpServer server;
    // The handshake reply has four lines: the status, the session id, the now-playing address and
    // the submission address.
    server.enqueue("/", "OK\nsid\n" + server.url("/np") + "\n" + server.url("/submit") + "\n");
    server.setDefault("/np", {200, "OK\n"});
    server.setDefault("/submit", {200, "OK\n"});

    EXPECT_EQ(runExample({"--endpoint", server.baseURL(), "--user", "alice", "--artist", "AC/DC",
                          "--track", "Thunderstruck", "--length", "292"},
                         "secret"),
              0);
    const auto submissions = server.requestsTo("/submit");
    ASSERT_EQ(submissions.size(), 1u);
    // The comparison stops at i[0]= because the start time differs from run to run.
    EXPECT_EQ(submissions[0].body.rfind("s=sid&a[0]=AC/DC&t[0]=Thunderstruck&i[0]=", 0), 0u);
    EXPECT_NE(submissions[0].body.find("&l[0]=292&"), std::string::npos);
}

TEST(PlaudexExample, FailsWhenTheLoginIsRefused)
{
    TestHttpServer server;
    server.setDefault("/", {200, "BADAUTH\n"});
    EXPECT_EQ(runExample({"--endpoint", server.baseURL(), "--user", "alice", "--artist", "A",
                          "--track", "T"},
                         "wrong"),
              1);
    EXPECT_TRUE(server.requestsTo("/submit").empty());
}
