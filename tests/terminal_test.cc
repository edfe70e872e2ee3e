// The built program with a terminal as its standard output: each case's standings must appear
// once the case is complete, while the input is still open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace {

// Reads the terminal's master side until `wanted` has appeared or the time is up; the bytes
// read are added to `seen`. The line discipline writes "\r\n" for "\n", so look for text alone.
bool wait_for(int master, const std::string& wanted, std::string& seen,
              std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (seen.find(wanted) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{.fd = master, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return seen.find(wanted) != std::string::npos;  // EIO: the program closed it
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

TEST(Terminal, EachCaseAppearsOnceComplete) {
  int master = -1;
  int terminal = -1;
  if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) {
    // A minimal container may have no pseudo-terminals at all; any other failure is one.
    if (errno == ENOENT || errno == ENODEV) {
      GTEST_SKIP() << "this machine has no pseudo-terminals: " << std::strerror(errno);
    }
    FAIL() << "openpty: " << std::strerror(errno);
  }
  int log[2];
  ASSERT_EQ(pipe(log), 0);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(log[0], STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    close(log[0]);
    close(log[1]);
    close(master);
    close(terminal);
    execl(SCOREBOARD_PROGRAM, "scoreboard", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(log[0]);
  close(terminal);

  const std::string first = "2\n\n3 1 11 C\n\n";  // the first case and the blank line ending it
  ASSERT_EQ(write(log[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  std::string seen;
  EXPECT_TRUE(wait_for(master, "3 1 11", seen, std::chrono::seconds(20)))
      << "the first case was not shown while the input was open; seen: " << seen;

  const std::string second = "5 2 7 I\n";
  ASSERT_EQ(write(log[1], second.data(), second.size()), static_cast<ssize_t>(second.size()));
  close(log[1]);  // the end of the input ends the second case
  EXPECT_TRUE(wait_for(master, "5 0 0", seen, std::chrono::seconds(20))) << "seen: " << seen;

  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
