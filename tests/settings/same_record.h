/*
 * Checks two ProgramSettings member by member with non-fatal expectations, so one call reports
 * each mismatch instead of stopping at the first.
 */
#pragma once
// Field-by-field comparison of two settings records, so a failure names the field.

#include <gtest/gtest.h>

#include "settings/program_settings.h"

namespace quillop {

// A member not listed here goes uncompared. Failures point at these lines, so callers looping over
// cases need their own SCOPED_TRACE.
inline void ExpectSameRecord(const ProgramSettings& a, const ProgramSettings& b) {
  EXPECT_EQ(a.Destination, b.Destination);
  EXPECT_EQ(a.Source, b.Source);
  EXPECT_EQ(a.Tagfile, b.Tagfile);
  EXPECT_EQ(a.IniFileName, b.IniFileName);
  EXPECT_EQ(a.FontName, b.FontName);
  EXPECT_EQ(a.FontSize, b.FontSize);
  EXPECT_EQ(a.OneInstance, b.OneInstance);
  EXPECT_EQ(a.StartMinimized, b.StartMinimized);
  EXPECT_EQ(a.CloseAfterPick, b.CloseAfterPick);
  EXPECT_EQ(a.Time, b.Time);
  EXPECT_EQ(a.PickOrder, b.PickOrder);
  EXPECT_EQ(a.TaglineFormat, b.TaglineFormat);
  EXPECT_EQ(a.MaxTaglineLines, b.MaxTaglineLines);
  EXPECT_EQ(a.MaxTaglineLength, b.MaxTaglineLength);
}

}  // namespace quillop
