#pragma once
// What the window benchmarks share: running under a virtual display when there is none, and the
// CPU time used, for the cores-busy figure.
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace benchsupport {

// Without a display, runs the program again under xvfb-run at 1280×720 (where the figures are meant
// to be taken) and does not return; returns when there is a display or xvfb-run is missing.
inline void RunUnderXvfbWithoutDisplay(int argc, char** argv, const char* name) {
  const char* display = std::getenv("DISPLAY");
  if ((display && *display) || std::getenv("VARDOSK_UNDER_XVFB") || access("/usr/bin/xvfb-run", X_OK) != 0)
    return;
  setenv("VARDOSK_UNDER_XVFB", "1", 1);
  std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                          const_cast<char*>("-screen 0 1280x720x24")};
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  execv("/usr/bin/xvfb-run", args.data());
  std::perror((std::string(name) + ": xvfb-run").c_str());
}

inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto s = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

// CPU time of the calling thread: the main thread's share of a frame.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace benchsupport
