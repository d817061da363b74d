#pragma once
// A tagline engine on a temporary folder, with recording outputs and a fixed clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tagline_engine.h"
#include "engine/test_files.h"
#include "fakes/recording_outputs.h"

namespace quillop::testing {

class EngineTest : public ::testing::Test {
 protected:
  TempDir dir;
  ProgramSettings settings;
  fakes::RecordingOutputs outputs;
  FixedClock clock;
  TaglineEngine engine{settings, outputs, clock};

  void SetTagfile(const std::string& bytes) {
    settings.Tagfile = dir.File("taglines.txt");
    WriteBytes(settings.Tagfile, bytes);
  }
  void SetSource(const std::string& bytes) {
    settings.Source = dir.File("source.txt");
    WriteBytes(settings.Source, bytes);
  }
  void SetDestination(const std::string& name = "destination.txt") {
    settings.Destination = dir.File(name);
  }

  // The calls ReportStatus makes with this text.
  static std::vector<std::string> ReportCalls(const std::string& text) {
    return {"ClearLastResultMemo", "SetLastTagline: " + text, "SetLastResultMemoText: " + text,
            "SetTrayToolTip: " + text};
  }

  // n numbered lines "tagline 1", "tagline 2", ... each ended by CR LF.
  static std::string NumberedLines(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "tagline " + std::to_string(i) + "\r\n";
    return bytes;
  }
};

}  // namespace quillop::testing
