#pragma once
// Makes every write past a few bytes fail, for as long as it lives: a disk that refuses new
// content, which binds root too (permissions do not). SIGXFSZ is ignored meanwhile so the
// write reports EFBIG instead of ending the test.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace quillop::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit_), 0);
    rlimit small = previousLimit_;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct sigaction previousAction_ {};
  rlimit previousLimit_{};
};

}  // namespace quillop::testing
