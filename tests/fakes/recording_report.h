#pragma once
// A recording PickReport for Qt-free tests: keeps what a pick reported and a log of every
// report in order, so tests can check both what was told and the order it came in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/pick_report.h"

namespace quillop::fakes {

class RecordingReport final : public PickReport {
 public:
  // The log: one entry per report, "Name" or "Name: argument".
  std::vector<std::string> calls;

  std::optional<std::int64_t> count;
  std::vector<std::string> templateLines;
  std::string written;  // the tagline of the last Written
  std::string status;   // the text of the last Failed

  void Counted(std::int64_t n) override {
    Log("Counted", std::to_string(n));
    count = n;
  }
  void TemplateStarted() override {
    calls.emplace_back("TemplateStarted");
    templateLines.clear();
  }
  void TemplateLine(const std::string& line) override {
    Log("TemplateLine", line);
    templateLines.push_back(line);
  }
  void Written(const std::string& tagline) override {
    Log("Written", tagline);
    written = tagline;
  }
  void Failed(const std::string& text) override {
    Log("Failed", text);
    status = text;
  }

  // Forgets everything reported so far.
  void Clear() {
    calls.clear();
    count.reset();
    templateLines.clear();
    written.clear();
    status.clear();
  }

 private:
  void Log(const char* name, const std::string& argument) {
    calls.push_back(std::string(name) + ": " + argument);
  }
};

}  // namespace quillop::fakes
