#pragma once
// Running a piece of a test as another, unprivileged user: permissions
// mean nothing to root, so a test of what a folder or a file refuses runs
// its body in a child process that has given up root for user "nobody".
#include <functional>
#include <optional>
#include <string>

namespace profile_test {

inline constexpr unsigned kNobody = 65534;

// Runs `body` as user and group kNobody in a child process and gives what
// it returned; nothing when the test process is not root (the test then
// says so and skips) or the child did not end normally.
std::optional<std::string> RunAsNobody(const std::function<std::string()>& body);

}  // namespace profile_test
