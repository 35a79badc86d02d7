/*
 * Runs the code tool on POSIX, joining local files, the system clock, formats and drawn names into
 * one environment with '/' as separator.
 */
#include <iostream>

#include "platform/clock.h"
#include "platform/file_access.h"
#include "tool.h"

int main(int argc, char** argv) {
  sentavo::LocalFiles files;
  sentavo::SystemClock clock;
  const auto formats = sentavo::MakeSystemFormats();
  sentavo::DrawnCodeNames names;
  sentavo::ToolEnv env{std::cout, std::cerr, files, clock, *formats, '/', names};
  return sentavo::RunSentavoCodes(std::vector<std::string>(argv + 1, argv + argc), env);
}
