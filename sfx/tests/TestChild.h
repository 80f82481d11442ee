#pragma once

namespace sfx_test {

// The first argument that makes the test program the child process of one of its tests.
constexpr char kChild[] = "--sfx-test-child";

// What the child process does, in place of the tests; its exit status. Defined by the
// test program that starts children.
int RunChild(int argc, char** argv);

} // namespace sfx_test
