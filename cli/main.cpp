// vornel-ladder: the command-line designer. All the work is in RunDesigner;
// the output is written only once it is complete.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/designer.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const vornel::cli::RunResult result = vornel::cli::RunDesigner(args);
  std::fwrite(result.out.data(), 1, result.out.size(), stdout);
  std::fwrite(result.err.data(), 1, result.err.size(), stderr);
  if (std::fflush(stdout) != 0) {
    std::fputs("vornel-ladder: cannot write standard output\n", stderr);
    return vornel::cli::kExitFailure;
  }
  return result.status;
}
