#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ScriptRun {
  int Status = -1;
  std::string Output;
};

// The soak script with these arguments, its standard error with its output.
ScriptRun Soak(const std::string& arguments) {
  ScriptRun run;
  FILE* pipe = popen(("bash " VURNA_SOAK_SCRIPT " " + arguments + " 2>&1 </dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

// Anything but two whole numbers FIRST:LAST, FIRST no more than LAST, a number the runner cannot take (seeds
// 0 to 4294967295, frames 1 to 100,000,000), jobs outside 1 to 1,000, and an option without its value, is a
// usage error before anything runs, however far past 64 bits the number lies; good arguments go on to look
// for the runner.
TEST(SoakScript, SeedsMustBeTwoWholeNumbersInOrder) {
  for (const char* bad : {"--seeds 1-3", "--seeds 3:1", "--seeds a:b", "--seeds 1:", "--seeds :3", "--seeds 1:2:3",
                          "--seeds -1:2", "--seeds", "--frames", "--jobs 0 --seeds 1:2", "--frames x",
                          "--seeds 4294967296:4294967296", "--seeds 9223372036854775808:9223372036854775809",
                          "--seeds 18446744073709551616:18446744073709551617",
                          "--seeds 99999999999999999999:99999999999999999999", "--seeds 1:18446744073709551617",
                          "--frames 0", "--frames 100000001", "--frames 9223372036854775808",
                          "--frames 18446744073709551616", "--frames 99999999999999999999", "--jobs 1001",
                          "--jobs 18446744073709551617"}) {
    const ScriptRun run = Soak(std::string(bad) + " --bin /nonexistent");
    EXPECT_EQ(run.Status, 2) << bad;
    EXPECT_NE(run.Output.find("usage:"), std::string::npos) << bad << ": " << run.Output;
  }
  for (const char* good : {"--seeds 1:1", "--seeds 2:30 --frames 5 --jobs 3", "--seeds 08:09", "--seeds 0:0",
                           "--seeds 4294967295:4294967295 --frames 100000000 --jobs 1000",
                           "--seeds 00000000000000000004294967295:4294967295 --frames 000000000000000000100000000"}) {
    const ScriptRun run = Soak(std::string(good) + " --bin /nonexistent");
    EXPECT_EQ(run.Status, 2) << good;
    EXPECT_NE(run.Output.find("no runner"), std::string::npos) << good << ": " << run.Output;
  }
}
