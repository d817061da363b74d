#pragma once
// What a pick tells as it goes, in this order: how many taglines the file holds; that the
// template is being read, then each of its lines; last the tagline written, or the status text
// of a failure. Each arrives as it happens, so a reader that shows it at once still shows what
// came before an error that ends the pick midway. A failure to open one of the files names it
// just before the status. A reader hears only what it overrides.

#include <cstdint>
#include <string>

#include "engine/line_ends.h"

namespace quillop {

// What a template may hold that is hardly meant; the destination is written all the same.
enum class TemplateWarning {
  kNoTagMarker,        // no line holds %TAG%: the destination gets no tagline
  kBareSignatureDash,  // a line "--" with no space after it, which readers take for no separator
};

class PickReport {
 public:
  PickReport() = default;
  PickReport(const PickReport&) = delete;
  PickReport& operator=(const PickReport&) = delete;
  virtual ~PickReport() = default;

  // With limits, before Counted: the taglines of the collection, those beyond the limits too.
  virtual void CountedAll(std::int64_t /*total*/) {}
  // The pick counted the taglines it draws from (0: none to pick): the non-empty lines of a
  // tagline file, or the taglines of a collection within the limits.
  virtual void Counted(std::int64_t /*count*/) {}
  // The destination is about to get the template: nothing is read from it yet.
  virtual void TemplateStarted() {}
  // The line ends the template is read with (kLf or kCrLf), before its first line.
  virtual void TemplateLineEnds(LineEnds /*ends*/) {}
  // One line of the template as read, before expansion.
  virtual void TemplateLine(const std::string& /*line*/) {}
  // Something in the template that is hardly meant: kBareSignatureDash as its line is read
  // (line counts from 1), kNoTagMarker after the last line (line 0).
  virtual void TemplateWarned(TemplateWarning /*warning*/, std::int64_t /*line*/) {}
  // The destination held text the program had not written: a copy of it was kept at copy
  // before the destination was replaced.
  virtual void OldTextKept(const std::string& /*copy*/) {}
  // The destination holds the template expanded with tagline.
  virtual void Written(const std::string& /*tagline*/) {}
  // A file of the pick did not open: its name as given and the system's error number. The
  // status that follows says which of the files it was.
  virtual void NotOpened(const std::string& /*path*/, int /*errorNumber*/) {}
  // A shuffle or a sequence could not keep its place, or what was written could not be
  // recorded as the program's (message says why); the pick went on.
  virtual void MemoryNotKept(const std::string& /*message*/) {}
  // The pick ended without writing; status is one line for the user ("ERROR: ...").
  virtual void Failed(const std::string& /*status*/) {}
};

}  // namespace quillop
