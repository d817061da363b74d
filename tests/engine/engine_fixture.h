#pragma once
// A tagline engine on a temporary folder, with a recording report and a fixed clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tagline_engine.h"
#include "engine/test_files.h"
#include "fakes/recording_report.h"
#include "files/io_error.h"

namespace quillop::testing {

class EngineTest : public ::testing::Test {
 protected:
  TempDir dir;
  TaglineFiles files;
  fakes::RecordingReport report;
  FixedClock clock;
  TaglineEngine engine{clock};

  void SetTagfile(const std::string& bytes) {
    files.tagfile = dir.File("taglines.txt");
    WriteBytes(files.tagfile, bytes);
  }
  void SetSource(const std::string& bytes) {
    files.source = dir.File("source.txt");
    WriteBytes(files.source, bytes);
  }
  void SetDestination(const std::string& name = "destination.txt") {
    files.destination = dir.File(name);
  }

  PickOutcome Pick() { return engine.PickTagline(files, report); }
  bool Write(const std::string& tagline) { return engine.WriteDestination(files, tagline, report); }

  // The report of a pick that failed with this status before it wrote anything.
  static std::vector<std::string> FailedCalls(const std::string& text) {
    return {"Failed: " + text};
  }

  // n numbered lines "tagline 1", "tagline 2", ... each ended by CR LF.
  static std::string NumberedLines(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "tagline " + std::to_string(i) + "\r\n";
    return bytes;
  }
};

}  // namespace quillop::testing
