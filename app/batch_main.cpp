// ordnarium-batch: runs catalogue entries without a window (see batch/batch.h).

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ord::RunBatch(args, std::cout, std::cerr, std::cerr);
}
