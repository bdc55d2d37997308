/*
 * Runs the app as a child process. RunApp makes a temporary log file, has StartApp fork and exec
 * the binary with its output sent there, polls until the child ends or the time is up, then reads
 * the log back and deletes it. A caller that uses StartApp directly has to wait for the child
 * itself.
 */
#include "app/testing/run_app.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace app::testing {
namespace {

std::vector<std::string> Environment(const AppLaunch& launch) {
    // Keyed by name, so the removals and overrides below act on the one entry instead of adding a
    // second.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        auto eq = kv.find('=');
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // Removed before `launch.env` is applied, so a test can still set one of them.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env.erase(name);
    for (const auto& [k, v] : launch.env) {
        if (v.empty())
            env.erase(k);
        else
            env[k] = v;
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

}  // namespace

int StartApp(const AppLaunch& launch, const std::string& logFile) {
    std::vector<std::string> args = {APP_BINARY};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env = Environment(launch);
    // These point into the strings of `args` and `env`, which must stay unchanged until execve.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. `_exit` keeps the child from running the test process's
        // exit handlers, and RunApp reports exit code 127.
        _exit(127);
    }
    return pid;
}

AppRun RunApp(const AppLaunch& launch) {
    char name[] = "/tmp/app-run-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    AppRun run;
    pid_t pid = StartApp(launch, name);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration<double>(launch.timeoutSeconds);
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child and fills `status`, so `signal` becomes SIGKILL and
            // `exitCode` stays -1.
            waitpid(pid, &status, 0);
            run.output = "(timed out)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    std::ifstream in(name, std::ios::binary);
    run.output += std::string(std::istreambuf_iterator<char>(in), {});
    unlink(name);
    return run;
}

}  // namespace app::testing
